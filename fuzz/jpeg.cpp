// Fuzzes the JPEG decoder over any block: a picture or a clean failure, whatever the library meets, and never a
// leak of the pixels or the decompressor on the error path.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include "fuzz/DecoderFuzz.h"

namespace {

struct QuietError {
    jpeg_error_mgr pub;
    jmp_buf        jump;
};

void QuietExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<QuietError*>(cinfo->err)->jump, 1);
}

void Silent(j_common_ptr) {}

// The announced picture size, read by the library itself; false when it has none.
bool AnnouncedPixels(const uint8_t* data, size_t size, int64_t* pixels)
{
    jpeg_decompress_struct cinfo;
    QuietError err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = QuietExit;
    err.pub.output_message = Silent;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    *pixels = int64_t(cinfo.image_width) * cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int64_t pixels = 0;
    if (size > 0 && AnnouncedPixels(data, size, &pixels) && pixels > kFuzzMaxPixels) {
        return 0;
    }
    return FuzzDecoder(DecodeJpeg, data, size);
}
