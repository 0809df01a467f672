// The sdl back end: a desktop window titled after the program that shows the device's screen upright, scaled by a
// whole factor to fit the desktop. The mouse is the stylus, the keyboard the device's keys (the table below), focus
// and minimising become WM_ACTIVATE and WM_SIZE, closing the window WM_CLOSE, and F11 switches full screen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <SDL.h>

#include "host/Backend.h"
#include "host/Host.h"
#include "host/Keys.h"
#include "host/Window.h"

namespace host {

namespace {

// Desktop keys and the device keys they stand for. The first eight are the device's default game keys.
struct KeyMap {
    SDL_Keycode desktop;
    uint32_t    vk;
    int         character;      // the WM_CHAR the key sends itself (text keys send theirs as text input), or -1
};

const KeyMap s_keyMap[] = {
    {SDLK_UP,        VK_UP,     -1},
    {SDLK_DOWN,      VK_DOWN,   -1},
    {SDLK_LEFT,      VK_LEFT,   -1},
    {SDLK_RIGHT,     VK_RIGHT,  -1},
    {SDLK_ESCAPE,    VK_APP1,   27},    // key A
    {SDLK_F1,        VK_APP2,   -1},    // key B
    {SDLK_TAB,       VK_APP3,    9},    // key C
    {SDLK_RETURN,    VK_ACTION, 13},    // start: the centre of the direction pad
    {SDLK_KP_ENTER,  VK_ACTION, 13},
    {SDLK_INSERT,    VK_APP4,   -1},
    {SDLK_HOME,      VK_APP5,   -1},
    {SDLK_BACKSPACE, VK_BACK,    8},
    {SDLK_SPACE,     VK_SPACE,  -1},
    {SDLK_DELETE,    VK_DELETE, -1},
    {SDLK_PAGEUP,    VK_PRIOR,  -1},
    {SDLK_PAGEDOWN,  VK_NEXT,   -1},
    {SDLK_END,       VK_END,    -1},
    {SDLK_LSHIFT,    VK_SHIFT,  -1}, {SDLK_RSHIFT, VK_SHIFT, -1},
    {SDLK_LCTRL,     VK_CONTROL, -1}, {SDLK_RCTRL, VK_CONTROL, -1},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY, -1}, {SDLK_KP_PLUS, VK_ADD, -1}, {SDLK_KP_MINUS, VK_SUBTRACT, -1},
    {SDLK_KP_PERIOD, VK_DECIMAL, -1}, {SDLK_KP_DIVIDE, VK_DIVIDE, -1},
};

int VirtualKey(SDL_Keycode key, int* character) {
    *character = -1;
    for (const KeyMap& k : s_keyMap)
        if (k.desktop == key) {
            *character = k.character;
            return (int)k.vk;
        }
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (int)(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (int)(key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return (int)VK_NUMPAD0 + 1 + (int)(key - SDLK_KP_1);
    if (key == SDLK_KP_0)
        return (int)VK_NUMPAD0;
    if (key >= SDLK_F2 && key <= SDLK_F12)
        return (int)VK_F1 + 1 + (int)(key - SDLK_F2);
    return -1;
}

class SdlBackend : public Backend {
public:
    ~SdlBackend() override { CloseWindow(); }

    bool OpenWindow(const char* title) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            NoDisplay(SDL_GetError());
            return false;
        }
        m_videoUp = true;
        // Without a display SDL falls back to drawing nowhere; a player would see nothing, so that is no display.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && !getenv("SDL_VIDEODRIVER") && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) {
            NoDisplay("only an off-screen video driver was found");
            CloseWindow();
            return false;
        }
        m_scale = FitScale();
        m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    (int)(UprightWidth() * m_scale), (int)(UprightHeight() * m_scale), 0);
        if (m_window)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (m_renderer && RasterisesOnTheProcessor(m_renderer)) {
            SDL_DestroyRenderer(m_renderer);
            m_renderer = nullptr;
        }
        if (m_window && !m_renderer) {
            // Straight into the window's own pixels, not through the same processor-drawn OpenGL.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!m_window || !m_renderer || !MakeTexture()) {
            fprintf(stderr, "Kabolter: the window could not be opened (%s).\n", SDL_GetError());
            SetExitStatus(1);
            CloseWindow();
            return false;
        }
        SDL_StartTextInput();
        m_dirty = true;
        m_forceShow = true;
        return true;
    }

    void CloseWindow() override {
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        if (m_videoUp)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoUp = false;
    }

    void GatherInput() override {
        if (!m_window)
            return;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            Translate(e);
        const uint32_t now = SDL_GetTicks();
        if (now - m_lastForegroundCheck >= 500) {
            m_lastForegroundCheck = now;
            if (ForegroundRequested()) {
                Restore();
                SDL_RaiseWindow(m_window);
            }
        }
        if (m_dirty)
            Show();
    }

    void OnIdlePass() override {}

    void Wait(uint32_t ms) override {
        if (m_window)
            SDL_WaitEventTimeout(nullptr, (int)ms);
        else
            SDL_Delay(ms);
    }

    void ScreenChanged() override { m_dirty = true; }

    void OrientationChanged() override {
        if (!m_window)
            return;
        m_scale = FitScale();
        if (!m_fullScreen) {
            SDL_SetWindowSize(m_window, (int)(UprightWidth() * m_scale), (int)(UprightHeight() * m_scale));
            SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        MakeTexture();
        m_dirty = true;
        m_forceShow = true;
    }

    void Minimise() override { if (m_window) SDL_MinimizeWindow(m_window); }
    void Restore() override {
        if (m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED))
            SDL_RestoreWindow(m_window);
    }
    void Raise() override { if (m_window) SDL_RaiseWindow(m_window); }

    int ShowMessageBox(const char* text, const char* caption, uint32_t type) override {
        fprintf(stderr, "%s: %s\n", caption, text);
        std::vector<SDL_MessageBoxButtonData> buttons;
        const bool second = (type & MB_DEFBUTTON2) != 0;
        const uint32_t enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        switch (type & 0xF) {
        case MB_YESNO:
            buttons.push_back({second ? 0u : enter, IDYES, "Yes"});
            buttons.push_back({second ? enter : 0u, IDNO, "No"});
            break;
        case MB_OKCANCEL:
            buttons.push_back({second ? 0u : enter, IDOK, "OK"});
            buttons.push_back({(second ? enter : 0u) | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"});
            break;
        default:
            buttons.push_back({enter | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"});
            break;
        }
        const uint32_t icon = type & 0xF0;
        SDL_MessageBoxData data;
        memset(&data, 0, sizeof data);
        data.flags = icon == MB_ICONHAND ? SDL_MESSAGEBOX_ERROR
                   : icon == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
        data.window = m_window;
        data.title = caption;
        data.message = text;
        data.numbuttons = (int)buttons.size();
        data.buttons = buttons.data();
        int answer = -1;
        if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0)
            answer = DefaultMessageBoxAnswer(type);
        return answer;
    }

private:
    static void NoDisplay(const char* why) {
        fprintf(stderr, "Kabolter: no display is available (%s). Start it on a desktop, under xvfb-run, or with "
                        "KABOLTER_HOST=headless.\n", why);
        SetExitStatus(1);
    }

    // An OpenGL that the processor draws itself (a machine or virtual display without a graphics card) costs far
    // more for one small picture a frame than SDL's own software renderer does.
    static bool RasterisesOnTheProcessor(SDL_Renderer* renderer) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || strncmp(info.name, "opengl", 6) != 0)
            return false;
        using GetString = const unsigned char* (*)(unsigned int);
        GetString getString = (GetString)SDL_GL_GetProcAddress("glGetString");
        const unsigned int kGlRenderer = 0x1F01;
        const char* name = getString ? (const char*)getString(kGlRenderer) : nullptr;
        return name && (strstr(name, "llvmpipe") || strstr(name, "softpipe") || strstr(name, "Software Rasterizer") ||
                        strstr(name, "swrast"));
    }

    uint32_t FitScale() const {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(0, &r) != 0)
            return 1;
        const int w = (int)UprightWidth(), h = (int)UprightHeight();
        int s = std::min(r.w / w, (r.h - 40) / h);     // leave room for the title bar
        return s < 1 ? 1u : (uint32_t)s;
    }

    bool MakeTexture() {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                      (int)UprightWidth(), (int)UprightHeight());
        if (!m_texture)
            return false;
        SDL_RenderSetLogicalSize(m_renderer, (int)UprightWidth(), (int)UprightHeight());
        SDL_RenderSetIntegerScale(m_renderer, SDL_TRUE);
        return true;
    }

    // The device's screen, like a display panel, is refreshed at its own rate: a picture is shown at most once per
    // refresh of the desktop's display (the program waits for the next one, as a present with vertical sync
    // would), and a picture that did not change since the last one shown is not drawn again, so a still screen
    // costs the desktop nothing.
    void Show() {
        m_dirty = false;
        WaitForRefresh();
        const uint32_t w = UprightWidth(), h = UprightHeight(), fw = ScreenWidth();
        const uint16_t* screen = ScreenPixels();
        std::vector<uint16_t> upright((size_t)w * h);
        for (uint32_t y = 0; y < h; ++y) {
            uint16_t* row = upright.data() + (size_t)y * w;
            if (DisplayOrientation() == 16) {
                memcpy(row, screen + (size_t)y * fw, w * 2);
                continue;
            }
            for (uint32_t x = 0; x < w; ++x) {
                int dx, dy;
                UprightToDevice((int)x, (int)y, &dx, &dy);
                row[x] = screen[(size_t)dy * fw + dx];
            }
        }
        if (!m_forceShow && upright == m_shown)
            return;
        void* pixels;
        int pitch;
        if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0)
            return;
        for (uint32_t y = 0; y < h; ++y)
            memcpy((uint8_t*)pixels + (size_t)y * pitch, upright.data() + (size_t)y * w, w * 2);
        SDL_UnlockTexture(m_texture);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
        m_shown.swap(upright);
        m_forceShow = false;
    }

    void WaitForRefresh() {
        SDL_DisplayMode mode;
        int rate = 60;
        if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate >= 24 && mode.refresh_rate <= 500)
            rate = mode.refresh_rate;
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        const uint64_t period = frequency / (uint64_t)rate;
        const uint64_t now = SDL_GetPerformanceCounter();
        if (m_lastShow != 0 && now - m_lastShow < period) {
            const uint64_t ms = (period - (now - m_lastShow)) * 1000 / frequency;
            if (ms > 0)
                SDL_Delay((uint32_t)ms);
        }
        m_lastShow = SDL_GetPerformanceCounter();
    }

    LPARAM DevicePoint(int x, int y) {
        x = std::max(0, std::min(x, (int)UprightWidth() - 1));
        y = std::max(0, std::min(y, (int)UprightHeight() - 1));
        m_lastX = x;
        m_lastY = y;
        int dx, dy;
        UprightToDevice(x, y, &dx, &dy);
        return MakeLParam(dx, dy);
    }

    void Translate(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            PostInput(WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:        PostInput(WM_CLOSE, 0, 0); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: PostInput(WM_ACTIVATE, WA_ACTIVE, 0); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:   PostInput(WM_ACTIVATE, WA_INACTIVE, 0); break;
            case SDL_WINDOWEVENT_MINIMIZED:    PostInput(WM_SIZE, SIZE_MINIMIZED, 0); break;
            case SDL_WINDOWEVENT_RESTORED:
                PostInput(WM_SIZE, SIZE_RESTORED, MakeLParam((int)UprightWidth(), (int)UprightHeight()));
                m_dirty = true;
                m_forceShow = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                PostInput(WM_PAINT, 0, 0);
                m_dirty = true;
                m_forceShow = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                m_dirty = true;
                m_forceShow = true;
                break;
            default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            PostInput(WM_MOUSEMOVE, (e.motion.state & SDL_BUTTON_LMASK) ? 1 : 0, DevicePoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            uint32_t base;
            if (e.button.button == SDL_BUTTON_LEFT) base = WM_LBUTTONDOWN;
            else if (e.button.button == SDL_BUTTON_RIGHT) base = WM_RBUTTONDOWN;
            else if (e.button.button == SDL_BUTTON_MIDDLE) base = WM_MBUTTONDOWN;
            else break;
            uint32_t message = down ? base : base + 1;
            if (down && e.button.clicks == 2 && WindowHasDoubleClicks())
                message = base + 2;
            PostInput(message, down ? 1 : 0, DevicePoint(e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            int y = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                y = -y;
            if (y != 0) {
                const LPARAM at = DevicePoint(m_lastX, m_lastY);
                PostInput(WM_MOUSEWHEEL, MakeWParam(0, y * WHEEL_DELTA), at);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_F11) {
                if (down && !e.key.repeat)
                    ToggleFullScreen();
                break;
            }
            int character;
            int vk = key == SDLK_F10 ? (int)VK_F10 : VirtualKey(key, &character);
            if (vk >= 0)
                vk = (int)UprightArrowToDevice((uint32_t)vk);
            if (key == SDLK_F10)
                character = -1;
            if (vk < 0)
                break;
            // F10 and keys held with Alt are system keys, as on the device.
            const bool system = key == SDLK_F10 || (e.key.keysym.mod & KMOD_ALT);
            const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
            LPARAM lParam = 1;
            if (e.key.repeat) lParam |= 0x40000000;
            if (!down) lParam |= (LPARAM)0xC0000000u;
            PostInput(message, (WPARAM)vk, lParam);
            if (down && character >= 0 && !system)
                PostInput(WM_CHAR, (WPARAM)character, lParam);
            break;
        }
        case SDL_TEXTINPUT: {
            // UTF-8 to the game's 8-bit code page; characters beyond Latin-1 cannot be typed into it.
            const unsigned char* p = (const unsigned char*)e.text.text;
            while (*p) {
                uint32_t cp;
                int n;
                if (*p < 0x80) { cp = *p; n = 1; }
                else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; n = 2; }
                else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; n = 3; }
                else { cp = *p & 0x07; n = 4; }
                int i = 1;
                for (; i < n && (p[i] & 0xC0) == 0x80; ++i)
                    cp = (cp << 6) | (p[i] & 0x3F);
                p += i;
                if (i == n && cp >= 0x20 && cp <= 0xFF && cp != 0x7F)
                    PostInput(WM_CHAR, (WPARAM)cp, 1);
            }
            break;
        }
        default:
            break;
        }
    }

    // Full screen is the window without its frame over the whole display, the picture centred at the largest
    // whole factor that fits. Done by hand rather than with SDL's full-screen switch, which leaves the work to the
    // window manager: without one the window stays where it was while SDL believes it covers the display (only a
    // strip of the picture shows), and nothing gives it its old size back.
    void ToggleFullScreen() {
        if (!m_fullScreen) {
            SDL_Rect bounds;
            const int display = SDL_GetWindowDisplayIndex(m_window);
            if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
                return;
            SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
            SDL_SetWindowBordered(m_window, SDL_FALSE);
            SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
            SDL_SetWindowSize(m_window, bounds.w, bounds.h);
            SDL_RaiseWindow(m_window);
            m_fullScreen = true;
        } else {
            SDL_SetWindowBordered(m_window, SDL_TRUE);
            SDL_SetWindowSize(m_window, (int)(UprightWidth() * m_scale), (int)(UprightHeight() * m_scale));
            SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
            m_fullScreen = false;
        }
        m_dirty = true;
        m_forceShow = true;
    }

    SDL_Window*   m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture*  m_texture = nullptr;
    bool          m_videoUp = false;
    bool          m_dirty = false;
    bool          m_fullScreen = false;
    int           m_windowedX = 0, m_windowedY = 0;   // where the window was before full screen
    bool          m_forceShow = true;                 // draw the next picture even when it did not change
    std::vector<uint16_t> m_shown;                    // the upright picture last shown
    uint64_t      m_lastShow = 0;                     // performance counter of the last picture shown
    uint32_t      m_scale = 1;
    int           m_lastX = 0, m_lastY = 0;
    uint32_t      m_lastForegroundCheck = 0;
};

} // namespace

Backend* CreateSdlBackend() { return new SdlBackend(); }

} // namespace host
