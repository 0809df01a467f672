// Application: the run of the program (window, display, message loop and idle frame pump), the message routing,
// activation and minimising, stylus and key turning, the error box at the end.
#include "engine/platform/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/platform/RegKey.h"
#include "host/Host.h"
#include "host/Keys.h"

// Runs the program from window creation to the closing error box and passes the window's messages
// on to hook methods. Run creates window and display, then dispatches messages and calls Idle,
// which draws a frame, whenever none is waiting. g_app is set on WM_CREATE so that the static
// window procedure can find its object, which allows for one Application at a time. m_active
// governs frames, input and full screen: activation turns it on, ReleaseForMinimise turns it off.
// Quit and minimise requests just set flags acted on later. Stylus points and arrow keys both turn
// by GetRotation.
Application* g_app = nullptr;

namespace {

const char* const kDefaultTitle = "Brmx Application";

// Ignores letter case, so the platform name matches however the device spells it.
bool SameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

} // namespace

// Leaves g_app alone; the object is published when its window is created. Run later copies the
// caller's parameters over m_params, so the values set here hold only until then.
Application::Application() {
    m_window = nullptr;
    m_active = 0;
    m_modeChanged = 0;
    m_frameDelay = 0;
    m_quitRequested = 0;
    m_minimisePending = 0;
    m_slept = 0;
    m_firstIdleDone = 0;
    m_smartphone = 0;
    m_gdiRotationAngle = 0;
    memset(&m_params, 0, sizeof m_params);
    m_params.dirtyLeft = m_params.dirtyTop = m_params.dirtyRight = m_params.dirtyBottom = -1;
    m_cacheInvalid = 0;
    m_baseRotation = 0;
    m_errorText[0] = 0;
    m_className[0] = 0;
    m_oemText[0] = 0;
    m_gapiBuffer = nullptr;
    m_gapiCache = nullptr;
    memset(m_keyTable, 0, sizeof m_keyTable);
}

// The two GAPI buffers are owned here and come from the malloc family; free accepts them when they
// were never allocated. g_app is cleared only if it still points at this object, so a newer one is
// not cut off from its messages.
Application::~Application() {
    m_gapi.Unload();
    m_gdi.Free();
    free(m_gapiBuffer);
    free(m_gapiCache);
    if (g_app == this)
        g_app = nullptr;
}

// The title stays null, which makes Run fill in the default. The instance must not be null, or Run
// stops with an error before creating the window.
host::HRESULT Application::RunWithDefaults(host::HINSTANCE instance) {
    AppParams params;
    memset(&params, 0, sizeof params);
    params.instance = instance;
    params.physicalWidth = 640;
    params.physicalHeight = 480;
    params.gdiBitsPerPixel = 16;
    return Run(params);
}

/*
====================
Application::Run

The whole run. A failing stage still destroys the window (showing the error text) and returns its failure.
====================
*/
host::HRESULT Application::Run(const AppParams& params) {
    // Copied whole, so hooks and later mode changes work on m_params and leave the caller's
    // structure as it was.
    m_params = params;
    m_errorText[0] = 0;
    m_window = nullptr;
    // Set before the window exists, so an activation message arriving during creation does not
    // take the resume branch of WndProc.
    m_active = 1;
    m_modeChanged = 0;
    m_frameDelay = 0;
    m_quitRequested = 0;
    m_minimisePending = 0;
    m_slept = 0;

    // Runs after the copy and before the first use of the title, so this hook can still change
    // m_params, title included.
    OnPreInit();

    if (!m_params.title)
        m_params.title = kDefaultTitle;
    // Built from the title and used twice, to find a running copy and to register the class; both
    // must see the same string. A long title is cut to the buffer.
    snprintf(m_className, sizeof m_className, "%s WndCls", m_params.title);

    host::HWND previous = host::FindWindow(m_className, m_params.title);
    if (previous) {
        // The low bit set in the handle is the Windows CE convention for bringing the window's
        // owned windows forward too. This return comes before anything was created, so there is
        // nothing to tear down.
        host::SetForegroundWindow((host::HWND)((uintptr_t)previous | 1));
        return host::S_OK;
    }

    char text[256];
    // On a smartphone FilterKey lets two more key codes through.
    if (host::SystemParametersInfo(host::SPI_GETPLATFORMTYPE, sizeof text, text) && SameText(text, "smartphone"))
        m_smartphone = 1;
    // One device is recognised by its exact name and gets a base rotation of a quarter turn, which
    // GetRotation subtracts from the display mode.
    if (host::SystemParametersInfo(host::SPI_GETOEMINFO, sizeof m_oemText, m_oemText)) {
        if (strcmp(m_oemText, "MotoQ") == 0)
            m_baseRotation = 1;
    } else
        m_oemText[0] = 0;

    host::HRESULT failure = host::S_OK;
    // Each stage runs only if the one before it succeeded. All outcomes meet again at
    // DestroyMainWindow, which copes with a window that was never created.
    host::HRESULT hr = PreCreateWindow();
    if (host::Failed(hr)) {
        m_log.Write("PCW FAILED\n");
        failure = hr;
    } else if (!m_params.instance || !m_params.title) {
        SetError("Invalid hinstance or title.", 0);
        failure = host::E_FAIL;
    } else if (host::Failed(hr = CreateMainWindow())) {
        m_log.Write("CMW FAILED\n");
        failure = hr;
    } else if (host::Failed(hr = OpenDisplay())) {
        m_log.Write("OD FAILED\n");
        failure = hr;
    } else {
        // Cleared again here, so a quit requested during the earlier stages is dropped while one
        // made by InitInstance counts.
        m_quitRequested = 0;
        // A failure skips the loop but still goes through ExitInstance and CloseDisplay; its code
        // does not become the return value of Run.
        if (host::Failed(InitInstance())) {
            m_log.Write("II FAILED\n");
            m_quitRequested = 1;
        }
        while (!m_quitRequested) {
            host::MSG msg;
            // Waiting messages go first, and Idle gets its turn when the queue is empty. A failing
            // Idle ends the run like a quit request.
            if (host::PeekMessage(&msg, m_window, true)) {
                if (msg.message == host::WM_QUIT)
                    break;
                host::TranslateMessage(&msg);
                host::DispatchMessage(&msg);
            } else if (host::Failed(Idle())) {
                m_quitRequested = 1;
            }
        }
        // Comes before CloseDisplay, so the hook can still use the display while it cleans up.
        ExitInstance();
        if (host::Failed(hr = CloseDisplay())) {
            m_log.Write("CD FAILED\n");
            failure = hr;
        }
    }

    // Runs after failures as well, because it brings back the task bar and shows the error text.
    // An earlier failure takes precedence over its result.
    const host::HRESULT destroyed = DestroyMainWindow();
    if (host::Failed(failure))
        return failure;
    return host::Failed(destroyed) ? destroyed : host::S_OK;
}

// The loop tests the flag between passes, so the current message or frame finishes first and
// nothing is torn down inside the caller.
host::HRESULT Application::RequestQuit() {
    m_quitRequested = 1;
    return host::S_OK;
}

// Idle turns the flag into a posted message, so the minimising happens in WndProc and not inside
// the caller.
host::HRESULT Application::RequestMinimise() {
    m_minimisePending = 1;
    return host::S_OK;
}

// Counts idle passes, not time, and works once: 3 skips three frames, the fourth pass draws, and
// so do those after it. Passes spent inactive do not count down.
host::HRESULT Application::SetFrameDelay(uint32_t passes) {
    if (passes == 0)
        return host::E_FAIL;
    m_frameDelay = passes;
    return host::S_OK;
}

// Records the wish without touching the display. m_modeChanged lasts until the start of the next
// Idle, which clears it.
host::HRESULT Application::RequestDisplayMode(uint32_t mode) {
    if (m_params.flags & AppGdiBuffer)
        return host::E_FAIL;
    m_params.displayMode = mode;
    m_modeChanged = 1;
    return host::S_OK;
}

/*
====================
Application::SetDisplayMode

The GDI back end cannot turn its picture, so a quarter or half turn there is refused rather than swapping the
logical size over an unturned window.
====================
*/
host::HRESULT Application::SetDisplayMode(uint32_t mode) {
    // S_FALSE is a success code, so a caller testing with Failed does not notice an unknown mode;
    // nothing has been changed then.
    if (mode != DisplayMode16 && mode != DisplayMode32 && mode != DisplayMode64 && mode != DisplayMode128)
        return host::S_FALSE;
    const bool gdi = (m_params.flags & AppGdiBuffer) != 0;
    if (gdi && mode != DisplayMode16)
        return host::E_FAIL;
    // These two modes are the quarter turns, so the logical picture swaps its sides: a physical
    // 240 x 320 becomes 320 x 240. The other two keep the physical size.
    if (mode == DisplayMode32 || mode == DisplayMode64) {
        m_params.logicalWidth = m_params.physicalHeight;
        m_params.logicalHeight = m_params.physicalWidth;
    } else {
        m_params.logicalWidth = m_params.physicalWidth;
        m_params.logicalHeight = m_params.physicalHeight;
    }
    m_params.displayMode = mode;
    host::SetDisplayOrientation(gdi ? DisplayMode16 : mode);
    // The cache is marked stale before the hook runs, so the hook already sees the new sizes and
    // mode together with the flag.
    const host::HRESULT hr = InvalidateScreenCache();
    if (host::Failed(hr))
        return hr;
    return OnFrameBufferReady();
}

/*
====================
Application::SetError

The text is kept whole as far as it fits; the code line follows only as far as room remains.
====================
*/
host::HRESULT Application::SetError(const char* text, host::HRESULT code) {
    // The call fails, yet a replacement text is stored, so the error box still appears at the end.
    if (!text) {
        snprintf(m_errorText, sizeof m_errorText, "%s", "Invalid error code description.");
        return host::E_FAIL;
    }
    snprintf(m_errorText, sizeof m_errorText, "%s", text);
    if (code != 0) {
        // snprintf always terminates, so used is at most the buffer size less one and the
        // remaining room is at least 1; the subtraction cannot wrap.
        const size_t used = strlen(m_errorText);
        snprintf(m_errorText + used, sizeof m_errorText - used, "\nError code: 0x%x.", (unsigned)code);
    }
    return host::S_OK;
}

host::HRESULT Application::InvalidateScreenCache() {
    m_cacheInvalid = 1;
    return host::S_OK;
}

// The default hooks do nothing and report success. A failure from PreCreateWindow, InitInstance or
// the DrawFrame called by Idle ends the run; results of the stylus, key, size and activation hooks
// are ignored.
host::HRESULT Application::OnActivate() { return host::S_OK; }
host::HRESULT Application::OnDeactivate() { return host::S_OK; }
host::HRESULT Application::OnSizeRestored() { return host::S_OK; }
host::HRESULT Application::OnSizeMinimised() { return host::S_OK; }
host::HRESULT Application::OnSizeMaximised() { return host::S_OK; }
host::HRESULT Application::OnFrameBufferReady() { return host::S_OK; }
host::HRESULT Application::OnPreInit() { return host::S_OK; }
host::HRESULT Application::PreCreateWindow() { return host::S_OK; }
host::HRESULT Application::InitInstance() { return host::S_OK; }
host::HRESULT Application::ExitInstance() { return host::S_OK; }
host::HRESULT Application::OnShutdown() { return host::S_OK; }
host::HRESULT Application::OnDestroy() { return host::S_OK; }
host::HRESULT Application::DrawFrame() { return host::S_OK; }
host::HRESULT Application::KeyDown(uint32_t, host::LPARAM) { return host::S_OK; }
host::HRESULT Application::KeyUp(uint32_t, host::LPARAM) { return host::S_OK; }
host::HRESULT Application::StylusMove(int32_t, int32_t) { return host::S_OK; }
host::HRESULT Application::StylusDown(int32_t, int32_t, int32_t) { return host::S_OK; }
host::HRESULT Application::StylusUp(int32_t, int32_t, int32_t) { return host::S_OK; }
host::HRESULT Application::StylusDoubleClick(int32_t, int32_t, int32_t) { return host::S_OK; }
host::HRESULT Application::MouseWheel(int32_t, int32_t, int32_t) { return host::S_OK; }

/*
====================
Application::Idle

One pass of the frame pump: a frame while active (unless a frame delay is pending), a 250 ms wait while not.
====================
*/
host::HRESULT Application::Idle() {
    m_modeChanged = 0;
    // Posted, so it is handled on a later turn of the message loop; this pass may still draw its
    // frame.
    if (m_minimisePending) {
        host::PostMessage(m_window, PrivateMinimiseMessage, 0, 0);
        m_minimisePending = 0;
    }
    const bool running = m_active || m_params.runWhileInactive;
    if (running) {
        if (m_frameDelay)
            --m_frameDelay;
        else {
            const host::HRESULT hr = DrawFrame();
            if (host::Failed(hr))
                return hr;
        }
    }
    if (!running) {
        // Without this wait the loop would spin at full speed while the program is in the
        // background.
        host::MsgWaitForMultipleObjects(250);
        m_slept = 1;
        m_firstIdleDone = 1;
        return host::S_OK;
    }
    m_slept = 0;
    // From here on WM_PAINT may call DrawFrame. A first frame that fails returns earlier and
    // leaves the flag clear.
    m_firstIdleDone = 1;
    return host::S_OK;
}

host::HRESULT Application::CreateMainWindow() {
    host::WindowClass wc;
    // Windows sends double-click messages only to classes with CS_DBLCLKS; otherwise the second
    // tap arrives as another button press.
    wc.style = m_params.doubleClick ? (host::CS_HREDRAW | host::CS_VREDRAW | host::CS_DBLCLKS)
                                    : (host::CS_HREDRAW | host::CS_VREDRAW);
    wc.procedure = &Application::StaticWndProc;
    wc.instance = m_params.instance;
    wc.iconId = m_params.iconId;
    wc.name = m_className;
    if (!host::RegisterClass(wc)) {
        SetError("Could not register main window class.", 0);
        return host::E_FAIL;
    }
    // The window covers the screen, and these sizes are kept because MapStylusPoint scales from
    // them to the physical size.
    m_params.metricsWidth = (uint32_t)host::GetSystemMetrics(host::SM_CXSCREEN);
    m_params.metricsHeight = (uint32_t)host::GetSystemMetrics(host::SM_CYSCREEN);
    // The last argument comes back as lParam of WM_CREATE, where StaticWndProc casts it to
    // Application, so it must stay this object.
    m_window = host::CreateWindow(m_className, m_params.title, 0, 0, (int)m_params.metricsWidth,
                                  (int)m_params.metricsHeight, m_params.instance, this);
    if (!m_window) {
        SetError("Could not create main window.", 0);
        return host::E_FAIL;
    }
    host::SetFocus(m_window);
    host::ShowWindow(m_window, host::SW_SHOW);
    host::UpdateWindow(m_window);
    SetFullScreen(true);
    return host::S_OK;
}

host::HRESULT Application::DestroyMainWindow() {
    // Full screen is given up first, so the task bar is back while the error box is open.
    SetFullScreen(false);
    // Called before the text is tested, so an error set by this hook is shown too.
    OnShutdown();
    if (m_errorText[0]) {
        char caption[300];
        snprintf(caption, sizeof caption, "%s Error", m_params.title ? m_params.title : kDefaultTitle);
        // The box needs the window as its owner, hence the window is destroyed afterwards.
        host::MessageBox(m_window, m_errorText, caption, host::MB_ICONHAND | host::MB_SETFOREGROUND);
    }
    if (m_window) {
        host::DestroyWindow(m_window);
        m_window = nullptr;
    }
    return host::S_OK;
}

// Turns a mode into quarter-turn steps 0 to 3 relative to the base rotation. Adding 4 keeps the
// unsigned difference from wrapping: step 0 with base 1 gives (0 + 4 - 1) % 4 = 3. Unknown modes
// count as step 0.
uint32_t Application::GetRotation(uint32_t mode) const {
    uint32_t m = 0;
    switch (mode) {
    case DisplayMode32:  m = 1; break;
    case DisplayMode64:  m = 2; break;
    case DisplayMode128: m = 3; break;
    default:             m = 0; break;
    }
    return (m + 4 - (m_baseRotation & 3)) % 4;
}

/*
====================
Application::MapStylusPoint

A point outside the window is clamped first (the scaling divides unsigned). Each axis is scaled by its own ratio of
physical size to screen metrics, so a landscape screen maps as well as a portrait one.
====================
*/
void Application::MapStylusPoint(StylusPoint* point) const {
    if (!point)
        return;
    int64_t x = point->x, y = point->y;
    const int64_t mw = m_params.metricsWidth, mh = m_params.metricsHeight;
    // The sizes are 0 until the window is created; skipping then avoids a division by zero.
    if (mw > 0 && mh > 0) {
        x = x < 0 ? 0 : x >= mw ? mw - 1 : x;
        y = y < 0 ? 0 : y >= mh ? mh - 1 : y;
        if (mw != m_params.physicalWidth || mh != m_params.physicalHeight) {
            // Multiplying first in 64 bits keeps precision without overflow: x 479 on a 480 screen
            // with physical width 240 gives 239.
            x = x * m_params.physicalWidth / mw;
            y = y * m_params.physicalHeight / mh;
        }
    }
    const int64_t lw = m_params.logicalWidth, lh = m_params.logicalHeight;
    int64_t ox = x, oy = y;
    // Turns the physical point into the logical picture. In case 1 with a logical 320 x 240, the
    // point (10, 20) becomes (300, 10).
    switch (GetRotation(m_params.displayMode)) {
    case 1: ox = lw - y; oy = x;      break;
    case 2: ox = y;      oy = lh - x; break;
    case 3: ox = lw - x; oy = lh - y; break;
    default: break;
    }
    point->x = (int32_t)ox;
    point->y = (int32_t)oy;
}

/*
====================
Application::FilterKey
====================
*/
int Application::FilterKey(uint32_t* key) const {
    // 1 means the key is to be dropped, 0 that it is accepted and may have been rewritten; a
    // dropped key is left as it was.
    if (!key)
        return 1;
    const uint32_t k = *key;
    const host::GXKeyList& g = m_gapi.m_keys;
    const uint16_t gapiKeys[8] = {g.up.vk, g.down.vk, g.left.vk, g.right.vk, g.a.vk, g.b.vk, g.c.vk, g.start.vk};
    bool keep = false;
    for (uint16_t gk : gapiKeys)
        if (gk != 0 && gk == k)         // an empty list (no GAPI) holds no keys
            keep = true;
    // The arrow codes lie in none of these ranges, so they pass only when the GAPI list names
    // them. F10 does fall within 0x61..0x7A, which the WM_SYSKEYDOWN branch needs.
    keep = keep || k == 0x1B || (k >= 0x30 && k <= 0x39) || (k >= 0x41 && k <= 0x5A) || (k >= 0x61 && k <= 0x7A) ||
           k == 0x80 || k == 0x81 || (k >= 0xC1 && k <= 0xC5) || (m_smartphone && (k == 0x0D || k == 0x5B));
    if (!keep)
        return 1;
    // The four arrow codes are consecutive, so the difference to VK_LEFT is the column. At
    // rotation 1, VK_LEFT becomes VK_UP.
    if (k >= host::VK_LEFT && k <= host::VK_DOWN) {
        // Columns: left, up, right, down; rows by rotation.
        static const uint32_t turned[4][4] = {
            {host::VK_LEFT,  host::VK_UP,    host::VK_RIGHT, host::VK_DOWN},
            {host::VK_UP,    host::VK_RIGHT, host::VK_DOWN,  host::VK_LEFT},
            {host::VK_DOWN,  host::VK_LEFT,  host::VK_UP,    host::VK_RIGHT},
            {host::VK_RIGHT, host::VK_DOWN,  host::VK_LEFT,  host::VK_UP},
        };
        *key = turned[GetRotation(m_params.displayMode)][k - host::VK_LEFT];
    }
    return 0;
}

// The task bar belongs to the whole system, so a path that hides it needs a matching call with
// false. Its window is looked up under two class names, and the call with false also runs when
// m_window is null.
void Application::SetFullScreen(bool on) {
    host::HWND taskBar = host::FindTaskBar("HHTaskbar");
    if (!taskBar)
        taskBar = host::FindTaskBar("Tray");
    if (on) {
        host::SHFullScreen(m_window, host::SHFS_HIDETASKBAR | host::SHFS_HIDESIPBUTTON | host::SHFS_HIDESTARTICON);
        if (taskBar)
            host::ShowWindow(taskBar, host::SW_HIDE);
        if (m_window)
            host::MoveWindow(m_window, 0, 0, host::GetSystemMetrics(host::SM_CXSCREEN),
                             host::GetSystemMetrics(host::SM_CYSCREEN), true);
    } else {
        if (taskBar)
            host::ShowWindow(taskBar, host::SW_SHOW);
        host::SHFullScreen(m_window, host::SHFS_SHOWTASKBAR | host::SHFS_SHOWSIPBUTTON | host::SHFS_SHOWSTARTICON);
    }
}

/*
====================
Application::ReleaseForMinimise

Whichever comes first, the private minimise message or the window's own minimised size, gives back full screen,
the hardware keys and the display; the other then finds the program inactive and does nothing. So one activation
later opens input exactly once.
====================
*/
void Application::ReleaseForMinimise(bool minimiseWindow) {
    if (!m_active)
        return;
    SetFullScreen(false);
    if (minimiseWindow)
        host::ShowWindow(m_window, host::SW_MINIMIZE);
    m_active = 0;
    // The resume branch of WM_ACTIVATE undoes this: it opens input again and resumes the display
    // if that was open.
    m_gapi.CloseInput();
    if (m_gapi.m_opened)
        m_gapi.Suspend();
}

host::LRESULT Application::StaticWndProc(host::HWND window, uint32_t message, host::WPARAM wParam,
                                         host::LPARAM lParam) {
    // Messages sent before WM_CREATE find no object and get the default handling, as do those
    // arriving after the object is gone.
    if (message == host::WM_CREATE)
        g_app = (Application*)lParam;
    if (g_app)
        return g_app->WndProc(window, message, wParam, lParam);
    return host::DefWindowProc(window, message, wParam, lParam);
}

/*
====================
Application::WndProc
====================
*/
host::LRESULT Application::WndProc(host::HWND window, uint32_t message, host::WPARAM wParam, host::LPARAM lParam) {
    // Worked out for every message, though just the mouse cases use it; for others lParam holds
    // something else and p is ignored.
    StylusPoint p = {host::SignedLoWord((uintptr_t)lParam), host::SignedHiWord((uintptr_t)lParam)};
    MapStylusPoint(&p);

    switch (message) {
    case host::WM_MOUSEMOVE:
        // Moves are passed on only while active; the button cases below do not make this test.
        if (!m_active)
            return host::DefWindowProc(window, message, wParam, lParam);
        StylusMove(p.x, p.y);
        return 0;
    // Buttons are numbered 1 left, 2 middle, 3 right in the stylus hooks.
    case host::WM_LBUTTONDOWN:   StylusDown(p.x, p.y, 1); return 0;
    case host::WM_LBUTTONUP:     StylusUp(p.x, p.y, 1); return 0;
    case host::WM_LBUTTONDBLCLK: StylusDoubleClick(p.x, p.y, 1); return 0;
    case host::WM_RBUTTONDOWN:   StylusDown(p.x, p.y, 3); return 0;
    case host::WM_RBUTTONUP:     StylusUp(p.x, p.y, 3); return 0;
    case host::WM_RBUTTONDBLCLK: StylusDoubleClick(p.x, p.y, 3); return 0;
    case host::WM_MBUTTONDOWN:   StylusDown(p.x, p.y, 2); return 0;
    case host::WM_MBUTTONUP:     StylusUp(p.x, p.y, 2); return 0;
    case host::WM_MBUTTONDBLCLK: StylusDoubleClick(p.x, p.y, 2); return 0;
    case host::WM_MOUSEWHEEL:
        // Converts to whole notches: 240 gives 2, -120 gives -1, and less than a full notch gives
        // 0.
        MouseWheel(p.x, p.y, host::SignedHiWord(wParam) / host::WHEEL_DELTA);
        return host::DefWindowProc(window, message, wParam, lParam);
    case host::WM_KEYDOWN:
    case host::WM_KEYUP: {
        uint32_t key = (uint32_t)wParam;
        if (FilterKey(&key) == 0) {
            const bool down = message == host::WM_KEYDOWN;
            // The table is indexed by the turned key, and the test keeps larger codes from writing
            // past its end.
            if (key < 512)
                m_keyTable[key] = down ? 1 : 0;
            if (down)
                KeyDown(key, lParam);
            else
                KeyUp(key, lParam);
        }
        return 0;
    }
    case host::WM_SYSKEYDOWN:
    case host::WM_SYSKEYUP: {
        uint32_t key = (uint32_t)wParam;
        // Other system keys, such as Alt combinations, keep their default meaning. F10 is answered
        // here because the default procedure would start menu mode with it.
        if (key != host::VK_F10)
            return host::DefWindowProc(window, message, wParam, lParam);
        if (FilterKey(&key) == 0) {
            if (message == host::WM_SYSKEYDOWN)
                KeyDown(key, lParam);
            else
                KeyUp(key, lParam);
        }
        return 0;
    }
    case host::WM_CREATE:
    // Swallowing WM_CLOSE keeps the window alive; it is destroyed by DestroyMainWindow once the
    // loop has ended.
    case host::WM_CLOSE:
        return 0;
    case host::WM_DESTROY:
        OnDestroy();
        return 0;
    case host::WM_ERASEBKGND:
        // Claims the background as erased, which avoids a flash of it before each frame.
        return 1;
    case host::WM_SIZE:
        switch (wParam) {
        case host::SIZE_RESTORED:
            OnSizeRestored();
            break;
        case host::SIZE_MAXIMIZED:
            OnSizeMaximised();
            break;
        case host::SIZE_MINIMIZED:
        case host::SIZE_MAXHIDE:
        case host::SIZE_MAXSHOW:
            OnSizeMinimised();
            // The window is already changing its size state, so it need not be minimised again.
            ReleaseForMinimise(false);
            break;
        default:
            break;
        }
        return 0;
    case host::WM_ACTIVATE:
        if (host::LoWord(wParam) == host::WA_INACTIVE) {
            host::HWND other = (host::HWND)lParam;
            // Losing focus to a child or an owned window, such as a message box of this program,
            // does not minimise it. m_active stays set here until ReleaseForMinimise clears it.
            if (MinimisesOnFocusLoss() && !host::IsChild(m_window, other) && host::GetOwner(other) != m_window)
                RequestMinimise();
            OnDeactivate();
            return 0;
        }
        // Taken only when coming back from a release; OnActivate below runs on every activation.
        if (!m_active) {
            ResumeHook();
            m_active = 1;
            SetFullScreen(true);
            m_gapi.OpenInput();
            if (m_gapi.m_opened)
                m_gapi.Resume();
        }
        OnActivate();
        return 0;
    case host::WM_PAINT:
        if (!m_firstIdleDone)
            return host::DefWindowProc(window, message, wParam, lParam);
        // A GAPI program that is inactive has its display suspended, so the area is filled instead
        // of drawn.
        if (!m_quitRequested && (m_active || (m_params.flags & AppUseGapi) == 0))
            DrawFrame();
        else
            host::FillUpdateRect(window);
        // The default procedure marks the area as painted; without it Windows would keep sending
        // WM_PAINT.
        return host::DefWindowProc(window, message, wParam, lParam);
    case PrivateMinimiseMessage:
        ReleaseForMinimise(true);
        return 0;
    default:
        return host::DefWindowProc(window, message, wParam, lParam);
    }
}

/*
====================
ShowLastError
====================
*/
void ShowLastError() {
    // Read first, because later system calls can overwrite the code.
    const uint32_t code = host::GetLastError();
    char text[512];
    if (host::FormatErrorMessage(code, text, sizeof text)) {
        host::MessageBox(nullptr, text, "Error", host::MB_ICONINFORMATION | host::MB_SETFOREGROUND);
        return;
    }
    // With no system text for the code it is shown in hex and decimal: 5 gives 0x00000005 and 5.
    snprintf(text, sizeof text, "0x%08x\r\n%u", code, code);
    host::MessageBox(nullptr, text, "Generic Error", host::MB_ICONINFORMATION | host::MB_SETFOREGROUND);
}
