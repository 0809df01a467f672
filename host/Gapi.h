// The game-display library of the device: display properties, the default key list and the entry points, looked up
// by name at run time like a library loaded by hand. host/ serves them from the device's frame buffer (sdl: shown
// in the desktop window; headless: in memory). Also the raw frame-buffer query of the display driver.
#pragma once
#include <cstdint>
#include "host/Window.h"

namespace host {

struct GXDisplayProperties {
    uint32_t width;
    uint32_t height;
    int32_t  xPitch;    // bytes from one pixel to the next in x
    int32_t  yPitch;    // bytes from one row to the next
    uint32_t bitsPerPixel;
    uint32_t format;    // kfDirect565 and friends
};

const uint32_t kfLandscape     = 0x8;
const uint32_t kfPalette       = 0x10;
const uint32_t kfDirect        = 0x20;
const uint32_t kfDirect555     = 0x40;
const uint32_t kfDirect565     = 0x80;
const uint32_t kfDirect888     = 0x100;
const uint32_t kfDirect444     = 0x200;
const uint32_t kfDirectInverted = 0x400;

struct GXKeyEntry {
    uint16_t vk;
    int32_t  x, y;      // where the key sits on the screen (unused here: 0)
};

// In the order up, down, left, right, A, B, C, start.
struct GXKeyList {
    GXKeyEntry up, down, left, right, a, b, c, start;
};

const uint32_t GX_FULLSCREEN = 1;
const int      GX_NORMALKEYS = 2;
const int      GX_LANDSCAPEKEYS = 3;

typedef int                 (*GXOpenDisplayProc)(HWND window, uint32_t flags);
typedef int                 (*GXCloseDisplayProc)();
typedef void*               (*GXBeginDrawProc)();
typedef int                 (*GXEndDrawProc)();
typedef int                 (*GXOpenInputProc)();
typedef int                 (*GXCloseInputProc)();
typedef GXDisplayProperties (*GXGetDisplayPropertiesProc)();
typedef GXKeyList           (*GXGetDefaultKeysProc)(int kind);
typedef int                 (*GXSuspendProc)();
typedef int                 (*GXResumeProc)();
typedef int                 (*GXSetViewportProc)(uint32_t top, uint32_t height, uint32_t reserved1, uint32_t reserved2);
typedef int                 (*GXIsDisplayDRAMBufferProc)();

struct GapiLibrary;     // opaque library handle

// Null when the device has no such library (the profile decides; KABOLTER_NO_GAPI=1 also hides it).
GapiLibrary* LoadGapiLibrary(const char* path);
// The entry of that name ("GXOpenDisplay" ...) or null.
void*        GetGapiProcAddress(GapiLibrary* library, const char* name);
void         FreeGapiLibrary(GapiLibrary* library);
// The library's file name and attributes for the log; false when not known.
bool         GetGapiLibraryFileName(GapiLibrary* library, char* out, uint32_t size);

// The display driver's raw frame-buffer answer.
struct RawFrameBufferInfo {
    uint16_t format;
    uint16_t bitsPerPixel;
    void*    framePointer;
    int32_t  xStride;   // bytes
    int32_t  yStride;   // bytes
    int32_t  width;     // pixels
    int32_t  height;
};
const uint16_t FORMAT_565 = 1;
// Above 0 with the answer filled, 0 when the device has no raw frame buffer.
int          GetRawFrameBuffer(RawFrameBufferInfo* out);

} // namespace host
