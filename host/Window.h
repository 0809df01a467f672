// The window system the engine is written against: an opaque window handle, the message numbers, wParam/lParam
// packing, the one-window message queue, system metrics and parameters, full screen and message boxes.
// Both back ends (sdl, headless) sit behind these calls; the engine never sees which one runs.
#pragma once
#include <cstdint>

namespace host {

struct Window;                  // opaque; only host/ knows what is inside
typedef Window* HWND;
typedef void*   HINSTANCE;
typedef uintptr_t WPARAM;
typedef intptr_t  LPARAM;
typedef intptr_t  LRESULT;

typedef LRESULT (*WNDPROC)(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Message numbers.
const uint32_t WM_CREATE        = 1;
const uint32_t WM_DESTROY       = 2;
const uint32_t WM_SIZE          = 5;
const uint32_t WM_ACTIVATE      = 6;
const uint32_t WM_PAINT         = 15;
const uint32_t WM_CLOSE         = 16;
const uint32_t WM_QUIT          = 18;
const uint32_t WM_ERASEBKGND    = 20;
const uint32_t WM_KEYDOWN       = 256;
const uint32_t WM_KEYUP         = 257;
const uint32_t WM_CHAR          = 258;
const uint32_t WM_SYSKEYDOWN    = 260;
const uint32_t WM_SYSKEYUP      = 261;
const uint32_t WM_MOUSEMOVE     = 512;
const uint32_t WM_LBUTTONDOWN   = 513;
const uint32_t WM_LBUTTONUP     = 514;
const uint32_t WM_LBUTTONDBLCLK = 515;
const uint32_t WM_RBUTTONDOWN   = 516;
const uint32_t WM_RBUTTONUP     = 517;
const uint32_t WM_RBUTTONDBLCLK = 518;
const uint32_t WM_MBUTTONDOWN   = 519;
const uint32_t WM_MBUTTONUP     = 520;
const uint32_t WM_MBUTTONDBLCLK = 521;
const uint32_t WM_MOUSEWHEEL    = 522;
const uint32_t WM_USER          = 1024;

// WM_SIZE wParam.
const WPARAM SIZE_RESTORED  = 0;
const WPARAM SIZE_MINIMIZED = 1;
const WPARAM SIZE_MAXIMIZED = 2;
const WPARAM SIZE_MAXSHOW   = 3;
const WPARAM SIZE_MAXHIDE   = 4;

// WM_ACTIVATE low word of wParam.
const uint32_t WA_INACTIVE = 0;
const uint32_t WA_ACTIVE   = 1;

const int WHEEL_DELTA = 120;

// lParam holds two signed 16-bit words (x low, y high); wParam of the wheel holds the delta in its high word.
inline LPARAM   MakeLParam(int lo, int hi) { return (LPARAM)(int32_t)(((uint32_t)(uint16_t)lo) | ((uint32_t)(uint16_t)hi << 16)); }
inline WPARAM   MakeWParam(int lo, int hi) { return (WPARAM)(((uint32_t)(uint16_t)lo) | ((uint32_t)(uint16_t)hi << 16)); }
inline uint16_t LoWord(uintptr_t v) { return (uint16_t)(v & 0xFFFF); }
inline uint16_t HiWord(uintptr_t v) { return (uint16_t)((v >> 16) & 0xFFFF); }
inline int      SignedLoWord(uintptr_t v) { return (int16_t)LoWord(v); }
inline int      SignedHiWord(uintptr_t v) { return (int16_t)HiWord(v); }

struct MSG {
    HWND     window;
    uint32_t message;
    WPARAM   wParam;
    LPARAM   lParam;
};

struct RECT {
    int32_t left, top, right, bottom;
};

// Window class styles.
const uint32_t CS_VREDRAW = 0x1;
const uint32_t CS_HREDRAW = 0x2;
const uint32_t CS_DBLCLKS = 0x8;

struct WindowClass {
    uint32_t    style;
    WNDPROC     procedure;
    HINSTANCE   instance;
    uint32_t    iconId;
    const char* name;
};

// ShowWindow commands.
const int SW_HIDE     = 0;
const int SW_SHOW     = 5;
const int SW_MINIMIZE = 6;

// The program's instance handle: never null.
HINSTANCE GetModuleHandle(const char* moduleName);

// Registers the class. Registering a name again succeeds only with the same procedure (a new run in one process).
bool    RegisterClass(const WindowClass& wc);
// Creates the main window; it receives WM_CREATE with createParam as lParam before this returns. The back end opens
// its screen here (sdl: the desktop window; a missing display fails with a message on stderr).
HWND    CreateWindow(const char* className, const char* title, int x, int y, int width, int height,
                     HINSTANCE instance, void* createParam);
bool    DestroyWindow(HWND window);                 // sends WM_DESTROY, then the handle is gone
bool    IsWindow(HWND window);
void*   GetCreateParam(HWND window);
bool    ShowWindow(HWND window, int command);
bool    UpdateWindow(HWND window);
HWND    SetFocus(HWND window);
bool    MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
bool    GetClientRect(HWND window, RECT* out);
HWND    GetOwner(HWND window);                      // our windows have no owner
bool    IsChild(HWND parent, HWND window);
bool    GetUpdateRect(HWND window, RECT* out);      // false when nothing needs painting
void    FillUpdateRect(HWND window);                // the system window colour into the update rectangle

// A window of this class and title: ours, or one of another running instance (the single-instance lock in the
// program folder). Null when none.
HWND    FindWindow(const char* className, const char* title);
// Brings a window to the front. For a window of another instance nothing is done on headless.
bool    SetForegroundWindow(HWND window);
// The task-bar window of the device (class "HHTaskbar" or "Tray"): a stand-in that can be hidden and shown.
HWND    FindTaskBar(const char* className);

// Message queue of the calling thread.
bool    PostMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Takes the next message (the back end's input is gathered first when the queue is empty). False when none waits:
// that is the moment of an idle pass (headless: the virtual clock moves one frame and the script runs on).
bool    PeekMessage(MSG* out, HWND window, bool remove);
bool    TranslateMessage(const MSG* msg);           // characters arrive as WM_CHAR already; nothing to do
LRESULT DispatchMessage(const MSG* msg);
LRESULT SendMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Waits until input arrives or the time is up (headless: the virtual clock moves by the time at once).
void    MsgWaitForMultipleObjects(uint32_t timeoutMs);

// System metrics: the device's screen size.
const int SM_CXSCREEN = 0;
const int SM_CYSCREEN = 1;
int     GetSystemMetrics(int index);

// System parameters: the platform type and OEM text of the device, 8-bit text.
const uint32_t SPI_GETPLATFORMTYPE = 257;
const uint32_t SPI_GETOEMINFO      = 258;
bool    SystemParametersInfo(uint32_t action, uint32_t size, char* buffer);

// The shell's full-screen switch: hide or show the task bar, input-panel button and start icon.
const uint32_t SHFS_SHOWTASKBAR      = 0x1;
const uint32_t SHFS_HIDETASKBAR      = 0x2;
const uint32_t SHFS_SHOWSIPBUTTON    = 0x4;
const uint32_t SHFS_HIDESIPBUTTON    = 0x8;
const uint32_t SHFS_SHOWSTARTICON    = 0x10;
const uint32_t SHFS_HIDESTARTICON    = 0x20;
bool    SHFullScreen(HWND window, uint32_t flags);

// Message boxes: sdl shows SDL's box (and writes the text to stderr); headless records them and answers from the
// script (`answer yes|no|ok`), else with the default button.
const uint32_t MB_OK            = 0x0;
const uint32_t MB_OKCANCEL      = 0x1;
const uint32_t MB_YESNO         = 0x4;
const uint32_t MB_ICONHAND      = 0x10;
const uint32_t MB_ICONEXCLAMATION = 0x30;
const uint32_t MB_ICONINFORMATION = 0x40;
const uint32_t MB_DEFBUTTON2    = 0x100;
const uint32_t MB_SETFOREGROUND = 0x10000;
const uint32_t MB_TOPMOST       = 0x40000;
const int IDOK     = 1;
const int IDCANCEL = 2;
const int IDYES    = 6;
const int IDNO     = 7;
int     MessageBox(HWND owner, const char* text, const char* caption, uint32_t type);

// The last error code of a failed host call, and its text (empty when unknown).
uint32_t GetLastError();
void     SetLastError(uint32_t code);
bool     FormatErrorMessage(uint32_t code, char* out, uint32_t size);

} // namespace host
