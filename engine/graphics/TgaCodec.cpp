// The Targa decoder: uncompressed (type 2) and run-length (type 10) true-colour pictures of 16, 24 and 32 bits.
// 16-bit words are taken as 565 as they are. Uncompressed 16-bit pictures keep their stored row order; all others
// are taken as stored bottom row first and flipped. Packets and rows never read past the block.
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/CodecSupport.h"
#include <cstring>
#include <new>

using host::HRESULT;

namespace {

const size_t kTgaHeaderSize = 18;

/*
====================
TgaPixel

One stored pixel (2, 3 or 4 bytes) as 565.
====================
*/
inline uint16_t TgaPixel(const uint8_t* p, uint32_t bytesPerPixel)
{
    if (bytesPerPixel == 2) {
        return uint16_t(ReadLe16(p));
    }
    return Pack565(p[2], p[1], p[0]);
}

/*
====================
DecodeTgaPackets

Run-length packets until every pixel is written; false when the block ends first.
====================
*/
bool DecodeTgaPackets(const uint8_t* data, size_t size, uint32_t bpp, uint16_t* out, size_t total)
{
    size_t pos = 0;
    size_t written = 0;
    while (written < total) {
        if (pos >= size) {
            return false;
        }
        const uint32_t header = data[pos++];
        const size_t count = (header & 0x7F) + 1;
        const size_t n = count < total - written ? count : total - written;
        if (header & 0x80) {
            if (size - pos < bpp) {
                return false;
            }
            const uint16_t colour = TgaPixel(data + pos, bpp);
            pos += bpp;
            for (size_t i = 0; i < n; ++i) {
                out[written++] = colour;
            }
        } else {
            // Only the pixels that land inside the picture must be present in the block.
            if ((size - pos) / bpp < n) {
                return false;
            }
            for (size_t i = 0; i < n; ++i) {
                out[written++] = TgaPixel(data + pos, bpp);
                pos += bpp;
            }
        }
    }
    return true;
}

/*
====================
FlipRows
====================
*/
bool FlipRows(uint16_t* pixels, int32_t width, int32_t height)
{
    uint16_t* temp = new (std::nothrow) uint16_t[size_t(width)];
    if (temp == nullptr) {
        return false;
    }
    const size_t rowBytes = size_t(width) * sizeof(uint16_t);
    for (int32_t i = 0; i < height / 2; ++i) {
        uint16_t* a = pixels + size_t(i) * size_t(width);
        uint16_t* b = pixels + size_t(height - 1 - i) * size_t(width);
        memcpy(temp, a, rowBytes);
        memcpy(a, b, rowBytes);
        memcpy(b, temp, rowBytes);
    }
    delete[] temp;
    return true;
}

} // namespace

/*
====================
DecodeTga
====================
*/
HRESULT DecodeTga(const uint8_t* bytes, size_t size, uint16_t** pixels, int32_t* width, int32_t* height)
{
    *pixels = nullptr;
    *width = 0;
    *height = 0;
    if (bytes == nullptr || size < kTgaHeaderSize) {
        return host::E_FAIL;
    }
    const uint32_t colourMapType = bytes[1];
    const uint32_t type = bytes[2];
    const uint32_t depth = bytes[16];
    if ((type != 2 && type != 10) || (depth != 16 && depth != 24 && depth != 32) || colourMapType > 1) {
        return host::E_FAIL;
    }
    const int32_t w = int32_t(ReadLe16(bytes + 12));
    const int32_t h = int32_t(ReadLe16(bytes + 14));
    if (!CheckImageSize(w, h)) {
        return host::E_FAIL;
    }
    size_t start = kTgaHeaderSize + bytes[0];
    if (colourMapType == 1) {
        start += size_t(ReadLe16(bytes + 5)) * ((bytes[7] + 7u) / 8u);
    }
    if (start > size) {
        return host::E_FAIL;
    }
    const uint8_t* data = bytes + start;
    const size_t dataSize = size - start;
    const uint32_t bpp = depth / 8;
    const size_t total = size_t(w) * size_t(h);
    if (type == 2 && dataSize / bpp < total) {
        return host::E_FAIL;
    }

    uint16_t* out = NewPixels(w, h);
    if (out == nullptr) {
        return host::E_OUTOFMEMORY;
    }
    if (type == 2) {
        for (size_t i = 0; i < total; ++i) {
            out[i] = TgaPixel(data + i * bpp, bpp);
        }
    } else if (!DecodeTgaPackets(data, dataSize, bpp, out, total)) {
        delete[] out;
        return host::E_FAIL;
    }
    // Uncompressed 16-bit pictures are the one kind stored in display order.
    if (!(type == 2 && depth == 16) && !FlipRows(out, w, h)) {
        delete[] out;
        return host::E_OUTOFMEMORY;
    }
    *pixels = out;
    *width = w;
    *height = h;
    return host::S_OK;
}
