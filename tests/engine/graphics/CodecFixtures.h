// Builders of small BMP and TGA files in memory, so the codec tests (and the fuzz seeds) need no binary fixtures.
#pragma once
#include <cstdint>
#include <vector>

namespace codec_fixtures {

inline void PutLe16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// A BMP of the given header values; palette entries are B, G, R, 0 words (0x00RRGGBB), data follows the palette
// (the pixel data offset points there too). An info header longer than 40 bytes gets 0xEE in its later fields, so
// a reader that takes them for pixels shows it.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint32_t bpp, uint32_t compression,
                                    const std::vector<uint32_t>& palette, const std::vector<uint8_t>& data,
                                    uint32_t infoSize = 40)
{
    std::vector<uint8_t> out;
    const uint32_t offset = 14 + infoSize + 4 * uint32_t(palette.size());
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, offset + uint32_t(data.size()));
    PutLe32(out, 0);
    PutLe32(out, offset);
    PutLe32(out, infoSize);
    PutLe32(out, uint32_t(width));
    PutLe32(out, uint32_t(height));
    PutLe16(out, 1);
    PutLe16(out, bpp);
    PutLe32(out, compression);
    for (int i = 0; i < 5; ++i) {
        PutLe32(out, 0);
    }
    if (infoSize > 40) {
        out.insert(out.end(), infoSize - 40, 0xEE);
    }
    for (uint32_t c : palette) {
        PutLe32(out, c & 0xFFFFFF);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A TGA header (no id, no colour map unless given) followed by the data.
inline std::vector<uint8_t> MakeTga(uint32_t type, uint32_t width, uint32_t height, uint32_t depth,
                                    const std::vector<uint8_t>& data, uint32_t idLength = 0,
                                    uint32_t colourMapType = 0, uint32_t mapLength = 0, uint32_t mapBits = 0)
{
    std::vector<uint8_t> out;
    out.push_back(uint8_t(idLength));
    out.push_back(uint8_t(colourMapType));
    out.push_back(uint8_t(type));
    PutLe16(out, 0);
    PutLe16(out, mapLength);
    out.push_back(uint8_t(mapBits));
    PutLe32(out, 0);
    PutLe16(out, width);
    PutLe16(out, height);
    out.push_back(uint8_t(depth));
    out.push_back(0);
    out.insert(out.end(), idLength + size_t(mapLength) * ((mapBits + 7) / 8), 0xEE);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace codec_fixtures
