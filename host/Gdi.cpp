// Device contexts and DIB sections: a memory DC holds a top-down 16- or 32-bit bitmap; blits from it to a window
// DC convert to 565 and land on the device's screen.
#include "host/Gdi.h"

#include <cstdlib>
#include <cstring>

#include "host/Backend.h"
#include "host/Host.h"

namespace host {

// Owns its pixels, which are stored top row first without padding between rows.
struct Bitmap {
    int32_t  width, height;
    uint16_t bits;
    void*    pixels;
};

// The selected bitmap is borrowed: DeleteDC does not free it, and DeleteObject does not deselect
// it, so a bitmap must outlive its use as a blit source.
struct DeviceContext {
    bool    window;         // a window DC: draws on the screen
    Bitmap* selected;
};

namespace {

// One shared context stands for every window, which is why GetDC ignores its argument, ReleaseDC
// has nothing to do and DeleteDC refuses it.
DeviceContext s_windowDC{true, nullptr};

// A 32-bit pixel keeps the top 5, 6 and 5 bits of red, green and blue: 0x00FF8040 becomes 0xF800 |
// 0x0400 | 0x0008 = 0xFC08.
uint16_t PixelAt(const Bitmap* b, int x, int y) {
    if (b->bits == 16)
        return ((const uint16_t*)b->pixels)[(size_t)y * b->width + x];
    const uint32_t p = ((const uint32_t*)b->pixels)[(size_t)y * b->width + x];
    return (uint16_t)(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
}

} // namespace

HDC GetDC(HWND) { return &s_windowDC; }

void ReleaseDC(HWND, HDC) {}

HDC CreateCompatibleDC(HDC) { return new DeviceContext{false, nullptr}; }

bool DeleteDC(HDC dc) {
    if (!dc || dc->window)
        return false;
    delete dc;
    return true;
}

HBITMAP CreateDIBSection(HDC, const BitmapInfo* info, uint32_t, void** bits) {
    if (!info || info->width <= 0 || info->height == 0 || info->height == INT32_MIN || info->planes != 1 ||
        (info->bitCount != 16 && info->bitCount != 32) || info->compression != BI_BITFIELDS)
        return nullptr;
    // INT32_MIN was refused above because it has no positive counterpart to negate to.
    const int32_t h = info->height < 0 ? -info->height : info->height;
    if (info->width > 65535 || h > 65535)
        return nullptr;
    void* p = calloc((size_t)info->width * (size_t)h, info->bitCount / 8);
    if (!p)
        return nullptr;
    // The caller draws through this pointer into the bitmap's own memory, which starts zeroed and
    // lasts until DeleteObject.
    if (bits)
        *bits = p;
    return new Bitmap{info->width, h, info->bitCount, p};
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    if (!dc || dc->window)
        return nullptr;
    Bitmap* old = dc->selected;
    dc->selected = bitmap;
    return old;
}

bool DeleteObject(HBITMAP bitmap) {
    if (!bitmap)
        return false;
    free(bitmap->pixels);
    delete bitmap;
    return true;
}

// Scales by picking the nearest earlier source pixel: from 320 to 640 columns, column 5 reads 5 *
// 320 / 640 = 2. The 64-bit product keeps large sizes from overflowing. Pixels outside the screen
// or the bitmap are skipped one by one, so a partly visible blit still succeeds.
bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh) {
    if (!dest || !dest->window || !source || source->window || !source->selected || w <= 0 || h <= 0 ||
        sw <= 0 || sh <= 0)
        return false;
    const Bitmap* b = source->selected;
    uint16_t* screen = ScreenPixels();
    const int fw = (int)ScreenWidth(), fh = (int)ScreenHeight();
    for (int row = 0; row < h; ++row) {
        const int py = y + row;
        const int by = sy + (int)((int64_t)row * sh / h);
        if (py < 0 || py >= fh || by < 0 || by >= b->height)
            continue;
        for (int col = 0; col < w; ++col) {
            const int px = x + col;
            const int bx = sx + (int)((int64_t)col * sw / w);
            if (px < 0 || px >= fw || bx < 0 || bx >= b->width)
                continue;
            screen[(size_t)py * fw + px] = PixelAt(b, bx, by);
        }
    }
    MarkScreenChanged();
    return true;
}

// Equal source and target sizes make the scaling an exact one-to-one copy with the same clipping.
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy) {
    return StretchBlt(dest, x, y, w, h, source, sx, sy, w, h);
}

} // namespace host
