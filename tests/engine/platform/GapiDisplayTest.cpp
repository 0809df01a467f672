// GapiDisplay::Present on a guarded frame buffer in all four display modes, pairs and single pixels, the compare
// cache and dirty rectangles; Application::Present and the display back ends through the headless host.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/GapiDisplay.h"
#include "engine/platform/RecordingApp.h"
#include "host/HeadlessTestHost.h"
#include "host/Registry.h"

namespace {

// Two different marks tell a stray write from a pixel that was never written. Pattern() starts at
// 0x100 and its pictures here have at most 24 pixels, so its values reach neither mark.
const uint16_t kGuard = 0xDEAD;
const uint16_t kUntouched = 0x0BAD;
// The widest frame here has 10 pixels a row, so a write up to six rows outside the frame still
// lands in a guard.
const size_t   kGuardPixels = 64;

// A frame buffer with guard zones on both sides; every write outside the frame shows in a guard.
struct GuardedFrame {
    // The whole block is filled with the guard value first, then the middle is marked as
    // untouched. A 6 x 4 frame takes 64 + 24 + 64 = 152 pixels.
    GuardedFrame(int w, int h) : width(w), height(h), memory(kGuardPixels * 2 + (size_t)w * h, kGuard) {
        for (size_t i = 0; i < (size_t)w * h; ++i)
            memory[kGuardPixels + i] = kUntouched;
    }
    uint16_t* pixels() { return memory.data() + kGuardPixels; }
    uint16_t at(int x, int y) { return pixels()[(size_t)y * width + x]; }
    // Walks both guard zones at once, the front one forwards and the back one from the last pixel
    // towards the frame.
    bool guardsIntact() const {
        for (size_t i = 0; i < kGuardPixels; ++i)
            if (memory[i] != kGuard || memory[memory.size() - 1 - i] != kGuard)
                return false;
        return true;
    }
    int width, height;
    std::vector<uint16_t> memory;
};

std::vector<uint16_t> Pattern(int w, int h) {
    // Each pixel has its own value, so a misplaced one is recognised: in a picture 6 wide, (1, 2)
    // holds 0x100 + 2 * 6 + 1 = 0x10D.
    std::vector<uint16_t> back((size_t)w * h);
    for (int i = 0; i < w * h; ++i)
        back[i] = (uint16_t)(0x100 + i);
    return back;
}

// An opened display writing into the given frame.
void Attach(GapiDisplay* d, GuardedFrame* f) {
    // The display is marked open by hand, without a real open. The tests set the flag back to
    // false before the display goes out of scope.
    d->m_opened = true;
    GapiCustomBuffer b = {};
    b.address = f->pixels();
    b.width = (uint32_t)f->width;
    b.height = (uint32_t)f->height;
    b.bitsPerPixel = 16;
    // Pitches are in bytes: 2 from pixel to pixel and width * 2 from row to row, so a frame 6 wide
    // has rows of 12 bytes with no gap between them.
    b.xPitch = 2;
    b.yPitch = f->width * 2;
    d->SetCustomBuffer(b);
}

struct ModeCase {
    const char* name;
    bool        turned;         // the frame is H x W
    uint32_t    flags;
};

class PresentModes : public ::testing::TestWithParam<ModeCase> {};

// Where logical (x, y) must land for each mode.
void Expected(bool turned, bool reversed, int W, int H, int x, int y, int* px, int* py) {
    // A turned frame swaps its sides. For a 6 x 4 picture the turned frame is 4 x 6, and logical
    // (1, 0) lands at (0, 4), or at (3, 1) when the mode is also reversed.
    const int FW = turned ? H : W, FH = turned ? W : H;
    if (!turned) {
        *px = reversed ? FW - 1 - x : x;
        *py = reversed ? FH - 1 - y : y;
    } else {
        *px = reversed ? FW - 1 - y : y;
        *py = reversed ? x : FH - 1 - x;
    }
}

TEST_P(PresentModes, EveryPixelLandsInItsTurnedPlace) {
    const ModeCase& c = GetParam();
    for (int W : {6, 5}) {              // an odd width leaves the last pixel of each pair run alone
        const int H = 4;
        GuardedFrame frame(c.turned ? H : W, c.turned ? W : H);
        GapiDisplay d;
        Attach(&d, &frame);
        const std::vector<uint16_t> back = Pattern(W, H);
        // No pattern pixel is 0, so a cache of zeros differs everywhere and the compare must let
        // each pixel through.
        std::vector<uint16_t> cache((size_t)W * H, 0);
        const bool useCache = (c.flags & GapiNoCache) == 0;
        // With -1 for all four edges the whole picture is presented, which the loop below checks
        // pixel by pixel.
        ASSERT_EQ(d.Present(back.data(), W, H, c.flags, -1, -1, -1, -1, useCache ? cache.data() : nullptr), 1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int px, py;
                Expected(c.turned, (c.flags & GapiReversed) != 0, W, H, x, y, &px, &py);
                EXPECT_EQ(frame.at(px, py), back[(size_t)y * W + x]) << "W " << W << " at " << x << "," << y;
            }
        EXPECT_TRUE(frame.guardsIntact());
        // The cache has to take over what was written, or the next Present would compare against
        // old pixels.
        if (useCache) {
            EXPECT_EQ(cache, back);
        }
        d.m_opened = false;
    }
}

// Modes 32 and 64 are the turned ones, and modes 128 and 64 carry GapiReversed. A case without
// GapiNoCache goes through the compare cache, and one without GapiSinglePixels writes in pairs.
// The last argument puts the case name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Modes, PresentModes,
    ::testing::Values(ModeCase{"Mode16Pairs", false, GapiNoCache},
                      ModeCase{"Mode16Single", false, GapiNoCache | GapiSinglePixels},
                      ModeCase{"Mode16Cache", false, 0},
                      ModeCase{"Mode128Pairs", false, GapiReversed | GapiNoCache},
                      ModeCase{"Mode128CacheSingle", false, GapiReversed | GapiSinglePixels},
                      ModeCase{"Mode32Pairs", true, GapiNoCache},
                      ModeCase{"Mode32Cache", true, 0},
                      ModeCase{"Mode64Pairs", true, GapiReversed | GapiNoCache},
                      ModeCase{"Mode64CacheSingle", true, GapiReversed | GapiSinglePixels}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

// Which columns of row 0 a dirty rectangle writes.
std::string WrittenColumns(int W, int left, int right, uint32_t flags) {
    GuardedFrame frame(W, 2);
    GapiDisplay d;
    Attach(&d, &frame);
    const std::vector<uint16_t> back = Pattern(W, 2);
    // Top 0 and bottom 2 cover both rows, so the result depends on the columns alone. The cache is
    // switched off because it could hold back pixels inside the rectangle.
    d.Present(back.data(), W, 2, flags | GapiNoCache, left, 0, right, 2, nullptr);
    std::string cols;
    for (int x = 0; x < W; ++x)
        cols += frame.at(x, 0) == kUntouched ? '.' : '#';
    d.m_opened = false;
    return cols;
}

TEST(GapiPresent, PairsWidenTheRectangleToEvenEdgesButNotPastTheScreen) {
    // The right edge is exclusive. Left 3 goes down to 2 and right 7 up to 8, so columns 2 to 7
    // are written; with single pixels it stays at 3 to 6.
    EXPECT_EQ(WrittenColumns(10, 3, 7, 0), "..######..");
    EXPECT_EQ(WrittenColumns(10, 3, 7, GapiSinglePixels), "...####...");
    // Right 9 would widen to 10, but the picture ends at 9, so the last column is written without
    // a partner.
    EXPECT_EQ(WrittenColumns(9, 3, 9, 0), "..#######");
    EXPECT_EQ(WrittenColumns(9, -5, 40, 0), "#########");      // clamped to the buffer
    // GapiWholeBuffer overrides the rectangle.
    EXPECT_EQ(WrittenColumns(10, 3, 7, GapiWholeBuffer), "##########");
}

TEST(GapiPresent, CompareCacheWritesOnlyChangedPairs) {
    const int W = 8, H = 2;
    GuardedFrame frame(W, H);
    GapiDisplay d;
    Attach(&d, &frame);
    std::vector<uint16_t> back = Pattern(W, H);
    // The cache is copied before the change, so pixel 5 is the one difference. Its neighbour 4 is
    // written as well because a pair is compared and written as a unit.
    std::vector<uint16_t> cache = back;
    back[5] = 0x7777;                       // pair 4-5 of row 0 changed
    ASSERT_EQ(d.Present(back.data(), W, H, 0, -1, -1, -1, -1, cache.data()), 1);
    for (int x = 0; x < W; ++x)
        EXPECT_EQ(frame.at(x, 0) != kUntouched, x == 4 || x == 5) << x;
    EXPECT_EQ(frame.at(5, 0), 0x7777);
    EXPECT_EQ(cache[5], 0x7777);
    d.m_opened = false;
}

TEST(GapiPresent, FrameOfAnotherSizeReceivesNothingAndStillSucceeds) {
    // 7 x 7 matches the 6 x 4 picture neither upright nor turned. Present reports success all the
    // same, so its result does not tell whether pixels arrived.
    GuardedFrame frame(7, 7);
    GapiDisplay d;
    Attach(&d, &frame);
    const std::vector<uint16_t> back = Pattern(6, 4);
    EXPECT_EQ(d.Present(back.data(), 6, 4, GapiNoCache, -1, -1, -1, -1, nullptr), 1);
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(frame.pixels()[i], kUntouched);
    d.m_opened = false;
}

TEST(GapiPresent, RefusesWithoutAnOpenDisplayOrAUsableGeometry) {
    GuardedFrame frame(6, 4);
    GapiDisplay d;
    Attach(&d, &frame);
    const std::vector<uint16_t> back = Pattern(6, 4);
    // First an open display with a frame width of 0, then a closed one; each alone is enough for
    // Present to return 0.
    d.m_custom.width = 0;
    EXPECT_EQ(d.Present(back.data(), 6, 4, GapiNoCache, -1, -1, -1, -1, nullptr), 0);
    d.m_opened = false;
    EXPECT_EQ(d.Present(back.data(), 6, 4, GapiNoCache, -1, -1, -1, -1, nullptr), 0);
    EXPECT_TRUE(frame.guardsIntact());
}

// ---- through the application and the headless host

class DisplayTest : public HeadlessTestHost {};

void FillBack(RecordingApp& app, uint16_t base) {
    uint16_t* p = app.BackBuffer();
    // A 640 x 480 buffer has 307200 pixels, so the 16-bit values wrap several times. The expected
    // values in the tests need the same cast to uint16_t.
    const size_t n = (size_t)app.LogicalWidth() * app.LogicalHeight();
    for (size_t i = 0; i < n; ++i)
        p[i] = (uint16_t)(base + i);
}

TEST_F(DisplayTest, QuarterTurnShowsUprightAndTurnsTheDeviceScreen) {
    RecordingApp app;
    app.quitAfterFrames = 1;
    app.onFrame = [](RecordingApp& a) { FillBack(a, 1); };
    // The device screen is 480 wide and 640 high. The quarter turn gives the application a picture
    // of 640 x 480.
    AppParams p = TestParams(AppUseGapi | AppInitialMode32);
    EXPECT_EQ(app.Run(p), 0);
    EXPECT_TRUE(app.Has("OnFrameBufferReady 640x480"));
    EXPECT_EQ(host::DisplayOrientation(), 32u);
    EXPECT_EQ(host::UprightWidth(), 640u);
    // Logical (x, y) sits on the device at (y, 639 - x); upright it is where the player expects it.
    const uint16_t* screen = host::ScreenPixels();
    for (int y : {0, 17, 479})
        for (int x : {0, 300, 639}) {
            int dx, dy;
            host::UprightToDevice(x, y, &dx, &dy);
            EXPECT_EQ(dx, y);
            EXPECT_EQ(dy, 639 - x);
            // The device row is 480 pixels long, not 640. For (300, 17) the device position is
            // (17, 339) and the value 1 + 17 * 640 + 300 = 11181.
            EXPECT_EQ(screen[(size_t)dy * 480 + dx], (uint16_t)(1 + y * 640 + x));
        }
}

TEST_F(DisplayTest, InvalidatedCacheRewritesEveryPixel) {
    RecordingApp app;
    app.quitAfterFrames = 3;
    // The callback runs before the frame is presented. Frame 1 fills the picture, frame 2 changes
    // a screen pixel without the cache knowing, and frame 3 finds that pixel still there after the
    // second Present. Invalidating the cache then makes the third Present write it again.
    app.onFrame = [](RecordingApp& a) {
        if (a.frames == 1)
            FillBack(a, 7);
        if (a.frames == 2)
            host::ScreenPixels()[100] = 0x4242;         // something else drew on the screen
        if (a.frames == 3) {
            EXPECT_EQ(host::ScreenPixels()[100], 0x4242);   // unchanged back buffer: nothing rewritten
            a.InvalidateScreenCache();
        }
    };
    app.Run(TestParams());
    EXPECT_EQ(host::ScreenPixels()[100], (uint16_t)(7 + 100));
}

TEST_F(DisplayTest, ForceGdiGivesTheGdiBackEndThatRefusesTurns) {
    WriteText("registry.txt", "[HKEY_LOCAL_MACHINE\\Software\\Brmx\\Quarn Engine]\n\"forcegdi\"=dword:00000001\n");
    // The registry text takes effect through the reload, which must happen before Run chooses the
    // back end.
    host::ReloadRegistry();
    RecordingApp app;
    app.quitAfterFrames = 1;
    app.onFrame = [](RecordingApp& a) {
        EXPECT_TRUE(a.Params().flags & AppGdiBuffer);
        EXPECT_FALSE(a.Params().flags & AppUseGapi);
        // Both ways of asking for a quarter turn fail and leave the logical width at 480. Mode 16
        // is accepted, and an unknown mode number gives S_FALSE, not a failure.
        EXPECT_EQ(a.RequestDisplayMode(DisplayMode32), host::E_FAIL);
        EXPECT_EQ(a.SetDisplayMode(DisplayMode32), host::E_FAIL);
        EXPECT_EQ(a.LogicalWidth(), 480u);
        EXPECT_EQ(a.SetDisplayMode(DisplayMode16), 0);
        EXPECT_EQ(a.SetDisplayMode(99), host::S_FALSE);
        FillBack(a, 3);
    };
    app.m_log.SetPath(Path("framework.txt").c_str());
    EXPECT_EQ(app.Run(TestParams()), 0);
    EXPECT_EQ(ReadText("framework.txt"), "Registry setting forcing GDI\n");
    // Picture and screen are both 480 wide and not turned, so the same index names the same pixel
    // in both.
    EXPECT_EQ(host::ScreenPixels()[1000], (uint16_t)(3 + 1000));
    EXPECT_EQ(host::DisplayOrientation(), 16u);
}

TEST_F(DisplayTest, WithoutTheLibraryTheGdiBackEndIsUsed) {
    // The variable is needed just while the device is selected. It is removed right afterwards so
    // that later tests in this process do not inherit it.
    setenv("KABOLTER_NO_GAPI", "1", 1);
    host::SelectDevice("qvga");
    unsetenv("KABOLTER_NO_GAPI");
    RecordingApp app;
    app.quitAfterFrames = 1;
    app.m_log.SetPath(Path("framework.txt").c_str());
    EXPECT_EQ(app.Run(TestParams()), 0);
    EXPECT_TRUE(app.Params().flags & AppGdiBuffer);
    EXPECT_EQ(app.LogicalWidth(), 240u);
    EXPECT_EQ(app.DefaultKeys().start.vk, 0);
    EXPECT_NE(ReadText("framework.txt").find("gx.init FAILED"), std::string::npos);
}

TEST_F(DisplayTest, RegistryGeometryIsHonouredButItsAddressNeverWrittenTo) {
    // The frame-buffer address is refused; a 240 x 320 frame fits in the 480 x 640 screen and is used.
    WriteText("registry.txt", "[HKEY_LOCAL_MACHINE\\Software\\Brmx\\Quarn Engine]\n\"buffer\"=dword:ac0755a0\n"
                              "\"width\"=dword:000000f0\n\"height\"=dword:00000140\n");
    host::ReloadRegistry();
    RecordingApp app;
    app.quitAfterFrames = 1;
    app.onFrame = [](RecordingApp& a) { FillBack(a, 9); };
    app.m_log.SetPath(Path("framework.txt").c_str());
    EXPECT_EQ(app.Run(TestParams()), 0);
    EXPECT_FALSE(app.Params().flags & AppGdiBuffer);
    // 0xF0 is 240 and 0x140 is 320, so the application draws for the smaller frame although the
    // screen is 480 x 640.
    EXPECT_EQ(app.LogicalWidth(), 240u);
    EXPECT_EQ(app.LogicalHeight(), 320u);
    EXPECT_EQ(host::ScreenPixels()[5], 9 + 5);
    // The picture has 240 pixels a row, so its pixel 240 starts row 1. On the screen that row
    // starts at index 480, because the row pitch is still the screen's.
    EXPECT_EQ(host::ScreenPixels()[480], 9 + 240) << "row 1 of the frame starts one screen row down";
    EXPECT_EQ(ReadText("framework.txt"), "Registry frame-buffer address ignored\n");
}

// File-scope counters, because the lambdas below have no captures through which to reach a local.
int g_beginDraws = 0, g_endDraws = 0;

TEST_F(DisplayTest, RegistryBeginAndEndDrawSwitchTheCustomBuffersCalls) {
    WriteText("registry.txt", "[HKEY_LOCAL_MACHINE\\Software\\Brmx\\Quarn Engine]\n\"begindraw\"=dword:00000001\n"
                              "\"enddraw\"=dword:00000001\n\"width\"=dword:00000002\n");
    host::ReloadRegistry();
    GuardedFrame frame(4, 2);
    GapiDisplay d;
    Attach(&d, &frame);
    d.m_beginDraw = []() -> void* { ++g_beginDraws; return nullptr; };
    d.m_endDraw = []() { return ++g_endDraws; };
    const std::vector<uint16_t> back = Pattern(4, 2);
    // The first Present runs before the overrides are applied, so the registry values have no
    // effect yet and neither callback is called.
    ASSERT_EQ(d.Present(back.data(), 4, 2, GapiNoCache, -1, -1, -1, -1, nullptr), 1);
    EXPECT_EQ(g_beginDraws + g_endDraws, 0) << "the host's description says no";
    EXPECT_EQ(d.ApplyOverrides(), 1);
    // The registry width of 2 narrows the 4 x 2 frame, so the picture must now be 2 x 2 to match.
    const std::vector<uint16_t> narrow = Pattern(2, 2);
    ASSERT_EQ(d.Present(narrow.data(), 2, 2, GapiNoCache, -1, -1, -1, -1, nullptr), 1);
    EXPECT_EQ(g_beginDraws, 1);
    EXPECT_EQ(g_endDraws, 1);
    // narrow[3] is (1, 1). It lands in the frame's second row of 4 pixels because the override
    // changes the width and leaves the row pitch alone.
    EXPECT_EQ(frame.at(1, 1), narrow[3]) << "two pixels a row, on the frame's own rows";
    EXPECT_EQ(frame.at(2, 0), back[2]) << "beyond the narrower frame: untouched";
    EXPECT_TRUE(frame.guardsIntact());
    d.m_opened = false;
}

TEST_F(DisplayTest, RegistryGeometryBeyondTheScreenIsRefused) {
    struct Case {
        const char* name;
        const char* values;
    };
    // 0x400 is 1024 pixels on a screen 480 wide. 0x800 is 2048 bytes a row where 480 pixels take
    // 960, so 640 rows would run far past the end. 0xFFFFFFFE is -2 as a signed pitch and would
    // step in front of the first pixel.
    const Case cases[] = {
        {"wider than the screen", "\"width\"=dword:00000400\n"},
        {"a pitch that runs past the buffer", "\"ypitch\"=dword:00000800\n"},
        {"a backwards pitch from the first pixel", "\"xpitch\"=dword:fffffffe\n"},
    };
    for (const Case& c : cases) {
        WriteText("registry.txt", std::string("[HKEY_LOCAL_MACHINE\\Software\\Brmx\\Quarn Engine]\n") + c.values);
        host::ReloadRegistry();
        RecordingApp app;
        app.quitAfterFrames = 1;
        app.onFrame = [](RecordingApp& a) { FillBack(a, 3); };
        app.m_log.SetPath(Path("framework.txt").c_str());
        EXPECT_EQ(app.Run(TestParams()), 0) << c.name;
        EXPECT_EQ(app.LogicalWidth(), 480u) << c.name;
        // Index 481 is the second pixel of row 1, so a wrong width or row pitch would show here.
        EXPECT_EQ(host::ScreenPixels()[481], 3 + 481) << c.name << ": the screen's own geometry";
        EXPECT_EQ(ReadText("framework.txt"), "Registry frame-buffer geometry does not fit the display: ignored\n")
            << c.name;
        // The log appends, so without this the next case would find two lines where it expects
        // one.
        remove(Path("framework.txt").c_str());
    }
}

TEST_F(DisplayTest, PresentWhileInactiveDoesNothing) {
    RecordingApp app;
    app.quitAfterFrames = 1;
    // The frame must not present by itself here; the two explicit calls below are what is tested.
    app.present = false;
    app.onFrame = [](RecordingApp& a) {
        a.m_active = 0;
        EXPECT_EQ(a.Present(), host::S_FALSE);
        a.m_active = 1;
        EXPECT_EQ(a.Present(), host::S_OK);
    };
    app.Run(TestParams());
    uint16_t* out = nullptr;
    EXPECT_EQ(app.GetBackBuffer(nullptr), host::E_POINTER);
    EXPECT_EQ(app.GetBackBuffer(&out), 0);
}

} // namespace
