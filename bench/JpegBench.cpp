// JPEG decoding: our DecodeJpeg (memory source, RGB scanlines packed to 565) against libjpeg-turbo alone decoding
// the same file straight to RGB565 (no dithering, so both give the truncating 565 rule). The peer's pixels are
// checked against ours before either is timed.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <jpeglib.h>

#include "BenchSupport.h"
#include "engine/graphics/ImageCodecs.h"

namespace {

struct PictureSize {
    int w, h;
};
const PictureSize kSizes[] = {{480, 640}, {1920, 1080}};

std::string SizeName(const PictureSize& s)
{
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// A photograph-like picture (smooth shading with fine noise) encoded at quality 90 with the usual 4:2:0 sampling.
std::vector<uint8_t> MakeJpeg(const PictureSize& size)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = JDIMENSION(size.w);
    cinfo.image_height = JDIMENSION(size.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(size.w) * 3);
    uint32_t seed = 12345;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < size.w; ++x) {
            seed = seed * 214013u + 2531011u;
            const int noise = int((seed >> 16) & 15) - 8;
            const int r = (x * 255) / size.w + noise, g = (y * 255) / size.h + noise;
            const int b = ((x / 40 + y / 40) & 1) ? 200 + noise : 40 + noise;
            row[3 * x] = uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
            row[3 * x + 1] = uint8_t(g < 0 ? 0 : g > 255 ? 255 : g);
            row[3 * x + 2] = uint8_t(b < 0 ? 0 : b > 255 ? 255 : b);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(mem, mem + memSize);
    free(mem);
    return out;
}

const std::vector<uint8_t>& Picture(int index)
{
    static std::vector<uint8_t> pictures[2] = {MakeJpeg(kSizes[0]), MakeJpeg(kSizes[1])};
    return pictures[index];
}

struct PeerError {
    jpeg_error_mgr pub;
    jmp_buf        jump;
};

void PeerExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<PeerError*>(cinfo->err)->jump, 1);
}

// libjpeg-turbo on its own: memory source, RGB565 output written by the library into the final buffer, as many
// rows per call as it offers.
bool PeerDecode(const std::vector<uint8_t>& jpeg, uint16_t** pixels, int* width, int* height)
{
    jpeg_decompress_struct cinfo;
    PeerError err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = PeerExit;
    uint16_t* volatile out = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] out;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB565;
    cinfo.dither_mode = JDITHER_NONE;
    jpeg_start_decompress(&cinfo);
    const size_t w = cinfo.output_width;
    out = new uint16_t[w * cinfo.output_height];
    JSAMPROW rows[8];
    while (cinfo.output_scanline < cinfo.output_height) {
        for (int i = 0; i < 8; ++i) {
            rows[i] = reinterpret_cast<JSAMPROW>(out + w * (cinfo.output_scanline + i));
        }
        const JDIMENSION left = cinfo.output_height - cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, rows, left < 8 ? left : 8);
    }
    jpeg_finish_decompress(&cinfo);
    *width = int(cinfo.output_width);
    *height = int(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    *pixels = out;
    return true;
}

bool OursDecode(const std::vector<uint8_t>& jpeg, uint16_t** pixels, int* width, int* height)
{
    int32_t w = 0, h = 0;
    const bool ok = DecodeJpeg(jpeg.data(), jpeg.size(), pixels, &w, &h) == host::S_OK;
    *width = w;
    *height = h;
    return ok;
}

typedef bool (*DecodeFn)(const std::vector<uint8_t>&, uint16_t**, int*, int*);

void DecodeBenchmark(benchmark::State& state, int sizeIndex, DecodeFn decode)
{
    const std::vector<uint8_t>& jpeg = Picture(sizeIndex);
    // Output first: both decoders must give the same pixels.
    uint16_t* ours = nullptr;
    uint16_t* peer = nullptr;
    int ow = 0, oh = 0, pw = 0, ph = 0;
    const bool same = OursDecode(jpeg, &ours, &ow, &oh) && PeerDecode(jpeg, &peer, &pw, &ph) && ow == pw &&
                      oh == ph && ow == kSizes[sizeIndex].w && oh == kSizes[sizeIndex].h &&
                      memcmp(ours, peer, size_t(ow) * size_t(oh) * 2) == 0;
    delete[] ours;
    delete[] peer;
    if (!same) {
        state.SkipWithError("our pixels differ from libjpeg-turbo's RGB565 output");
        return;
    }
    for (auto _ : state) {
        uint16_t* pixels = nullptr;
        int w = 0, h = 0;
        if (!decode(jpeg, &pixels, &w, &h)) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        delete[] pixels;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSizes[sizeIndex].w) * kSizes[sizeIndex].h);
    state.SetBytesProcessed(state.iterations() * int64_t(jpeg.size()));
}

} // namespace

int main(int argc, char** argv)
{
    for (int s = 0; s < 2; ++s) {
        const std::string base = "DecodeJpeg/" + SizeName(kSizes[s]);
        benchmark::RegisterBenchmark((base + "/ours").c_str(), DecodeBenchmark, s, OursDecode)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "/libjpeg-turbo").c_str(), DecodeBenchmark, s, PeerDecode)
            ->Unit(benchmark::kMillisecond);
    }
    return RunBenchmarksWithRatios(argc, argv);
}
