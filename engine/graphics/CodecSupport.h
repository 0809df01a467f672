// Little helpers of the picture decoders: little-endian field reads from a block and the checked picture allocation.
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/graphics/Pixel565.h"

inline uint32_t ReadLe16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t ReadLeS32(const uint8_t* p) { return int32_t(ReadLe32(p)); }

// A 5-5-5 word (the top bit ignored) as 565, the lowest green bit 0.
inline uint16_t Word555To565(uint32_t w)
{
    return uint16_t((((w >> 10) & 31) << 11) | (((w >> 5) & 31) << 6) | (w & 31));
}

// True for sides 1..kMaxImageSide whose product stays within kMaxImagePixels.
bool CheckImageSize(int64_t width, int64_t height);

// width x height pixels (sizes already checked), or null when memory cannot be had.
uint16_t* NewPixels(int32_t width, int32_t height);
