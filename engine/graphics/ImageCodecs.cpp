// What the picture decoders share: the channel expansion tables and the checked allocation of a decoded picture.
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/CodecSupport.h"
#include <new>

const uint8_t kExpand5[32] = {
    0,   8,   16,  24,  32,  41,  49,  57,  65,  74,  82,  90,  98,  106, 115, 123,
    131, 139, 148, 156, 164, 172, 180, 189, 197, 205, 213, 222, 230, 238, 246, 255,
};

// Rounding down loses nothing where 63 divides evenly: entry 21 is 21 * 255 / 63 = 85 exactly,
// while entry 22 is 89.05 and stored as 89.
const uint8_t kExpand6[64] = {
    0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,  52,  56,  60,
    64,  68,  72,  76,  80,  85,  89,  93,  97,  101, 105, 109, 113, 117, 121, 125,
    129, 133, 137, 141, 145, 149, 153, 157, 161, 165, 170, 174, 178, 182, 186, 190,
    194, 198, 202, 206, 210, 214, 218, 222, 226, 230, 234, 238, 242, 246, 250, 255,
};

/*
====================
CheckImageSize
====================
*/
bool CheckImageSize(int64_t width, int64_t height)
{
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    // The sides are bounded first and the product is 64-bit, so it cannot overflow: 8192 x 8192 is
    // exactly the limit and passes, 65535 x 1025 does not.
    return width * height <= kMaxImagePixels;
}

/*
====================
NewPixels
====================
*/
uint16_t* NewPixels(int32_t width, int32_t height)
{
    // Null when memory runs out, otherwise uninitialised pixels to free with delete[]. The sizes
    // are not checked here, so CheckImageSize must come first.
    return new (std::nothrow) uint16_t[size_t(width) * size_t(height)];
}
