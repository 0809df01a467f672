// The real program, bin/brindlemox-updater, on a private X server (Xvfb) against the test's HTTP server on
// 127.0.0.1: the dialog driven with xdotool as a user would, the close box, "askuser=0", no connection, and servers
// that answer late, never, too much or with an error. Time bounds have generous margins: they catch a tool that
// hangs, not a slow machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "LocalHttpServer.h"
#include "XvfbDisplay.h"
#include "host/HeadlessTestHost.h"

#if defined(KABOLTER_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace {

// A steady clock never jumps when the system time is set, so the measured durations stay true.
typedef std::chrono::steady_clock Clock;

const char* const kTitle = "Brindlemox Newsletter";
// Seconds. Cases in which the tool may use up its whole limit are checked against kTimeLimit +
// kMargin, the quick ones against one of the two alone.
const double kTimeLimit = 10.0;
const double kMargin = 5.0;          // start-up and a busy machine
// The tests give positions in these dialog units; Colours and ClickAt scale them by the real
// window size, so the checks don't depend on font or resolution.
const int kDialogWidth = 218, kDialogHeight = 169;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Collects everything the command prints. Appending by length keeps zero bytes, which the picture
// data may contain. The exit status is dropped, so a command that fails simply yields whatever it
// printed, possibly nothing.
std::string ShellBytes(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// Only the end is trimmed. Newlines between several lines stay, which is why FindDialog cuts at
// the first one.
std::string Shell(const std::string& command) {
    std::string out = ShellBytes(command);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// A picture of a window as the X server shows it (binary PPM from ImageMagick's import).
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // The size is cleared first and set again only after all checks pass, so a failed load leaves
    // width at 0. The tests assert on that before they count colours.
    bool Load(const std::string& data) {
        int maxValue = 0, consumed = 0;
        width = height = 0;
        int w = 0, h = 0;
        if (sscanf(data.c_str(), "P6 %d %d %d%n", &w, &h, &maxValue, &consumed) != 3 || maxValue != 255 || w <= 0 ||
            h <= 0)
            return false;
        // %n stores how many characters were read and doesn't count towards the 3 results. Exactly
        // one whitespace byte separates header and pixels: for "P6 218 169 255\n" consumed is 14
        // and the pixels start at 15.
        const size_t start = (size_t)consumed + 1;
        if (data.size() < start + (size_t)w * h * 3)
            return false;
        width = w;
        height = h;
        rgb.assign(data.begin() + start, data.begin() + start + (size_t)width * height * 3);
        return true;
    }
    // Distinct colours inside a rectangle given in dialog units.
    size_t Colours(int x0, int y0, int x1, int y1) const {
        std::vector<unsigned> seen;
        // The right and bottom edges are exclusive. In a window 436 pixels wide, units 8 to 210
        // become columns 16 to 419.
        for (int y = y0 * height / kDialogHeight; y < y1 * height / kDialogHeight; ++y)
            for (int x = x0 * width / kDialogWidth; x < x1 * width / kDialogWidth; ++x) {
                const unsigned char* p = &rgb[((size_t)y * width + x) * 3];
                const unsigned c = p[0] << 16 | p[1] << 8 | p[2];
                if (std::find(seen.begin(), seen.end(), c) == seen.end())
                    seen.push_back(c);
            }
        return seen.size();
    }
};

// A child of the test ends with it and keeps none of its output streams open.
void LeaveWithTheTest() {
    // The kernel kills the child when its parent dies, and the setting survives execvp, so an
    // aborted test run leaves no tool behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(null);
}

// The defaults are what Wait returns after it had to kill the tool: exited stays false, status
// stays -1, and only seconds is filled in.
struct Ended {
    bool   exited = false;   // on its own, with an exit status (not a signal, not killed by the test)
    int    status = -1;
    double seconds = 0;
};

// Fixture for one run of the tool at a time. SetUp brings up the display and then the server,
// Start forks the tool, and Wait reaps it. m_pid is positive only while a started child has not
// been reaped, and Wait and TearDown rely on that.
class UpdaterTest : public HeadlessTestHost {
protected:
    void SetUp() override {
        HeadlessTestHost::SetUp();
        m_tool = std::string(KABOLTER_BIN_DIR) + "/brindlemox-updater";
        // A skip leaves SetUp at once, but TearDown still runs, with m_pid at -1 and nothing to
        // kill.
        if (access(m_tool.c_str(), X_OK) != 0)
            GTEST_SKIP() << "the tool is not built";
        if (access("/usr/bin/xdotool", X_OK) != 0)
            GTEST_SKIP() << "xdotool is not installed";
        if (m_xvfb.Start("1024x768x24").empty())
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        m_output = std::string(KABOLTER_BIN_DIR) + "/../test-output/signup";
        Shell("mkdir -p '" + m_output + "'");
        ASSERT_TRUE(m_server.Start());
        // The tool fetches this text to learn where its notice goes, then appends the query. The
        // newline at the end must not reach the request, which the tests compare exactly.
        m_server.SetReply("/external/install.txt", {200, m_server.Url() + "/ci/notice.php\n", 0, false});
        m_server.SetReply("/ci/notice.php", {200, "OK", 0, false});
    }

    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_server.Stop();
        m_xvfb.Stop();
        HeadlessTestHost::TearDown();
    }

    // Starts the tool (through prefix, when given) with the test's server and program folder; stderr to a file.
    void Start(const std::vector<std::string>& args, const std::vector<std::string>& prefix = {}) {
        m_started = Clock::now();
        m_pid = fork();
        if (m_pid == 0) {
            LeaveWithTheTest();
            setenv("KABOLTER_HOME", m_folder.c_str(), 1);
            setenv("KABOLTER_UPDATER_SERVER", m_server.Url().c_str(), 1);
            // With a proxy set, requests for the test's server could be sent elsewhere.
            for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                                      "ALL_PROXY"})
                unsetenv(proxy);
            // The desktop libraries keep memory to the end, which LeakSanitizer would report as the tool's.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            // This replaces the /dev/null that LeaveWithTheTest put on descriptor 2, so it has to
            // come after that call. Errors() reads the file.
            const int err = open(Path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            std::vector<std::string> all(prefix);
            all.push_back(m_tool);
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            // The pointers lead into the strings of all, which therefore must not change between
            // here and execvp.
            for (std::string& a : all)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            // The prefix comes first, so {"unshare", "-rn"} runs the tool as unshare's command.
            // execvp looks such a name up in PATH.
            execvp(argv[0], argv.data());
            // Reached only if execvp failed. _exit skips the exit handlers and stream buffers
            // copied from the test process; the test then sees status 127 instead of 0.
            _exit(127);
        }
    }

    // Waits for the tool to end by itself; after limitSeconds it is killed and counts as not ended.
    Ended Wait(double limitSeconds = 40) {
        Ended e;
        int status = 0;
        // With WNOHANG, waitpid returns 0 as long as the child is running, so this loop polls
        // every 20 ms.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            // The limit counts from Start, not from this call, so time spent typing and clicking
            // is included.
            if (Since(m_started) > limitSeconds) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                m_pid = -1;
                e.seconds = Since(m_started);
                return e;
            }
            usleep(20000);
        }
        // The child is reaped and its number may be reused, so TearDown must not signal it any
        // more.
        m_pid = -1;
        e.seconds = Since(m_started);
        e.exited = WIFEXITED(status);
        e.status = e.exited ? WEXITSTATUS(status) : -1;
        return e;
    }

    // Polls every 100 ms and returns the first matching window id, or "" when none appears. The
    // anchors make the title match as a whole. A short timeout serves to check that the window has
    // gone.
    std::string FindDialog(int timeoutMs = 10000) {
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            const std::string id = Shell(std::string("xdotool search --name '^") + kTitle + "$' 2>/dev/null");
            if (!id.empty())
                return id.substr(0, id.find('\n'));
            usleep(100000);
        }
        return "";
    }

    // Load accepts only a maximum value of 255, hence the forced depth of 8 bits. If the window
    // can't be captured, the picture comes back with width 0.
    Picture Grab(const std::string& window) {
        Picture p;
        p.Load(ShellBytes("import -window " + window + " -depth 8 ppm:- 2>/dev/null"));
        return p;
    }

    // These pictures are for people to look at; no test compares them.
    void Screenshot(const std::string& window, const std::string& name) {
        Shell("import -window " + window + " '" + m_output + "/" + name + "'");
    }

    // What the window's size is, so clicks land where the dialog units put a control.
    void ClickAt(const std::string& window, int x, int y) {
        const std::string size = Shell("xdotool getwindowgeometry " + window + " | sed -n 's/.*Geometry: //p'");
        int w = 0, h = 0;
        ASSERT_EQ(sscanf(size.c_str(), "%dx%d", &w, &h), 2) << size;
        // For example, (186, 155) in a window of 436x338 pixels becomes (372, 310).
        Shell("xdotool mousemove --window " + window + " " + std::to_string(x * w / kDialogWidth) + " " +
              std::to_string(y * h / kDialogHeight) + " click 1");
    }

    // xdotool types into whatever has the focus, so the window is focused first. The name field
    // must already be active in the dialog, and Tab must lead to the address field. Both texts
    // stand in single quotes in the shell command, so they may not contain one.
    void Type(const std::string& window, const std::string& name, const std::string& email) {
        Shell("timeout 10 xdotool windowfocus --sync " + window);
        Shell("xdotool type --delay 30 '" + name + "'");
        Shell("xdotool key Tab");
        Shell("xdotool type --delay 30 '" + email + "'");
        // Gives the dialog time to handle the last keys before a picture is taken or it is closed.
        usleep(300000);
    }

    std::vector<std::string> Notices(int waitMs = 0) { return m_server.WaitFor("/ci/notice.php", waitMs); }
    std::string Errors() { return ReadText("stderr.txt"); }
    std::string Registry() { return ReadText("registry.txt"); }

    std::string     m_tool, m_output;
    XvfbDisplay     m_xvfb;
    pid_t           m_pid = -1;
    Clock::time_point m_started;
    LocalHttpServer m_server;
};

// Waiting for the exit first makes the list of notices final. The registry key must exist, but
// without the "ci asked" value, since no question was put to the user.
TEST_F(UpdaterTest, AskUserZeroSendsAtOnceAndDoesNotRecordTheQuestion) {
    Start({"askuser=0"});
    const Ended e = Wait();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    EXPECT_LT(e.seconds, kTimeLimit) << "the notice went out, so the worker ended the dialog";
    EXPECT_EQ(Notices(), std::vector<std::string>{"/ci/notice.php?install=true&askuser=0"});
    EXPECT_NE(Errors().find("Brmx ContactInfo URL: " + m_server.Url() + "/ci/notice.php?install=true&askuser=0\n"),
              std::string::npos) << Errors();
    EXPECT_NE(Errors().find("DONE\n"), std::string::npos);
    EXPECT_NE(Registry().find("[HKEY_CURRENT_USER\\Software\\Brindlemox Graphics]"), std::string::npos);
    EXPECT_EQ(Registry().find("ci asked"), std::string::npos) << Registry();
}

TEST_F(UpdaterTest, WithoutAConnectionNothingShowsAndNothingIsWritten) {
    // A network namespace of its own has no usable interface, not even the loopback one.
    if (system("unshare -rn true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no network namespaces here";
    // -n gives the tool its own network namespace, and -r maps the user to root in a new user
    // namespace, which lets an ordinary user create one.
    Start({}, {"unshare", "-rn"});
    const Ended e = Wait();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    EXPECT_LT(e.seconds, kMargin);
    EXPECT_TRUE(m_server.Requests().empty());
    EXPECT_EQ(Shell(std::string("xdotool search --name '") + kTitle + "' 2>/dev/null"), "");
    EXPECT_FALSE(Exists("registry.txt")) << Registry();
    EXPECT_EQ(Errors(), "");
}

TEST_F(UpdaterTest, ContinueSendsWhatWasTypedWhileTheProgressBarRuns) {
    // The notice is answered late, so the progress bar is seen running.
    m_server.SetReply("/ci/notice.php", {200, "OK", 2500, false});
    // Taken before the start, so that the recorded time can be bracketed between this and the
    // present, both in whole seconds.
    const time_t before = time(nullptr);
    Start({});
    const std::string window = FindDialog();
    ASSERT_FALSE(window.empty());
    usleep(500000);
    Screenshot(window, "dialog.png");
    // The value is expected while the dialog is still open, before the user has answered.
    EXPECT_NE(Registry().find("\"ci asked\"=dword:"), std::string::npos) << Registry();
    unsigned asked = 0;
    // The 6 skips "dword:", and %x reads the hexadecimal digits after it: "dword:0000000a" would
    // give 10.
    sscanf(Registry().substr(Registry().find("dword:") + 6).c_str(), "%x", &asked);
    EXPECT_GE((time_t)asked, before);
    EXPECT_LE((time_t)asked, time(nullptr));

    Type(window, "zo\xC3\xAB doe", "zoe@example.org");     // "zoë doe", typed as UTF-8 keys
    Screenshot(window, "typed.png");
    const Picture typed = Grab(window);
    ASSERT_GT(typed.width, 0);
    // A single colour means the strip shows nothing but background.
    EXPECT_EQ(typed.Colours(8, 83, 210, 96), 1u) << "the progress bar is hidden before Continue";

    ClickAt(window, 186, 155);
    const Clock::time_point pressed = Clock::now();
    // Long enough for the dialog to redraw, and well inside the 2500 ms for which the reply is
    // held back.
    usleep(800000);
    Screenshot(window, "progress.png");
    const Picture running = Grab(window);
    ASSERT_GT(running.width, 0);
    EXPECT_GT(running.Colours(8, 83, 210, 96), 1u) << "the progress bar shows";
    EXPECT_EQ(running.Colours(40, 47, 211, 75), 1u) << "the fields are hidden";

    // The typed ë is two bytes in UTF-8 but must arrive as the single byte %EB. Space, @ and the
    // full stop are escaped too, as %20, %40 and %2E.
    EXPECT_EQ(Notices(5000), std::vector<std::string>{"/ci/notice.php?install=true&a=s&name=zo%EB%20doe&email=zoe%40"
                                                       "example%2Eorg"});
    const Ended e = Wait();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    EXPECT_LT(Since(pressed), kTimeLimit + kMargin);
    EXPECT_EQ(FindDialog(500), "") << "the window closed";
    // The log shows the shape of the request with both values masked; the two checks at the end
    // look for any leak of them.
    EXPECT_NE(Errors().find("&a=s&name=***&email=***\n"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("DONE\n"), std::string::npos);
    EXPECT_EQ(Errors().find("zoe"), std::string::npos) << "the name and address are never written out";
    EXPECT_EQ(Errors().find("example"), std::string::npos);
}

#if defined(KABOLTER_HAVE_X11)
TEST_F(UpdaterTest, TheCloseBoxSendsWhatWasTyped) {
    Start({});
    const std::string window = FindDialog();
    ASSERT_FALSE(window.empty());
    usleep(300000);
    Type(window, "jane roe", "jane@example.org");
    // What a window manager's close box does: ask the window to close.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    // xdotool prints window ids in decimal.
    event.xclient.window = (Window)strtoul(window.c_str(), nullptr, 10);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // By the X convention, a close request is a WM_PROTOCOLS client message in 32-bit format whose
    // first data item is the WM_DELETE_WINDOW atom.
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the X server delivers the event to the client that created the
    // window, here the tool.
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);

    EXPECT_EQ(Notices(5000), std::vector<std::string>{"/ci/notice.php?install=true&a=s&name=jane%20roe&email=jane%40"
                                                       "example%2Eorg"});
    const Ended e = Wait();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    // Asked again after the exit, so a second notice sent while closing would be counted.
    EXPECT_EQ(Notices().size(), 1u) << "one worker, one notice";
}
#endif

TEST_F(UpdaterTest, ADamagedRegistryIsLeftAloneAndEscapeStillSends) {
    const std::string damaged = "[HKEY_CURRENT_USER\\Software\\Brindlemox Graphics]\nthis line is damaged\n";
    WriteText("registry.txt", damaged);
    Start({});
    const std::string window = FindDialog();
    ASSERT_FALSE(window.empty());
    usleep(300000);
    EXPECT_NE(Errors().find("the registry key cannot be opened"), std::string::npos) << Errors();
    Shell("timeout 10 xdotool windowfocus --sync " + window + " key Escape");
    // Nothing was typed, so the request carries neither a=s nor a name or address.
    EXPECT_EQ(Notices(5000), std::vector<std::string>{"/ci/notice.php?install=true"});
    const Ended e = Wait();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    // The whole text must be unchanged, including the line that can't be parsed.
    EXPECT_EQ(Registry(), damaged);
}

// Servers that misbehave: the tool still ends within its time limit, by itself, and sends no notice where it has no
// address to send it to.
struct Misbehaviour {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char*           name;
    LocalHttpServer::Reply install;
    LocalHttpServer::Reply notice;
    bool                  listening;
    size_t                notices;      // notices that reach the server
};

class MisbehavingServerTest : public UpdaterTest, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(MisbehavingServerTest, TheToolStillEndsInTime) {
    const Misbehaviour& m = GetParam();
    // A copy, because the parameter is constant and "BASE" can be replaced only now: the
    // parameters are built without access to the fixture's server and its address.
    LocalHttpServer::Reply install = m.install;
    if (install.body == "BASE")
        install.body = m_server.Url() + "/ci/notice.php";
    m_server.SetReply("/external/install.txt", install);
    m_server.SetReply("/ci/notice.php", m.notice);
    // Comes after Url() has been used for the reply. The tool is still given that address but
    // finds nobody there.
    if (!m.listening)
        m_server.Stop();
    Start({"askuser=0"});
    const Ended e = Wait();
    ASSERT_TRUE(e.exited) << "ended by itself, not by a signal";
    EXPECT_EQ(e.status, 0);
    EXPECT_LT(e.seconds, kTimeLimit + kMargin);
    if (m.listening) {
        EXPECT_EQ(Notices().size(), m.notices);
    }
    // DONE must be missing even when the notice reached the server, as long as it got no good
    // answer.
    EXPECT_EQ(Errors().find("DONE"), std::string::npos) << Errors();
}

// The 30000 ms delay of the first case lies far beyond the 15 seconds allowed, so the tool can
// pass only by giving up. Only the last two cases hand out a usable address in time, so only they
// expect one notice.
INSTANTIATE_TEST_SUITE_P(
    Servers, MisbehavingServerTest,
    ::testing::Values(
        Misbehaviour{"AnswersTooLate", {200, "BASE", 30000, false}, {200, "OK", 0, false}, true, 0},
        Misbehaviour{"NeverAnswers", {200, "", 0, true}, {200, "OK", 0, false}, true, 0},
        Misbehaviour{"Answers1024Bytes", {200, std::string(1024, 'x'), 0, false}, {200, "OK", 0, false}, true, 0},
        Misbehaviour{"AnswersWithAnError", {500, "BASE", 0, false}, {200, "OK", 0, false}, true, 0},
        Misbehaviour{"NobodyListens", {200, "BASE", 0, false}, {200, "OK", 0, false}, false, 0},
        Misbehaviour{"TheNoticeIsNeverAnswered", {200, "BASE", 0, false}, {200, "OK", 0, true}, true, 1},
        Misbehaviour{"TheNoticeFails", {200, "BASE", 0, false}, {404, "", 0, false}, true, 1}),
    [](const ::testing::TestParamInfo<Misbehaviour>& info) { return std::string(info.param.name); });

} // namespace
