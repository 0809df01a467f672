// The drawing calls of the window system that the GDI-style display back end needs: device contexts, a DIB
// section (top-down, 16-bit 565 or 32-bit 888 bit fields) and blits from it to the window, which show on the
// device's screen.
#pragma once
#include <cstdint>
#include "host/Window.h"

namespace host {

struct DeviceContext;
typedef DeviceContext* HDC;
struct Bitmap;
typedef Bitmap* HBITMAP;

const uint32_t BI_RGB       = 0;
const uint32_t BI_BITFIELDS = 3;
const uint32_t DIB_RGB_COLORS = 0;

struct BitmapInfo {
    int32_t  width;
    int32_t  height;            // negative: rows run top-down
    uint16_t planes;
    uint16_t bitCount;          // 16 or 32
    uint32_t compression;       // BI_BITFIELDS
    uint32_t redMask, greenMask, blueMask;
};

HDC     GetDC(HWND window);                 // the window's DC (null window: the screen)
void    ReleaseDC(HWND window, HDC dc);
HDC     CreateCompatibleDC(HDC dc);
bool    DeleteDC(HDC dc);
HBITMAP CreateDIBSection(HDC dc, const BitmapInfo* info, uint32_t usage, void** bits);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);   // the bitmap selected before
bool    DeleteObject(HBITMAP bitmap);
// Copies from a memory DC holding a DIB section to a window DC. False when either is not of that kind.
bool    BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY);
bool    StretchBlt(HDC dest, int x, int y, int width, int height,
                   HDC source, int sourceX, int sourceY, int sourceWidth, int sourceHeight);

} // namespace host
