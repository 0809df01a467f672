// The Windows bitmap decoder: palette pictures of 1, 4 and 8 bits (8 also run-length coded), 5-5-5, 24 and 32 bits.
// The info header may be any of the versions of 40 bytes or more (tools write the 108- and 124-byte ones by
// default): the palette follows it and the pixels start where the file header says. Every read is checked against
// the block.
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/CodecSupport.h"
#include <vector>
#include "engine/graphics/Surface.h"
#include "host/HostFiles.h"

using host::HRESULT;

namespace {

const size_t kBmpHeaderSize = 54;
const size_t kFileHeaderSize = 14;
const uint32_t kInfoHeaderSize = 40;

/*
====================
BmpRowBytes

Bytes of pixel data in one stored row, before the padding to 4 bytes.
====================
*/
int64_t BmpRowBytes(int64_t width, uint32_t bpp)
{
    switch (bpp) {
    case 1: return (width + 7) / 8;
    case 4: return (width + 1) / 2;
    case 8: return width;
    case 16: return width * 2;
    case 24: return width * 3;
    case 32: return width * 4;
    default: return -1;
    }
}

/*
====================
DecodeBmpRow

One stored row of any plain depth into one output row.
====================
*/
void DecodeBmpRow(const uint8_t* src, uint32_t bpp, const uint16_t* palette, uint16_t* dst, int32_t width)
{
    switch (bpp) {
    case 1:
        for (int32_t x = 0; x < width; ++x) {
            dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    case 4:
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t b = src[x >> 1];
            dst[x] = palette[(x & 1) ? (b & 15) : (b >> 4)];
        }
        break;
    case 8:
        for (int32_t x = 0; x < width; ++x) {
            dst[x] = palette[src[x]];
        }
        break;
    case 16:
        for (int32_t x = 0; x < width; ++x) {
            dst[x] = Word555To565(ReadLe16(src + 2 * x));
        }
        break;
    case 24:
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = src + 3 * x;
            dst[x] = Pack565(p[2], p[1], p[0]);
        }
        break;
    case 32:
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = src + 4 * x;
            dst[x] = Pack565(p[2], p[1], p[0]);
        }
        break;
    }
}

void PutLe16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

/*
====================
DecodeBmpRle8

The 8-bit run-length stream, bottom row first. The picture is filled with palette entry 0 beforehand, which is what
every pixel the stream leaves out gets. A stream that ends before its end code (or before it leaves the top row) is
a truncated file and fails.
====================
*/
bool DecodeBmpRle8(const uint8_t* bytes, size_t size, size_t offset, const uint16_t* palette, uint16_t* pixels,
                   int32_t width, int32_t height)
{
    const size_t total = size_t(width) * size_t(height);
    for (size_t i = 0; i < total; ++i) {
        pixels[i] = palette[0];
    }

    int64_t row = height - 1; // output row, moving up
    int64_t x = 0;
    size_t pos = offset;
    while (row >= 0) {
        if (pos > size || size - pos < 2) {
            return false;
        }
        const uint32_t count = bytes[pos];
        const uint32_t value = bytes[pos + 1];
        pos += 2;
        uint16_t* line = pixels + size_t(row) * size_t(width);
        if (count > 0) {
            const uint16_t colour = palette[value];
            for (uint32_t i = 0; i < count && x < width; ++i) {
                line[x++] = colour;
            }
        } else if (value == 0) {
            x = 0;
            --row;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (size - pos < 2) {
                return false;
            }
            const int64_t skip = int64_t(bytes[pos + 1]) * width + bytes[pos];
            pos += 2;
            const int64_t at = x + skip;
            row -= at / width;
            x = at % width;
        } else {
            const size_t padded = value + (value & 1);
            if (size - pos < value) {
                return false;
            }
            for (uint32_t i = 0; i < value && x < width; ++i) {
                line[x++] = palette[bytes[pos + i]];
            }
            pos += size - pos < padded ? value : padded;
        }
    }
    return true;
}

} // namespace

/*
====================
DecodeBmp
====================
*/
HRESULT DecodeBmp(const uint8_t* bytes, size_t size, uint16_t** pixels, int32_t* width, int32_t* height)
{
    *pixels = nullptr;
    *width = 0;
    *height = 0;
    if (bytes == nullptr || size < kBmpHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return host::E_FAIL;
    }
    const uint32_t bpp = ReadLe16(bytes + 28);
    const uint32_t compression = ReadLe32(bytes + 30);
    if (compression != 0 && !(compression == 1 && bpp == 8)) {
        return host::E_FAIL;
    }
    const int64_t rowBytes = BmpRowBytes(1, bpp);
    if (rowBytes < 0) {
        return host::E_FAIL;
    }
    // A negative height only says the rows are stored top-down.
    const int64_t w = ReadLeS32(bytes + 18);
    const int64_t storedHeight = ReadLeS32(bytes + 22);
    const bool topDown = storedHeight < 0;
    const int64_t h = topDown ? -storedHeight : storedHeight;
    if (!CheckImageSize(w, h)) {
        return host::E_FAIL;
    }

    // The 12-byte core header of the oldest bitmaps lays out the fields above differently: refused.
    const uint32_t infoSize = ReadLe32(bytes + 14);
    const uint32_t dataOffset = ReadLe32(bytes + 10);
    if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize || dataOffset > size ||
        dataOffset < kFileHeaderSize + infoSize) {
        return host::E_FAIL;
    }

    // The palette fills the room between the info header and the pixels, up to 2^bpp entries; an index past the
    // entries the file holds shows black.
    uint16_t palette[256] = {};
    const size_t paletteStart = kFileHeaderSize + infoSize;
    if (bpp <= 8) {
        const size_t room = (dataOffset - paletteStart) / 4;
        const size_t entries = room < (size_t(1) << bpp) ? room : size_t(1) << bpp;
        if (entries == 0) {
            return host::E_FAIL;
        }
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* e = bytes + paletteStart + 4 * i;
            palette[i] = Pack565(e[2], e[1], e[0]);
        }
    }

    const size_t dataStart = dataOffset;
    const int64_t stride = (BmpRowBytes(w, bpp) + 3) & ~int64_t(3);
    if (compression == 0) {
        // The last row may come without its padding; anything shorter is a truncated file.
        const int64_t needed = stride * (h - 1) + BmpRowBytes(w, bpp);
        if (int64_t(size - dataStart) < needed) {
            return host::E_FAIL;
        }
    } else if (dataStart >= size) {
        return host::E_FAIL;
    }

    uint16_t* out = NewPixels(int32_t(w), int32_t(h));
    if (out == nullptr) {
        return host::E_OUTOFMEMORY;
    }
    if (compression == 1) {
        if (!DecodeBmpRle8(bytes, size, dataStart, palette, out, int32_t(w), int32_t(h))) {
            delete[] out;
            return host::E_FAIL;
        }
    } else {
        for (int64_t r = 0; r < h; ++r) {
            const int64_t outRow = topDown ? r : h - 1 - r;
            DecodeBmpRow(bytes + dataStart + size_t(r * stride), bpp, palette, out + size_t(outRow * w),
                         int32_t(w));
        }
    }
    *pixels = out;
    *width = int32_t(w);
    *height = int32_t(h);
    return host::S_OK;
}

/*
====================
SaveBmp
====================
*/
bool SaveBmp(const char* path, const Surface& surface)
{
    const uint32_t w = surface.Width();
    const uint32_t h = surface.Height();
    if (path == nullptr || surface.Pixels() == nullptr || w == 0 || h == 0) {
        return false;
    }
    // 24-bit rows of 3w bytes need w mod 4 bytes to reach a multiple of 4.
    const uint32_t stride = 3 * w + w % 4;
    const uint32_t dataSize = stride * h;
    std::vector<uint8_t> file;
    file.reserve(kBmpHeaderSize + dataSize);
    file.push_back('B');
    file.push_back('M');
    PutLe32(file, uint32_t(kBmpHeaderSize) + dataSize);
    PutLe32(file, 0);
    PutLe32(file, uint32_t(kBmpHeaderSize));
    PutLe32(file, 40);
    PutLe32(file, w);
    PutLe32(file, h);
    PutLe16(file, 1);
    PutLe16(file, 24);
    PutLe32(file, 0);
    PutLe32(file, dataSize);
    for (int i = 0; i < 4; ++i) {
        PutLe32(file, 0);
    }
    for (uint32_t r = 0; r < h; ++r) {
        const uint16_t* row = surface.Row(int(h - 1 - r));
        for (uint32_t x = 0; x < w; ++x) {
            file.push_back(kExpand5[row[x] & 31]);
            file.push_back(kExpand6[(row[x] >> 5) & 63]);
            file.push_back(kExpand5[row[x] >> 11]);
        }
        file.insert(file.end(), w % 4, 0);
    }
    return host::WriteFileAtomic(path, file.data(), file.size()) == 0;
}
