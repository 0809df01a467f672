// Shared by the picture decoder fuzz targets: runs one decoder over the input and checks its contract. A success
// hands over a buffer of exactly width x height pixels within the size limits (every pixel is read, so the
// sanitizer sees a short buffer); a failure leaves no pixels and sizes of 0. Pictures larger than a few million
// pixels are skipped by the caller to keep the run fast; the decoders' own limits are covered by the unit tests.
#pragma once
#include <cstdint>
#include <cstdlib>
#include "engine/graphics/ImageCodecs.h"

const int64_t kFuzzMaxPixels = int64_t(1) << 22;

typedef host::HRESULT (*FuzzDecoderFn)(const uint8_t*, size_t, uint16_t**, int32_t*, int32_t*);

inline int FuzzDecoder(FuzzDecoderFn decoder, const uint8_t* data, size_t size)
{
    uint16_t* pixels = nullptr;
    int32_t width = -1;
    int32_t height = -1;
    const host::HRESULT hr = decoder(data, size, &pixels, &width, &height);
    if (host::Succeeded(hr)) {
        if (pixels == nullptr || width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
            int64_t(width) * height > kMaxImagePixels) {
            abort();
        }
        uint32_t sum = 0;
        for (int64_t i = 0; i < int64_t(width) * height; ++i) {
            sum += pixels[i];
        }
        volatile uint32_t sink = sum;
        (void)sink;
        delete[] pixels;
    } else if (pixels != nullptr || width != 0 || height != 0) {
        abort();
    }
    return 0;
}
