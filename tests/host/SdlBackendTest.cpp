// The sdl back end on a private X server (Xvfb): the desktop keys and mouse become the device's messages, turned
// with the display; closing and F11, which switches full screen on and back off without a window manager. Skipped
// where no Xvfb is installed, and in the sanitizer build.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <SDL.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/Backend.h"
#include "host/HeadlessTestHost.h"
#include "host/Keys.h"
#include "host/Window.h"
#include "XvfbDisplay.h"

namespace {

std::vector<host::MSG> s_seen;

host::LRESULT Record(host::HWND w, uint32_t msg, host::WPARAM wp, host::LPARAM lp) {
    s_seen.push_back(host::MSG{w, msg, wp, lp});
    return 0;
}

class SdlBackendTest : public HeadlessTestHost {
protected:
    void SetUp() override {
        HeadlessTestHost::SetUp();
#if defined(__SANITIZE_ADDRESS__)
        // The X, D-Bus and GL libraries under SDL keep allocations LeakSanitizer counts as leaks, some from
        // libraries already unloaded, which no suppression can name.
        GTEST_SKIP() << "the desktop's own libraries leak under LeakSanitizer";
#endif
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "Xvfb is not installed";
        const std::string name = m_xvfb.Start("1280x1024x24");
        if (name.empty())
            GTEST_SKIP() << "Xvfb did not start";
        unsetenv("SDL_VIDEODRIVER");
        host::SelectBackend(host::BackendKind::Sdl);
        host::ResetHost();
        s_seen.clear();
        host::WindowClass wc = {host::CS_DBLCLKS, &Record, nullptr, 0, "Sdl WndCls"};
        ASSERT_TRUE(host::RegisterClass(wc));
        m_window = host::CreateWindow("Sdl WndCls", "Kabolter", 0, 0, 480, 640, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }

    void TearDown() override {
        if (m_window)
            host::DestroyWindow(m_window);
        host::ResetHost();
        host::SelectBackend(host::BackendKind::Headless);
        m_xvfb.Stop();
        HeadlessTestHost::TearDown();
    }

    // The messages the pushed events turn into (the window's own focus, paint and pointer messages left out).
    std::vector<host::MSG> Pump() {
        std::vector<host::MSG> out;
        host::MSG m;
        while (host::PeekMessage(&m, nullptr, true))
            if (m.message != host::WM_PAINT && m.message != host::WM_ACTIVATE && m.message != host::WM_SIZE &&
                m.message != host::WM_MOUSEMOVE)
                out.push_back(m);
        return out;
    }

    void Key(SDL_Keycode key, bool down, uint16_t mod = 0) {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.windowID = 1;
        SDL_PushEvent(&e);
    }

    XvfbDisplay m_xvfb;
    host::HWND m_window = nullptr;
};

struct Mapped {
    SDL_Keycode desktop;
    uint32_t    vk;
    int         character;      // -1: none
};

TEST_F(SdlBackendTest, DesktopKeysBecomeTheDeviceKeys) {
    const Mapped table[] = {
        {SDLK_UP, host::VK_UP, -1},          {SDLK_DOWN, host::VK_DOWN, -1},
        {SDLK_LEFT, host::VK_LEFT, -1},      {SDLK_RIGHT, host::VK_RIGHT, -1},
        {SDLK_ESCAPE, host::VK_APP1, 27},    {SDLK_F1, host::VK_APP2, -1},
        {SDLK_TAB, host::VK_APP3, 9},        {SDLK_RETURN, host::VK_ACTION, 13},
        {SDLK_KP_ENTER, host::VK_ACTION, 13}, {SDLK_INSERT, host::VK_APP4, -1},
        {SDLK_HOME, host::VK_APP5, -1},      {SDLK_BACKSPACE, host::VK_BACK, 8},
        {SDLK_q, 'Q', -1},                   {SDLK_5, '5', -1},
        {SDLK_KP_7, 0x67, -1},               {SDLK_F5, 0x74, -1},
        {SDLK_F12, 0x7B, -1},                {SDLK_SPACE, host::VK_SPACE, -1},
    };
    for (const Mapped& m : table) {
        Key(m.desktop, true);
        Key(m.desktop, false);
        const std::vector<host::MSG> got = Pump();
        const size_t expected = m.character >= 0 ? 3 : 2;
        ASSERT_EQ(got.size(), expected) << SDL_GetKeyName(m.desktop);
        EXPECT_EQ(got[0].message, host::WM_KEYDOWN);
        EXPECT_EQ(got[0].wParam, m.vk) << SDL_GetKeyName(m.desktop);
        if (m.character >= 0) {
            EXPECT_EQ(got[1].message, host::WM_CHAR);
            EXPECT_EQ(got[1].wParam, (host::WPARAM)m.character);
        }
        EXPECT_EQ(got.back().message, host::WM_KEYUP);
    }
}

TEST_F(SdlBackendTest, F10IsASystemKeyAndF11OnlySwitchesFullScreen) {
    Key(SDLK_F10, true);
    std::vector<host::MSG> got = Pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, host::WM_SYSKEYDOWN);
    EXPECT_EQ(got[0].wParam, host::VK_F10);
    Key(SDLK_F11, true);
    Key(SDLK_F11, false);
    EXPECT_TRUE(Pump().empty());
}

// The colour of one pixel of the X server's whole screen, as ImageMagick reads it ("#RRGGBB"); the screen is also
// saved as test-output/NAME.png of the build.
std::string ScreenPixel(int x, int y, const char* name) {
    const std::string folder = std::string(KABOLTER_BIN_DIR) + "/../test-output";
    const std::string shot = folder + "/" + name + ".png";
    std::string command = "mkdir -p '" + folder + "' && import -window root '" + shot + "' && convert '" + shot +
                          "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) + " -depth 8 txt:-";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return "";
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p))
        out += buffer;
    pclose(p);
    // "# ImageMagick pixel enumeration: ...", then "0,0: (255,255,255)  #FFFFFF  white".
    const size_t hash = out.find("  #");
    return hash == std::string::npos ? out : out.substr(hash + 2, 7);
}

// F11 on an X server without a window manager: full screen shows the whole picture centred on the display, and the
// second F11 gives the window its old size and place with the whole picture in it.
TEST_F(SdlBackendTest, F11ShowsTheWholePictureWithoutAWindowManagerAndBack) {
    if (system("command -v import >/dev/null && command -v convert >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    uint16_t* screen = host::ScreenPixels();
    for (size_t i = 0; i < (size_t)host::ScreenWidth() * host::ScreenHeight(); ++i)
        screen[i] = 0xFFFF;
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) {
            host::MarkScreenChanged();
            Pump();
            SDL_Delay(20);
        }
    };
    settle();
    // The 480 x 640 picture at scale 1 in the middle of the 1280 x 1024 display: x 400-879, y 192-831.
    // The white of the picture is whatever the desktop makes of 565 white; black is what lies around it.
    const std::string white = ScreenPixel(450, 300, "fullscreen-0-window");
    ASSERT_EQ(white.size(), 7u) << white;
    ASSERT_NE(white, "#000000");
    Key(SDLK_F11, true);
    Key(SDLK_F11, false);
    settle();
    EXPECT_EQ(ScreenPixel(450, 300, "fullscreen-1-on"), white) << "only part of the picture is shown";
    EXPECT_EQ(ScreenPixel(10, 10, "fullscreen-1-on"), "#000000") << "the display around the picture is not black";
    Key(SDLK_F11, true);
    Key(SDLK_F11, false);
    settle();
    EXPECT_EQ(ScreenPixel(450, 300, "fullscreen-2-off"), white) << "the window did not come back whole";
    EXPECT_EQ(ScreenPixel(879, 831, "fullscreen-2-off"), white);
}

TEST_F(SdlBackendTest, TextArrivesAsLatin1Characters) {
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC");         // a, e acute, and a euro sign Latin-1 does not have
    SDL_PushEvent(&e);
    const std::vector<host::MSG> got = Pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].wParam, (host::WPARAM)'a');
    EXPECT_EQ(got[1].wParam, (host::WPARAM)0xE9);
}

TEST_F(SdlBackendTest, MouseIsTheStylusAndTurnsWithTheDisplay) {
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    std::vector<host::MSG> got = Pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, host::WM_LBUTTONDOWN);
    EXPECT_EQ(got[0].lParam, host::MakeLParam(10, 20));
    EXPECT_EQ(got[1].message, host::WM_RBUTTONUP);

    host::SetDisplayOrientation(32);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 2;                    // the class asked for double clicks
    SDL_PushEvent(&e);
    Key(SDLK_RIGHT, true);
    got = Pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, host::WM_LBUTTONDBLCLK);
    EXPECT_EQ(got[0].lParam, host::MakeLParam(20, 639 - 10));
    EXPECT_EQ(got[1].wParam, host::VK_UP);
}

TEST_F(SdlBackendTest, ClosingTheWindowIsWmClose) {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    const std::vector<host::MSG> got = Pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, host::WM_CLOSE);
}

} // namespace
