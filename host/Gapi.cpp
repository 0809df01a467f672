// The game-display library of the device, served from the device's screen: the display is opened for the main
// window, drawing hands out the frame buffer, ending a draw shows it.
#include "host/Gapi.h"

#include <cstring>

#include "host/Backend.h"
#include "host/Device.h"
#include "host/Host.h"
#include "host/Keys.h"

namespace host {

// The handle is only compared by address, and its member is never read.
struct GapiLibrary {
    int unused;
};

namespace {

GapiLibrary s_library;
// Drawing needs the display open and not suspended; the two flags are kept apart so that resuming
// does not open a closed display.
bool        s_open = false;
bool        s_suspended = false;

// Only one open can be in force: a second call answers 0 until the display is closed. Opening also
// clears a suspension left over from earlier.
int GxOpenDisplay(HWND window, uint32_t) {
    if (!window || s_open)
        return 0;
    s_open = true;
    s_suspended = false;
    return 1;
}

int GxCloseDisplay() {
    if (!s_open)
        return 0;
    s_open = false;
    return 1;
}

// Hands out the screen's own pixels, not a copy, so GxEndDraw has nothing to transfer and only
// marks the screen as changed. Callers must expect null while the display is closed or suspended.
void* GxBeginDraw() {
    if (!s_open || s_suspended)
        return nullptr;
    return ScreenPixels();
}

int GxEndDraw() {
    if (!s_open)
        return 0;
    MarkScreenChanged();
    return 1;
}

// The hardware keys always reach the window here; taking and giving them back succeeds.
int GxOpenInput() { return 1; }
int GxCloseInput() { return 1; }

GXDisplayProperties GxGetDisplayProperties() {
    GXDisplayProperties p;
    p.width = ScreenWidth();
    p.height = ScreenHeight();
    p.xPitch = 2;
    // Rows follow each other without padding at two bytes a pixel, so a 240 pixel wide screen has
    // a pitch of 480. The positive sign means the rows run downwards.
    p.yPitch = (int32_t)ScreenWidth() * 2;
    p.bitsPerPixel = 16;
    p.format = kfDirect | kfDirect565;
    return p;
}

// The same keys come back for any requested kind. Clearing the list first is what leaves the x and
// y of each key at 0.
GXKeyList GxGetDefaultKeys(int) {
    GXKeyList k;
    memset(&k, 0, sizeof k);
    k.up.vk = (uint16_t)VK_UP;
    k.down.vk = (uint16_t)VK_DOWN;
    k.left.vk = (uint16_t)VK_LEFT;
    k.right.vk = (uint16_t)VK_RIGHT;
    k.a.vk = (uint16_t)VK_APP1;
    k.b.vk = (uint16_t)VK_APP2;
    k.c.vk = (uint16_t)VK_APP3;
    k.start.vk = (uint16_t)VK_ACTION;
    return k;
}

int GxSuspend() { s_suspended = true; return 1; }
int GxResume() { s_suspended = false; return 1; }
int GxSetViewport(uint32_t, uint32_t, uint32_t, uint32_t) { return 1; }
int GxIsDisplayDRAMBuffer() { return 0; }

// The entry points have different signatures, so they are stored as plain pointers. A caller must
// cast the result of GetGapiProcAddress to the matching GX...Proc type; a changed signature here
// needs the same change in that typedef.
struct Entry {
    const char* name;
    void*       proc;
};

const Entry s_entries[] = {
    {"GXOpenDisplay", (void*)&GxOpenDisplay},
    {"GXCloseDisplay", (void*)&GxCloseDisplay},
    {"GXBeginDraw", (void*)&GxBeginDraw},
    {"GXEndDraw", (void*)&GxEndDraw},
    {"GXOpenInput", (void*)&GxOpenInput},
    {"GXCloseInput", (void*)&GxCloseInput},
    {"GXGetDisplayProperties", (void*)&GxGetDisplayProperties},
    {"GXGetDefaultKeys", (void*)&GxGetDefaultKeys},
    {"GXSuspend", (void*)&GxSuspend},
    {"GXResume", (void*)&GxResume},
    {"GXSetViewport", (void*)&GxSetViewport},
    {"GXIsDisplayDRAMBuffer", (void*)&GxIsDisplayDRAMBuffer},
};

} // namespace

// No file is opened: the path must equal one of two spellings, letter case included. Each
// successful load gives the same handle and no count of loads is kept, so a single FreeGapiLibrary
// resets the display for every holder.
GapiLibrary* LoadGapiLibrary(const char* path) {
    if (!path || !CurrentDevice().hasGapi)
        return nullptr;
    if (strcmp(path, "\\Windows\\gx.dll") != 0 && strcmp(path, "gx.dll") != 0)
        return nullptr;
    return &s_library;
}

void* GetGapiProcAddress(GapiLibrary* library, const char* name) {
    if (library != &s_library || !name)
        return nullptr;
    for (const Entry& e : s_entries)
        if (strcmp(e.name, name) == 0)
            return e.proc;
    return nullptr;
}

// Dropping the library also closes the display, so a later load can open it again. Null or a
// foreign handle is ignored.
void FreeGapiLibrary(GapiLibrary* library) {
    if (library == &s_library) {
        s_open = false;
        s_suspended = false;
    }
}

bool GetGapiLibraryFileName(GapiLibrary* library, char* out, uint32_t size) {
    if (library != &s_library || !out || size == 0)
        return false;
    // strncpy leaves no terminator when it cuts the name, so the last byte is set by hand. A size
    // of 5 gives "\Win".
    strncpy(out, "\\Windows\\gx.dll", size - 1);
    out[size - 1] = 0;
    return true;
}

void ResetGapi() {
    s_open = false;
    s_suspended = false;
}

// On failure the answer is left untouched, so callers must test the result before reading it.
int GetRawFrameBuffer(RawFrameBufferInfo* out) {
    if (!out || !CurrentDevice().rawFrameBuffer)
        return 0;
    out->format = FORMAT_565;
    out->bitsPerPixel = 16;
    out->framePointer = ScreenPixels();
    out->xStride = 2;
    out->yStride = (int32_t)ScreenWidth() * 2;
    out->width = (int32_t)ScreenWidth();
    out->height = (int32_t)ScreenHeight();
    // Writes through the raw pointer have no end call: what is asked for now is shown at the next chance.
    MarkScreenChanged();
    return 1;
}

} // namespace host
