// Application through the headless host: the run's hook order and failure paths, the idle pump, message routing,
// activation and minimising, stylus and key turning, the error text.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/platform/RecordingApp.h"
#include "host/Clock.h"
#include "host/HeadlessTestHost.h"
#include "host/Keys.h"
#include "host/Window.h"

namespace {

// Base fixture of the tests below. A test either drives a whole run through RunApp or, in the
// derived routing fixtures, calls the app's methods directly without a run.
class ApplicationTest : public HeadlessTestHost {
protected:
    // Runs the app with its framework log in the test folder; returns Run's result.
    host::HRESULT RunApp(RecordingApp& app, const AppParams& params) {
        // The log path has to be in place before Run, because the failure tests read framework.txt
        // from the same folder afterwards and compare its text.
        app.m_log.SetPath(Path("framework.txt").c_str());
        return app.Run(params);
    }
};

// The call list is compared as a whole, so a hook that is missing, repeated or out of place fails
// the test. Three DrawFrame entries come from quitAfterFrames = 3, and OnShutdown has to come
// before OnDestroy.
TEST_F(ApplicationTest, RunCallsTheHooksInOrderAndDrawsFramesFromIdlePasses) {
    RecordingApp app;
    app.quitAfterFrames = 3;
    EXPECT_EQ(RunApp(app, TestParams()), 0);
    const std::vector<std::string> expected = {
        "OnPreInit", "PreCreateWindow", "OnFrameBufferReady 480x640", "InitInstance", "DrawFrame", "DrawFrame",
        "DrawFrame", "ExitInstance", "OnShutdown", "OnDestroy"};
    EXPECT_EQ(app.calls, expected);
    EXPECT_EQ(g_app, &app);
    EXPECT_EQ(app.Window(), nullptr);                   // destroyed at the end
    EXPECT_EQ(host::RecordedMessageBoxCount(), 0u);     // no error, no box
}

// One way for a run to fail: the first fields set what the hooks return and which parameter is
// spoiled, the rest say what must be seen afterwards.
struct FailureCase {
    const char*   name;
    host::HRESULT preCreate;
    host::HRESULT init;
    bool          nullInstance;
    uint32_t      displayMode;
    host::HRESULT result;
    // Compared with the complete log text, so an empty string means that no text may be found
    // there.
    const char*   logLine;
    const char*   errorText;        // "" when no error box is shown
    // Tells how far the run got: false when it must stop before InitInstance is reached.
    bool          initRuns;
};

class RunFailureTest : public ApplicationTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever the stage of the failure, no frame may be drawn and OnShutdown must still be called.
// The result, log, box and InitInstance checks vary with the row.
TEST_P(RunFailureTest, EndsTheRunAndStillDestroysTheWindow) {
    const FailureCase& c = GetParam();
    RecordingApp app;
    app.preCreateResult = c.preCreate;
    app.initResult = c.init;
    AppParams p = TestParams();
    if (c.nullInstance)
        p.instance = nullptr;
    p.displayMode = c.displayMode;
    EXPECT_EQ(RunApp(app, p), c.result);
    EXPECT_EQ(ReadText("framework.txt"), c.logLine);
    EXPECT_EQ(app.Has("InitInstance"), c.initRuns);
    EXPECT_EQ(app.Count("DrawFrame"), 0);
    EXPECT_TRUE(app.Has("OnShutdown"));
    if (*c.errorText) {
        ASSERT_EQ(host::RecordedMessageBoxCount(), 1u);
        EXPECT_STREQ(host::RecordedMessageBoxAt(0)->text, c.errorText);
        EXPECT_STREQ(host::RecordedMessageBoxAt(0)->caption, "Test Error");
    } else {
        EXPECT_EQ(host::RecordedMessageBoxCount(), 0u);
    }
}

// A failed PreCreateWindow passes its own code through as the run's result, while a null instance
// or a missing display mode gives E_FAIL. The reports differ too: a failed hook leaves a log line
// without a box, a null instance shows a box without a log line, and display mode 0 does both.
INSTANTIATE_TEST_SUITE_P(
    Stages, RunFailureTest,
    ::testing::Values(
        FailureCase{"PreCreateWindow", (host::HRESULT)0x80070005, 0, false, 16, (host::HRESULT)0x80070005,
                    "PCW FAILED\n", "", false},
        FailureCase{"NullInstance", 0, 0, true, 16, host::E_FAIL, "", "Invalid hinstance or title.", false},
        FailureCase{"NoDisplayMode", 0, 0, false, 0, host::E_FAIL, "OD FAILED\n",
                    "Display mode not set.\nError code: 0x80004005.", false},
        // A failed InitInstance skips the loop, but the run itself ends normally.
        FailureCase{"InitInstance", 0, host::E_FAIL, false, 16, 0, "II FAILED\n", "", true}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

// With quitAfterFrames at 0 the run is ended by the failing second frame, hence exactly two
// DrawFrame calls. The run still returns 0 and still passes through ExitInstance.
TEST_F(ApplicationTest, NegativeDrawFrameEndsTheLoop) {
    RecordingApp app;
    app.quitAfterFrames = 0;
    app.failAtFrame = 2;
    EXPECT_EQ(RunApp(app, TestParams()), 0);
    EXPECT_EQ(app.Count("DrawFrame"), 2);
    EXPECT_TRUE(app.Has("ExitInstance"));
}

TEST_F(ApplicationTest, SecondStartWithTheSameClassAndTitleEndsAtOnce) {
    // The class name and title must match those the run looks for, so the window made here stands
    // for the first instance. The second start then returns 0 after OnPreInit, with no further
    // hook called.
    host::WindowClass wc = {0, &host::DefWindowProc, nullptr, 0, "Test WndCls"};
    ASSERT_TRUE(host::RegisterClass(wc));
    ASSERT_NE(host::CreateWindow("Test WndCls", "Test", 0, 0, 1, 1, nullptr, nullptr), nullptr);
    RecordingApp app;
    EXPECT_EQ(RunApp(app, TestParams()), 0);
    EXPECT_EQ(app.calls, std::vector<std::string>{"OnPreInit"});
}

TEST_F(ApplicationTest, AnotherProcessHoldingTheLockCountsAsARunningInstance) {
    // flock belongs to the open file, so a second open stands for another process.
    const std::string lock = Path("Test WndCls - Test.lock");
    // The name is built from the window class and the title. If it differed from the name the run
    // uses, the lock would hold back nothing and the app would start.
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the call fail at once if the lock is already held, so the test reports an
    // error instead of hanging.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    RecordingApp app;
    EXPECT_EQ(RunApp(app, TestParams()), 0);
    EXPECT_EQ(app.calls, std::vector<std::string>{"OnPreInit"});
    // This is the sole descriptor of that open file, so closing it drops the lock. The second app
    // can then start and draw its frame, which shows that the refusal came from the lock and not
    // from the file still being there.
    close(fd);
    RecordingApp again;
    again.quitAfterFrames = 1;
    EXPECT_EQ(RunApp(again, TestParams()), 0);
    EXPECT_EQ(again.Count("DrawFrame"), 1);
}

// The device is selected before the app is built and run, and the answer is read after Run has
// returned.
TEST_F(ApplicationTest, SmartphonePlatformIsRecognised) {
    host::SelectDevice("smartphone");
    RecordingApp app;
    app.quitAfterFrames = 1;
    RunApp(app, TestParams());
    EXPECT_TRUE(app.IsSmartphone());
}

// ---- the idle pump

TEST_F(ApplicationTest, FrameDelaySkipsExactlyThatManyPasses) {
    // Idle is called here without Run, so the test sets m_active itself; an inactive app would
    // wait instead of drawing.
    RecordingApp app;
    app.present = false;
    app.quitAfterFrames = 0;
    app.m_active = 1;
    // A delay of 0 is refused with E_FAIL and leaves m_frameDelay as it was.
    EXPECT_EQ(app.SetFrameDelay(0), host::E_FAIL);
    EXPECT_EQ(app.m_frameDelay, 0u);
    EXPECT_EQ(app.SetFrameDelay(3), 0);
    // Five passes make one frame, three skipped passes and the next frame, so two frames in all.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(app.Idle(), 0);
    EXPECT_EQ(app.frames, 2);
}

TEST_F(ApplicationTest, InactivePassesWaitAndDrawNothingUnlessAllowedToRunInactive) {
    RecordingApp app;
    app.present = false;
    app.quitAfterFrames = 0;
    app.m_active = 0;
    // The inactive pass must take exactly 250 ticks of the host clock, so the tick count is read
    // before and after it.
    const uint32_t before = host::GetTickCount();
    EXPECT_EQ(app.Idle(), 0);
    EXPECT_EQ(host::GetTickCount() - before, 250u);
    EXPECT_EQ(app.frames, 0);
    EXPECT_EQ(app.m_slept, 1u);
    // The first idle pass counts as done even though it drew nothing. Paint handling depends on
    // this flag, as the paint test further down shows.
    EXPECT_EQ(app.m_firstIdleDone, 1u);

    // The app is still inactive; with this parameter set the next pass draws, and m_slept goes
    // back to 0 because that pass did not wait.
    app.m_params.runWhileInactive = 1;
    EXPECT_EQ(app.Idle(), 0);
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(app.m_slept, 0u);
}

// RequestMinimise leaves a pending mark, and the next idle pass turns it into a queued message and
// clears the mark. The request is therefore carried out later through the message loop, not inside
// the call.
TEST_F(ApplicationTest, MinimiseRequestBecomesThePrivateMessageAtTheNextPass) {
    RecordingApp app;
    app.present = false;
    app.m_active = 1;
    app.RequestMinimise();
    EXPECT_EQ(app.Idle(), 0);
    EXPECT_EQ(app.m_minimisePending, 0u);
    host::MSG msg;
    ASSERT_TRUE(host::PeekMessage(&msg, nullptr, true));
    EXPECT_EQ(msg.message, 1025u);
}

// ---- message routing

class RoutingTest : public ApplicationTest {
protected:
    // Gives the app the state a run would otherwise set up. Metrics, physical and logical sizes
    // are equal and the mode is unturned, so stylus points come through unchanged, and the app is
    // active because moves are ignored otherwise. Derived fixtures and tests change single values
    // from here.
    void SetUp() override {
        ApplicationTest::SetUp();
        AppParams& p = app.m_params;
        p.metricsWidth = p.physicalWidth = p.logicalWidth = 480;
        p.metricsHeight = p.physicalHeight = p.logicalHeight = 640;
        p.displayMode = DisplayMode16;
        app.m_active = 1;
        app.present = false;
    }
    // Clears the call list first, so after several sends app.calls holds the hooks of the last
    // message alone. Other state, such as frame counts and flags, carries over from one send to
    // the next.
    host::LRESULT Send(uint32_t msg, host::WPARAM wp, host::LPARAM lp) {
        app.calls.clear();
        return app.WndProc(nullptr, msg, wp, lp);
    }
    RecordingApp app;
};

// One window message with the single hook call it must cause, written as the hook's name and its
// arguments. For stylus buttons the last number is 1 for left, 2 for middle and 3 for right. It
// follows from the message and not from wParam: LeftUp has wParam 0 and still reports 1.
struct RouteCase {
    const char*   name;
    uint32_t      message;
    host::WPARAM  wParam;
    host::LPARAM  lParam;
    const char*   call;             // "" when no hook is called
    host::LRESULT result;
};

class RouteTable : public RoutingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTable, ReachesItsHook) {
    const RouteCase& c = GetParam();
    EXPECT_EQ(Send(c.message, c.wParam, c.lParam), c.result);
    // An empty text demands that no hook was called at all, so dropped keys and unknown messages
    // are checked as strictly as the routed ones.
    if (*c.call)
        EXPECT_EQ(app.calls, std::vector<std::string>{c.call});
    else
        EXPECT_TRUE(app.calls.empty()) << app.calls[0];
}

// The wheel distance sits in the high word of wParam and is turned into whole steps of 120: -240
// gives -2, while 100 is cut to 0 but still reaches the hook. Space goes no further than the key
// filter. F10 arrives as a system key and is passed on, whereas 'A' as a system key is not. The
// erase message returns 1, which tells the system that the background needs no clearing.
INSTANTIATE_TEST_SUITE_P(
    Messages, RouteTable,
    ::testing::Values(
        RouteCase{"LeftDown", host::WM_LBUTTONDOWN, 1, host::MakeLParam(10, 20), "StylusDown 10 20 1", 0},
        RouteCase{"LeftUp", host::WM_LBUTTONUP, 0, host::MakeLParam(10, 20), "StylusUp 10 20 1", 0},
        RouteCase{"LeftDouble", host::WM_LBUTTONDBLCLK, 1, host::MakeLParam(1, 2), "StylusDoubleClick 1 2 1", 0},
        RouteCase{"RightDown", host::WM_RBUTTONDOWN, 2, host::MakeLParam(3, 4), "StylusDown 3 4 3", 0},
        RouteCase{"RightUp", host::WM_RBUTTONUP, 0, host::MakeLParam(3, 4), "StylusUp 3 4 3", 0},
        RouteCase{"MiddleDown", host::WM_MBUTTONDOWN, 16, host::MakeLParam(5, 6), "StylusDown 5 6 2", 0},
        RouteCase{"MiddleDouble", host::WM_MBUTTONDBLCLK, 16, host::MakeLParam(5, 6), "StylusDoubleClick 5 6 2", 0},
        RouteCase{"Move", host::WM_MOUSEMOVE, 0, host::MakeLParam(7, 8), "StylusMove 7 8", 0},
        RouteCase{"WheelTwoDown", host::WM_MOUSEWHEEL, host::MakeWParam(0, -240), host::MakeLParam(1, 1), "MouseWheel 1 1 -2", 0},
        RouteCase{"WheelPartStep", host::WM_MOUSEWHEEL, host::MakeWParam(0, 100), host::MakeLParam(1, 1), "MouseWheel 1 1 0", 0},
        RouteCase{"KeyLetter", host::WM_KEYDOWN, 'A', 1, "KeyDown 65", 0},
        RouteCase{"KeyUpDigit", host::WM_KEYUP, '7', 1, "KeyUp 55", 0},
        RouteCase{"KeyDroppedSpace", host::WM_KEYDOWN, host::VK_SPACE, 1, "", 0},
        RouteCase{"SysKeyF10", host::WM_SYSKEYDOWN, host::VK_F10, 1, "KeyDown 121", 0},
        RouteCase{"SysKeyOther", host::WM_SYSKEYDOWN, 'A', 1, "", 0},
        RouteCase{"Close", host::WM_CLOSE, 0, 0, "Close", 0},
        RouteCase{"Erase", host::WM_ERASEBKGND, 0, 0, "", 1},
        RouteCase{"Destroy", host::WM_DESTROY, 0, 0, "OnDestroy", 0},
        RouteCase{"SizeRestored", host::WM_SIZE, host::SIZE_RESTORED, 0, "OnSizeRestored", 0},
        RouteCase{"SizeMaximised", host::WM_SIZE, host::SIZE_MAXIMIZED, 0, "OnSizeMaximised", 0},
        RouteCase{"Unknown", 0x1234, 0, 0, "", 0}),
    [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

TEST_F(RoutingTest, CloseDoesNotEndTheProgramByItself) {
    app.calls.clear();
    // The qualified name calls Application's own handler without virtual dispatch. Handling the
    // close message there must not request the end of the run.
    app.Application::WndProc(nullptr, host::WM_CLOSE, 0, 0);
    EXPECT_EQ(app.m_quitRequested, 0u);
}

// The same message and point reach StylusMove in the table above, so the active flag makes the
// difference here.
TEST_F(RoutingTest, MovesAreIgnoredWhileInactive) {
    app.m_active = 0;
    Send(host::WM_MOUSEMOVE, 0, host::MakeLParam(7, 8));
    EXPECT_TRUE(app.calls.empty());
}

// The key table is updated after filtering: 'Q' is kept and followed down and up, while space is
// dropped and leaves no mark. F10 as a system key reaches the KeyDown hook, yet its table entry
// stays clear.
TEST_F(RoutingTest, KeyTableFollowsKeptKeysOnly) {
    Send(host::WM_KEYDOWN, 'Q', 1);
    EXPECT_TRUE(app.IsKeyDown('Q'));
    Send(host::WM_KEYUP, 'Q', 1);
    EXPECT_FALSE(app.IsKeyDown('Q'));
    Send(host::WM_KEYDOWN, host::VK_SPACE, 1);
    EXPECT_FALSE(app.IsKeyDown(host::VK_SPACE));
    Send(host::WM_SYSKEYDOWN, host::VK_F10, 1);
    EXPECT_FALSE(app.IsKeyDown(host::VK_F10));          // system keys leave the table alone
}

// ---- activation and minimising

int s_openInput, s_closeInput, s_suspend, s_resume;
// These counters take the place of the GAPI entry points. They are plain functions because the app
// holds plain function pointers, so their counts live at file scope and must be reset before each
// test.
int CountOpenInput() { return ++s_openInput; }
int CountCloseInput() { return ++s_closeInput; }
int CountSuspend() { return ++s_suspend; }
int CountResume() { return ++s_resume; }

// Routing fixture with a pretended open GAPI, used to count how often input and display are
// released and taken back.
class ActivationTest : public RoutingTest {
protected:
    void SetUp() override {
        RoutingTest::SetUp();
        s_openInput = s_closeInput = s_suspend = s_resume = 0;
        app.m_gapi.m_opened = true;
        app.m_gapi.m_openInput = &CountOpenInput;
        app.m_gapi.m_closeInput = &CountCloseInput;
        app.m_gapi.m_suspend = &CountSuspend;
        app.m_gapi.m_resume = &CountResume;
    }
    void TearDown() override {
        // The app is a member of the fixture and is destroyed after TearDown, so the pretended
        // open state is taken back before its destructor runs.
        app.m_gapi.m_opened = false;
        RoutingTest::TearDown();
    }
};

// Losing the focus calls OnDeactivate but does not clear m_active, with or without the flag. The
// flag adds just a pending minimise request; m_active falls later, when the minimised size or the
// private message arrives.
TEST_F(ActivationTest, DeactivationMinimisesOnlyWithTheFlagAndKeepsTheActiveFlag) {
    Send(host::WM_ACTIVATE, host::WA_INACTIVE, 0);
    EXPECT_EQ(app.calls, std::vector<std::string>{"OnDeactivate"});
    EXPECT_EQ(app.m_minimisePending, 0u);
    EXPECT_EQ(app.m_active, 1u);
    app.m_params.flags |= AppMinimiseOnFocusLoss;
    host::WindowClass wc = {0, &host::DefWindowProc, nullptr, 0, "Main"};
    host::RegisterClass(wc);
    // The flagged case gives the app a window of its own, although Send still passes a null handle
    // to WndProc.
    app.m_window = host::CreateWindow("Main", "Main", 0, 0, 1, 1, nullptr, nullptr);
    Send(host::WM_ACTIVATE, host::WA_INACTIVE, 0);
    EXPECT_EQ(app.m_minimisePending, 1u);
    EXPECT_EQ(app.m_active, 1u);
}

// Going down takes two messages, and the counts after both must be 1, not 2. Activation then opens
// input and resumes once.
TEST_F(ActivationTest, MinimisedSizeThenPrivateMessageReleasesInputOnce) {
    Send(host::WM_SIZE, host::SIZE_MINIMIZED, 0);
    EXPECT_EQ(app.calls, std::vector<std::string>{"OnSizeMinimised"});
    EXPECT_EQ(app.m_active, 0u);
    Send(Application::PrivateMinimiseMessage, 0, 0);
    EXPECT_EQ(s_closeInput, 1);
    EXPECT_EQ(s_suspend, 1);
    Send(host::WM_ACTIVATE, host::WA_ACTIVE, 0);
    EXPECT_EQ(app.calls, std::vector<std::string>{"OnActivate"});
    EXPECT_EQ(app.m_active, 1u);
    EXPECT_EQ(s_openInput, 1);
    EXPECT_EQ(s_resume, 1);
    // Already active: activation again opens nothing more.
    Send(host::WM_ACTIVATE, host::WA_ACTIVE, 0);
    EXPECT_EQ(s_openInput, 1);
}

// The same two steps in the opposite order. The private message already makes the app inactive, so
// the size messages that follow, minimised or hidden, must not release input a second time.
TEST_F(ActivationTest, PrivateMessageThenMinimisedSizeReleasesInputOnce) {
    Send(Application::PrivateMinimiseMessage, 0, 0);
    EXPECT_EQ(app.m_active, 0u);
    Send(host::WM_SIZE, host::SIZE_MINIMIZED, 0);
    Send(host::WM_SIZE, host::SIZE_MAXHIDE, 0);
    EXPECT_EQ(s_closeInput, 1);
    EXPECT_EQ(s_suspend, 1);
}

// With GAPI in use a paint draws a frame if the first idle pass is done and the app is active. The
// frame count runs on through the test: 0, then 1, still 1 while inactive, and 2 once the GAPI
// flag is gone.
TEST_F(ActivationTest, PaintDrawsOnlyAfterTheFirstIdlePassAndWhileActive) {
    app.m_params.flags = AppUseGapi;
    Send(host::WM_PAINT, 0, 0);
    EXPECT_EQ(app.frames, 0);
    app.m_firstIdleDone = 1;
    Send(host::WM_PAINT, 0, 0);
    EXPECT_EQ(app.frames, 1);
    app.m_active = 0;
    Send(host::WM_PAINT, 0, 0);
    EXPECT_EQ(app.frames, 1);
    app.m_params.flags = 0;                 // without GAPI a paint draws even while inactive
    Send(host::WM_PAINT, 0, 0);
    EXPECT_EQ(app.frames, 2);
}

TEST_F(ApplicationTest, PaintWhileInactiveWithGapiFillsTheWindowColour) {
    RecordingApp app;
    app.quitAfterFrames = 1;
    // A complete run comes first. Its window is gone when Run returns, so a new one is made for
    // the paint message.
    RunApp(app, TestParams());
    host::WindowClass wc = {0, &host::DefWindowProc, nullptr, 0, "Paint"};
    host::RegisterClass(wc);
    host::HWND w = host::CreateWindow("Paint", "Paint", 0, 0, 1, 1, nullptr, nullptr);
    app.m_active = 0;
    app.m_firstIdleDone = 1;
    app.m_params.flags = AppUseGapi;
    // A value other than the expected 0xFFFF, so the check below proves that the paint wrote to
    // the screen.
    host::ScreenPixels()[0] = 0x1234;
    app.WndProc(w, host::WM_PAINT, 0, 0);
    EXPECT_EQ(host::ScreenPixels()[0], 0xFFFF);
}

// ---- stylus points and keys

struct StylusCase {
    const char* name;
    // Points arrive in metrics units and are scaled to the physical size: with 240 x 320 metrics
    // on a 480 x 640 screen, 100,200 becomes 200,400.
    uint32_t    metricsW, metricsH, physicalW, physicalH;
    uint32_t    mode;
    // Turn the device already has. It is taken off the mode's turn, so mode 32 with base 1 leaves
    // a point unturned.
    uint32_t    baseRotation;
    int32_t     x, y;
    int32_t     ex, ey;
};

class MapStylusTable : public RoutingTest, public ::testing::WithParamInterface<StylusCase> {};

TEST_P(MapStylusTable, MapsToTheLogicalScreen) {
    const StylusCase& c = GetParam();
    AppParams& p = app.m_params;
    p.metricsWidth = c.metricsW;
    p.metricsHeight = c.metricsH;
    p.physicalWidth = c.physicalW;
    p.physicalHeight = c.physicalH;
    // Modes 32 and 64 are quarter turns, which swap the sides of the logical screen: 480 x 640
    // becomes 640 x 480.
    const bool quarter = c.mode == 32 || c.mode == 64;
    p.logicalWidth = quarter ? c.physicalH : c.physicalW;
    p.logicalHeight = quarter ? c.physicalW : c.physicalH;
    p.displayMode = c.mode;
    app.m_baseRotation = c.baseRotation;
    StylusPoint pt = {c.x, c.y};
    app.MapStylusPoint(&pt);
    EXPECT_EQ(pt.x, c.ex);
    EXPECT_EQ(pt.y, c.ey);
}

// Points outside are clamped to the last pixel, so 700 becomes 639. A turn subtracts from the full
// side: 10,20 gives 620,10 in mode 32 (640 - 20), 20,470 in mode 64 (480 - 10) and 470,620 in mode
// 128.
INSTANTIATE_TEST_SUITE_P(
    Points, MapStylusTable,
    ::testing::Values(
        StylusCase{"Identity", 480, 640, 480, 640, 16, 0, 10, 20, 10, 20},
        StylusCase{"ClampedOutside", 480, 640, 480, 640, 16, 0, -5, 700, 0, 639},
        StylusCase{"ClampedFarOutside", 480, 640, 480, 640, 16, 0, -32768, 32767, 0, 639},
        StylusCase{"LegacyPortraitMetrics", 240, 320, 480, 640, 16, 0, 100, 200, 200, 400},
        StylusCase{"LegacyLandscapeMetrics", 320, 240, 640, 480, 16, 0, 300, 100, 600, 200},
        StylusCase{"QuarterTurn32", 480, 640, 480, 640, 32, 0, 10, 20, 620, 10},
        StylusCase{"QuarterTurn64", 480, 640, 480, 640, 64, 0, 10, 20, 20, 470},
        StylusCase{"HalfTurn128", 480, 640, 480, 640, 128, 0, 10, 20, 470, 620},
        StylusCase{"MotoQPortraitIsHalfTurn", 480, 640, 480, 640, 16, 1, 10, 20, 470, 620},
        StylusCase{"MotoQMode32IsUnturned", 320, 240, 320, 240, 32, 1, 10, 20, 10, 20}),
    [](const ::testing::TestParamInfo<StylusCase>& i) { return std::string(i.param.name); });

TEST_F(RoutingTest, RotationIndexFollowsModeAndBase) {
    const uint32_t modes[4] = {16, 32, 64, 128};
    for (uint32_t base = 0; base < 2; ++base)
        for (uint32_t m = 0; m < 4; ++m) {
            app.m_baseRotation = base;
            // The index is the mode's place in the list less the base, wrapped to 0..3. Mode 16
            // with base 1 gives 3, the index of mode 128, which is why that pair is a half turn in
            // the stylus table.
            EXPECT_EQ(app.GetRotation(modes[m]), (m + 4 - base) % 4) << modes[m] << " base " << base;
        }
}

struct KeyCase {
    const char* name;
    uint32_t    key;
    bool        gapiKeys;
    bool        smartphone;
    // Expected return of FilterKey: 1 when the key is dropped, 0 when it is kept.
    int         dropped;
};

class FilterKeyTable : public RoutingTest, public ::testing::WithParamInterface<KeyCase> {};

// Fills the GAPI key list. Arrow and action keys pass the filter if they are in this list and are
// dropped without it.
void GiveDefaultKeys(RecordingApp& app) {
    host::GXKeyList& k = app.m_gapi.m_keys;
    k.up.vk = host::VK_UP;
    k.down.vk = host::VK_DOWN;
    k.left.vk = host::VK_LEFT;
    k.right.vk = host::VK_RIGHT;
    k.a.vk = host::VK_APP1;
    k.b.vk = host::VK_APP2;
    k.c.vk = host::VK_APP3;
    k.start.vk = host::VK_ACTION;
}

TEST_P(FilterKeyTable, KeepsOrDrops) {
    const KeyCase& c = GetParam();
    if (c.gapiKeys)
        GiveDefaultKeys(app);
    app.m_smartphone = c.smartphone;
    // FilterKey takes a pointer because it may replace a kept key, as it does with arrows on a
    // turned screen, so it gets a copy and not the table's value.
    uint32_t key = c.key;
    EXPECT_EQ(app.FilterKey(&key), c.dropped);
}

// Several rows sit on either side of a limit: F11 is kept and F12 dropped, 0x81 kept and 0x82
// dropped. Return and the Windows key depend on the device and pass on a smartphone alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, FilterKeyTable,
    ::testing::Values(
        KeyCase{"ArrowWithGapi", host::VK_LEFT, true, false, 0},
        KeyCase{"ArrowOnGdiIsDropped", host::VK_LEFT, false, false, 1},
        KeyCase{"ActionWithGapi", host::VK_ACTION, true, false, 0},
        KeyCase{"ActionWithoutGapi", host::VK_ACTION, false, false, 1},
        KeyCase{"NullKeyWithoutGapi", 0, false, false, 1},
        KeyCase{"Escape", 0x1B, false, false, 0},
        KeyCase{"Digit", '5', false, false, 0},
        KeyCase{"Letter", 'Z', false, false, 0},
        KeyCase{"NumpadSeven", 0x67, false, false, 0},
        KeyCase{"F11", 0x7A, false, false, 0},
        KeyCase{"F12", 0x7B, false, false, 1},
        KeyCase{"Key80", 0x80, false, false, 0},
        KeyCase{"Key81", 0x81, false, false, 0},
        KeyCase{"Key82", 0x82, false, false, 1},
        KeyCase{"AppButton3", 0xC3, false, false, 0},
        KeyCase{"AppButton6", 0xC6, false, false, 1},
        KeyCase{"Space", 0x20, false, false, 1},
        KeyCase{"ReturnOnPocketPc", 0x0D, false, false, 1},
        KeyCase{"ReturnOnSmartphone", 0x0D, false, true, 0},
        KeyCase{"WinKeyOnSmartphone", 0x5B, false, true, 0},
        KeyCase{"WinKeyOnPocketPc", 0x5B, false, false, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// The key list must be filled first, or the arrows would be dropped before they could be turned.
TEST_F(RoutingTest, KeptArrowsTurnWithTheRotation) {
    GiveDefaultKeys(app);
    const uint32_t L = host::VK_LEFT, U = host::VK_UP, R = host::VK_RIGHT, D = host::VK_DOWN;
    const uint32_t modes[4] = {16, 32, 64, 128};
    // Rows are rotation indexes, columns the pressed arrow in the order left, up, right, down.
    // Index 1 moves each arrow one place on, so left becomes up; index 2 moves it one place back,
    // so left becomes down. The half turn is index 3, not 2, and swaps opposite arrows.
    const uint32_t expected[4][4] = {{L, U, R, D}, {U, R, D, L}, {D, L, U, R}, {R, D, L, U}};
    for (int rot = 0; rot < 4; ++rot)
        for (int k = 0; k < 4; ++k) {
            app.m_params.displayMode = modes[rot];
            // Relies on the four arrow codes being consecutive in the order left, up, right, down.
            uint32_t key = L + k;
            ASSERT_EQ(app.FilterKey(&key), 0);
            EXPECT_EQ(key, expected[rot][k]) << "rotation " << rot << " key " << k;
        }
}

// ---- the error text

TEST_F(RoutingTest, SetErrorKeepsTextAndCodeWithinTheBuffer) {
    // A null text is replaced by a fixed message and answered with E_FAIL. With a text the call
    // returns 0, and the code is added on a line of its own unless it is 0. A newline at the end
    // of the text is kept, which leaves an empty line before the code.
    EXPECT_EQ(app.SetError(nullptr, 0), host::E_FAIL);
    EXPECT_STREQ(app.ErrorText(), "Invalid error code description.");
    EXPECT_EQ(app.SetError("Could not create GDI buffer.\n", host::E_FAIL), 0);
    EXPECT_STREQ(app.ErrorText(), "Could not create GDI buffer.\n\nError code: 0x80004005.");
    EXPECT_EQ(app.SetError("plain", 0), 0);
    EXPECT_STREQ(app.ErrorText(), "plain");

    // The text is cut at 259 characters, so 300 letters fill the room and nothing of the error
    // code is added.
    const std::string longText(300, 'x');
    app.SetError(longText.c_str(), host::E_FAIL);
    EXPECT_EQ(strlen(app.ErrorText()), 259u);
    EXPECT_EQ(std::string(app.ErrorText()), std::string(259, 'x'));

    // 250 letters leave room for 9 more characters: the newline and "Error co". The code line is
    // cut off rather than left out.
    const std::string nearlyFull(250, 'y');
    app.SetError(nearlyFull.c_str(), host::E_FAIL);
    EXPECT_EQ(std::string(app.ErrorText()), nearlyFull + "\nError co");
}

TEST_F(ApplicationTest, ErrorTextIsShownOnceWhenTheRunEnds) {
    RecordingApp app;
    app.quitAfterFrames = 1;
    // The error is set in the middle of a frame with code 0, so the box must carry the bare text.
    // It is counted after Run has returned, when exactly one box may have been shown.
    app.onFrame = [](RecordingApp& a) { a.SetError("Data file not found, please re-install.", 0); };
    RunApp(app, TestParams());
    ASSERT_EQ(host::RecordedMessageBoxCount(), 1u);
    EXPECT_STREQ(host::RecordedMessageBoxAt(0)->text, "Data file not found, please re-install.");
    EXPECT_EQ(host::RecordedMessageBoxAt(0)->type, host::MB_ICONHAND | host::MB_SETFOREGROUND);
}

} // namespace
