// The window system: one main window per program, its class, the message queue, system metrics and parameters,
// message boxes, and the single-instance lock that lets a second start find the first one's window.
#include "host/Window.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/Backend.h"
#include "host/Device.h"
#include "host/Host.h"
#include "host/HostFiles.h"

namespace host {

struct Window {
    std::string className;
    std::string title;
    WNDPROC     procedure;
    uint32_t    style;
    void*       createParam;
    bool        foreign;        // the window of another running instance
    bool        visible;
    bool        paintPending;
};

namespace {

std::map<std::string, WindowClass> s_classes;
std::map<std::string, std::string> s_classNames;     // keeps the names the classes point at
Window*             s_main = nullptr;
Window              s_foreign;
std::deque<MSG>     s_queue;
uint32_t            s_lastError = 0;
int                 s_lockFd = -1;
std::string         s_lockPath;
std::string         s_foreignLockPath;
int64_t             s_lockStamp = 0;

int64_t Stamp(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
}

// "Kabolter WndCls - Kabolter.lock": readable, and safe whatever the title holds.
bool LockPath(const char* className, const char* title, char* out, size_t size) {
    std::string name;
    for (const char* p : {className, " - ", title})
        for (; p && *p; ++p) {
            const unsigned char c = (unsigned char)*p;
            name += (isalnum(c) || c == ' ' || c == '-' || c == '_') ? (char)c : '_';
        }
    name += ".lock";
    return ProgramFilePath(name.c_str(), out, size);
}

// Another process holds the lock of this class and title.
bool OtherInstanceRuns(const char* className, const char* title) {
    char path[kMaxPath];
    if (!LockPath(className, title, path, sizeof path))
        return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    if (held)
        s_foreignLockPath = path;
    return held;
}

void TakeLock(const char* className, const char* title) {
    char path[kMaxPath];
    if (!LockPath(className, title, path, sizeof path))
        return;
    // The lock file goes when its holder ends, so a start may lock a file that the previous holder has just
    // removed: only a lock on the file that is still at the path counts; otherwise try again with the new one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A folder we cannot write to simply gives no lock; the program itself reports that folder.
        const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return;
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            s_lockFd = fd;
            s_lockPath = path;
            s_lockStamp = Stamp(path);
            return;
        }
        close(fd);
    }
}

// The file is removed while it is still locked, so nobody can take a lock on it that another start would miss.
void ReleaseLock() {
    if (s_lockFd >= 0) {
        if (!s_lockPath.empty())
            unlink(s_lockPath.c_str());
        flock(s_lockFd, LOCK_UN);
        close(s_lockFd);
        s_lockFd = -1;
    }
    s_lockPath.clear();
}

bool IsMain(HWND window) { return window && window == s_main; }

} // namespace

HWND MainWindow() { return s_main; }

bool ForegroundRequested() {
    if (s_lockPath.empty())
        return false;
    const int64_t now = Stamp(s_lockPath);
    if (now == s_lockStamp)
        return false;
    s_lockStamp = now;
    return true;
}

bool WindowHasDoubleClicks() { return s_main && (s_main->style & CS_DBLCLKS) != 0; }

void PostInput(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (s_main)
        s_queue.push_back(MSG{s_main, message, wParam, lParam});
}

void ResetWindows() {
    ReleaseLock();
    delete s_main;
    s_main = nullptr;
    s_classes.clear();
    s_classNames.clear();
    s_queue.clear();
    s_lastError = 0;
}

HINSTANCE GetModuleHandle(const char*) {
    static int instance;
    return &instance;
}

bool RegisterClass(const WindowClass& wc) {
    if (!wc.name || !*wc.name || !wc.procedure ||
        (s_classes.count(wc.name) && s_classes[wc.name].procedure != wc.procedure)) {
        s_lastError = 1410;         // class already exists / invalid
        return false;
    }
    s_classNames[wc.name] = wc.name;
    WindowClass copy = wc;
    copy.name = s_classNames[wc.name].c_str();
    s_classes[wc.name] = copy;
    return true;
}

HWND CreateWindow(const char* className, const char* title, int, int, int, int, HINSTANCE, void* createParam) {
    if (!className || s_classes.count(className) == 0 || s_main) {
        s_lastError = 1407;         // no such class (or a second main window)
        return nullptr;
    }
    if (!CurrentBackend()->OpenWindow(title ? title : "")) {
        s_lastError = 1400;
        return nullptr;
    }
    const WindowClass& wc = s_classes[className];
    Window* w = new Window{className, title ? title : "", wc.procedure, wc.style, createParam, false, true, true};
    s_main = w;
    TakeLock(className, title ? title : "");
    if (w->procedure(w, WM_CREATE, 0, (LPARAM)createParam) == -1) {
        DestroyWindow(w);
        s_lastError = 1400;
        return nullptr;
    }
    return w;
}

bool DestroyWindow(HWND window) {
    if (!IsMain(window))
        return false;
    window->procedure(window, WM_DESTROY, 0, 0);
    CurrentBackend()->CloseWindow();
    ReleaseLock();
    // Messages for a window that is gone are dropped.
    for (auto it = s_queue.begin(); it != s_queue.end();)
        it = (it->window == window) ? s_queue.erase(it) : it + 1;
    delete s_main;
    s_main = nullptr;
    return true;
}

bool IsWindow(HWND window) { return IsMain(window) || (window && window == &s_foreign); }

void* GetCreateParam(HWND window) { return IsMain(window) ? window->createParam : nullptr; }

bool ShowWindow(HWND window, int command) {
    if (!IsMain(window))
        return false;
    const bool was = window->visible;
    if (command == SW_MINIMIZE)
        CurrentBackend()->Minimise();
    else if (command == SW_SHOW) {
        CurrentBackend()->Restore();
        window->visible = true;
    } else if (command == SW_HIDE)
        window->visible = false;
    return was;
}

bool UpdateWindow(HWND window) {
    if (!IsMain(window))
        return false;
    if (window->paintPending) {
        window->paintPending = false;
        window->procedure(window, WM_PAINT, 0, 0);
    }
    return true;
}

HWND SetFocus(HWND window) { return IsMain(window) ? window : nullptr; }

bool MoveWindow(HWND window, int, int, int, int, bool repaint) {
    // The window's size follows the device's screen; a move asks for a repaint only.
    if (!IsMain(window))
        return false;
    if (repaint)
        window->paintPending = true;
    return true;
}

bool GetClientRect(HWND window, RECT* out) {
    if (!out || !IsMain(window))
        return false;
    *out = RECT{0, 0, (int32_t)ScreenWidth(), (int32_t)ScreenHeight()};
    return true;
}

HWND GetOwner(HWND) { return nullptr; }

bool IsChild(HWND, HWND) { return false; }

bool GetUpdateRect(HWND window, RECT* out) {
    if (!IsMain(window))
        return false;
    if (out)
        GetClientRect(window, out);
    return true;
}

void FillUpdateRect(HWND window) {
    if (!IsMain(window))
        return;
    uint16_t* p = ScreenPixels();
    const size_t n = (size_t)ScreenWidth() * ScreenHeight();
    for (size_t i = 0; i < n; ++i)
        p[i] = 0xFFFF;              // the system window colour
    MarkScreenChanged();
}

HWND FindWindow(const char* className, const char* title) {
    if (!className || !title)
        return nullptr;
    if (s_main && s_main->className == className && s_main->title == title)
        return s_main;
    if (OtherInstanceRuns(className, title)) {
        s_foreign = Window{className, title, nullptr, 0, nullptr, true, true, false};
        return &s_foreign;
    }
    return nullptr;
}

bool SetForegroundWindow(HWND window) {
    // The handle may carry its lowest bit set (bring owned windows along); the window is the same.
    Window* w = (Window*)((uintptr_t)window & ~(uintptr_t)1);
    if (IsMain(w)) {
        CurrentBackend()->Raise();
        return true;
    }
    if (w != &s_foreign)
        return false;
    // Another instance's window: touching its lock asks it to come to the front. A headless run brings nothing.
    if (!IsHeadless() && !s_foreignLockPath.empty())
        utimensat(AT_FDCWD, s_foreignLockPath.c_str(), nullptr, 0);
    return true;
}

HWND FindTaskBar(const char*) { return nullptr; }

bool PostMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (window && !IsMain(window)) {
        s_lastError = 1400;
        return false;
    }
    s_queue.push_back(MSG{window, message, wParam, lParam});
    return true;
}

bool PeekMessage(MSG* out, HWND, bool remove) {
    if (s_queue.empty())
        CurrentBackend()->GatherInput();
    if (s_queue.empty() && s_main && s_main->paintPending) {
        // A paint is delivered only when nothing else waits, as on the device.
        if (out)
            *out = MSG{s_main, WM_PAINT, 0, 0};
        if (remove)
            s_main->paintPending = false;
        return true;
    }
    if (s_queue.empty()) {
        if (remove) {
            NoteIdlePass();
            CurrentBackend()->OnIdlePass();
        }
        return false;
    }
    if (out)
        *out = s_queue.front();
    if (remove)
        s_queue.pop_front();
    return true;
}

bool TranslateMessage(const MSG*) { return false; }

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    if (IsMain(msg->window))
        return msg->window->procedure(msg->window, msg->message, msg->wParam, msg->lParam);
    return 0;
}

LRESULT SendMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (!IsMain(window))
        return 0;
    return window->procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM, LPARAM) {
    if (!IsMain(window))
        return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT:
        window->paintPending = false;
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

void MsgWaitForMultipleObjects(uint32_t timeoutMs) {
    if (!s_queue.empty())
        return;
    CurrentBackend()->Wait(timeoutMs);
}

int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN)
        return (int)CurrentDevice().screenWidth;
    if (index == SM_CYSCREEN)
        return (int)CurrentDevice().screenHeight;
    return 0;
}

bool SystemParametersInfo(uint32_t action, uint32_t size, char* buffer) {
    const char* text = nullptr;
    if (action == SPI_GETPLATFORMTYPE)
        text = CurrentDevice().platformType;
    else if (action == SPI_GETOEMINFO)
        text = CurrentDevice().oemText;
    if (!text || !buffer || size == 0) {
        s_lastError = 87;
        return false;
    }
    snprintf(buffer, size, "%s", text);
    return true;
}

bool SHFullScreen(HWND window, uint32_t) { return IsMain(window); }

int MessageBox(HWND, const char* text, const char* caption, uint32_t type) {
    const int answer = CurrentBackend()->ShowMessageBox(text ? text : "", caption ? caption : "", type);
    RecordMessageBox(caption, text, type, answer);
    return answer;
}

uint32_t GetLastError() { return s_lastError; }

void SetLastError(uint32_t code) { s_lastError = code; }

bool FormatErrorMessage(uint32_t code, char* out, uint32_t size) {
    const char* text = nullptr;
    switch (code) {
    case 2:    text = "The system cannot find the file specified."; break;
    case 5:    text = "Access is denied."; break;
    case 8:    text = "Not enough storage is available to process this command."; break;
    case 87:   text = "The parameter is incorrect."; break;
    case 126:  text = "The specified module could not be found."; break;
    case 1400: text = "Invalid window handle."; break;
    case 1407: text = "Cannot find window class."; break;
    case 1410: text = "Class already exists."; break;
    default:   break;
    }
    if (!text || !out || size == 0)
        return false;
    snprintf(out, size, "%s", text);
    return true;
}

} // namespace host
