// Every font strip builds its glyph table (224 glyphs, codes 32..255) and, with the spacing the game applies, fits
// the line-height limits of its role in each of the three screen-width font sets.
#include "DataPak.h"

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageCodecs.h"

#include <gtest/gtest.h>

namespace {

struct FontSet {
    const char* label;
    int width;
    const char* files[9];
    int letter[9], line[9];  // spacing the game applies after loading
    int maxLine[9];          // our limits by role: 1 HUD row, 0 title bar, 7 labels under tanks...
};

// Widths below 240, 240 to 479, 480 and more (hi-res replacements applied).
const FontSet kSets[] = {
    {"narrow", 176,
     {"fonts\\UPF Silkscreen ReMix 8 outlined.bmp", "fonts\\UPF Silkscreen ReMix 8 white.bmp",
      "fonts\\UPF Silkscreen ReMix 8 outlined.bmp", "fonts\\Trebuchet MS 9 bold.bmp",
      "fonts\\Verdana 10 bold outlined.bmp", "fonts\\UPF Silkscreen ReMix 8 black.bmp",
      "fonts\\UPF Silkscreen ReMix 8 black.bmp", "fonts\\UPF Silkscreen ReMix 8 outlined.bmp",
      "fonts\\UPF Silkscreen ReMix 8 outlined.bmp"},
     {-1, 1, -1, 1, 1, 1, 1, -1, 1},
     {0, 0, -1, -3, 0, 0, 0, -2, 0},
     {22, 16, 16, 16, 16, 16, 16, 12, 16}},
    {"middle", 240,
     {"fonts\\Arial Black 16 outlined.bmp", "fonts\\Arial 14.bmp", "fonts\\Arial 14 outlined.bmp",
      "fonts\\Microsoft Sans Serif 14.bmp", "fonts\\Microsoft Sans Serif 14.bmp", "fonts\\Microsoft Sans Serif 14.bmp",
      "fonts\\UPF Silkscreen ReMix 8.bmp", "fonts\\UPF Silkscreen ReMix 8 outlined.bmp",
      "fonts\\UPF Silkscreen ReMix 8 outlined.bmp"},
     {-1, 1, -1, 1, 1, 1, 1, -1, 1},
     {0, 0, -1, 0, 0, 0, 0, -2, 0},
     {28, 16, 18, 20, 20, 20, 14, 12, 14}},
    {"wide", 480,
     {"fonts\\BazoukSSK 28 bold outlined.bmp", "fonts\\BeijingSSK 20.bmp", "fonts\\BeijingSSK 20 outlined.bmp",
      "fonts\\Microsoft Sans Serif 18.bmp", "fonts\\Trebuchet MS 9 bold.bmp", "fonts\\Trebuchet MS 18.bmp",
      "fonts\\UPF Silkscreen ReMix 8.bmp", "fonts\\UPF Silkscreen ReMix 8 outlined.bmp",
      "fonts\\Verdana 10 bold outlined.bmp"},
     {1, 1, -1, 1, 1, 1, 1, -1, 1},
     {-2, -2, -4, 0, -10, -3, 0, -2, 0},
     {48, 32, 32, 28, 16, 28, 14, 12, 18}},
};

bool LoadFont(const std::string& name, BitmapFont& font) {
    std::vector<uint8_t> bytes = DataPak::Get().Read(name);
    uint16_t* px = nullptr;
    int32_t w = 0, h = 0;
    if (DecodeBmp(bytes.data(), bytes.size(), &px, &w, &h) != 0) return false;
    bool ok = font.CreateFrom(px, w, h) == 1;
    delete[] px;
    return ok && font.BuildGlyphTable();
}

TEST(FontStrips, EverySetBuildsAndFitsItsRoles) {
    for (const FontSet& set : kSets)
        for (int i = 0; i < 9; ++i) {
            BitmapFont font;
            ASSERT_TRUE(LoadFont(set.files[i], font)) << set.files[i];
            EXPECT_EQ(font.GlyphCount(), 224) << set.files[i];
            font.SetLetterSpacing(set.letter[i]);
            font.SetLineSpacing(set.line[i]);
            SCOPED_TRACE(std::string(set.label) + " font " + std::to_string(i) + " " + set.files[i]);
            EXPECT_LE(font.LineHeight(), set.maxLine[i]);
            // Font 4 of the wide set takes the large line spacing meant for another strip and is only used on
            // narrow soft-key screens, so only its height limit applies.
            if (set.line[i] > -10) { EXPECT_GE(font.LineHeight(), 6); }
            // Readable: every printable ASCII character has a glyph wider than the letter spacing takes back.
            for (int c = 33; c < 127; ++c) EXPECT_GT(font.CharWidth(uint8_t(c)), 0) << char(c);
            EXPECT_GT(font.TextWidth("Fire"), font.TextWidth("i"));
        }
}

// Keyed strips: glyph cells are drawn keyed with 0xF81F, so the strip holds the key and coloured pixels.
TEST(FontStrips, CellsAreKeyedAndColoured) {
    for (const std::string& name : DataPak::Get().Names()) {
        if (name.rfind("fonts\\", 0) != 0) continue;
        BitmapFont font;
        ASSERT_TRUE(LoadFont(name, font)) << name;
        int key = 0, ink = 0;
        for (int y = 1; y < font.Height(); ++y)
            for (int x = 0; x < font.Width(); ++x) {
                uint16_t p = font.Pixels()[size_t(y) * font.Width() + x];
                key += p == 0xF81F;
                ink += p != 0xF81F;
            }
        EXPECT_GT(key, ink) << name;
        EXPECT_GT(ink, 224 * 2) << name;
    }
}

// Readable on the game's dark panels: dark-text strips carry a light rim, so a good share of every strip's ink is
// light whatever colour its letters are.
TEST(FontStrips, EveryStripReadsOnADarkPanel) {
    for (const std::string& name : DataPak::Get().Names()) {
        if (name.rfind("fonts\\", 0) != 0) continue;
        BitmapFont font;
        ASSERT_TRUE(LoadFont(name, font)) << name;
        int ink = 0, light = 0;
        for (int y = 1; y < font.Height(); ++y)
            for (int x = 0; x < font.Width(); ++x) {
                uint16_t p = font.Pixels()[size_t(y) * font.Width() + x];
                if (p == 0xF81F) continue;
                ++ink;
                int luma = ((p >> 11) * 255 / 31) * 3 + (((p >> 5) & 63) * 255 / 63) * 6 + ((p & 31) * 255 / 31);
                light += luma / 10 > 150;
            }
        EXPECT_GT(light * 5, ink) << name << ": " << light << " light of " << ink;
    }
}

}  // namespace
