// JPEG decoding from memory and the JPEG screenshot writer, over libjpeg (interface version 62). The library's
// error exit is replaced by a long jump back into the call, so a library error fails that call and never ends the
// program; whatever the call had taken (pixels, the open file) is given back on that path.
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/CodecSupport.h"
#include "engine/graphics/CpuLevel.h"
#include "engine/graphics/JpegMemorySource.h"
#include "engine/graphics/JpegPath.h"
#include "host/HostFiles.h"
#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KABOLTER_JPEG_AVX2 1
#endif

static_assert(JPEG_LIB_VERSION == 62, "the codecs are written against libjpeg interface version 62");

using host::HRESULT;

namespace {

// Hostile files: progressive pictures may announce any number of scans, each a full pass over the coefficients.
const int kMaxJpegScans = 1000;
// Rows taken from the library before they are packed to 565.
const JDIMENSION kJpegBandRows = 16;
// The library's own working memory (whole-picture coefficient buffers of progressive files among it).
const long kMaxJpegMemory = 512L * 1024 * 1024;

// Decoded pixels come out four bytes each (R, G, B, unused) where the library offers it: its colour conversion is
// as fast as for three bytes, and whole 32-bit pixels pack to 565 four at a time.
#if defined(JCS_EXTENSIONS)
const J_COLOR_SPACE kJpegOutputSpace = JCS_EXT_RGBX;
#else
const J_COLOR_SPACE kJpegOutputSpace = JCS_RGB;
#endif

/*
====================
PackRowTo565

One row of library output (R, G, B and, with four components, an unused byte) by the 565 rule.
====================
*/
void PackRowTo565(const JSAMPLE* s, int components, uint16_t* out, int32_t width)
{
    int32_t x = 0;
#if defined(__SSE2__)
    if (components == 4) {
        const __m128i redMask = _mm_set1_epi32(0xF8), greenMask = _mm_set1_epi32(0xFC00);
        const __m128i blueMask = _mm_set1_epi32(0x1F);
        auto pack4 = [&](const JSAMPLE* p) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i r = _mm_slli_epi32(_mm_and_si128(v, redMask), 8);
            const __m128i g = _mm_srli_epi32(_mm_and_si128(v, greenMask), 5);
            const __m128i b = _mm_and_si128(_mm_srli_epi32(v, 19), blueMask);
            // Sign-extended from 16 bits, so the saturating pack keeps every value as it is.
            return _mm_srai_epi32(_mm_slli_epi32(_mm_or_si128(_mm_or_si128(r, g), b), 16), 16);
        };
        for (; x + 8 <= width; x += 8) {
            const __m128i lo = pack4(s + 4 * x), hi = pack4(s + 4 * x + 16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packs_epi32(lo, hi));
        }
    }
#endif
    for (s += size_t(x) * size_t(components); x < width; ++x, s += components) {
        out[x] = Pack565(s[0], s[1], s[2]);
    }
}

// 4:2:0 colour pictures skip the library's upsampling and colour conversion: it hands over Y, Cb and Cr as decoded
// (raw data), and one pass makes the 565 pixels straight from them, never writing a 4-byte row. The pass repeats the
// library's own arithmetic exactly (its "fancy" triangle upsampling and its fixed-point YCbCr to RGB with 16
// fraction bits), so every pixel is the one its RGB output would give.
const int kYccFraction = 16;
const int32_t kYccHalf = 1 << (kYccFraction - 1);
const int32_t kCrToR = 91881, kCbToB = 116130, kCbToG = 22554, kCrToG = 46802; // 1.402, 1.772, 0.34414, 0.71414

inline int32_t ClampSample(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// One pixel the scalar way, as the library's tables would give it.
inline uint16_t Ycc565(int32_t y, int32_t cb, int32_t cr)
{
    cb -= 128;
    cr -= 128;
    const int32_t r = y + ((kCrToR * cr + kYccHalf) >> kYccFraction);
    const int32_t g = y + ((-kCbToG * cb - kCrToG * cr + kYccHalf) >> kYccFraction);
    const int32_t b = y + ((kCbToB * cb + kYccHalf) >> kYccFraction);
    return Pack565(ClampSample(r), ClampSample(g), ClampSample(b));
}

// The upsampled chroma of column x from the nearest chroma row and the next nearest one (above or below): 3/4 of
// the nearer sample plus 1/4 of the further in each direction, rounded alternately up and down as the library
// does. The rows hold a copy of their first and last sample at index -1 and at the chroma width.
inline int32_t UpsampleChroma(const JSAMPLE* nearRow, const JSAMPLE* farRow, int32_t x)
{
    const int32_t j = x >> 1, side = (x & 1) ? j + 1 : j - 1;
    const int32_t here = 3 * nearRow[j] + farRow[j], there = 3 * nearRow[side] + farRow[side];
    return (3 * here + there + ((x & 1) ? 7 : 8)) >> 4;
}

struct YccRow {
    const JSAMPLE* y;
    const JSAMPLE* cbNear;
    const JSAMPLE* cbFar;
    const JSAMPLE* crNear;
    const JSAMPLE* crFar;
};

void YccRowTo565Scalar(const YccRow& row, uint16_t* out, int32_t from, int32_t width)
{
    for (int32_t x = from; x < width; ++x) {
        out[x] = Ycc565(row.y[x], UpsampleChroma(row.cbNear, row.cbFar, x), UpsampleChroma(row.crNear, row.crFar, x));
    }
}

#if defined(KABOLTER_JPEG_AVX2)
// 3 * near + far of one chroma row pair for columns -1 to count - 2, sixteen at a time (the rows and the sums have
// room for the whole last step).
__attribute__((target("avx2"))) void ChromaSumsAvx2(const JSAMPLE* nearRow, const JSAMPLE* farRow, int16_t* sums,
                                                    int32_t count)
{
    for (int32_t j = -1; j < count - 1; j += 16) {
        const __m256i n = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(nearRow + j)));
        const __m256i f = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(farRow + j)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + j),
                            _mm256_add_epi16(_mm256_add_epi16(n, _mm256_add_epi16(n, n)), f));
    }
}

// The column sums from j upsampled to the 32 values of columns 2j..2j+31, as two vectors of 16.
__attribute__((target("avx2"))) inline void UpsampleChroma32(const int16_t* sums, int32_t j, __m256i* first,
                                                             __m256i* second)
{
    const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + j - 1));
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + j));
    const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + j + 1));
    const __m256i here3 = _mm256_add_epi16(here, _mm256_add_epi16(here, here));
    const __m256i even = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(here3, left), _mm256_set1_epi16(8)), 4);
    const __m256i odd = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(here3, right), _mm256_set1_epi16(7)), 4);
    // Interleaving works within 128-bit halves: the halves are put back in column order.
    const __m256i lo = _mm256_unpacklo_epi16(even, odd), hi = _mm256_unpackhi_epi16(even, odd);
    *first = _mm256_permute2x128_si256(lo, hi, 0x20);
    *second = _mm256_permute2x128_si256(lo, hi, 0x31);
}

struct Rgb16 {
    __m256i r, g, b;
};

// Sixteen pixels of 16-bit Y, Cb and Cr to R, G and B before clamping. The products are split so every factor fits
// 16 bits: for (f * v + half) >> 16 with f = 65536 * k + m, k * v + (((m * 2v) >> 16) + 1) >> 1 is the same integer.
__attribute__((target("avx2"))) inline Rgb16 YccToRgb16(__m256i y, __m256i cb, __m256i cr)
{
    const __m256i one = _mm256_set1_epi16(1), centre = _mm256_set1_epi16(128);
    const __m256i xb = _mm256_sub_epi16(cb, centre), xr = _mm256_sub_epi16(cr, centre);
    const __m256i xb2 = _mm256_add_epi16(xb, xb), xr2 = _mm256_add_epi16(xr, xr);
    const __m256i crr = _mm256_add_epi16(
        xr, _mm256_srai_epi16(_mm256_add_epi16(_mm256_mulhi_epi16(xr2, _mm256_set1_epi16(kCrToR - 65536)), one), 1));
    const __m256i cbb = _mm256_add_epi16(
        xb2,
        _mm256_srai_epi16(_mm256_add_epi16(_mm256_mulhi_epi16(xb2, _mm256_set1_epi16(int16_t(kCbToB - 131072))), one),
                          1));
    // Green: -kCbToG * xb - kCrToG * xr in pairs, with kCrToG = 65536 - 18734.
    const __m256i greenFactors =
        _mm256_set1_epi32(int32_t(uint32_t(65536 - kCrToG) << 16 | uint32_t(uint16_t(int16_t(-kCbToG)))));
    const __m256i half = _mm256_set1_epi32(kYccHalf);
    const __m256i gLo = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(xb, xr), greenFactors), half), kYccFraction);
    const __m256i gHi = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(xb, xr), greenFactors), half), kYccFraction);
    const __m256i cg = _mm256_sub_epi16(_mm256_packs_epi32(gLo, gHi), xr);
    return {_mm256_add_epi16(y, crr), _mm256_add_epi16(y, cg), _mm256_add_epi16(y, cbb)};
}

// 32 pixels to 565: the saturating packs clamp to 0..255 and leave the pixels byte-wise in the order the unpacks
// take them back, so the 565 bytes are made whole vectors at a time.
__attribute__((target("avx2"))) inline void Store565x32(const Rgb16& a, const Rgb16& b, uint16_t* out)
{
    const __m256i r = _mm256_packus_epi16(a.r, b.r), g = _mm256_packus_epi16(a.g, b.g);
    const __m256i bl = _mm256_packus_epi16(a.b, b.b);
    const __m256i high = _mm256_or_si256(_mm256_and_si256(r, _mm256_set1_epi8(int8_t(0xF8))),
                                         _mm256_and_si256(_mm256_srli_epi16(g, 5), _mm256_set1_epi8(0x07)));
    const __m256i low = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(g, 3), _mm256_set1_epi8(int8_t(0xE0))),
                                        _mm256_and_si256(_mm256_srli_epi16(bl, 3), _mm256_set1_epi8(0x1F)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_unpacklo_epi8(low, high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_unpackhi_epi8(low, high));
}

// Columns from `from` to the end of one row, 32 at a time, then one by one; cbSums and crSums are the row's column
// sums.
__attribute__((target("avx2"))) void YccRowTo565Avx2(const YccRow& row, const int16_t* cbSums, const int16_t* crSums,
                                                     uint16_t* out, int32_t from, int32_t width)
{
    int32_t x = from;
    for (; x + 32 <= width; x += 32) {
        __m256i cb0, cb1, cr0, cr1;
        UpsampleChroma32(cbSums, x >> 1, &cb0, &cb1);
        UpsampleChroma32(crSums, x >> 1, &cr0, &cr1);
        const __m256i y0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.y + x)));
        const __m256i y1 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.y + x + 16)));
        Store565x32(YccToRgb16(y0, cb0, cr0), YccToRgb16(y1, cb1, cr1), out + x);
    }
    YccRowTo565Scalar(row, out, x, width);
}

// The same steps twice as wide where the processor has AVX-512 (chosen at run time; every pixel is the same).
#define KABOLTER_AVX512 __attribute__((target("avx512f,avx512bw")))
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 takes the undefined source of its unmasked AVX-512 shifts for an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

KABOLTER_AVX512 void ChromaSumsAvx512(const JSAMPLE* nearRow, const JSAMPLE* farRow, int16_t* sums, int32_t count)
{
    for (int32_t j = -1; j < count - 1; j += 32) {
        const __m512i n = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(nearRow + j)));
        const __m512i f = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(farRow + j)));
        _mm512_storeu_si512(sums + j, _mm512_add_epi16(_mm512_add_epi16(n, _mm512_add_epi16(n, n)), f));
    }
}

// 32 column sums from j to the 64 values of columns 2j..2j+63; the interleave works within 128-bit quarters.
KABOLTER_AVX512 inline void UpsampleChroma64(const int16_t* sums, int32_t j, __m512i* first, __m512i* second)
{
    const __m512i left = _mm512_loadu_si512(sums + j - 1), here = _mm512_loadu_si512(sums + j);
    const __m512i right = _mm512_loadu_si512(sums + j + 1);
    const __m512i here3 = _mm512_add_epi16(here, _mm512_add_epi16(here, here));
    const __m512i even = _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(here3, left), _mm512_set1_epi16(8)), 4);
    const __m512i odd = _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(here3, right), _mm512_set1_epi16(7)), 4);
    const __m512i lo = _mm512_unpacklo_epi16(even, odd), hi = _mm512_unpackhi_epi16(even, odd);
    *first = _mm512_permutex2var_epi64(lo, _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11), hi);
    *second = _mm512_permutex2var_epi64(lo, _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15), hi);
}

struct Rgb32 {
    __m512i r, g, b;
};

KABOLTER_AVX512 inline Rgb32 YccToRgb32(__m512i y, __m512i cb, __m512i cr)
{
    const __m512i one = _mm512_set1_epi16(1), centre = _mm512_set1_epi16(128);
    const __m512i xb = _mm512_sub_epi16(cb, centre), xr = _mm512_sub_epi16(cr, centre);
    const __m512i xb2 = _mm512_add_epi16(xb, xb), xr2 = _mm512_add_epi16(xr, xr);
    const __m512i crr = _mm512_add_epi16(
        xr, _mm512_srai_epi16(_mm512_add_epi16(_mm512_mulhi_epi16(xr2, _mm512_set1_epi16(kCrToR - 65536)), one), 1));
    const __m512i cbb = _mm512_add_epi16(
        xb2,
        _mm512_srai_epi16(_mm512_add_epi16(_mm512_mulhi_epi16(xb2, _mm512_set1_epi16(int16_t(kCbToB - 131072))), one),
                          1));
    const __m512i greenFactors =
        _mm512_set1_epi32(int32_t(uint32_t(65536 - kCrToG) << 16 | uint32_t(uint16_t(int16_t(-kCbToG)))));
    const __m512i half = _mm512_set1_epi32(kYccHalf);
    const __m512i gLo = _mm512_srai_epi32(
        _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(xb, xr), greenFactors), half), kYccFraction);
    const __m512i gHi = _mm512_srai_epi32(
        _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(xb, xr), greenFactors), half), kYccFraction);
    const __m512i cg = _mm512_sub_epi16(_mm512_packs_epi32(gLo, gHi), xr);
    return {_mm512_add_epi16(y, crr), _mm512_add_epi16(y, cg), _mm512_add_epi16(y, cbb)};
}

KABOLTER_AVX512 inline void Store565x64(const Rgb32& a, const Rgb32& b, uint16_t* out)
{
    const __m512i r = _mm512_packus_epi16(a.r, b.r), g = _mm512_packus_epi16(a.g, b.g);
    const __m512i bl = _mm512_packus_epi16(a.b, b.b);
    const __m512i high = _mm512_or_si512(_mm512_and_si512(r, _mm512_set1_epi8(int8_t(0xF8))),
                                         _mm512_and_si512(_mm512_srli_epi16(g, 5), _mm512_set1_epi8(0x07)));
    const __m512i low = _mm512_or_si512(_mm512_and_si512(_mm512_slli_epi16(g, 3), _mm512_set1_epi8(int8_t(0xE0))),
                                        _mm512_and_si512(_mm512_srli_epi16(bl, 3), _mm512_set1_epi8(0x1F)));
    _mm512_storeu_si512(out, _mm512_unpacklo_epi8(low, high));
    _mm512_storeu_si512(out + 32, _mm512_unpackhi_epi8(low, high));
}

// Whole steps of 64 columns from the start of a row; returns the first column not made.
KABOLTER_AVX512 int32_t YccRowTo565Avx512(const YccRow& row, const int16_t* cbSums, const int16_t* crSums,
                                          uint16_t* out, int32_t width)
{
    int32_t x = 0;
    for (; x + 64 <= width; x += 64) {
        __m512i cb0, cb1, cr0, cr1;
        UpsampleChroma64(cbSums, x >> 1, &cb0, &cb1);
        UpsampleChroma64(crSums, x >> 1, &cr0, &cr1);
        const __m512i y0 = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.y + x)));
        const __m512i y1 = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.y + x + 32)));
        Store565x64(YccToRgb32(y0, cb0, cr0), YccToRgb32(y1, cb1, cr1), out + x);
    }
    return x;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef KABOLTER_AVX512

// One row; sums holds room for two rows of column sums (Cb, then Cr) with a column before each.
void YccRowTo565(const YccRow& row, bool avx512, int16_t* sums, int32_t sumsStride, int32_t chromaWidth,
                 uint16_t* out, int32_t width)
{
    int16_t* cbSums = sums + 16;
    int16_t* crSums = cbSums + sumsStride;
    int32_t x = 0;
    if (avx512) {
        ChromaSumsAvx512(row.cbNear, row.cbFar, cbSums, chromaWidth + 2);
        ChromaSumsAvx512(row.crNear, row.crFar, crSums, chromaWidth + 2);
        x = YccRowTo565Avx512(row, cbSums, crSums, out, width);
    } else {
        ChromaSumsAvx2(row.cbNear, row.cbFar, cbSums, chromaWidth + 2);
        ChromaSumsAvx2(row.crNear, row.crFar, crSums, chromaWidth + 2);
    }
    YccRowTo565Avx2(row, cbSums, crSums, out, x, width);
}
#endif

/*
====================
TakesRawYcc

True for the pictures the direct pass handles as the library would: 4:2:0 YCbCr at full scale, wide enough for
the library's triangle upsampling (it replicates chroma of pictures 4 pixels wide or less), when the route is
not pinned to the library's.
====================
*/
bool TakesRawYcc(const jpeg_decompress_struct& cinfo)
{
#if defined(KABOLTER_JPEG_AVX2)
    if (UsedJpegPath() == JpegPath::Library || cinfo.jpeg_color_space != JCS_YCbCr || cinfo.num_components != 3 || cinfo.CCIR601_sampling ||
        cinfo.scale_num != cinfo.scale_denom || !cinfo.do_fancy_upsampling || cinfo.image_width <= 4) {
        return false;
    }
    const jpeg_component_info* c = cinfo.comp_info;
    return c[0].h_samp_factor == 2 && c[0].v_samp_factor == 2 && c[1].h_samp_factor == 1 &&
           c[1].v_samp_factor == 1 && c[2].h_samp_factor == 1 && c[2].v_samp_factor == 1;
#else
    (void)cinfo;
    return false;
#endif
}

/*
====================
DecodeRawYcc

The direct pass over a started raw-data decompression. The library gives 16 rows of Y and 8 of each chroma a call;
a row's chroma comes from the chroma row beside it and the one above or below (the first and last chroma row
standing in for their missing neighbours), so rows are made one call behind where they need the next chroma rows.
====================
*/
void DecodeRawYcc(j_decompress_ptr cinfo, uint16_t* pixels)
{
#if defined(KABOLTER_JPEG_AVX2)
    const bool avx512 = UsedJpegPath() == JpegPath::Avx512;
    const int32_t w = int32_t(cinfo->output_width), h = int32_t(cinfo->output_height);
    const int32_t chromaWidth = int32_t(cinfo->comp_info[1].downsampled_width);
    const int32_t lastChromaRow = int32_t(cinfo->comp_info[1].downsampled_height) - 1;
    // Two calls' worth of rows each; chroma rows carry one sample of room on either side and room for the widest
    // loads (32 samples from the last column).
    const int kLumaRows = 32, kChromaRows = 16, kMargin = 32;
    j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
    JSAMPARRAY luma = (*cinfo->mem->alloc_sarray)(
        common, JPOOL_IMAGE, cinfo->comp_info[0].width_in_blocks * DCTSIZE + kMargin, kLumaRows);
    JSAMPARRAY chroma[2];
    for (int c = 0; c < 2; ++c) {
        chroma[c] = (*cinfo->mem->alloc_sarray)(
            common, JPOOL_IMAGE, cinfo->comp_info[1 + c].width_in_blocks * DCTSIZE + 2 * kMargin, kChromaRows);
        for (int r = 0; r < kChromaRows; ++r) {
            chroma[c][r] += kMargin;
        }
    }
    // Column sums of the row being made (Cb, then Cr), each with a column before it and room for a whole last step
    // of 32.
    const int32_t sumsStride = chromaWidth + 2 * kMargin;
    int16_t* sums = static_cast<int16_t*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_IMAGE, size_t(2 * sumsStride + kMargin) * sizeof(int16_t)));
    int32_t made = 0;
    for (JDIMENSION call = 0; cinfo->output_scanline < cinfo->output_height; ++call) {
        const int half = int(call & 1);
        JSAMPARRAY planes[3] = {luma + half * 16, chroma[0] + half * 8, chroma[1] + half * 8};
        jpeg_read_raw_data(cinfo, planes, 16);
        for (int c = 0; c < 2; ++c) {
            for (int r = 0; r < 8; ++r) {
                JSAMPLE* row = planes[1 + c][r];
                row[-1] = row[0];
                row[chromaWidth] = row[chromaWidth - 1];
            }
        }
        // Rows up to 16 * call + 13 have both chroma neighbours by now; the last call makes the rest.
        const int32_t until = cinfo->output_scanline >= cinfo->output_height ? h : std::min(h, int32_t(16 * call + 14));
        for (; made < until; ++made) {
            const int32_t nearRow = made >> 1;
            const int32_t farRow = std::max(0, std::min(lastChromaRow, (made & 1) ? nearRow + 1 : nearRow - 1));
            const YccRow row = {luma[made % kLumaRows], chroma[0][nearRow % kChromaRows],
                                chroma[0][farRow % kChromaRows], chroma[1][nearRow % kChromaRows],
                                chroma[1][farRow % kChromaRows]};
            YccRowTo565(row, avx512, sums, sumsStride, chromaWidth, pixels + size_t(made) * size_t(w), w);
        }
    }
#else
    (void)cinfo;
    (void)pixels;
#endif
}

struct JpegErrorManager {
    jpeg_error_mgr pub;           // must stay first
    jmp_buf        jump;
};

/*
====================
JpegErrorExit

Shows the library's message and returns to the call that set the jump.
====================
*/
void JpegErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    longjmp(err->jump, 1);
}

/*
====================
JpegLimitScans
====================
*/
void JpegLimitScans(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        ERREXIT(cinfo, JERR_NOTIMPL);
    }
}

// What a decode owns while the library runs: kept out of registers so a long jump finds it as it was.
struct JpegDecodeState {
    jpeg_decompress_struct cinfo;
    JpegErrorManager       err;
    jpeg_progress_mgr      progress;
    uint16_t*              pixels;
};

struct JpegSaveState {
    jpeg_compress_struct cinfo;
    JpegErrorManager     err;
    FILE*                file;
    uint8_t*             row;
};

/*
====================
RemovePartialFile

Only a plain file is ours to remove; a path naming a device or a folder is left alone.
====================
*/
void RemovePartialFile(const char* path)
{
    if (host::FileSize(path) >= 0) {
        host::RemoveFile(path);
    }
}

/*
====================
AbandonSave

Every failure of SaveJpeg ends here: no compressor, no open file and no partial file are left.
====================
*/
HRESULT AbandonSave(JpegSaveState* state, const char* path, HRESULT result)
{
    jpeg_destroy_compress(&state->cinfo);
    delete[] state->row;
    state->row = nullptr;
    if (state->file != nullptr) {
        fclose(state->file);
        state->file = nullptr;
        RemovePartialFile(path);
    }
    return result;
}

std::atomic<int>& ChosenJpegPath()
{
    static std::atomic<int> path{int(BestJpegPath())};
    return path;
}

} // namespace

JpegPath BestJpegPath()
{
#if defined(KABOLTER_JPEG_AVX2)
    const CpuLevel level = ProcessorLevel();
    return level >= CpuLevel::Avx512 ? JpegPath::Avx512 : level >= CpuLevel::Avx2 ? JpegPath::Avx2 : JpegPath::Library;
#else
    return JpegPath::Library;
#endif
}

JpegPath UsedJpegPath()
{
    return JpegPath(ChosenJpegPath().load(std::memory_order_relaxed));
}

void UseJpegPath(JpegPath path)
{
    const JpegPath best = BestJpegPath();
    ChosenJpegPath().store(int(int(path) > int(best) ? best : path), std::memory_order_relaxed);
}

/*
====================
DecodeJpeg
====================
*/
HRESULT DecodeJpeg(const uint8_t* bytes, size_t size, uint16_t** pixels, int32_t* width, int32_t* height)
{
    *pixels = nullptr;
    *width = 0;
    *height = 0;

    JpegDecodeState* volatile state = new (std::nothrow) JpegDecodeState();
    if (state == nullptr) {
        return host::E_OUTOFMEMORY;
    }
    state->pixels = nullptr;
    state->cinfo.err = jpeg_std_error(&state->err.pub);
    state->err.pub.error_exit = JpegErrorExit;
    if (setjmp(state->err.jump)) {
        jpeg_destroy_decompress(&state->cinfo);
        delete[] state->pixels;
        delete state;
        return host::E_FAIL;
    }
    jpeg_CreateDecompress(&state->cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    jpeg_decompress_struct& cinfo = state->cinfo;
    cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    state->progress.progress_monitor = JpegLimitScans;
    cinfo.progress = &state->progress;
    JpegMemorySource::Install(&cinfo, bytes, size);
    jpeg_read_header(&cinfo, TRUE);
    if (!CheckImageSize(cinfo.image_width, cinfo.image_height)) {
        ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, kMaxImageSide);
    }
    const bool rawYcc = TakesRawYcc(cinfo);
    // Greyscale pictures too come out as colour channels, so every row converts the same way.
    cinfo.out_color_space = kJpegOutputSpace;
    cinfo.raw_data_out = rawYcc ? TRUE : FALSE;
    jpeg_start_decompress(&cinfo);

    const int32_t w = int32_t(cinfo.output_width);
    const int32_t h = int32_t(cinfo.output_height);
    state->pixels = NewPixels(w, h);
    if (state->pixels == nullptr) {
        jpeg_destroy_decompress(&cinfo);
        delete state;
        return host::E_OUTOFMEMORY;
    }
    if (rawYcc) {
        DecodeRawYcc(&cinfo, state->pixels);
    }
    JSAMPARRAY band = rawYcc ? nullptr
                             : (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                          cinfo.output_width * cinfo.output_components, kJpegBandRows);
    // Rows are taken from the library a band at a time and packed afterwards: reading a row back the moment the
    // library's wide stores wrote it stalls every load.
    while (!rawYcc && cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        JDIMENSION rows = 0;
        while (rows < kJpegBandRows && cinfo.output_scanline < cinfo.output_height) {
            rows += jpeg_read_scanlines(&cinfo, band + rows, kJpegBandRows - rows);
        }
        for (JDIMENSION r = 0; r < rows; ++r) {
            PackRowTo565(band[r], cinfo.output_components, state->pixels + size_t(first + r) * size_t(w), w);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    *pixels = state->pixels;
    *width = w;
    *height = h;
    delete state;
    return host::S_OK;
}

/*
====================
SaveJpeg
====================
*/
HRESULT SaveJpeg(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t quality)
{
    if (path == nullptr || pixels == nullptr || width < 1 || height < 1) {
        return host::E_INVALIDARG;
    }
    JpegSaveState* volatile state = new (std::nothrow) JpegSaveState();
    if (state == nullptr) {
        return host::E_OUTOFMEMORY;
    }
    state->file = nullptr;
    state->row = nullptr;
    state->cinfo.err = jpeg_std_error(&state->err.pub);
    state->err.pub.error_exit = JpegErrorExit;
    if (setjmp(state->err.jump)) {
        const HRESULT hr = AbandonSave(state, path, host::E_FAIL);
        delete state;
        return hr;
    }
    jpeg_CreateCompress(&state->cinfo, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    jpeg_compress_struct& cinfo = state->cinfo;
    state->file = host::OpenFile(path, "wb");
    if (state->file == nullptr) {
        const HRESULT hr = AbandonSave(state, path, host::E_FAIL);
        delete state;
        return hr;
    }
    jpeg_stdio_dest(&cinfo, state->file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    state->row = new (std::nothrow) uint8_t[size_t(width) * 3];
    if (state->row == nullptr) {
        const HRESULT hr = AbandonSave(state, path, host::E_OUTOFMEMORY);
        delete state;
        return hr;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint16_t* src = pixels + size_t(cinfo.next_scanline) * size_t(width);
        uint8_t* d = state->row;
        for (int32_t x = 0; x < width; ++x, d += 3) {
            const uint32_t p = src[x];
            d[0] = kExpand5[p >> 11];
            d[1] = kExpand6[(p >> 5) & 63];
            d[2] = kExpand5[p & 31];
        }
        JSAMPROW rows[1] = {state->row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    delete[] state->row;
    state->row = nullptr;
    jpeg_finish_compress(&cinfo);
    // The library flushed and checked the stream; closing can still fail on a full disk.
    FILE* file = state->file;
    state->file = nullptr;
    const bool closed = fclose(file) == 0;
    jpeg_destroy_compress(&cinfo);
    delete state;
    if (!closed) {
        RemovePartialFile(path);
        return host::E_FAIL;
    }
    return host::S_OK;
}
