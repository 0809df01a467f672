// JPEG decoding through the memory source (empty, cut-short and broken blocks, greyscale) and SaveJpeg round trips
// and failure paths.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <jpeglib.h>
#include "DecodeResult.h"
#include "engine/graphics/JpegPath.h"
#include "engine/graphics/Pixel565.h"

using host::E_FAIL;
using host::S_OK;

namespace {

// Grey or interleaved R, G, B samples encoded by libjpeg itself into memory; a luma sampling of 0 x 0 keeps the
// library's default (4:2:0 for colour), others go with chroma at 1 x 1.
std::vector<uint8_t> EncodeSamples(const std::vector<uint8_t>& samples, int width, int height, bool grey, int quality,
                                   int hSamp, int vSamp, bool progressive)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors through it. The standard one ends the process on a fatal error, so this helper has no
    // failure return.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // Starting from a null buffer of size 0 makes libjpeg allocate and grow the block itself. The
    // pointer and the size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from in_color_space, so that field is set first. Quality, sampling
    // and progression come afterwards because this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (hSamp > 0) {
        // Component 0 is luma. Chroma keeps its default factors of 1 x 1, so 2 x 1 here halves
        // chroma across the width only and 1 x 1 leaves it at full resolution.
        cinfo.comp_info[0].h_samp_factor = hSamp;
        cinfo.comp_info[0].v_samp_factor = vSamp;
    }
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = size_t(width) * size_t(cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are packed without padding, so row n starts at n * stride. The cast is needed only
        // because JSAMPROW points to non-const samples; the compressor just reads them.
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(samples.data() + size_t(cinfo.next_scanline) * stride)};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The memory block belongs to the caller and outlives jpeg_destroy_compress. It is copied into
    // the vector and then released with free, matching the library's malloc.
    std::vector<uint8_t> out(mem, mem + memSize);
    free(mem);
    return out;
}

// A test picture at quality 90: a gradient, colour or grey, with some noise in the colour one so that the coded data
// outweighs the tables.
std::vector<uint8_t> EncodeJpeg(int width, int height, bool grey, bool progressive = false)
{
    std::vector<uint8_t> samples(size_t(width) * size_t(height) * (grey ? 1 : 3));
    uint8_t* s = samples.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (grey) {
                *s++ = uint8_t((x * 255) / width);
            } else {
                // The product wraps in 32 bits and the shift keeps its top 6 bits, so the noise is
                // 0 to 63. The red gradient ends at 190 at most, and 190 + 63 = 253 still fits a
                // byte without wrapping.
                const uint32_t noise = (uint32_t(x) * 7919u + uint32_t(y) * 104729u) * 2654435761u >> 26;
                *s++ = uint8_t((x * 191) / width + noise);
                *s++ = uint8_t((y * 255) / height);
                *s++ = uint8_t(((x + y) * 127) / (width + height));
            }
        }
    }
    return EncodeSamples(samples, width, height, grey, 90, 0, 0, progressive);
}

// The same bytes decoded by libjpeg alone to RGB and truncated to 565.
std::vector<uint16_t> ReferenceDecode(const std::vector<uint8_t>& jpeg)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    // The source refers to the vector's bytes without copying them, so the vector has to stay
    // alive until decompression is finished.
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header picks a default output space, so the override belongs between
    // jpeg_read_header and jpeg_start_decompress. Asking for RGB also expands greyscale files to
    // three bytes a pixel, which the row buffer below counts on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::vector<uint16_t> out;
    std::vector<uint8_t> row(size_t(cinfo.output_width) * 3);
    // jpeg_read_scanlines advances output_scanline itself, so the loop needs no counter of its
    // own.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (size_t x = 0; x < cinfo.output_width; ++x) {
            out.push_back(Pack565(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// Gives an empty vector when the file cannot be opened, which looks the same as an empty file; the
// caller checks the size. The character is kept in an int so that a 0xFF byte is not taken for
// EOF.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> out;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return out;
    }
    int c;
    while ((c = fgetc(f)) != EOF) {
        out.push_back(uint8_t(c));
    }
    fclose(f);
    return out;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Gives each test a fresh temporary folder in m_dir and deletes it with its contents afterwards,
// so files left by one test cannot satisfy the existence checks of another.
class JpegFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kabolter-jpeg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        const std::string cmd = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string m_dir;
};

} // namespace

TEST(JpegCodec, ColourPictureMatchesTheLibraryOutputTruncatedTo565)
{
    // 37 x 21 is no multiple of the 16 x 16 unit that 4:2:0 sampling codes at a time (37 = 2 * 16
    // + 5, 21 = 16 + 5), so the right and bottom edges are cropped from padded units.
    for (bool progressive : {false, true}) {
        const std::vector<uint8_t> jpeg = EncodeJpeg(37, 21, false, progressive);
        const DecodeResult r = RunDecoder(DecodeJpeg, jpeg);
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.width, 37);
        EXPECT_EQ(r.height, 21);
        EXPECT_EQ(r.pixels, ReferenceDecode(jpeg)) << "progressive " << progressive;
    }
}

// Every edge of the picture (odd sizes, part-filled blocks and block rows, one row or column of chroma) and
// saturated colours whose decoded values overshoot both ends, in every usual sampling and on every route this
// processor runs: pixel for pixel what the library's RGB output gives.
TEST(JpegCodec, EverySizeSamplingAndRouteMatchesTheLibraryOutput)
{
    struct Picture {
        std::string          name;
        std::vector<uint8_t> jpeg;
        std::vector<uint16_t> expected;
    };
    struct Sampling {
        int h, v;
    };
    // Luma factors against chroma at 1 x 1: chroma halved both ways, halved across only, and not
    // reduced.
    const Sampling samplings[] = {{2, 2}, {2, 1}, {1, 1}};
    const int sides[] = {1, 2, 3, 4, 5, 6, 7, 9, 15, 16, 17, 18, 31, 33, 47, 64, 65, 97, 131};
    std::vector<Picture> pictures;
    uint32_t seed = 99;
    for (const Sampling& sampling : samplings) {
        for (int width : sides) {
            for (int height : sides) {
                // Only 1 x 1 sampling has h other than 2, so the two others run through the full
                // 19 x 19 sizes. For 1 x 1 a size stays if it is square or has a width divisible
                // by 5 and a height divisible by 3: 17 x 17 and 5 x 3 stay, 16 x 9 is skipped, and
                // 36 sizes remain.
                if (sampling.h != 2 && (width % 5 != 0 || height % 3 != 0) && width != height) {
                    continue; // the other samplings only a few sizes
                }
                std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
                for (uint8_t& c : rgb) {
                    // A fixed seed and wrapping 32-bit arithmetic give the same samples on every
                    // run, so a failure can be repeated. The seed carries on from picture to
                    // picture, which keeps their contents different.
                    seed = seed * 1103515245u + 12345u;
                    // Bit 20 chooses the dark or the bright end and bits 24 to 27 fill the low
                    // four bits, giving 0 to 15 or 240 to 255. Such neighbours push decoded values
                    // below 0 and above 255, which exercises the clamping.
                    c = (seed >> 20) & 1 ? uint8_t(seed >> 24 & 0x0F) : uint8_t(0xF0 | (seed >> 24 & 0x0F));
                }
                // Coding mode and quality follow from the size, so both vary without multiplying
                // the number of pictures: 16 x 16 is progressive, 16 x 17 baseline, and an area
                // divisible by 3 gets quality 50.
                const bool progressive = (width + height) % 2 == 0;
                const int quality = (width * height) % 3 == 0 ? 50 : 95;
                Picture p;
                p.name = std::to_string(width) + "x" + std::to_string(height) + " sampling " +
                         std::to_string(sampling.h) + "x" + std::to_string(sampling.v) +
                         (progressive ? " progressive" : " baseline");
                p.jpeg = EncodeSamples(rgb, width, height, false, quality, sampling.h, sampling.v, progressive);
                p.expected = ReferenceDecode(p.jpeg);
                pictures.push_back(p);
            }
        }
    }
    // The route is a process-wide setting. A destructor puts the best one back even when a failed
    // ASSERT leaves the test early, so later tests do not run on the route that failed.
    struct Restore {
        ~Restore() { UseJpegPath(BestJpegPath()); }
    } restore;
    for (JpegPath path : {JpegPath::Library, JpegPath::Avx2, JpegPath::Avx512}) {
        // Treats the enum as ordered: a route numbered above the best one for this processor is
        // skipped and not forced.
        if (int(path) > int(BestJpegPath())) {
            continue;
        }
        UseJpegPath(path);
        for (const Picture& p : pictures) {
            const DecodeResult r = RunDecoder(DecodeJpeg, p.jpeg);
            ASSERT_EQ(r.hr, S_OK) << p.name;
            ASSERT_EQ(r.pixels, p.expected) << p.name << ", route " << int(path);
        }
    }
}

TEST(JpegCodec, GreyscalePictureComesOutGrey)
{
    const std::vector<uint8_t> jpeg = EncodeJpeg(40, 8, true);
    const DecodeResult r = RunDecoder(DecodeJpeg, jpeg);
    ASSERT_EQ(r.hr, S_OK);
    ASSERT_EQ(r.pixels.size(), size_t(40 * 8));
    EXPECT_EQ(r.pixels, ReferenceDecode(jpeg));
    // Shifting by 6 also drops green's lowest bit, so the three channels compare as 5-bit values.
    // Grey level 200 gives red and blue 25 and green 50, and 50 / 2 is 25 again.
    for (uint16_t p : r.pixels) {
        // Red and blue carry the top 5 bits of the grey level, green its top 6.
        ASSERT_EQ(p >> 11, (p >> 6) & 31) << std::hex << p;
        ASSERT_EQ(p >> 11, p & 31) << std::hex << p;
    }
    // Both pixels lie in the first row, where the source gradient runs from 0 to 39 * 255 / 40 =
    // 248. This rules out a decoder that gives one flat grey.
    EXPECT_LT(r.pixels[0], r.pixels[39]);
}

TEST(JpegCodec, EmptyOrBrokenBlocksFailWithoutPixels)
{
    std::vector<uint8_t> notJpeg(300, 0x5A);
    std::vector<uint8_t> brokenAfterSoi = EncodeJpeg(16, 16, false);
    // Starting at 2 leaves the FF D8 start marker intact, so the failure has to come from what
    // follows it and not from a signature check.
    for (size_t i = 2; i < brokenAfterSoi.size(); ++i) {
        brokenAfterSoi[i] = 0x00;
    }
    std::vector<uint8_t> onlySoi = {0xFF, 0xD8};
    for (const std::vector<uint8_t>* block : {&notJpeg, &brokenAfterSoi, &onlySoi}) {
        const DecodeResult r = RunDecoder(DecodeJpeg, *block);
        EXPECT_EQ(r.hr, E_FAIL);
        EXPECT_FALSE(r.gotPixels);
        EXPECT_EQ(r.width, 0);
    }
    // RunDecoder turns an empty vector into a null pointer with size 0.
    const DecodeResult empty = RunDecoder(DecodeJpeg, {});
    EXPECT_EQ(empty.hr, E_FAIL);
    EXPECT_FALSE(empty.gotPixels);
    uint16_t* pixels = nullptr;
    int32_t w = -1, h = -1;
    const uint8_t byte = 0xFF;
    // RunDecoder cannot produce this pair, a valid pointer with length 0, so the decoder is called
    // directly. The length alone decides that there is no data.
    EXPECT_EQ(DecodeJpeg(&byte, 0, &pixels, &w, &h), E_FAIL);
    EXPECT_EQ(pixels, nullptr);
}

// The same picture with its frame header announcing another size (height and width are big-endian at 5 and 7).
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> jpeg, uint32_t width, uint32_t height)
{
    // Patches the first FF C0 marker in the by-value copy and stops there. 60000 is 0xEA60 and is
    // stored as EA 60. A stream without that marker, such as a progressive one, comes back
    // unchanged. The bound of i + 9 keeps the write at i + 8 inside the vector.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            break;
        }
    }
    return jpeg;
}

TEST(JpegCodec, HostileFrameSizesFailBeforeAnyPictureIsMade)
{
    const std::vector<uint8_t> jpeg = EncodeJpeg(16, 16, false);
    // 60000 is under libjpeg's own side limit of 65500, yet the picture would take 60000 * 60000 *
    // 2 bytes, about 7.2 GB. The other two blocks have one side of 0.
    for (const std::vector<uint8_t>& block : {WithFrameSize(jpeg, 60000, 60000), WithFrameSize(jpeg, 0, 16),
                                              WithFrameSize(jpeg, 16, 0)}) {
        const DecodeResult r = RunDecoder(DecodeJpeg, block);
        EXPECT_EQ(r.hr, E_FAIL);
        EXPECT_FALSE(r.gotPixels);
        EXPECT_EQ(r.width, 0);
    }
    // A larger frame than the data holds is only a cut-short picture.
    const DecodeResult wider = RunDecoder(DecodeJpeg, WithFrameSize(jpeg, 64, 16));
    // The data hold one 16 x 16 unit where a 64 x 16 frame needs four. The announced width is
    // still the one reported.
    EXPECT_EQ(wider.hr, S_OK);
    EXPECT_EQ(wider.width, 64);
}

TEST(JpegCodec, BlockCutShortDecodesWithTheRowsItHolds)
{
    const std::vector<uint8_t> jpeg = EncodeJpeg(64, 64, false);
    const std::vector<uint16_t> whole = ReferenceDecode(jpeg);
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3);
    const DecodeResult r = RunDecoder(DecodeJpeg, cut);
    // Missing data do not count as a failure. These are ASSERTs because the comparison below reads
    // 64 * 16 = 1024 pixels from r.pixels without checking its length.
    ASSERT_EQ(r.hr, S_OK);
    ASSERT_EQ(r.width, 64);
    ASSERT_EQ(r.height, 64);
    // The first band of 16 rows lies wholly in the part that is there.
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 64 * 16, r.pixels.begin()));
}

TEST(JpegCodec, ThousandsOfBytesPassThroughTheBuffer)
{
    // Far larger than the 4096-byte source buffer, with markers straddling its refills.
    const std::vector<uint8_t> jpeg = EncodeJpeg(300, 200, false);
    // Guards the test itself: more than 12288 bytes needs at least four fills of the buffer, so a
    // smaller encoding would no longer exercise the refills.
    ASSERT_GT(jpeg.size(), size_t(3 * 4096));
    const DecodeResult r = RunDecoder(DecodeJpeg, jpeg);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.pixels, ReferenceDecode(jpeg));
}

TEST_F(JpegFiles, SaveJpegRoundTripsABaselinePicture)
{
    const int w = 48, h = 32;
    std::vector<uint16_t> picture(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The largest arguments are 47 * 5 = 235 and 31 * 7 = 217, so no channel passes 255.
            picture[size_t(y) * w + x] = Pack565(x * 5, y * 7, 128);
        }
    }
    const std::string path = m_dir + "/shot.jpg";
    ASSERT_EQ(SaveJpeg(path.c_str(), picture.data(), w, h, 90), S_OK);
    const std::vector<uint8_t> file = ReadFile(path);
    ASSERT_GT(file.size(), size_t(4));
    // Baseline: a start-of-frame 0 marker, no progressive one.
    bool sof0 = false, sof2 = false;
    // A plain byte search is enough here: within coded picture data an FF byte is followed by a
    // stuffed 00 or a restart marker, so the picture itself cannot imitate C0 or C2.
    for (size_t i = 0; i + 1 < file.size(); ++i) {
        sof0 = sof0 || (file[i] == 0xFF && file[i + 1] == 0xC0);
        sof2 = sof2 || (file[i] == 0xFF && file[i + 1] == 0xC2);
    }
    EXPECT_TRUE(sof0);
    EXPECT_FALSE(sof2);

    const DecodeResult r = RunDecoder(DecodeJpeg, file);
    ASSERT_EQ(r.hr, S_OK);
    ASSERT_EQ(r.width, w);
    ASSERT_EQ(r.height, h);
    long total = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        const int dr = (r.pixels[i] >> 11) - (picture[i] >> 11);
        const int dg = ((r.pixels[i] >> 5) & 63) - ((picture[i] >> 5) & 63);
        const int db = (r.pixels[i] & 31) - (picture[i] & 31);
        // Green has 6 bits against 5 for the others, so its difference is halved to weigh the
        // same. Differences of 2, 5 and 1 give 2 + 2 + 1 = 5 and pass, while the running total
        // takes the unhalved 8.
        ASSERT_LE(abs(dr) + abs(dg) / 2 + abs(db), 6) << "pixel " << i;
        total += abs(dr) + abs(dg) + abs(db);
    }
    // The limit per pixel tolerates single outliers; the mean catches a small shift spread over
    // the whole picture.
    EXPECT_LT(double(total) / double(picture.size()), 2.0);
}

TEST_F(JpegFiles, SaveJpegTakesProgramPathsWithBackslashes)
{
    const uint16_t pixels[4] = {0xFFFF, 0, 0xF800, 0x07E0};
    // On this platform a backslash is an ordinary file name character. Without conversion the file
    // would land beside the folder, under a name containing the backslash, and the check below
    // would not find it.
    EXPECT_EQ(SaveJpeg((m_dir + "\\shot.jpg").c_str(), pixels, 2, 2, 90), S_OK);
    EXPECT_TRUE(FileExists(m_dir + "/shot.jpg"));
}

TEST_F(JpegFiles, SaveJpegFailuresLeaveNoFile)
{
    const uint16_t pixels[4] = {0xFFFF, 0, 0xF800, 0x07E0};
    const std::string missingFolder = m_dir + "/no/such/folder/shot.jpg";
    // SaveJpeg does not create the folders on the way to the file.
    EXPECT_EQ(SaveJpeg(missingFolder.c_str(), pixels, 2, 2, 90), E_FAIL);
    EXPECT_FALSE(FileExists(missingFolder));

    // Wider than a JPEG can be: the library fails after the file was opened.
    const std::string tooWide = m_dir + "/wide.jpg";
    std::vector<uint16_t> row(70000, 0x1234);
    // 70000 is above libjpeg's limit of 65500 a side. The expectation below requires that the file
    // already opened is gone again after the error.
    EXPECT_EQ(SaveJpeg(tooWide.c_str(), row.data(), 70000, 1, 90), E_FAIL);
    EXPECT_FALSE(FileExists(tooWide));

    // Bad arguments get their own code, apart from the E_FAIL of a failed save. Reusing the
    // tooWide path lets the last line show that these calls created no file either.
    EXPECT_EQ(SaveJpeg(nullptr, pixels, 2, 2, 90), host::E_INVALIDARG);
    EXPECT_EQ(SaveJpeg(tooWide.c_str(), nullptr, 2, 2, 90), host::E_INVALIDARG);
    EXPECT_EQ(SaveJpeg(tooWide.c_str(), pixels, 0, 2, 90), host::E_INVALIDARG);
    EXPECT_FALSE(FileExists(tooWide));
}
