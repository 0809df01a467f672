// Runs a decoder over a byte vector and keeps what it gave as plain values (the buffer itself is freed at once).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/graphics/ImageCodecs.h"

struct DecodeResult {
    host::HRESULT         hr = 0;
    int32_t               width = -1;
    int32_t               height = -1;
    bool                  gotPixels = false;
    std::vector<uint16_t> pixels;
};

typedef host::HRESULT (*DecoderFn)(const uint8_t*, size_t, uint16_t**, int32_t*, int32_t*);

inline DecodeResult RunDecoder(DecoderFn decoder, const std::vector<uint8_t>& bytes)
{
    DecodeResult r;
    uint16_t* pixels = reinterpret_cast<uint16_t*>(uintptr_t(1)); // must be overwritten
    r.hr = decoder(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &pixels, &r.width, &r.height);
    r.gotPixels = pixels != nullptr;
    if (r.gotPixels && r.width > 0 && r.height > 0) {
        r.pixels.assign(pixels, pixels + size_t(r.width) * size_t(r.height));
    }
    if (pixels != reinterpret_cast<uint16_t*>(uintptr_t(1))) {
        delete[] pixels;
    }
    return r;
}

// A picture file a decoder must refuse cleanly: a failure code, no pixels and sizes of 0.
struct HostileFile {
    const char*          name;
    DecoderFn            decoder;
    std::vector<uint8_t> file;
};

class HostilePicture : public ::testing::TestWithParam<HostileFile> {};

inline std::string HostileFileName(const ::testing::TestParamInfo<HostileFile>& info)
{
    return info.param.name;
}

inline std::vector<uint8_t> Truncated(std::vector<uint8_t> file, size_t size)
{
    file.resize(size);
    return file;
}
