// Fuzzes the BMP decoder over any block: a picture of the announced size or a clean failure, never a read past
// the block.
#include "fuzz/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 26) {
        const int64_t w = int32_t(uint32_t(data[18]) | uint32_t(data[19]) << 8 | uint32_t(data[20]) << 16 |
                                  uint32_t(data[21]) << 24);
        const int64_t h = int32_t(uint32_t(data[22]) | uint32_t(data[23]) << 8 | uint32_t(data[24]) << 16 |
                                  uint32_t(data[25]) << 24);
        if (w * (h < 0 ? -h : h) > kFuzzMaxPixels) {
            return 0;
        }
    }
    return FuzzDecoder(DecodeBmp, data, size);
}
