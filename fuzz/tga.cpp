// Fuzzes the TGA decoder over any block: a picture of the announced size or a clean failure, never a read past
// the block or a write past the picture.
#include "fuzz/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 16) {
        const int64_t w = int64_t(data[12]) | int64_t(data[13]) << 8;
        const int64_t h = int64_t(data[14]) | int64_t(data[15]) << 8;
        if (w * h > kFuzzMaxPixels) {
            return 0;
        }
    }
    return FuzzDecoder(DecodeTga, data, size);
}
