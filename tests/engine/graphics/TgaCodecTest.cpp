// TGA decoding: types 2 and 10 at 16, 24 and 32 bits, the row flip, id and colour-map skipping, hostile files.
#include <gtest/gtest.h>
#include "CodecFixtures.h"
#include "DecodeResult.h"
#include "engine/graphics/Pixel565.h"

using codec_fixtures::MakeTga;
using host::E_FAIL;
using host::S_OK;

namespace {

const uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

} // namespace

TEST(TgaCodec, UncompressedTrueColourIsFlippedToTopDown)
{
    // 2 x 2 stored bottom row first: B, G, R.
    const std::vector<uint8_t> data24 = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
    const DecodeResult r24 = RunDecoder(DecodeTga, MakeTga(2, 2, 2, 24, data24));
    ASSERT_EQ(r24.hr, S_OK);
    EXPECT_EQ(r24.width, 2);
    EXPECT_EQ(r24.height, 2);
    EXPECT_EQ(r24.pixels, (std::vector<uint16_t>{kBlue, kWhite, kRed, kGreen}));

    // 32 bits: the alpha byte is ignored.
    const std::vector<uint8_t> data32 = {0x10, 0x20, 0x30, 0x00, 255, 0, 0, 0x80};
    const DecodeResult r32 = RunDecoder(DecodeTga, MakeTga(2, 1, 2, 32, data32));
    ASSERT_EQ(r32.hr, S_OK);
    EXPECT_EQ(r32.pixels, (std::vector<uint16_t>{kBlue, Pack565(0x30, 0x20, 0x10)}));
}

TEST(TgaCodec, UncompressedSixteenBitWordsAreTakenAsTheyAreInStoredOrder)
{
    const std::vector<uint8_t> data = {0x34, 0x12, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00};
    const DecodeResult r = RunDecoder(DecodeTga, MakeTga(2, 2, 2, 16, data));
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.pixels, (std::vector<uint16_t>{0x1234, kRed, kGreen, kBlue}));
}

TEST(TgaCodec, IdAndColourMapAreSkipped)
{
    const std::vector<uint8_t> data = {0, 0, 255};
    const DecodeResult r = RunDecoder(DecodeTga, MakeTga(2, 1, 1, 24, data, 5, 1, 3, 15));
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.pixels, (std::vector<uint16_t>{kRed}));
}

TEST(TgaCodec, RunLengthPacketsAreExpandedAndFlipped)
{
    // 3 x 2, bottom row first: a run of 4 red, then a raw packet of green and blue.
    const std::vector<uint8_t> data = {0x83, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0};
    const DecodeResult r = RunDecoder(DecodeTga, MakeTga(10, 3, 2, 24, data));
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.pixels, (std::vector<uint16_t>{kRed, kGreen, kBlue, kRed, kRed, kRed}));

    // 16-bit pixels of run-length pictures are 565 words as well.
    const DecodeResult r16 = RunDecoder(DecodeTga, MakeTga(10, 2, 1, 16, {0x81, 0x34, 0x12}));
    ASSERT_EQ(r16.hr, S_OK);
    EXPECT_EQ(r16.pixels, (std::vector<uint16_t>{0x1234, 0x1234}));
}

TEST(TgaCodec, PacketsPassingTheLastPixelStopThere)
{
    // A run of 128 and a raw packet of 3 whose last two pixels lie beyond the picture (and beyond the block).
    const DecodeResult run = RunDecoder(DecodeTga, MakeTga(10, 2, 2, 24, {0xFF, 0, 0, 255}));
    ASSERT_EQ(run.hr, S_OK);
    EXPECT_EQ(run.pixels, (std::vector<uint16_t>(4, kRed)));

    const DecodeResult raw = RunDecoder(DecodeTga, MakeTga(10, 1, 1, 24, {0x02, 255, 0, 0}));
    ASSERT_EQ(raw.hr, S_OK);
    EXPECT_EQ(raw.pixels, (std::vector<uint16_t>{kBlue}));
}


// A header announcing a colour map of 1000 entries that the file does not hold.
std::vector<uint8_t> ClaimColourMap(std::vector<uint8_t> f)
{
    f[1] = 1;
    f[5] = 0xE8;
    f[6] = 0x03;
    f[7] = 24;
    return f;
}

const std::vector<uint8_t> kOne24 = {1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Tga, HostilePicture,
    ::testing::Values(
        HostileFile{"Empty", DecodeTga, {}},
        HostileFile{"ShorterThanHeader", DecodeTga, Truncated(MakeTga(2, 1, 1, 24, kOne24), 17)},
        HostileFile{"ColourMapped", DecodeTga, MakeTga(1, 1, 1, 24, kOne24)},
        HostileFile{"Greyscale", DecodeTga, MakeTga(3, 1, 1, 24, kOne24)},
        HostileFile{"RunLengthColourMapped", DecodeTga, MakeTga(9, 1, 1, 24, kOne24)},
        HostileFile{"EightBitDepth", DecodeTga, MakeTga(2, 1, 1, 8, kOne24)},
        HostileFile{"FifteenBitDepth", DecodeTga, MakeTga(2, 1, 1, 15, kOne24)},
        HostileFile{"ColourMapTypeTwo", DecodeTga, MakeTga(2, 1, 1, 24, kOne24, 0, 2)},
        HostileFile{"ZeroWidth", DecodeTga, MakeTga(2, 0, 1, 24, kOne24)},
        HostileFile{"ZeroHeight", DecodeTga, MakeTga(10, 1, 0, 24, kOne24)},
        HostileFile{"HugeRunLength", DecodeTga, MakeTga(10, 65535, 65535, 24, {0xFF, 1, 2, 3})},
        HostileFile{"TruncatedRows", DecodeTga, MakeTga(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
        HostileFile{"TruncatedSixteenBit", DecodeTga, MakeTga(2, 2, 1, 16, {1, 2, 3})},
        HostileFile{"TruncatedPackets", DecodeTga, MakeTga(10, 4, 1, 24, {0x81, 1, 2, 3})},
        HostileFile{"TruncatedRawPacket", DecodeTga, MakeTga(10, 4, 1, 24, {0x03, 1, 2, 3, 4, 5, 6})},
        HostileFile{"RunWithoutItsPixel", DecodeTga, MakeTga(10, 1, 1, 32, {0x80, 1, 2, 3})},
        HostileFile{"ColourMapPastTheEnd", DecodeTga, ClaimColourMap(MakeTga(2, 1, 1, 24, kOne24))}),
    HostileFileName);
