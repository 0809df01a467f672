// Screenshots of the device's screen as the player sees it (upright), as PNG through libpng or as BMP.
#include "host/Host.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <png.h>
#include <strings.h>

namespace host {

namespace {

// The upright picture as 8-bit RGB rows.
std::vector<uint8_t> UprightRgb(uint32_t* w, uint32_t* h) {
    *w = UprightWidth();
    *h = UprightHeight();
    const uint16_t* screen = ScreenPixels();
    const uint32_t fw = ScreenWidth();
    // Widening the first factor keeps the whole product in size_t.
    std::vector<uint8_t> rgb((size_t)*w * *h * 3);
    for (uint32_t y = 0; y < *h; ++y)
        for (uint32_t x = 0; x < *w; ++x) {
            int dx, dy;
            UprightToDevice((int)x, (int)y, &dx, &dy);
            // The row length here is the device's width, not the upright one; the two differ when
            // the picture is turned.
            const uint16_t p = screen[(size_t)dy * fw + dx];
            uint8_t* o = &rgb[((size_t)y * *w + x) * 3];
            // Each pixel is 5 bits red, 6 green and 5 blue. Scaling by 255/31 or 255/63 maps the
            // largest value to exactly 255, where a plain shift would stop at 248 or 252; a red of
            // 16 becomes 131.
            o[0] = (uint8_t)(((p >> 11) & 31) * 255 / 31);
            o[1] = (uint8_t)(((p >> 5) & 63) * 255 / 63);
            o[2] = (uint8_t)((p & 31) * 255 / 31);
        }
    return rgb;
}

bool WritePng(FILE* f, const std::vector<uint8_t>& rgb, uint32_t w, uint32_t h) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this setjmp, so a failure in any call below lands
    // in this branch and frees both structures. If info could not be made, setjmp is skipped and
    // there is just png to free.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < h; ++y)
        png_write_row(png, (png_const_bytep)&rgb[(size_t)y * w * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Low byte first, as BMP wants it, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>* b, uint32_t v) { b->push_back((uint8_t)v); b->push_back((uint8_t)(v >> 8)); }
void Put32(std::vector<uint8_t>* b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

bool WriteBmp(FILE* f, const std::vector<uint8_t>& rgb, uint32_t w, uint32_t h) {
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const uint32_t stride = (w * 3 + 3) & ~3u;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels start after 54 bytes of headers: 14 up to and including the offset field, then
    // the 40 that begin with their own size.
    Put32(&out, 54 + stride * h);
    Put32(&out, 0);
    Put32(&out, 54);
    Put32(&out, 40);
    Put32(&out, w);
    Put32(&out, h);
    Put16(&out, 1);
    Put16(&out, 24);
    for (int i = 0; i < 6; ++i)
        Put32(&out, 0);
    // A positive height means the bottom row comes first. The test runs before the decrement, so
    // the unsigned counter ends cleanly at row 0.
    for (uint32_t row = h; row-- > 0;) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = &rgb[((size_t)row * w + x) * 3];
            // Blue, green, red is the order of 24-bit BMP pixels.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (uint32_t pad = w * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return fwrite(out.data(), 1, out.size(), f) == out.size();
}

} // namespace

bool SaveScreenshot(const char* path) {
    if (!path || !*path)
        return false;
    uint32_t w, h;
    const std::vector<uint8_t> rgb = UprightRgb(&w, &h);
    FILE* f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "Kabolter: cannot write the screenshot %s: %s\n", path, strerror(errno));
        return false;
    }
    const size_t n = strlen(path);
    // The length test keeps the pointer from landing before the start of a short path.
    const bool bmp = n >= 4 && strcasecmp(path + n - 4, ".bmp") == 0;
    bool ok = bmp ? WriteBmp(f, rgb, w, h) : WritePng(f, rgb, w, h);
    // fclose stands first so that it runs even after a failed write. It also flushes buffered
    // data, so a full disk may show up only here.
    ok = (fclose(f) == 0) && ok;
    if (!ok) {
        // A partly written picture is not left behind.
        remove(path);
        fprintf(stderr, "Kabolter: writing the screenshot %s failed\n", path);
    }
    return ok;
}

} // namespace host
