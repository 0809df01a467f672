// The libjpeg source manager that feeds a decompressor from a block in memory, handing the library the block itself
// (no copy). A block that ends too soon is answered with an end-of-image marker from a small buffer of our own (the
// library warns and fills in the rest); an empty block is the library's "Empty input file" error.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

struct JpegMemorySource {
    jpeg_source_mgr pub;          // the library's interface; must stay first
    const uint8_t*  block;
    size_t          blockSize;
    size_t          readPos;      // bytes of the block handed over so far
    JOCTET*         buffer;       // kBufferSize bytes from the permanent pool, for the end-of-image marker
    boolean         startOfFile;

    static const size_t kBufferSize = 4096;

    // Installs the source on the decompressor (the record itself is made once per decompressor).
    static void Install(j_decompress_ptr cinfo, const uint8_t* bytes, size_t size);

    static void    Init(j_decompress_ptr cinfo);
    static boolean Fill(j_decompress_ptr cinfo);
    static void    Skip(j_decompress_ptr cinfo, long count);
    static void    Term(j_decompress_ptr cinfo);
};
