// Scripted headless runs: input reaches the program as window messages, texts are waited for and tapped,
// message boxes are answered, screenshots are written, a failed check fails the run; the virtual clock and the
// device profiles.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <png.h>

#include "engine/platform/RecordingApp.h"
#include "host/Clock.h"
#include "host/HeadlessTestHost.h"
#include "host/TextTrace.h"
#include "host/Window.h"

namespace {

// Runs a recording app under a host that stands in for the window system, then checks what the app
// was told and what the host kept. A scripted test hands its text to RunScript, which returns once
// the script has quit, and Input then picks the input calls out of the app's record. Exit status,
// message boxes, clock and device profile live in the host namespace rather than in the app, so
// they carry over between runs in one test unless something resets them. The device tests further
// down select a profile first and start the app without a script.
class HeadlessRunTest : public HeadlessTestHost {
protected:
    // Runs until the script quits (the app never quits by itself).
    void RunScript(RecordingApp& app, const std::string& script, uint32_t flags = AppUseGapi) {
        UseScript(script);
        app.quitAfterFrames = 0;
        // Frames are still counted in app.frames with this off, which the tests below rely on.
        app.recordFrames = false;
        app.Run(TestParams(flags));
    }
    // Keeps the recorded order and drops window events such as OnActivate, so tests can compare
    // exact input sequences. "Key" matches both KeyDown and KeyUp.
    std::vector<std::string> Input(const RecordingApp& app) {
        std::vector<std::string> out;
        for (const std::string& c : app.calls)
            if (c.compare(0, 6, "Stylus") == 0 || c.compare(0, 3, "Key") == 0 || c.compare(0, 4, "Char") == 0 ||
                c.compare(0, 5, "Mouse") == 0 || c == "Close")
                out.push_back(c);
        return out;
    }
};

TEST_F(HeadlessRunTest, ScriptedInputArrivesAsMessages) {
    RecordingApp app;
    // A tap becomes a down and an up at the same point, "ok" becomes one Char per letter (111,
    // 107), and quit arrives as Close.
    RunScript(app, "frames 2\ntap 10 20\nmove 30 40\nkey ACTION\nkey RETURN\nchar \"ok\"\nwheel 1 2 -1\nquit\n");
    // RETURN is not a key the device passes on: FilterKey drops it.
    const std::vector<std::string> expected = {
        "StylusDown 10 20 1", "StylusUp 10 20 1", "StylusMove 30 40", "KeyDown 134", "KeyUp 134",
        "Char 111", "Char 107", "MouseWheel 1 2 -1", "Close"};
    EXPECT_EQ(Input(app), expected);
    EXPECT_GE(app.frames, 2);
}

TEST_F(HeadlessRunTest, FramesCountIdlePasses) {
    RecordingApp app;
    RunScript(app, "frames 25\nquit\n");
    EXPECT_EQ(app.frames, 25);
    // The host's own count agrees with the app's, so quitting adds no frame to the 25.
    EXPECT_EQ(host::FrameNumber(), 25u);
}

TEST_F(HeadlessRunTest, UprightPointsAndArrowsAreTurnedForTheDevice) {
    RecordingApp app;
    // In mode 32 the window is turned: the player's right is the device's up, which the framework turns back.
    RunScript(app, "frames 1\ntap 10 20\nkey RIGHT\nquit\n", AppUseGapi | AppInitialMode32);
    // The order is stylus down, stylus up, key down, key up, so the key press is at index 2. The
    // size check guards the indexing.
    const std::vector<std::string> got = Input(app);
    ASSERT_GE(got.size(), 4u);
    // Logical x is LW - device y, one past the pixel's own column (the stylus mapping's rule).
    EXPECT_EQ(got[0], "StylusDown 11 20 1");
    // 39 is the virtual-key code of the right arrow: the app sees the player's direction, not the
    // turned one.
    EXPECT_EQ(got[2], "KeyDown 39");
}

// Reports text boxes to the host without painting pixels. "Score: 12" is there from the start and
// "Play" from frame 5, which gives wait-text something to wait for.
void DrawPlayFromFrame5(RecordingApp& app) {
    if (app.frames >= 5)
        host::ReportDrawnText("Play", 100, 200, 40, 10);
    host::ReportDrawnText("Score: 12", 0, 0, 50, 8);
}

TEST_F(HeadlessRunTest, WaitTextAndTapText) {
    RecordingApp app;
    app.onFrame = &DrawPlayFromFrame5;
    setenv("KABOLTER_TEXT_TRACE", Path("trace.txt").c_str(), 1);
    // Part of a text is enough to find it, and the tap lands on the centre of its box: "Score: 12"
    // gives 0+50/2, 0+8/2 = 25, 4 and "Play" gives 100+40/2, 200+10/2 = 120, 205.
    RunScript(app, "wait-text \"Play\" 20\ntap-text \"Score\"\ntap-text \"Play\"\nquit\n");
    unsetenv("KABOLTER_TEXT_TRACE");
    const std::vector<std::string> got = Input(app);
    const std::vector<std::string> expected = {"StylusDown 25 4 1", "StylusUp 25 4 1", "StylusDown 120 205 1",
                                               "StylusUp 120 205 1", "Close"};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(host::ExitStatus(), 0);
    const std::string trace = ReadText("trace.txt");
    // A trace line holds frame, x, y, width, height and text, separated by tabs.
    EXPECT_NE(trace.find("5\t100\t200\t40\t10\tPlay\n"), std::string::npos) << trace.substr(0, 200);
}

TEST_F(HeadlessRunTest, TextNeverDrawnFailsTheRunWithAClearStatus) {
    RecordingApp app;
    app.onFrame = &DrawPlayFromFrame5;
    RunScript(app, "wait-text \"Options\" 12\ntap 1 1\nquit\n");
    EXPECT_EQ(host::ExitStatus(), 2);
    // A failed check still closes the window, so Run returns and the status can be read.
    EXPECT_TRUE(app.Has("Close"));
    EXPECT_FALSE(app.Has("StylusDown 1 1 1"));        // nothing after the failed check runs
    EXPECT_GE(app.frames, 12);
    host::ResetHost();                                  // the test process itself must not end with 2
    EXPECT_EQ(host::ExitStatus(), 0);
}

// The second button, No, is the default, so a box nobody answers ends in E_FAIL.
host::HRESULT AskLowMemory() {
    return host::MessageBox(nullptr, "Continue?", "Low Memory Warning",
                            host::MB_YESNO | host::MB_DEFBUTTON2) == host::IDYES ? 0 : host::E_FAIL;
}

struct AskingApp : RecordingApp {
    // A failure here ends the run before the first frame, hence the 0 frames expected below when
    // the answer is No.
    host::HRESULT PreCreateWindow() override { return AskLowMemory(); }
};

TEST_F(HeadlessRunTest, MessageBoxesAreRecordedAndAnsweredByTheScript) {
    AskingApp yes;
    RunScript(yes, "answer yes\nframes 1\nquit\n");
    EXPECT_GE(yes.frames, 1);
    ASSERT_EQ(host::RecordedMessageBoxCount(), 1u);
    EXPECT_STREQ(host::RecordedMessageBoxAt(0)->caption, "Low Memory Warning");
    EXPECT_EQ(host::RecordedMessageBoxAt(0)->answer, host::IDYES);

    AskingApp none;                     // no answer: the default button, No
    RunScript(none, "frames 1\nquit\n");
    EXPECT_EQ(none.frames, 0);
    // One box, not two: the record of the first run is gone, and so is its "yes".
    ASSERT_EQ(host::RecordedMessageBoxCount(), 1u);
    EXPECT_EQ(host::RecordedMessageBoxAt(0)->answer, host::IDNO);
}

// Reads rows without any conversion into three bytes per pixel, so the picture must be 8-bit RGB.
// On false the outputs may be partly set.
bool ReadPng(const std::string& path, uint32_t* w, uint32_t* h, std::vector<uint8_t>* rgb) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports errors by jumping back here, so this must come
    // before the first read.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    rgb->assign((size_t)*w * *h * 3, 0);
    for (uint32_t y = 0; y < *h; ++y)
        png_read_row(png, &(*rgb)[(size_t)y * *w * 3], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    return true;
}

void PaintCorner(RecordingApp& app) {
    uint16_t* p = app.BackBuffer();
    // The pixels are filled as one block of 16-bit 5-6-5 values, width times height, with no gap
    // between rows.
    const size_t n = (size_t)app.LogicalWidth() * app.LogicalHeight();
    for (size_t i = 0; i < n; ++i)
        p[i] = 0x001F;          // blue
    p[0] = 0xF800;              // the top-left logical pixel red
}

TEST_F(HeadlessRunTest, ScreenshotIsTheUprightPicture) {
    // The same painting is checked on an upright and on a turned screen; the pictures must differ
    // only in their shape.
    for (uint32_t flags : {(uint32_t)AppUseGapi, (uint32_t)(AppUseGapi | AppInitialMode64)}) {
        RecordingApp app;
        app.onFrame = &PaintCorner;
        const std::string png = Path("shot.png"), bmp = Path("shot.bmp");
        RunScript(app, "frames 2\nscreenshot " + png + "\nscreenshot " + bmp + "\nquit\n", flags);
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(ReadPng(png, &w, &h, &rgb));
        const bool landscape = flags & AppInitialMode64;
        EXPECT_EQ(w, landscape ? 640u : 480u);
        EXPECT_EQ(h, landscape ? 480u : 640u);
        EXPECT_EQ(rgb[0], 255);                 // red at the top left, as the player sees it
        EXPECT_EQ(rgb[2], 0);
        // Byte 5 is the blue of the second pixel (3 + 2); the full five-bit value 31 widens to
        // 255.
        EXPECT_EQ(rgb[5], 255);                 // blue next to it
        const std::string b = ReadText("shot.bmp");
        ASSERT_GT(b.size(), 54u);
        EXPECT_EQ(b.compare(0, 2, "BM"), 0);
        // 54 is the 14-byte file header plus the 40-byte info header. Rows of 480 or 640 pixels
        // take 1440 or 1920 bytes, both multiples of four, so BMP row padding adds nothing.
        EXPECT_EQ(b.size(), 54u + (size_t)w * h * 3);
    }
}

TEST_F(HeadlessRunTest, MinimiseAndRestoreFromTheScript) {
    RecordingApp app;
    // "frames 3" passes while minimised although nothing is drawn, so the script counts idle
    // passes there. The app draws 1 before, 1 repaint and 1 after.
    RunScript(app, "frames 1\nminimise\nframes 3\nrestore\nframes 1\nquit\n");
    EXPECT_TRUE(app.Has("OnSizeMinimised"));
    EXPECT_TRUE(app.Has("OnSizeRestored"));
    EXPECT_TRUE(app.Has("OnActivate"));
    // No frames while minimised; the restored window's repaint draws one besides the scripted frames.
    EXPECT_EQ(app.frames, 3);
}

TEST_F(HeadlessRunTest, VirtualClockMovesOneFramePerIdlePassAndStartsAtAFixedDate) {
    host::SystemTime t;
    host::GetLocalTime(&t);
    EXPECT_EQ(t.year, 2007);
    EXPECT_EQ(t.month, 11);
    EXPECT_EQ(t.day, 16);
    EXPECT_EQ(t.hour, 12);
    int64_t before, after;
    host::QueryPerformanceCounter(&before);
    RecordingApp app;
    RunScript(app, "frames 30\nquit\n");
    host::QueryPerformanceCounter(&after);
    // The counter runs in microseconds: 30 passes of 33333 make 999990, with nothing added by
    // start-up or closing.
    EXPECT_EQ(after - before, 30 * 33333);
    host::Sleep(1000);
    int64_t slept;
    host::QueryPerformanceCounter(&slept);
    EXPECT_EQ(slept - after, 1000000);
}

struct DeviceCase {
    const char* name;
    int         width, height;
    const char* platform;
};

class DeviceProfiles : public HeadlessTestHost, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceProfiles, ReportTheirScreenAndPlatform) {
    const DeviceCase& c = GetParam();
    // The profile is chosen before the app starts, since the app takes its logical size from that
    // screen.
    ASSERT_TRUE(host::SelectDevice(c.name));
    EXPECT_EQ(host::GetSystemMetrics(host::SM_CXSCREEN), c.width);
    EXPECT_EQ(host::GetSystemMetrics(host::SM_CYSCREEN), c.height);
    char text[256];
    ASSERT_TRUE(host::SystemParametersInfo(host::SPI_GETPLATFORMTYPE, sizeof text, text));
    EXPECT_STREQ(text, c.platform);
    RecordingApp app;
    // No script is there to quit, so the app has to stop by itself.
    app.quitAfterFrames = 1;
    app.Run(TestParams());
    EXPECT_EQ(app.LogicalWidth(), (uint32_t)c.width);
    EXPECT_EQ(app.LogicalHeight(), (uint32_t)c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, DeviceProfiles,
    ::testing::Values(DeviceCase{"vga", 480, 640, "PocketPC"}, DeviceCase{"qvga", 240, 320, "PocketPC"},
                      DeviceCase{"qvga-landscape", 320, 240, "PocketPC"},
                      DeviceCase{"vga-landscape", 640, 480, "PocketPC"},
                      DeviceCase{"smartphone", 240, 320, "SmartPhone"}),
    [](const ::testing::TestParamInfo<DeviceCase>& i) {
        // Google Test accepts only letters, digits and underscores in these names, so
        // "qvga-landscape" becomes "qvga_landscape".
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == '-')
                ch = '_';
        return n;
    });

TEST_F(HeadlessTestHost, UnknownDeviceChangesNothing) {
    EXPECT_FALSE(host::SelectDevice("toaster"));
    // 480 is the width of the profile already in force.
    EXPECT_EQ(host::GetSystemMetrics(host::SM_CXSCREEN), 480);
}

TEST_F(HeadlessTestHost, FreeMemoryCanBeSetForTheLowMemoryCheck) {
    setenv("KABOLTER_FREE_MEMORY_MB", "2.5", 1);
    // The variable is read during this call, so it must be set before and can be removed straight
    // after.
    host::SelectDevice("vga");
    unsetenv("KABOLTER_FREE_MEMORY_MB");
    host::MemoryStatus m;
    host::GlobalMemoryStatus(&m);
    EXPECT_EQ(m.availPhys, (uint64_t)(2.5 * 1048576));
    EXPECT_LE(m.availPhys, m.totalPhys);
}

} // namespace
