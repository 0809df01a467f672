// The game's own font strips, as the data build packs them: each decodes, yields a glyph for every printable ASCII
// code, and keeps every glyph inside the strip. Skipped when the build has not made data.pak.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/LoadImage.h"
#include "engine/platform/DataFiles.h"

TEST(GameFonts, EveryStripHasAGlyphTableForPrintableText)
{
    const std::string pak = std::string(KABOLTER_BIN_DIR) + "/data.pak";
    struct stat st;
    if (stat(pak.c_str(), &st) != 0) {
        GTEST_SKIP() << "no data.pak in " << KABOLTER_BIN_DIR;
    }
    const bool oldPak = SetPakSourceEnabled(true);
    const bool oldLoose = SetLooseFileSourceEnabled(false);
    const char* const names[] = {
        "fonts\\UPF Silkscreen ReMix 8.bmp", "fonts\\Arial 14.bmp", "fonts\\Arial Black 16 outlined.bmp",
        "fonts\\Microsoft Sans Serif 12.bmp", "fonts\\Verdana 10 bold outlined.bmp",
    };
    for (const char* name : names) {
        BitmapFont font;
        ASSERT_EQ(LoadImage(name, &font, pak.c_str()), host::S_OK) << name;
        ASSERT_TRUE(font.BuildGlyphTable()) << name;
        EXPECT_GE(font.GlyphCount(), 95) << name;
        for (int g = 0; g < font.GlyphCount(); ++g) {
            EXPECT_LE(font.m_offsets[g] + font.m_widths[g], int(font.Width())) << name << " glyph " << g;
        }
        for (int code = 33; code < 127; ++code) {
            EXPECT_GT(font.CharWidth(uint8_t(code)), 0) << name << " code " << code;
        }
        EXPECT_GT(font.LineHeight(), 4) << name;
    }
    SetPakSourceEnabled(oldPak);
    SetLooseFileSourceEnabled(oldLoose);
}
