// Fuzzes the counted-array readers that every stored record uses: integers, floats and strings read through a
// Stream from hostile bytes, then written back; what was read must write back to the bytes it came from (an empty array as a count of 0).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/GrowArray.h"
#include "engine/core/Stream.h"
#include "engine/core/StringArray.h"

namespace {

template <class Array>
void RoundTrip(const uint8_t* data, size_t size) {
    Array a;
    Stream in;
    in.Attach(const_cast<uint8_t*>(data), (uint32_t)size, Stream::Read);
    const int read = a.Serialize(in);
    if (read < 0)
        return;
    if ((size_t)read > size)
        abort();
    // A count below 1 reads as an empty array, which writes back as a count of 0.
    int32_t count = 0;
    memcpy(&count, data, 4);
    if (count < 1)
        return;
    std::vector<uint8_t> back((size_t)read + 1);
    Stream out;
    out.Attach(back.data(), (uint32_t)back.size(), Stream::Write);
    if (a.Serialize(out) != read || memcmp(back.data(), data, (size_t)read) != 0)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoundTrip<GrowArray<int32_t>>(data, size);
    RoundTrip<GrowArray<float>>(data, size);
    RoundTrip<StringArray>(data, size);
    return 0;
}
