// The Targa decoder: uncompressed (type 2) and run-length (type 10) true-colour pictures of 16, 24 and 32 bits.
// The game's own 16-bit pictures hold 565 words and no attribute bits, and uncompressed ones keep their stored row
// order; 16-bit pictures that declare an attribute bit are the tools' A1R5G5B5. Rows are stored bottom row first
// and flipped unless the descriptor's origin bit says top-left. Packets and rows never read past the block.
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/CodecSupport.h"
#include <cstring>
#include <new>

using host::HRESULT;

namespace {

const size_t kTgaHeaderSize = 18;
const uint32_t kAttributeBits = 0x0F;
const uint32_t kOriginTop = 0x20;

// How the stored pixels are read: 565 words, 5-5-5 words, or B, G, R (and an ignored fourth byte).
enum class TgaWords { k565, k555, kNone };

/*
====================
TgaPixel

One stored pixel (2, 3 or 4 bytes) as 565.
====================
*/
inline uint16_t TgaPixel(const uint8_t* p, uint32_t bytesPerPixel, TgaWords words)
{
    if (bytesPerPixel == 2) {
        return words == TgaWords::k555 ? Word555To565(ReadLe16(p)) : uint16_t(ReadLe16(p));
    }
    return Pack565(p[2], p[1], p[0]);
}

/*
====================
DecodeTgaPackets

Run-length packets until every pixel is written; false when the block ends first.
====================
*/
bool DecodeTgaPackets(const uint8_t* data, size_t size, uint32_t bpp, TgaWords words, uint16_t* out, size_t total)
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
            const uint16_t colour = TgaPixel(data + pos, bpp, words);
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
                out[written++] = TgaPixel(data + pos, bpp, words);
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
    const uint32_t descriptor = bytes[17];
    const TgaWords words = depth != 16 ? TgaWords::kNone
                                       : (descriptor & kAttributeBits) != 0 ? TgaWords::k555 : TgaWords::k565;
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
            out[i] = TgaPixel(data + i * bpp, bpp, words);
        }
    } else if (!DecodeTgaPackets(data, dataSize, bpp, words, out, total)) {
        delete[] out;
        return host::E_FAIL;
    }
    // The game's uncompressed 565 pictures are stored in display order whatever their descriptor says.
    const bool topFirst = (descriptor & kOriginTop) != 0 || (type == 2 && words == TgaWords::k565);
    if (!topFirst && !FlipRows(out, w, h)) {
        delete[] out;
        return host::E_OUTOFMEMORY;
    }
    *pixels = out;
    *width = w;
    *height = h;
    return host::S_OK;
}
