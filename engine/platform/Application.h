// Application: the engine's application base class. It owns the main window, the message loop with its idle frame
// pump, activation and minimising, full screen, the display back ends and the back buffer, the turning of stylus
// points and arrow keys to the display mode, and the error text shown when the program ends.
// The derived class is reached only through the virtual operations; it calls back into the base directly.
#pragma once
#include <cstdint>
#include "host/HostTypes.h"
#include "host/Window.h"
#include "engine/platform/LogFile.h"
#include "engine/platform/GapiDisplay.h"
#include "engine/platform/GdiDisplay.h"

// AppFlags: the flag word of AppParams.
enum AppFlags : uint32_t {
    AppMinimiseOnFocusLoss = 0x1,       // minimise when another top-level window takes the focus
    AppUseGapi             = 0x4,       // cleared when GAPI cannot be used
    AppGdiBuffer           = 0x8,       // set by the display: the GDI back buffer is in use
    AppInitialMode32       = 0x20,
    AppInitialMode64       = 0x40,
    AppInitialMode128      = 0x80,
    AppNoCompareCache      = 0x10000,
    AppSinglePixels        = 0x20000    // present single pixels instead of pixel pairs
};

// DisplayMode: how the logical screen lies on the device's screen.
enum DisplayMode : uint32_t {
    DisplayMode16  = 16,                // as the device
    DisplayMode32  = 32,                // quarter turn (logical width and height swapped)
    DisplayMode64  = 64,                // the other quarter turn
    DisplayMode128 = 128                // half turn
};

// AppParams: the creation record that the program entry fills and Application::Run copies whole.
struct AppParams {
    host::HINSTANCE instance;
    const char*     title;              // null: "Brmx Application"
    uint32_t        flags;              // AppFlags
    uint32_t        displayMode;        // DisplayMode
    uint32_t        doubleClick;        // register the class with double-click messages
    uint32_t        runWhileInactive;   // keep drawing frames while inactive
    uint32_t        physicalWidth;      // filled by the display
    uint32_t        physicalHeight;
    uint32_t        gdiBitsPerPixel;    // 16 or 32
    uint32_t        iconId;
    uint32_t        metricsWidth;       // the system's screen size when the window is created
    uint32_t        metricsHeight;
    uint32_t        logicalWidth;       // the back buffer as the derived class draws it
    uint32_t        logicalHeight;
    uint16_t*       backBuffer;         // logicalWidth x logicalHeight, row stride logicalWidth
    int32_t         dirtyLeft;          // the part that Present copies; all -1 or all 0: everything
    int32_t         dirtyTop;
    int32_t         dirtyRight;
    int32_t         dirtyBottom;
    uint32_t        allowRawFrameBuffer;
};

struct StylusPoint {
    int32_t x, y;
};

class Application {
public:
                            Application();
    virtual                 ~Application();

    // ---- virtual operations, in slot order
    virtual host::HRESULT   RunWithDefaults(host::HINSTANCE instance);
    virtual host::HRESULT   Run(const AppParams& params);
    virtual host::HRESULT   RequestQuit();
    virtual host::HRESULT   RequestMinimise();
    virtual host::HRESULT   SetFrameDelay(uint32_t passes);            // 0 is refused with E_FAIL
    virtual host::HRESULT   RequestDisplayMode(uint32_t mode);
    virtual host::HRESULT   SetDisplayMode(uint32_t mode);             // 1 for an unknown mode
    virtual host::HRESULT   SetError(const char* text, host::HRESULT code);   // code 0: no code line
    virtual host::HRESULT   InvalidateScreenCache();
    virtual host::HRESULT   OnActivate();
    virtual host::HRESULT   OnDeactivate();
    virtual host::HRESULT   OnSizeRestored();
    virtual host::HRESULT   OnSizeMinimised();
    virtual host::HRESULT   OnSizeMaximised();
    virtual host::HRESULT   OnFrameBufferReady();
    virtual host::HRESULT   OnPreInit();
    virtual host::HRESULT   PreCreateWindow();                         // negative ends Run
    virtual host::HRESULT   InitInstance();                            // negative skips the message loop
    virtual host::HRESULT   ExitInstance();
    virtual host::HRESULT   OnShutdown();
    virtual host::HRESULT   OnDestroy();
    virtual host::HRESULT   DrawFrame();                               // negative ends the loop
    virtual host::HRESULT   KeyDown(uint32_t key, host::LPARAM lParam);
    virtual host::HRESULT   KeyUp(uint32_t key, host::LPARAM lParam);
    virtual host::HRESULT   StylusMove(int32_t x, int32_t y);
    virtual host::HRESULT   StylusDown(int32_t x, int32_t y, int32_t button);   // 1 left, 3 right, 2 middle
    virtual host::HRESULT   StylusUp(int32_t x, int32_t y, int32_t button);
    virtual host::HRESULT   StylusDoubleClick(int32_t x, int32_t y, int32_t button);
    virtual host::HRESULT   MouseWheel(int32_t x, int32_t y, int32_t steps);
    virtual host::LRESULT   WndProc(host::HWND window, uint32_t message, host::WPARAM wParam, host::LPARAM lParam);

    // ---- display (the derived class draws into the back buffer and calls Present itself)
    host::HRESULT           Present();                 // 1 while inactive, 0 when copied, E_FAIL on failure
    host::HRESULT           GetBackBuffer(uint16_t** out) const;
    host::HRESULT           OpenDisplay();
    host::HRESULT           CloseDisplay();

    // ---- the rest of the framework
    bool                    MinimisesOnFocusLoss() const { return (m_params.flags & AppMinimiseOnFocusLoss) != 0; }
    host::HRESULT           CreateMainWindow();
    host::HRESULT           DestroyMainWindow();
    host::HRESULT           Idle();
    uint32_t                GetRotation(uint32_t mode) const;          // 0 none, 1 and 2 quarter turns, 3 half turn
    void                    MapStylusPoint(StylusPoint* point) const;   // device point -> logical screen
    int                     FilterKey(uint32_t* key) const;            // 1 drops the key; 0 keeps it (maybe turned)
    void                    SetFullScreen(bool on);
    void                    ResumeHook() {}
    static host::LRESULT    StaticWndProc(host::HWND window, uint32_t message, host::WPARAM wParam, host::LPARAM lParam);

    // ---- what the derived class reads
    host::HWND              Window() const { return m_window; }
    const AppParams&        Params() const { return m_params; }
    AppParams&              Params() { return m_params; }
    uint32_t                LogicalWidth() const { return m_params.logicalWidth; }
    uint32_t                LogicalHeight() const { return m_params.logicalHeight; }
    uint16_t*               BackBuffer() const { return m_params.backBuffer; }
    bool                    IsActive() const { return m_active != 0; }
    bool                    IsSmartphone() const { return m_smartphone != 0; }
    const char*             OemText() const { return m_oemText; }
    const char*             ErrorText() const { return m_errorText; }
    const GapiDisplay&      Gapi() const { return m_gapi; }
    GapiDisplay&            Gapi() { return m_gapi; }
    const host::GXKeyList&  DefaultKeys() const { return m_gapi.m_keys; }   // all 0 without GAPI
    bool                    IsKeyDown(uint32_t key) const { return key < 512 && m_keyTable[key] != 0; }
    LogFile&                FrameworkLog() { return m_log; }

    static const uint32_t   PrivateMinimiseMessage = host::WM_USER + 1;   // 1025
    static const uint32_t   ErrorTextSize = 260;

protected:
    // Leaves full screen, gives back the hardware keys and suspends the display: once per transition to minimised.
    void                    ReleaseForMinimise(bool minimiseWindow);

    host::HWND              m_window;
    uint32_t                m_active;
    uint32_t                m_modeChanged;
    uint32_t                m_frameDelay;
    uint32_t                m_quitRequested;
    uint32_t                m_minimisePending;
    uint32_t                m_slept;
    uint32_t                m_firstIdleDone;
    LogFile                 m_log;              // no path unless the derived class gives one: lines are dropped
    uint32_t                m_smartphone;
    uint32_t                m_gdiRotationAngle;
    AppParams               m_params;
    uint32_t                m_cacheInvalid;
    uint32_t                m_baseRotation;
    char                    m_errorText[ErrorTextSize];
    char                    m_className[260];
    char                    m_oemText[256];
    GdiDisplay              m_gdi;
    GapiDisplay             m_gapi;
    uint16_t*               m_gapiBuffer;
    uint16_t*               m_gapiCache;
    uint8_t                 m_keyTable[512];
};

// Shows the text of the last system error in a box ("Generic Error" with the code when there is no text).
void ShowLastError();

// The running Application, set when its window is created.
extern Application* g_app;
