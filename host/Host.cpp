// The stand-in platform as a whole: back-end choice, the device's screen and its orientation, frame numbers,
// recorded message boxes and the exit status.
#include "host/Host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/Backend.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Window.h"

namespace host {

namespace {

// Keeps the process-wide state of the platform and creates its parts on first use: the back end in
// CurrentBackend, the frame buffer whenever its pixels or size are asked for. The orientation
// decides how upright points, sizes and arrow keys relate to the unturned frame buffer. Message
// box answers wait in a queue, apart from the record of boxes already shown. ResetHost puts nearly
// all of it back to the start but keeps the chosen kind of back end.
bool        s_kindChosen = false;
BackendKind s_kind = BackendKind::Sdl;
Backend*    s_backend = nullptr;
uint64_t    s_frames = 0;
uint32_t    s_orientation = 16;
int         s_exitStatus = 0;

// The frame buffer with a guard row before and after it, so a stray write lands in memory we own.
std::vector<uint16_t> s_screen;
uint32_t    s_screenW = 0, s_screenH = 0;

// Owns the strings; the public RecordedMessageBox holds only pointers to them.
struct BoxRecord {
    std::string caption, text;
    uint32_t    type;
    int         answer;
};
std::vector<BoxRecord>          s_boxes;
std::vector<RecordedMessageBox> s_boxViews;
std::vector<int>                s_answers;

// Makes a new, zeroed buffer when the device profile's size differs from the last one. Pointers
// from an earlier ScreenPixels call are then no longer valid.
void EnsureScreen() {
    const DeviceProfile& d = CurrentDevice();
    if (s_screenW == d.screenWidth && s_screenH == d.screenHeight && !s_screen.empty())
        return;
    s_screenW = d.screenWidth;
    s_screenH = d.screenHeight;
    // Two rows more than the screen: 240 x 320 takes 240 * 322 = 77280 pixels, and the visible
    // ones start at index 240.
    s_screen.assign((size_t)s_screenW * (s_screenH + 2), 0);
}

} // namespace

BackendKind ActiveBackend() {
    if (!s_kindChosen) {
        const char* v = getenv("KABOLTER_HOST");
        s_kind = (v && strcmp(v, "headless") == 0) ? BackendKind::Headless : BackendKind::Sdl;
        if (v && *v && strcmp(v, "headless") != 0 && strcmp(v, "sdl") != 0)
            fprintf(stderr, "Kabolter: KABOLTER_HOST=%s is not known (sdl or headless); using sdl.\n", v);
        s_kindChosen = true;
        // The clock is switched together with the kind, so a headless run never reads real time.
        UseVirtualClock(s_kind == BackendKind::Headless);
    }
    return s_kind;
}

bool IsHeadless() { return ActiveBackend() == BackendKind::Headless; }

void SelectBackend(BackendKind kind) {
    // An existing back end is deleted only when the kind changes; CurrentBackend makes the new one
    // when it is next asked for.
    if (s_backend && s_kindChosen && s_kind != kind) {
        delete s_backend;
        s_backend = nullptr;
    }
    s_kind = kind;
    s_kindChosen = true;
    UseVirtualClock(kind == BackendKind::Headless);
}

Backend* CurrentBackend() {
    if (!s_backend)
        s_backend = IsHeadless() ? CreateHeadlessBackend() : CreateSdlBackend();
    return s_backend;
}

uint64_t FrameNumber() { return s_frames; }

void NoteIdlePass() { ++s_frames; }

uint16_t* ScreenPixels() {
    EnsureScreen();
    return s_screen.data() + s_screenW;
}
uint32_t ScreenWidth() { EnsureScreen(); return s_screenW; }
uint32_t ScreenHeight() { EnsureScreen(); return s_screenH; }

void MarkScreenChanged() {
    // Uses the pointer directly, so that marking a change does not create a back end.
    if (s_backend)
        s_backend->ScreenChanged();
}

void SetDisplayOrientation(uint32_t mode) {
    // Other values are ignored, which is why the switches below can treat their default case as
    // 16, the unturned screen.
    if (mode != 16 && mode != 32 && mode != 64 && mode != 128)
        return;
    if (mode == s_orientation)
        return;
    s_orientation = mode;
    if (s_backend)
        s_backend->OrientationChanged();
}

uint32_t DisplayOrientation() { return s_orientation; }

static bool QuarterTurn() { return s_orientation == 32 || s_orientation == 64; }

uint32_t UprightWidth() { return QuarterTurn() ? ScreenHeight() : ScreenWidth(); }
uint32_t UprightHeight() { return QuarterTurn() ? ScreenWidth() : ScreenHeight(); }

// The same turn the display applies when it writes the back buffer into the frame buffer.
void UprightToDevice(int x, int y, int* dx, int* dy) {
    // On a 240 x 320 screen in mode 32 the upright picture is 320 x 240; its corner (0, 0) lands
    // on (0, 319) and (319, 239) on (239, 0).
    const int fw = (int)ScreenWidth(), fh = (int)ScreenHeight();
    switch (s_orientation) {
    case 32:  *dx = y;          *dy = fh - 1 - x; break;
    case 64:  *dx = fw - 1 - y; *dy = x;          break;
    case 128: *dx = fw - 1 - x; *dy = fh - 1 - y; break;
    default:  *dx = x;          *dy = y;          break;
    }
}

// The exact inverse of UprightToDevice: in mode 32 on 240 x 320, device point (20, 309) gives
// upright (10, 20).
void DeviceToUpright(int x, int y, int* ux, int* uy) {
    const int fw = (int)ScreenWidth(), fh = (int)ScreenHeight();
    switch (s_orientation) {
    case 32:  *ux = fh - 1 - y; *uy = x;          break;
    case 64:  *ux = y;          *uy = fw - 1 - x; break;
    case 128: *ux = fw - 1 - x; *uy = fh - 1 - y; break;
    default:  *ux = x;          *uy = y;          break;
    }
}

uint32_t UprightArrowToDevice(uint32_t vk) {
    int ux = 0, uy = 0;
    switch (vk) {
    case 0x25: ux = -1; break;
    case 0x26: uy = -1; break;
    case 0x27: ux = 1;  break;
    case 0x28: uy = 1;  break;
    default:   return vk;
    }
    // Turns two neighbouring points and reads the direction between them, so the screen size
    // cancels out. In mode 32, Left goes from (1, 1) to (0, 1), which is one step down on the
    // device: 0x28.
    int x0, y0, x1, y1;
    UprightToDevice(1, 1, &x0, &y0);
    UprightToDevice(1 + ux, 1 + uy, &x1, &y1);
    const int dx = x1 - x0, dy = y1 - y0;
    return dx < 0 ? 0x25 : dx > 0 ? 0x27 : dy < 0 ? 0x26 : 0x28;
}

int DefaultMessageBoxAnswer(uint32_t type) {
    const bool second = (type & MB_DEFBUTTON2) != 0;
    // The low four bits hold the button set; the default button is a separate flag.
    switch (type & 0xF) {
    case MB_YESNO:    return second ? IDNO : IDYES;
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    default:          return IDOK;
    }
}

void RecordMessageBox(const char* caption, const char* text, uint32_t type, int answer) {
    s_boxes.push_back(BoxRecord{caption ? caption : "", text ? text : "", type, answer});
    // All views are rebuilt because push_back may move the records, and with them the text of
    // short strings. A pointer from RecordedMessageBoxAt therefore holds only until the next box
    // is recorded.
    s_boxViews.clear();
    for (const BoxRecord& b : s_boxes)
        s_boxViews.push_back(RecordedMessageBox{b.caption.c_str(), b.text.c_str(), b.type, b.answer});
}

uint32_t RecordedMessageBoxCount() { return (uint32_t)s_boxViews.size(); }

const RecordedMessageBox* RecordedMessageBoxAt(uint32_t index) {
    return index < s_boxViews.size() ? &s_boxViews[index] : nullptr;
}

void QueueMessageBoxAnswer(int answer) { s_answers.push_back(answer); }

// Oldest answer first. When the queue is empty, *answer is left untouched.
bool TakeQueuedAnswer(int* answer) {
    if (s_answers.empty())
        return false;
    *answer = s_answers.front();
    s_answers.erase(s_answers.begin());
    return true;
}

void SetExitStatus(int status) {
    if (status == 0 || s_exitStatus != 0)
        return;                     // the first failure is the one reported
    s_exitStatus = status;
}

int ExitStatus() { return s_exitStatus; }

void ResetHost() {
    ResetWindows();
    ResetScript();
    ResetGapi();
    ResetTextTrace();
    // The next CurrentBackend call makes a new back end of the same kind; a headless one then
    // reads its script again, as ResetScript has cleared the loaded flag.
    delete s_backend;
    s_backend = nullptr;
    s_frames = 0;
    s_orientation = 16;
    s_screen.clear();
    s_screenW = s_screenH = 0;
    s_boxes.clear();
    s_boxViews.clear();
    s_answers.clear();
    s_exitStatus = 0;
}

} // namespace host
