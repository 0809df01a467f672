// BMP decoding: every depth, both row orders, the run-length stream and hostile headers.
#include <gtest/gtest.h>
#include "CodecFixtures.h"
#include "DecodeResult.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using codec_fixtures::MakeBmp;
using host::E_FAIL;
using host::S_OK;

namespace {

// Values are 0x00RRGGBB, which MakeBmp writes little-endian, so the file holds B, G, R, 0. Entry 0
// is deliberately not black: a gap filled with palette entry 0 can then be told from a pixel left
// at zero.
const uint32_t kPal[4] = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};

std::vector<uint32_t> Palette(size_t entries)
{
    // Entries from 4 up stay grey, so a stray index still gives a known colour; index 200 in the
    // 8-bit test relies on this.
    std::vector<uint32_t> p(entries, 0x808080);
    // Both bounds matter: a two-entry palette takes just the first two colours, and a 256-entry
    // one must not read past kPal.
    for (size_t i = 0; i < entries && i < 4; ++i) {
        p[i] = kPal[i];
    }
    return p;
}

// Valid for i from 0 to 3 only, as kPal is indexed without a check. The grey entries must be
// written out with Pack565 instead.
uint16_t PalColour(int i)
{
    return Pack565((kPal[i] >> 16) & 255, (kPal[i] >> 8) & 255, kPal[i] & 255);
}

} // namespace

TEST(BmpCodec, TwentyFourBitRowsArePaddedAndStoredBottomUp)
{
    // 3 x 2: 9 pixel bytes and 3 pad bytes per row; the first stored row is the bottom one.
    const std::vector<uint8_t> rows = {
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xAA, 0xAA, 0xAA, // bottom: red, green, blue
        0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xAA, 0xAA, 0xAA, // top
    };
    const DecodeResult r = RunDecoder(DecodeBmp, MakeBmp(3, 2, 24, 0, {}, rows));
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 2);
    // Pixels come back top row first, so the second stored row leads. Its first bytes 10 20 30 are
    // blue, green, red, hence Pack565(0x30, 0x20, 0x10). A decoder that forgot the padding would
    // take the 0xAA bytes for colour.
    const std::vector<uint16_t> expect = {Pack565(0x30, 0x20, 0x10), 0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F};
    EXPECT_EQ(r.pixels, expect);

    // A negative height marks the same bytes as stored top-down: the rows swap places, while the
    // reported height is still positive.
    const DecodeResult topDown = RunDecoder(DecodeBmp, MakeBmp(3, -2, 24, 0, {}, rows));
    ASSERT_EQ(topDown.hr, S_OK);
    EXPECT_EQ(topDown.height, 2);
    const std::vector<uint16_t> flipped = {0xF800, 0x07E0, 0x001F, Pack565(0x30, 0x20, 0x10), 0xFFFF, 0x0000};
    EXPECT_EQ(topDown.pixels, flipped);
}

TEST(BmpCodec, SixteenAndThirtyTwoBitPixels)
{
    // 5-5-5 words: 0x7FFF is white with green's low bit clear; 0x001F blue, 0x7C00 red.
    const DecodeResult w16 = RunDecoder(DecodeBmp, MakeBmp(3, 1, 16, 0, {}, {0xFF, 0x7F, 0x1F, 0x00, 0x00, 0x7C, 0, 0}));
    ASSERT_EQ(w16.hr, S_OK);
    EXPECT_EQ(w16.pixels, (std::vector<uint16_t>{0xFFDF, 0x001F, 0xF800}));

    // The fourth byte of each pixel is 0xFF in one and 4 in the other, and neither may affect the
    // colour.
    const DecodeResult w32 = RunDecoder(DecodeBmp, MakeBmp(2, 1, 32, 0, {}, {0x10, 0x20, 0x30, 0xFF, 1, 2, 3, 4}));
    ASSERT_EQ(w32.hr, S_OK);
    EXPECT_EQ(w32.pixels, (std::vector<uint16_t>{Pack565(0x30, 0x20, 0x10), Pack565(3, 2, 1)}));
}

TEST(BmpCodec, PaletteDepthsReadBitsAndNibblesFromTheTop)
{
    // 1 bit, width 10: two bytes and two pad bytes per row; spare bits dropped.
    const DecodeResult b1 = RunDecoder(DecodeBmp, MakeBmp(10, 1, 1, 0, Palette(2), {0xA5, 0xC0, 0xFF, 0xFF}));
    ASSERT_EQ(b1.hr, S_OK);
    const uint16_t z = PalColour(0), o = PalColour(1);
    EXPECT_EQ(b1.pixels, (std::vector<uint16_t>{o, z, o, z, z, o, z, o, o, o}));

    // 4 bits, width 3, two rows bottom-up: high nibble first, the spare nibble dropped.
    const DecodeResult b4 = RunDecoder(DecodeBmp, MakeBmp(3, 2, 4, 0, Palette(16), {0x12, 0x3F, 0, 0, 0x01, 0x2F, 0, 0}));
    ASSERT_EQ(b4.hr, S_OK);
    EXPECT_EQ(b4.pixels, (std::vector<uint16_t>{PalColour(0), PalColour(1), PalColour(2),
                                                PalColour(1), PalColour(2), PalColour(3)}));

    // 8 bits, width 5: 5 bytes, 3 pad.
    const DecodeResult b8 = RunDecoder(DecodeBmp, MakeBmp(5, 1, 8, 0, Palette(256), {3, 2, 1, 0, 200, 9, 9, 9}));
    ASSERT_EQ(b8.hr, S_OK);
    EXPECT_EQ(b8.pixels, (std::vector<uint16_t>{PalColour(3), PalColour(2), PalColour(1), PalColour(0),
                                                Pack565(0x80, 0x80, 0x80)}));
}

TEST(BmpCodec, LastRowMayLackItsPadding)
{
    // Each row is 3 pixel bytes and 1 pad byte, so two full rows take 8; only 7 are given. The
    // decoder must ask for the last row's pixels, not its padding.
    const DecodeResult r = RunDecoder(DecodeBmp, MakeBmp(1, 2, 24, 0, {}, {0, 0, 0xFF, 0, 0, 0xFF, 0}));
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.pixels, (std::vector<uint16_t>{0x07E0, 0xF800}));
}

struct RleCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char*           name;
    int32_t               width;
    int32_t               height;
    // Pairs of count and palette index. A zero count is an escape: 0 0 ends the row, 0 1 ends the
    // picture, 0 2 dx dy moves right and up, and 0 n with n of 3 or more precedes n literal
    // indexes, padded to an even count.
    std::vector<uint8_t>  stream;
    // Keep these within 0 to 3, since the test turns them into colours through PalColour.
    std::vector<int>      expect; // palette indexes, top row first
};

class BmpRle8 : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRle8, DecodesBottomUpFillingGapsWithEntryZero)
{
    const RleCase& c = GetParam();
    const DecodeResult r = RunDecoder(DecodeBmp, MakeBmp(c.width, c.height, 8, 1, Palette(256), c.stream));
    ASSERT_EQ(r.hr, S_OK);
    std::vector<uint16_t> expect;
    for (int i : c.expect) {
        expect.push_back(PalColour(i));
    }
    EXPECT_EQ(r.pixels, expect);
}

// In DeltaSkipsPixelsAndRows, the run 1 1 leaves the position at column 1 of the bottom row; the
// delta 1 1 moves it to column 2 of the middle row, where index 2 lands. Clipped literals must
// still be consumed whole, pad byte included, or the next pair is read out of step. The last two
// cases have no 0 1 marker: leaving the top row is a valid end too.
INSTANTIATE_TEST_SUITE_P(
    Streams, BmpRle8,
    ::testing::Values(
        RleCase{"OnlyEndOfPicture", 3, 2, {0, 1}, {0, 0, 0, 0, 0, 0}},
        RleCase{"RunClippedAtRowEnd", 3, 2, {5, 2, 0, 0, 1, 3, 0, 1}, {3, 0, 0, 2, 2, 2}},
        RleCase{"EndOfLineFillsRestOfRow", 3, 2, {1, 1, 0, 0, 2, 3, 0, 1}, {3, 3, 0, 1, 0, 0}},
        RleCase{"DeltaSkipsPixelsAndRows", 3, 3, {1, 1, 0, 2, 1, 1, 1, 2, 0, 1}, {0, 0, 0, 0, 0, 2, 1, 0, 0}},
        RleCase{"OddLiteralHasPadByte", 4, 1, {0, 3, 1, 2, 3, 0, 1, 1, 0, 1}, {1, 2, 3, 1}},
        RleCase{"LiteralClippedAtRowEnd", 2, 1, {0, 3, 1, 2, 3, 0, 0, 1}, {1, 2}},
        RleCase{"EndsWhenTheLastRowIsLeft", 2, 2, {2, 1, 0, 0, 2, 2, 0, 0}, {2, 2, 1, 1}},
        RleCase{"DeltaPastTheTopEnds", 2, 2, {1, 3, 0, 2, 0, 5}, {0, 0, 3, 0}}),
    [](const ::testing::TestParamInfo<RleCase>& info) { return std::string(info.param.name); });


std::vector<uint8_t> WithMagic(std::vector<uint8_t> f, char a, char b)
{
    f[0] = uint8_t(a);
    f[1] = uint8_t(b);
    return f;
}

// Overwrites the little-endian pixel data offset at bytes 10 to 13, so f needs at least 14 bytes.
// It was taken by value, and the caller's file stays as it was.
std::vector<uint8_t> WithDataOffset(std::vector<uint8_t> f, uint32_t offset)
{
    for (int i = 0; i < 4; ++i) {
        f[10 + i] = uint8_t(offset >> (8 * i));
    }
    return f;
}

// One complete 24-bit row, three colour bytes and a pad, so that a 1 x 1 file using it is broken
// only by what its case changes.
const std::vector<uint8_t> kPixel24 = {1, 2, 3, 0};

// The sizes sit just past a limit: 53 bytes is one short of the 14 + 40 header bytes, and 54 +
// 1000 leaves 250 of 256 palette entries. TruncatedRows needs 8 + 6 bytes even without the last
// padding, but has 11. INT32_MIN has no positive counterpart in 32 bits, and 65535 x 65535 pixels
// exceed a signed 32-bit count.
INSTANTIATE_TEST_SUITE_P(
    Bmp, HostilePicture,
    ::testing::Values(
        HostileFile{"Empty", DecodeBmp, {}},
        HostileFile{"ShorterThanHeader", DecodeBmp, Truncated(MakeBmp(1, 1, 24, 0, {}, kPixel24), 53)},
        HostileFile{"WrongMagic", DecodeBmp, WithMagic(MakeBmp(1, 1, 24, 0, {}, kPixel24), 'M', 'B')},
        HostileFile{"RunLengthAt24Bits", DecodeBmp, MakeBmp(1, 1, 24, 1, {}, kPixel24)},
        HostileFile{"CompressionTwo", DecodeBmp, MakeBmp(1, 1, 4, 2, Palette(16), kPixel24)},
        HostileFile{"BitFields", DecodeBmp, MakeBmp(1, 1, 16, 3, {}, kPixel24)},
        HostileFile{"TwoBitsPerPixel", DecodeBmp, MakeBmp(1, 1, 2, 0, Palette(4), kPixel24)},
        HostileFile{"ZeroBitsPerPixel", DecodeBmp, MakeBmp(1, 1, 0, 0, {}, kPixel24)},
        HostileFile{"ZeroWidth", DecodeBmp, MakeBmp(0, 1, 24, 0, {}, kPixel24)},
        HostileFile{"ZeroHeight", DecodeBmp, MakeBmp(1, 0, 24, 0, {}, kPixel24)},
        HostileFile{"NegativeWidth", DecodeBmp, MakeBmp(-1, 1, 24, 0, {}, kPixel24)},
        HostileFile{"MostNegativeHeight", DecodeBmp, MakeBmp(1, INT32_MIN, 24, 0, {}, kPixel24)},
        HostileFile{"WidthAbove65535", DecodeBmp, MakeBmp(65536, 1, 24, 0, {}, kPixel24)},
        HostileFile{"HeightBelowMinus65535", DecodeBmp, MakeBmp(1, -65536, 24, 0, {}, kPixel24)},
        HostileFile{"HugeAreaRunLength", DecodeBmp, MakeBmp(65535, 65535, 8, 1, Palette(256), {0, 1})},
        HostileFile{"HugeSizeTinyData", DecodeBmp, MakeBmp(40000, 1000, 24, 0, {}, kPixel24)},
        HostileFile{"TruncatedRows", DecodeBmp, MakeBmp(2, 2, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 1, 2, 3})},
        HostileFile{"TruncatedPalette", DecodeBmp, Truncated(MakeBmp(1, 1, 8, 0, Palette(256), {0, 0, 0, 0}), 54 + 1000)},
        HostileFile{"RunLengthWithoutEnd", DecodeBmp, MakeBmp(4, 4, 8, 1, Palette(256), {4, 1, 0, 0, 4, 1})},
        HostileFile{"RunLengthCutInLiteral", DecodeBmp, MakeBmp(8, 1, 8, 1, Palette(256), {0, 6, 1, 2})},
        HostileFile{"RunLengthCutInDelta", DecodeBmp, MakeBmp(8, 2, 8, 1, Palette(256), {0, 2, 1})},
        HostileFile{"RunLengthOffsetPastEnd", DecodeBmp, WithDataOffset(MakeBmp(2, 2, 8, 1, Palette(256), {0, 1}), 0x7FFFFFF0)}),
    HostileFileName);

TEST(BmpCodec, SaveBmpWritesWhatDecodeBmpReadsBack)
{
    // Must be a writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/kabolter-bmp-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/saved.bmp";
    // Width 3: 9 pixel bytes and 3 pad bytes per row. Channels that survive 565 -> 8 bits -> 565 unchanged.
    Surface picture;
    ASSERT_EQ(picture.Create(3, 2), 1);
    const uint16_t pixels[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    for (int i = 0; i < 6; ++i) {
        picture.Pixels()[i] = pixels[i];
    }
    ASSERT_TRUE(SaveBmp(path.c_str(), picture));
    std::vector<uint8_t> file;
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // c is an int so that a 0xFF byte, which this picture contains, is not mistaken for EOF.
    for (int c; (c = fgetc(f)) != EOF;) {
        file.push_back(uint8_t(c));
    }
    fclose(f);
    // The file goes first, as rmdir removes only an empty directory. Doing both before the checks
    // below means that their failure leaves nothing behind.
    remove(path.c_str());
    rmdir(dir);
    EXPECT_EQ(file.size(), size_t(54 + 2 * 12));
    const DecodeResult r = RunDecoder(DecodeBmp, file);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.pixels, std::vector<uint16_t>(pixels, pixels + 6));
    // A Surface that was never created has nothing to save and must be refused. The directory is
    // already gone, so no file can appear here.
    EXPECT_FALSE(SaveBmp(path.c_str(), Surface()));
}
