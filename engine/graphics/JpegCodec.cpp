// JPEG decoding from memory and the JPEG screenshot writer, over libjpeg (interface version 62). The library's
// error exit is replaced by a long jump back into the call, so a library error fails that call and never ends the
// program; whatever the call had taken (pixels, the open file) is given back on that path.
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/CodecSupport.h"
#include "engine/graphics/JpegMemorySource.h"
#include "host/HostFiles.h"
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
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

} // namespace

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
    // Greyscale pictures too come out as colour channels, so every row converts the same way.
    cinfo.out_color_space = kJpegOutputSpace;
    jpeg_start_decompress(&cinfo);

    const int32_t w = int32_t(cinfo.output_width);
    const int32_t h = int32_t(cinfo.output_height);
    JSAMPARRAY band = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 cinfo.output_width * cinfo.output_components, kJpegBandRows);
    state->pixels = NewPixels(w, h);
    if (state->pixels == nullptr) {
        jpeg_destroy_decompress(&cinfo);
        delete state;
        return host::E_OUTOFMEMORY;
    }
    // Rows are taken from the library a band at a time and packed afterwards: reading a row back the moment the
    // library's wide stores wrote it stalls every load.
    while (cinfo.output_scanline < cinfo.output_height) {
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
