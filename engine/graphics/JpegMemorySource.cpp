// The memory source manager of the JPEG decoder.
#include "engine/graphics/JpegMemorySource.h"
#include <jerror.h>

/*
====================
JpegMemorySource::Install
====================
*/
void JpegMemorySource::Install(j_decompress_ptr cinfo, const uint8_t* bytes, size_t size)
{
    // The record and its buffer come from the decompressor's permanent pool, so they live until it
    // is destroyed and are not freed here. A later Install on the same decompressor finds src set
    // and reuses both, which requires that src was put there by this function.
    if (cinfo->src == nullptr) {
        JpegMemorySource* src = static_cast<JpegMemorySource*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kBufferSize));
        cinfo->src = &src->pub;
    }
    // The cast between the two types holds only because pub is the first member.
    JpegMemorySource* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
    src->pub.init_source = Init;
    src->pub.fill_input_buffer = Fill;
    src->pub.skip_input_data = Skip;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = Term;
    src->pub.next_input_byte = nullptr;
    // With no bytes in the buffer the library has to call Fill before it can read anything.
    src->pub.bytes_in_buffer = 0;
    src->block = bytes;
    // A null block counts as empty, so Fill never forms a pointer into it and raises the
    // empty-input error instead.
    src->blockSize = bytes != nullptr ? size : 0;
    src->readPos = 0;
    src->startOfFile = TRUE;
}

/*
====================
JpegMemorySource::Init
====================
*/
void JpegMemorySource::Init(j_decompress_ptr cinfo)
{
    JpegMemorySource* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
    src->readPos = 0;
    src->startOfFile = TRUE;
}

/*
====================
JpegMemorySource::Fill
====================
*/
boolean JpegMemorySource::Fill(j_decompress_ptr cinfo)
{
    JpegMemorySource* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
    // The block is read in place, all of it at once; only the end-of-image marker needs the buffer.
    const size_t count = src->blockSize - src->readPos;
    // A block of 1000 bytes is handed over whole by the first call, which moves readPos to 1000;
    // every later call finds count 0 and supplies the marker.
    if (count > 0) {
        src->pub.next_input_byte = src->block + src->readPos;
        src->pub.bytes_in_buffer = count;
        src->readPos += count;
    } else {
        // Nothing has been handed over yet, so there is no picture to finish. ERREXIT does not
        // return.
        if (src->startOfFile) {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        // Let the library finish the picture with what it has.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        src->pub.next_input_byte = src->buffer;
        src->pub.bytes_in_buffer = 2;
    }
    src->startOfFile = FALSE;
    return TRUE;
}

/*
====================
JpegMemorySource::Skip
====================
*/
void JpegMemorySource::Skip(j_decompress_ptr cinfo, long count)
{
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr* pub = cinfo->src;
    size_t n = size_t(count);
    // Fill replaces the pointer and count, so what is left in the buffer is subtracted first. The
    // loop ends even past the block's end, because each Fill gives at least the two marker bytes:
    // skipping 10 with 4 left takes n through 6, 4 and 2, and the last 2 are skipped below.
    while (n > pub->bytes_in_buffer) {
        n -= pub->bytes_in_buffer;
        Fill(cinfo);
    }
    pub->next_input_byte += n;
    pub->bytes_in_buffer -= n;
}

/*
====================
JpegMemorySource::Term
====================
*/
void JpegMemorySource::Term(j_decompress_ptr)
{
}
