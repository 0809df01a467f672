// The headless back end: no window and no display. The screen lives in memory, the clock is virtual (one fixed
// frame time per idle pass), message boxes are recorded and answered by the script, and the script
// (KABOLTER_SCRIPT) is the user: it taps, presses keys, waits for texts and takes screenshots.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "host/Backend.h"
#include "host/Clock.h"
#include "host/Host.h"
#include "host/Script.h"
#include "host/Window.h"

namespace host {

namespace {

// Plays the script into the program one idle pass at a time. GatherInput runs commands until one
// needs the program to react; OnIdlePass then moves the clock on by a frame and counts the pause
// down, so both must be called in turn. Points and arrow keys are turned from the upright picture
// to the device before they are posted as window messages. All progress is kept in the single
// s_runner, which ShowMessageBox also moves forward when it needs an answer. A failed command
// stops the script and asks the program to close.
const uint64_t kFrameMicros = 33333;        // 30 frames per virtual second
// 300 frames of 33333 microseconds are about ten virtual seconds, counted from the frame noted in
// Fail.
const uint64_t kFailGraceFrames = 300;      // a failed run that does not close by then is ended

struct Runner {
    std::vector<ScriptCommand> commands;
    size_t   next = 0;
    // While this is above zero GatherInput does nothing; OnIdlePass takes one off per pass.
    uint64_t waitFrames = 0;
    // A tap is half done: the press was posted and the release at upX, upY is still owed.
    bool     upPending = false;
    int      upX = 0, upY = 0;
    bool     waiting = false;               // a text command has started waiting
    uint64_t waitStart = 0;
    bool     failed = false;
    uint64_t failFrame = 0;
    // Set before the environment is looked at, so a run without a script is remembered too. Only
    // ResetScript clears it.
    bool     loaded = false;
};

Runner s_runner;

// Without a script the command list stays empty and the back end simply gives no input.
void Load() {
    if (s_runner.loaded)
        return;
    s_runner.loaded = true;
    const char* path = getenv("KABOLTER_SCRIPT");
    if (!path || !*path)
        return;
    std::string error;
    if (!LoadScriptFile(path, &s_runner.commands, &error)) {
        // Nothing has happened yet: a script that cannot be read ends the run before it starts.
        fprintf(stderr, "Kabolter: script %s: %s\n", path, error.c_str());
        // _exit skips the usual flushing of stdio buffers, so it is done by hand first.
        fflush(nullptr);
        _exit(2);
    }
}

// Does not end the process. It posts a close request so the program can shut down in its own way,
// and the failed flag keeps GatherInput from running further commands meanwhile.
void Fail(const ScriptCommand& cmd, const std::string& why) {
    fprintf(stderr, "Kabolter: script line %d: %s\n", cmd.line, why.c_str());
    SetExitStatus(2);
    s_runner.failed = true;
    s_runner.failFrame = FrameNumber();
    PostInput(WM_CLOSE, 0, 0);
}

void PostStylus(uint32_t message, int x, int y) {
    int dx, dy;
    UprightToDevice(x, y, &dx, &dy);
    PostInput(message, message == WM_MOUSEMOVE ? 0 : 1, MakeLParam(dx, dy));
}

// Posts only the press. GatherInput posts the release once an idle pass has used up the one-frame
// wait, so the two do not arrive in the same pass.
void StartTap(int x, int y) {
    PostStylus(WM_LBUTTONDOWN, x, y);
    s_runner.upPending = true;
    s_runner.upX = x;
    s_runner.upY = y;
    s_runner.waitFrames = 1;
}

// A text command: true when the text was found (its box is filled), false while waiting or after a failure.
bool FindText(const ScriptCommand& cmd, int* x, int* y, int* w, int* h) {
    // The start frame is taken on the first try only. Taken again on each pass, the limit below
    // would never run out.
    if (!s_runner.waiting) {
        s_runner.waiting = true;
        s_runner.waitStart = FrameNumber();
    }
    if (FindDrawnText(cmd.text.c_str(), s_runner.waitStart, x, y, w, h)) {
        s_runner.waiting = false;
        return true;
    }
    // The search comes before the limit, so text found on the last frame still counts. With a
    // limit of 30 and a start at frame 100, the try at frame 130 is the last one.
    if (FrameNumber() - s_runner.waitStart >= (uint64_t)cmd.a) {
        s_runner.waiting = false;
        Fail(cmd, "\"" + cmd.text + "\" was not drawn within " + std::to_string(cmd.a) + " frames");
    }
    return false;
}

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() { Load(); }

    bool OpenWindow(const char*) override { return true; }
    void CloseWindow() override {}

    void GatherInput() override {
        // No command is used up before there is a main window to receive its input.
        if (!MainWindow())
            return;
        if (s_runner.failed) {
            if (FrameNumber() - s_runner.failFrame > kFailGraceFrames) {
                fprintf(stderr, "Kabolter: the program did not close after the script failed\n");
                fflush(nullptr);
                _exit(ExitStatus());
            }
            return;
        }
        if (s_runner.waitFrames > 0)
            return;
        // The release goes out before the next command is looked at, followed by another frame of
        // waiting, so taps never overlap with what follows.
        if (s_runner.upPending) {
            s_runner.upPending = false;
            PostStylus(WM_LBUTTONUP, s_runner.upX, s_runner.upY);
            s_runner.waitFrames = 1;
            return;
        }
        // In this loop "continue" marks commands that take no time, and "return" those after which
        // the program must run before the next one. When the commands run out, the program goes on
        // without input.
        while (s_runner.next < s_runner.commands.size()) {
            const ScriptCommand& cmd = s_runner.commands[s_runner.next];
            int x, y, w, h;
            switch (cmd.op) {
            case ScriptOp::Frames:
                ++s_runner.next;
                // A count of 3 lets three idle passes go by; a count of 0 goes straight on to the
                // next command.
                s_runner.waitFrames = (uint64_t)cmd.a;
                if (cmd.a > 0)
                    return;
                continue;
            case ScriptOp::Tap:
                ++s_runner.next;
                StartTap(cmd.a, cmd.b);
                return;
            case ScriptOp::Down:
            case ScriptOp::Up:
            case ScriptOp::Move:
                ++s_runner.next;
                PostStylus(cmd.op == ScriptOp::Down ? WM_LBUTTONDOWN : cmd.op == ScriptOp::Up ? WM_LBUTTONUP
                                                                                            : WM_MOUSEMOVE,
                           cmd.a, cmd.b);
                return;
            case ScriptOp::Wheel: {
                ++s_runner.next;
                int dx, dy;
                UprightToDevice(cmd.a, cmd.b, &dx, &dy);
                // The third number counts wheel notches of WHEEL_DELTA (120): -2 becomes -240.
                PostInput(WM_MOUSEWHEEL, MakeWParam(0, cmd.c * WHEEL_DELTA), MakeLParam(dx, dy));
                return;
            }
            case ScriptOp::Key: {
                ++s_runner.next;
                const WPARAM vk = UprightArrowToDevice((uint32_t)cmd.a);
                const bool system = vk == 0x79;     // F10 arrives as a system key
                PostInput(system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1);
                // As in Win32 key messages: repeat count 1, with the two top bits saying that the
                // key was down and is now released.
                PostInput(system ? WM_SYSKEYUP : WM_KEYUP, vk, (LPARAM)0xC0000001u);
                return;
            }
            case ScriptOp::Char:
                ++s_runner.next;
                // Taken as unsigned char so that bytes above 127 do not turn into huge values when
                // widened.
                for (unsigned char c : cmd.text)
                    PostInput(WM_CHAR, (WPARAM)c, 1);
                return;
            case ScriptOp::Screenshot:
                ++s_runner.next;
                if (!SaveScreenshot(cmd.text.c_str())) {
                    Fail(cmd, "the screenshot " + cmd.text + " could not be written");
                    return;
                }
                continue;
            case ScriptOp::Answer:
                ++s_runner.next;
                QueueMessageBoxAnswer(cmd.a);
                continue;
            case ScriptOp::WaitText:
                // False means still waiting or failed. The position stays on this command, so the
                // next pass tries it again unless the failed flag stops the script.
                if (!FindText(cmd, &x, &y, &w, &h))
                    return;
                ++s_runner.next;
                continue;
            // Taps the middle of the text's box plus the offset. A box at x 200, 60 wide, with
            // offset 20 gives 250, which is pulled back to 239 on a picture 240 wide.
            case ScriptOp::TapText:
                if (!FindText(cmd, &x, &y, &w, &h))
                    return;
                ++s_runner.next;
                // An offset tap stays on the screen.
                StartTap(std::max(0, std::min(x + w / 2 + cmd.b, (int)UprightWidth() - 1)),
                         std::max(0, std::min(y + h / 2 + cmd.c, (int)UprightHeight() - 1)));
                return;
            case ScriptOp::Activate:
                ++s_runner.next;
                PostInput(WM_ACTIVATE, WA_ACTIVE, 0);
                return;
            case ScriptOp::Deactivate:
                ++s_runner.next;
                PostInput(WM_ACTIVATE, WA_INACTIVE, 0);
                return;
            case ScriptOp::Minimise:
                ++s_runner.next;
                PostInput(WM_SIZE, SIZE_MINIMIZED, 0);
                return;
            case ScriptOp::Restore:
                ++s_runner.next;
                PostInput(WM_SIZE, SIZE_RESTORED, MakeLParam((int)UprightWidth(), (int)UprightHeight()));
                PostInput(WM_ACTIVATE, WA_ACTIVE, 0);
                return;
            case ScriptOp::Quit:
                ++s_runner.next;
                PostInput(WM_CLOSE, 0, 0);
                return;
            }
        }
    }

    void OnIdlePass() override {
        AdvanceVirtualClock(kFrameMicros);
        if (s_runner.waitFrames > 0)
            --s_runner.waitFrames;
        PruneTextTrace();
    }

    // Does not sleep: the time passes at once. The cast comes before the multiplication because 32
    // bits would overflow after about 71 minutes.
    void Wait(uint32_t ms) override { AdvanceVirtualClock((uint64_t)ms * 1000u); }
    void ScreenChanged() override {}
    void OrientationChanged() override {}
    void Minimise() override {}
    void Restore() override {}
    void Raise() override {}

    // Returns at once. The answer comes from the queue, else from the script's next commands, else
    // from the box's default button.
    int ShowMessageBox(const char* text, const char* caption, uint32_t type) override {
        int answer;
        if (!TakeQueuedAnswer(&answer)) {
            // Boxes can come before the window and the first frame: the script's answers right ahead count.
            while (s_runner.next < s_runner.commands.size() &&
                   s_runner.commands[s_runner.next].op == ScriptOp::Answer)
                QueueMessageBoxAnswer(s_runner.commands[s_runner.next++].a);
            if (!TakeQueuedAnswer(&answer))
                answer = DefaultMessageBoxAnswer(type);
        }
        // Indexed by the Win32 button ids: 1 OK, 2 Cancel, 6 Yes, 7 No.
        const char* names[] = {"", "OK", "Cancel", "", "", "", "Yes", "No"};
        fprintf(stderr, "Kabolter message box \"%s\": %s -> %s\n", caption, text,
                answer >= 0 && answer < 8 ? names[answer] : "?");
        return answer;
    }
};

} // namespace

Backend* CreateHeadlessBackend() { return new HeadlessBackend(); }

// Forgets the position and the loaded flag. The script is read again only when a new
// HeadlessBackend is constructed, since Load is called nowhere else.
void ResetScript() { s_runner = Runner(); }

} // namespace host
