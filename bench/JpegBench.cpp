// JPEG decoding: our DecodeJpeg against libjpeg-turbo alone decoding the same file in its fastest set-up: its own
// memory source (no copy), 4-byte RGBX output (or 3-byte RGB) taken 16 rows at a time, packed to 565 by an SSE2
// loop (RGBX) or an unrolled scalar one (RGB). The library's own RGB565 output is its slow scalar path and is not a
// peer. Ours takes 4:2:0 pictures from the library as raw Y, Cb and Cr and makes the 565 pixels from them in one
// pass. The peers' pixels are checked against ours before anything is timed.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <jpeglib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The fastest pack of 4-byte R, G, B, X pixels to 565 we know with SSE2: four pixels per 128-bit lane set.
void PackRgbx(const JSAMPLE* s, uint16_t* out, int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i rm = _mm_set1_epi32(0xF8), gm = _mm_set1_epi32(0xFC00), bm = _mm_set1_epi32(0x1F);
    for (; x + 8 <= width; x += 8) {
        __m128i v[2];
        for (int k = 0; k < 2; ++k) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x + 16 * k));
            const __m128i c = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, rm), 8),
                                                        _mm_srli_epi32(_mm_and_si128(p, gm), 5)),
                                           _mm_and_si128(_mm_srli_epi32(p, 19), bm));
            v[k] = _mm_srai_epi32(_mm_slli_epi32(c, 16), 16);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packs_epi32(v[0], v[1]));
    }
#endif
    for (; x < width; ++x) {
        const JSAMPLE* p = s + 4 * x;
        out[x] = uint16_t((p[0] & 0xF8) << 8 | (p[1] & 0xFC) << 3 | p[2] >> 3);
    }
}

// 3-byte R, G, B pixels to 565, four at a time.
void PackRgb(const JSAMPLE* s, uint16_t* out, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, s += 12) {
        out[x] = uint16_t((s[0] & 0xF8) << 8 | (s[1] & 0xFC) << 3 | s[2] >> 3);
        out[x + 1] = uint16_t((s[3] & 0xF8) << 8 | (s[4] & 0xFC) << 3 | s[5] >> 3);
        out[x + 2] = uint16_t((s[6] & 0xF8) << 8 | (s[7] & 0xFC) << 3 | s[8] >> 3);
        out[x + 3] = uint16_t((s[9] & 0xF8) << 8 | (s[10] & 0xFC) << 3 | s[11] >> 3);
    }
    for (; x < width; ++x, s += 3) {
        out[x] = uint16_t((s[0] & 0xF8) << 8 | (s[1] & 0xFC) << 3 | s[2] >> 3);
    }
}

// libjpeg-turbo on its own: its memory source, the given output format 16 rows at a time into a band, then packed.
bool PeerDecode(const std::vector<uint8_t>& jpeg, J_COLOR_SPACE space, uint16_t** pixels, int* width, int* height)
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
    cinfo.out_color_space = space;
    jpeg_start_decompress(&cinfo);
    const size_t w = cinfo.output_width;
    out = new uint16_t[w * cinfo.output_height];
    const int bandRows = 16;
    JSAMPARRAY band = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 cinfo.output_width * cinfo.output_components, bandRows);
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        JDIMENSION rows = 0;
        while (rows < JDIMENSION(bandRows) && cinfo.output_scanline < cinfo.output_height) {
            rows += jpeg_read_scanlines(&cinfo, band + rows, bandRows - rows);
        }
        for (JDIMENSION r = 0; r < rows; ++r) {
            if (space == JCS_EXT_RGBX) {
                PackRgbx(band[r], out + w * (first + r), int(w));
            } else {
                PackRgb(band[r], out + w * (first + r), int(w));
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    *width = int(cinfo.output_width);
    *height = int(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    *pixels = out;
    return true;
}

bool PeerRgbx(const std::vector<uint8_t>& jpeg, uint16_t** pixels, int* width, int* height)
{
    return PeerDecode(jpeg, JCS_EXT_RGBX, pixels, width, height);
}

bool PeerRgb(const std::vector<uint8_t>& jpeg, uint16_t** pixels, int* width, int* height)
{
    return PeerDecode(jpeg, JCS_RGB, pixels, width, height);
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
    const bool same = OursDecode(jpeg, &ours, &ow, &oh) && decode(jpeg, &peer, &pw, &ph) && ow == pw &&
                      oh == ph && ow == kSizes[sizeIndex].w && oh == kSizes[sizeIndex].h &&
                      memcmp(ours, peer, size_t(ow) * size_t(oh) * 2) == 0;
    delete[] ours;
    delete[] peer;
    if (!same) {
        state.SkipWithError("the pixels differ from ours");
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
        benchmark::RegisterBenchmark((base + "/turbo-rgbx").c_str(), DecodeBenchmark, s, PeerRgbx)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "/turbo-rgb").c_str(), DecodeBenchmark, s, PeerRgb)
            ->Unit(benchmark::kMillisecond);
    }
    return RunBenchmarksWithRatios(argc, argv, {{"DecodeJpeg/", "turbo-rgbx"}});
}
