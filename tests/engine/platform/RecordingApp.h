// Test helper: an Application that records every hook it is given and can be told to fail or quit.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

// Overrides the hooks of Application so that each call is added as text to one list, in the order
// it arrives. A test sets the public fields first, lets the application run, and then compares the
// list or asks Count and Has. DrawFrame carries the script of the run: it counts the frame, calls
// the test's own callback, and then fails, presents or asks for the quit as the fields say. The
// using lines make inherited members reachable from tests, and TestParams supplies the creation
// record.
class RecordingApp : public Application {
public:
    std::vector<std::string> calls;
    // Handed back by PreCreateWindow after the call is noted, so a refused start still shows up in
    // the list.
    host::HRESULT preCreateResult = 0;
    host::HRESULT initResult = 0;
    int           quitAfterFrames = 3;      // 0: never
    int           failAtFrame = 0;          // DrawFrame returns E_FAIL at this frame (0: never)
    // Goes up on every DrawFrame, even when recordFrames keeps the calls out of the list.
    int           frames = 0;
    bool          present = true;
    bool          recordFrames = true;
    // Called after the frame is counted but before the fail, present and quit checks, so it can
    // change those fields for the same frame.
    void        (*onFrame)(RecordingApp& app) = nullptr;

    using Application::m_active;
    using Application::m_window;
    using Application::m_params;
    using Application::m_frameDelay;
    using Application::m_slept;
    using Application::m_firstIdleDone;
    using Application::m_minimisePending;
    using Application::m_quitRequested;
    using Application::m_smartphone;
    using Application::m_baseRotation;
    using Application::m_keyTable;
    using Application::m_gapi;
    using Application::m_cacheInvalid;
    using Application::m_log;

    // The format is argument 2 because the hidden this pointer is argument 1; with the attribute
    // the compiler checks the arguments against it.
    void Note(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[256];
        va_list args;
        va_start(args, format);
        // Text beyond 255 characters is cut off, so the buffer cannot overflow.
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        calls.push_back(text);
    }

    host::HRESULT OnPreInit() override { Note("OnPreInit"); return 0; }
    host::HRESULT PreCreateWindow() override { Note("PreCreateWindow"); return preCreateResult; }
    host::HRESULT InitInstance() override { Note("InitInstance"); return initResult; }
    host::HRESULT ExitInstance() override { Note("ExitInstance"); return 0; }
    host::HRESULT OnShutdown() override { Note("OnShutdown"); return 0; }
    host::HRESULT OnDestroy() override { Note("OnDestroy"); return 0; }
    // The logical size is part of the text, so Count and Has find this entry only when given the
    // size too.
    host::HRESULT OnFrameBufferReady() override { Note("OnFrameBufferReady %ux%u", LogicalWidth(), LogicalHeight()); return 0; }
    host::HRESULT OnActivate() override { Note("OnActivate"); return 0; }
    host::HRESULT OnDeactivate() override { Note("OnDeactivate"); return 0; }
    host::HRESULT OnSizeRestored() override { Note("OnSizeRestored"); return 0; }
    host::HRESULT OnSizeMinimised() override { Note("OnSizeMinimised"); return 0; }
    host::HRESULT OnSizeMaximised() override { Note("OnSizeMaximised"); return 0; }
    // Only the key is noted; the second argument is left out of the text.
    host::HRESULT KeyDown(uint32_t key, host::LPARAM) override { Note("KeyDown %u", key); return 0; }
    host::HRESULT KeyUp(uint32_t key, host::LPARAM) override { Note("KeyUp %u", key); return 0; }
    host::HRESULT StylusMove(int32_t x, int32_t y) override { Note("StylusMove %d %d", x, y); return 0; }
    host::HRESULT StylusDown(int32_t x, int32_t y, int32_t b) override { Note("StylusDown %d %d %d", x, y, b); return 0; }
    host::HRESULT StylusUp(int32_t x, int32_t y, int32_t b) override { Note("StylusUp %d %d %d", x, y, b); return 0; }
    host::HRESULT StylusDoubleClick(int32_t x, int32_t y, int32_t b) override { Note("StylusDoubleClick %d %d %d", x, y, b); return 0; }
    host::HRESULT MouseWheel(int32_t x, int32_t y, int32_t steps) override { Note("MouseWheel %d %d %d", x, y, steps); return 0; }

    host::LRESULT WndProc(host::HWND w, uint32_t msg, host::WPARAM wp, host::LPARAM lp) override {
        // Like the game: characters are noted, and closing the window asks for the quit.
        if (msg == host::WM_CHAR)
            Note("Char %u", (unsigned)wp);
        // The quit is requested here, and the message still goes on to the base class like the
        // others.
        if (msg == host::WM_CLOSE) {
            Note("Close");
            RequestQuit();
        }
        return Application::WndProc(w, msg, wp, lp);
    }

    host::HRESULT DrawFrame() override {
        // Counted before anything else, so the first frame is number 1 and failAtFrame = 1 fails
        // it.
        ++frames;
        if (recordFrames)
            Note("DrawFrame");
        if (onFrame)
            onFrame(*this);
        // A failing frame returns before Present and before the quit check, so it is neither shown
        // nor able to end the run by request.
        if (failAtFrame && frames == failAtFrame)
            return host::E_FAIL;
        if (present)
            Present();
        // At or beyond the limit each further frame asks again, so a limit lowered from onFrame
        // still takes effect.
        if (quitAfterFrames && frames >= quitAfterFrames)
            RequestQuit();
        return 0;
    }

    // The calls of one kind only ("DrawFrame" x3 -> count).
    int Count(const std::string& name) const {
        // Whole texts are compared: "KeyDown" does not match an entry "KeyDown 13".
        int n = 0;
        for (const std::string& c : calls)
            n += c == name;
        return n;
    }
    bool Has(const std::string& name) const { return Count(name) > 0; }
};

// The creation record the game uses, for tests.
inline AppParams TestParams(uint32_t flags = AppUseGapi) {
    // The empty braces zero all fields that are not set below.
    AppParams p = {};
    // A null name asks for the module of the running program itself.
    p.instance = host::GetModuleHandle(nullptr);
    p.title = "Test";
    p.flags = flags;
    p.displayMode = DisplayMode16;
    p.gdiBitsPerPixel = 16;
    p.allowRawFrameBuffer = 1;
    return p;
}
