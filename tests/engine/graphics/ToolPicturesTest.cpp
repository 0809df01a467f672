// Pictures as common painting and conversion tools write them: the longer BMP info headers, TGA origins and
// A1R5G5B5 words. Each decodes to the pixels it shows in those tools, or is refused.
#include <gtest/gtest.h>
#include "CodecFixtures.h"
#include "DecodeResult.h"
#include "engine/graphics/Pixel565.h"

using codec_fixtures::MakeBmp;
using codec_fixtures::MakeTga;

namespace {

const uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF, kBlack = 0x0000;
const uint16_t kWhite555 = 0xFFDF, kGreen555 = 0x07C0; // 5-5-5 colours: the lowest green bit stays 0

std::vector<uint8_t> WithDescriptor(std::vector<uint8_t> f, uint8_t descriptor)
{
    f[17] = descriptor;
    return f;
}

std::vector<uint8_t> WithLe32(std::vector<uint8_t> f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        f[at + i] = uint8_t(v >> (8 * i));
    }
    return f;
}

// Rows of B, G, R pixels, each padded to 4 bytes.
std::vector<uint8_t> Rows24(const std::vector<std::vector<uint32_t>>& rows)
{
    std::vector<uint8_t> out;
    for (const std::vector<uint32_t>& row : rows) {
        for (uint32_t c : row) {
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
        }
        out.insert(out.end(), (4 - row.size() * 3 % 4) % 4, 0);
    }
    return out;
}

struct ToolPicture {
    const char*           name;
    DecoderFn             decoder;
    std::vector<uint8_t>  file;
    int32_t               width;
    int32_t               height;
    std::vector<uint16_t> expect; // top row first; empty when the file must be refused
};

class ToolPictures : public ::testing::TestWithParam<ToolPicture> {};

const std::vector<uint8_t> kRedOverBlue24 = Rows24({{0x0000FF, 0x0000FF}, {0xFF0000, 0xFF0000}}); // bottom-up
const std::vector<uint8_t> kRgbw32 = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};

} // namespace

TEST_P(ToolPictures, DecodeToTheirPixelsOrAreRefused)
{
    const ToolPicture& c = GetParam();
    const DecodeResult r = RunDecoder(c.decoder, c.file);
    if (c.expect.empty()) {
        EXPECT_EQ(r.hr, host::E_FAIL);
        EXPECT_FALSE(r.gotPixels);
        return;
    }
    ASSERT_EQ(r.hr, host::S_OK);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.pixels, c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ToolPictures,
    ::testing::Values(
        // BMP info headers of 108 (V4) and 124 (V5) bytes: palette right after them, pixels at the data offset.
        ToolPicture{"BmpV5OnePixel", DecodeBmp, MakeBmp(1, 1, 24, 0, {}, {0x00, 0xFF, 0x00, 0}, 124), 1, 1, {kGreen}},
        ToolPicture{"BmpV4TwentyFourBit", DecodeBmp, MakeBmp(2, 2, 24, 0, {}, kRedOverBlue24, 108), 2, 2,
                    {kRed, kRed, kBlue, kBlue}},
        ToolPicture{"BmpV5TopDownThirtyTwoBit", DecodeBmp, MakeBmp(2, -2, 32, 0, {}, kRgbw32, 124), 2, 2,
                    {kRed, kGreen, kBlue, kWhite}},
        ToolPicture{"BmpV5SixteenBit", DecodeBmp, MakeBmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0xFF, 0x7F}, 124), 2, 1,
                    {kRed, kWhite555}},
        ToolPicture{"BmpV5FourBitPalette", DecodeBmp,
                    MakeBmp(3, 1, 4, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                            {0x32, 0x10, 0, 0}, 124),
                    3, 1, {kWhite, kBlue, kGreen}},
        ToolPicture{"BmpV5EightBitRunLength", DecodeBmp,
                    MakeBmp(3, 2, 8, 1, {0x000000, 0xFF0000, 0x0000FF}, {3, 1, 0, 0, 2, 2, 0, 1}, 124), 3, 2,
                    {kBlue, kBlue, kBlack, kRed, kRed, kRed}},
        // Palettes shorter than 2^bpp (the colours-used count): the pixels still start at the data offset.
        ToolPicture{"BmpShortPalette", DecodeBmp, MakeBmp(4, 1, 8, 0, {0xFF0000, 0x00FF00}, {1, 0, 1, 1}), 4, 1,
                    {kGreen, kRed, kGreen, kGreen}},
        ToolPicture{"BmpV5ShortPalette", DecodeBmp, MakeBmp(2, 1, 8, 0, {0x0000FF, 0xFFFFFF}, {1, 0, 0, 0}, 124),
                    2, 1, {kWhite, kBlue}},
        // Still refused with the longer headers: bit fields and the other compressions; the 12-byte core header;
        // a data offset inside the headers or past the end.
        ToolPicture{"BmpV5BitFields", DecodeBmp, MakeBmp(1, 1, 32, 3, {}, {0, 0, 255, 255}, 124), 0, 0, {}},
        ToolPicture{"BmpV5Png", DecodeBmp, MakeBmp(1, 1, 24, 5, {}, {0, 0, 255, 0}, 124), 0, 0, {}},
        ToolPicture{"BmpCoreHeader", DecodeBmp, WithLe32(MakeBmp(1, 1, 24, 0, {}, {0, 0, 255, 0}), 14, 12), 0, 0,
                    {}},
        ToolPicture{"BmpV5OffsetInsideHeader", DecodeBmp,
                    WithLe32(MakeBmp(1, 1, 24, 0, {}, {0, 0, 255, 0}, 124), 10, 54), 0, 0, {}},
        ToolPicture{"BmpV5OffsetPastEnd", DecodeBmp,
                    WithLe32(MakeBmp(1, 1, 24, 0, {}, {0, 0, 255, 0}, 124), 10, 1000), 0, 0, {}},
        ToolPicture{"BmpInfoLongerThanFile", DecodeBmp,
                    WithLe32(MakeBmp(1, 1, 24, 0, {}, {0, 0, 255, 0}), 14, 0x7FFFFFFF), 0, 0, {}},
        ToolPicture{"BmpNoRoomForPalette", DecodeBmp, MakeBmp(1, 1, 8, 0, {}, {0, 0, 0, 0}, 124), 0, 0, {}},

        // TGA origin bit: top-left pictures are stored top row first, raw and run-length.
        ToolPicture{"TgaTopLeftTwentyFourBit", DecodeTga,
                    WithDescriptor(MakeTga(2, 1, 2, 24, {0, 0, 255, 255, 0, 0}), 0x20), 1, 2, {kRed, kBlue}},
        ToolPicture{"TgaTopLeftRunLength", DecodeTga,
                    WithDescriptor(MakeTga(10, 2, 2, 32, {0x81, 0, 0, 255, 255, 0x01, 0, 255, 0, 255, 255, 0, 0, 255}),
                                   0x28),
                    2, 2, {kRed, kRed, kGreen, kBlue}},
        ToolPicture{"TgaBottomLeftRunLength", DecodeTga,
                    WithDescriptor(MakeTga(10, 2, 2, 32, {0x81, 0, 0, 255, 255, 0x01, 0, 255, 0, 255, 255, 0, 0, 255}),
                                   0x08),
                    2, 2, {kGreen, kBlue, kRed, kRed}},
        // A1R5G5B5: a declared attribute bit makes the words 5-5-5, stored bottom row first unless top-left.
        ToolPicture{"TgaA1R5G5B5", DecodeTga,
                    WithDescriptor(MakeTga(2, 2, 2, 16, {0x00, 0xFC, 0xE0, 0x83, 0x1F, 0x80, 0xFF, 0xFF}), 0x01), 2,
                    2, {kBlue, kWhite555, kRed, kGreen555}},
        ToolPicture{"TgaA1R5G5B5TopLeft", DecodeTga,
                    WithDescriptor(MakeTga(2, 2, 1, 16, {0x00, 0x7C, 0xFF, 0x7F}), 0x21), 2, 1, {kRed, kWhite555}},
        ToolPicture{"TgaA1R5G5B5RunLength", DecodeTga,
                    WithDescriptor(MakeTga(10, 1, 2, 16, {0x00, 0x1F, 0x80, 0x00, 0x00, 0xFC}), 0x01), 1, 2,
                    {kRed, kBlue}},
        // The game's own 16-bit pictures (no attribute bits) stay 565 words in stored order, even marked top-left.
        ToolPicture{"TgaGameSixteenBitTopLeft", DecodeTga,
                    WithDescriptor(MakeTga(2, 1, 2, 16, {0x00, 0xF8, 0x1F, 0x00}), 0x20), 1, 2, {kRed, kBlue}}),
    [](const ::testing::TestParamInfo<ToolPicture>& info) { return std::string(info.param.name); });
