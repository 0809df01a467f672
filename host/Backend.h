// Inside host/: the contract between the window system and its two back ends (sdl, headless), and the shared
// pieces both use. Nothing outside host/ includes this file.
#pragma once
#include <cstdint>
#include "host/Window.h"

namespace host {

class Backend {
public:
    virtual         ~Backend() {}
    // The main window is being created: show the device's screen. False (with a message on stderr) on failure.
    virtual bool    OpenWindow(const char* title) = 0;
    virtual void    CloseWindow() = 0;
    // The queue is empty: post what input is pending. Headless runs its script here.
    virtual void    GatherInput() = 0;
    // Nothing was waiting: the program runs an idle pass now.
    virtual void    OnIdlePass() = 0;
    virtual void    Wait(uint32_t ms) = 0;
    virtual void    ScreenChanged() = 0;
    virtual void    OrientationChanged() = 0;
    virtual void    Minimise() = 0;
    virtual void    Restore() = 0;
    virtual void    Raise() = 0;
    // Shows a box; answers IDOK, IDYES ...
    virtual int     ShowMessageBox(const char* text, const char* caption, uint32_t type) = 0;
};

Backend*    CurrentBackend();          // created at the first use; never null
Backend*    CreateSdlBackend();
Backend*    CreateHeadlessBackend();

HWND        MainWindow();               // null before CreateWindow
bool        WindowHasDoubleClicks();
// A second start asked the running one to come to the front since the last call.
bool        ForegroundRequested();
// Posts input to the main window (nothing when there is none).
void        PostInput(uint32_t message, WPARAM wParam, LPARAM lParam);
void        NoteIdlePass();
// An arrow key meant in the upright picture's directions, as the device's arrow key in its own orientation.
uint32_t    UprightArrowToDevice(uint32_t vk);
int         DefaultMessageBoxAnswer(uint32_t type);
void        RecordMessageBox(const char* caption, const char* text, uint32_t type, int answer);
bool        TakeQueuedAnswer(int* answer);
void        ResetWindows();
void        ResetScript();
void        ResetGapi();
void        ResetTextTrace();
// The box of the latest draw of a text (exact, else the latest text containing it) since a frame; false if none.
bool        FindDrawnText(const char* text, uint64_t sinceFrame, int* x, int* y, int* width, int* height);
void        PruneTextTrace();

} // namespace host
