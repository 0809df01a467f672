// Bitmap fonts: the glyph table from the marker row, measuring and alignment, the draw modes, formatted text drawn
// as plain text, and the word-wrapped layout with its end position and character limit.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "engine/graphics/BitmapFont.h"
#include "host/Backend.h"

namespace {

const uint16_t kInk = 0x001F;       // full coverage, and a colour for the keyed and opaque modes
const int kCellHeight = 4;

// A strip of glyphs for codes 32.. with the given widths, each run of markers followed by one unmarked pixel
// (and one before the first). Every cell is solid kInk except its top-left pixel, which is the key colour.
void MakeStrip(BitmapFont& font, const std::vector<int>& widths)
{
    int w = 1;
    for (int gw : widths) {
        w += gw + 1;
    }
    ASSERT_EQ(font.Create(w, kCellHeight + 1), 1);
    font.Fill(0);
    int x = 1;
    for (int gw : widths) {
        for (int i = 0; i < gw; ++i) {
            font.Row(0)[x + i] = kGlyphMarker;
            for (int r = 1; r <= kCellHeight; ++r) {
                font.Row(r)[x + i] = kInk;
            }
        }
        font.Row(1)[x] = kColourKey;
        x += gw + 1;
    }
    ASSERT_TRUE(font.BuildGlyphTable());
}

// Codes 32..127: the blank 3 wide, the others 2 to 4.
void MakeAsciiFont(BitmapFont& font)
{
    std::vector<int> widths;
    for (int code = 32; code < 128; ++code) {
        widths.push_back(code == ' ' ? 3 : 2 + code % 3);
    }
    MakeStrip(font, widths);
}

struct Canvas {
    Canvas(int w, int h)
    {
        surface.Create(w, h);
        surface.Clear();
    }
    // Leftmost column with any non-black pixel in rows [y0, y1), or -1.
    int FirstInk(int y0, int y1) const
    {
        for (int x = 0; x < surface.Width(); ++x) {
            for (int y = y0; y < y1; ++y) {
                if (surface.Row(y)[x] != 0) {
                    return x;
                }
            }
        }
        return -1;
    }
    int InkCount() const
    {
        int n = 0;
        for (int i = 0; i < surface.Width() * surface.Height(); ++i) {
            n += surface.Pixels()[i] != 0;
        }
        return n;
    }
    Surface surface;
};

} // namespace

TEST(BitmapFont, GlyphTableComesFromTheMarkerRuns)
{
    // Row 0: a gap, 5 markers, a gap, 3 markers, a final gap: three glyphs, the last of width 0 at the strip's end.
    BitmapFont font;
    ASSERT_EQ(font.Create(11, 3), 1);
    font.Fill(0);
    for (int x : {1, 2, 3, 4, 5, 7, 8, 9}) {
        font.Row(0)[x] = kGlyphMarker;
    }
    ASSERT_TRUE(font.BuildGlyphTable());
    ASSERT_EQ(font.GlyphCount(), 3);
    EXPECT_EQ(font.m_offsets[0], 1);
    EXPECT_EQ(font.m_widths[0], 5);
    EXPECT_EQ(font.m_offsets[1], 7);
    EXPECT_EQ(font.m_widths[1], 3);
    EXPECT_EQ(font.m_offsets[2], 11);
    EXPECT_EQ(font.m_widths[2], 0);
    font.SetLetterSpacing(2);
    EXPECT_EQ(font.CharWidth(34), 2); // the empty third glyph advances by the spacing only
    EXPECT_EQ(font.CharWidth(35), 0); // past the table: no glyph
    EXPECT_EQ(font.CharWidth(31), 0);

    // Ending row 0 inside the second run gives two glyphs; building again replaces the table.
    font.Row(0)[10] = kGlyphMarker;
    ASSERT_TRUE(font.BuildGlyphTable());
    EXPECT_EQ(font.GlyphCount(), 2);
    EXPECT_EQ(font.m_widths[1], 4);

    BitmapFont empty;
    EXPECT_FALSE(empty.BuildGlyphTable());
    EXPECT_EQ(empty.AverageCharWidth(), 0);
}

TEST(BitmapFont, MeasuringAndAlignment)
{
    BitmapFont font;
    MakeAsciiFont(font);
    font.SetLetterSpacing(1);
    const int ab = font.TextWidth("AB");
    EXPECT_EQ(ab, font.m_widths['A' - 32] + font.m_widths['B' - 32] + 2);
    EXPECT_EQ(font.TextWidth(nullptr), 0);
    EXPECT_EQ(font.WordWidth("AB CD"), ab);

    struct Case {
        const char* name;
        uint32_t    flags;
        int         start;
    };
    const Case cases[] = {
        {"left", 0, 100},
        {"centre", TextCentre, 100 - ab / 2},
        {"right", TextRight, 100 - ab},
        {"both", TextCentre | TextRight, 100 - ab / 2 - ab},
    };
    for (const Case& c : cases) {
        Canvas canvas(200, 10);
        EXPECT_EQ(font.DrawText(&canvas.surface, 100, 2, c.flags, "AB"), ab) << c.name;
        // The top-left pixel of every cell is keyed, so the first ink is one row down at the start column.
        EXPECT_EQ(canvas.FirstInk(2, 6), c.start) << c.name;
    }

    Canvas measured(200, 10);
    EXPECT_EQ(font.DrawText(&measured.surface, 100, 2, TextMeasure | TextCentre, "AB"), ab);
    EXPECT_EQ(measured.InkCount(), 0);

    // Bytes without a glyph are skipped without advancing.
    Canvas plain(200, 10), tabbed(200, 10);
    font.DrawText(&plain.surface, 10, 2, 0, "AB");
    EXPECT_EQ(font.DrawText(&tabbed.surface, 10, 2, 0, "A\tB\n"), ab);
    EXPECT_EQ(memcmp(plain.surface.Pixels(), tabbed.surface.Pixels(), 200 * 10 * 2), 0);

    BitmapFont tall;
    ASSERT_EQ(tall.Create(4, 18), 1);
    tall.SetLineSpacing(-2);
    EXPECT_EQ(tall.LineHeight(), 15);
}

TEST(BitmapFont, DrawModes)
{
    BitmapFont font;
    MakeStrip(font, {3});
    const int w = 3;

    // Keyed: the key pixel stays transparent.
    Canvas keyed(10, 10);
    keyed.surface.Fill(0x1111);
    font.DrawText(&keyed.surface, 2, 2, 0, " ");
    EXPECT_EQ(keyed.surface.Row(2)[2], 0x1111);
    EXPECT_EQ(keyed.surface.Row(2)[3], kInk);

    // Tinted with a shadow: the shadow first at the offset, then the text colour over it.
    font.m_drawMode = FontTinted;
    font.m_shadow = 1;
    font.m_shadowDx = 2;
    font.m_shadowDy = 0;
    font.m_shadowColour = 0x07E0;
    font.m_textColour = 0xF800;
    Canvas tinted(12, 10);
    font.DrawText(&tinted.surface, 2, 2, 0, " ");
    EXPECT_EQ(tinted.surface.Row(3)[2] >> 11, 30);            // 62/64 of red over black
    EXPECT_EQ((tinted.surface.Row(3)[6] >> 5) & 63, 61);      // shadow alone, 62/64 of green
    EXPECT_EQ(tinted.surface.Row(3)[7], 0);

    // Patterned without a pattern draws nothing at all.
    font.m_drawMode = FontPatterned;
    Canvas patterned(12, 10);
    font.DrawText(&patterned.surface, 2, 2, 0, " ");
    EXPECT_EQ(patterned.InkCount(), 0);

    // Opaque with a shadow fills exactly the letter-spacing gap right of each cell.
    font.m_drawMode = FontOpaque;
    font.m_shadow = 1;
    font.m_shadowColour = 0x0123;
    font.SetLetterSpacing(2);
    Canvas opaque(12, 10);
    font.DrawText(&opaque.surface, 1, 1, 0, "  ");
    for (int y = 1; y < 1 + kCellHeight; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool gap = (x >= 1 + w && x < 1 + w + 2) || (x >= 1 + 2 * w + 2 && x < 1 + 2 * w + 4);
            if (gap) {
                EXPECT_EQ(opaque.surface.Row(y)[x], 0x0123) << x << "," << y;
            } else {
                EXPECT_NE(opaque.surface.Row(y)[x], 0x0123) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(opaque.surface.Row(1)[1], kColourKey); // opaque copies the key colour too
    font.SetLetterSpacing(0);
    Canvas noGap(12, 10);
    font.DrawText(&noGap.surface, 1, 1, 0, "  ");
    for (int i = 0; i < 120; ++i) {
        EXPECT_NE(noGap.surface.Pixels()[i], 0x0123);
    }
}

TEST(BitmapFont, PrintDrawsItsExpansionAsPlainText)
{
    BitmapFont font;
    MakeAsciiFont(font);
    Canvas expected(200, 40), printed(200, 40), wrapped(200, 40);
    font.DrawText(&expected.surface, 5, 5, 0, "50%d%%s");
    font.SetTarget(&printed.surface);
    EXPECT_EQ(font.Print(5, 5, 0, "%s", "50%d%%s"), font.TextWidth("50%d%%s"));
    EXPECT_EQ(memcmp(expected.surface.Pixels(), printed.surface.Pixels(), 200 * 40 * 2), 0);
    font.SetTarget(&wrapped.surface);
    EXPECT_EQ(font.PrintWrapped(5, 5, -1, -1, "%s", "50%d%%s"), 1);
    EXPECT_EQ(memcmp(expected.surface.Pixels(), wrapped.surface.Pixels(), 200 * 40 * 2), 0);

    const std::string tooLong(1024, 'x');
    EXPECT_EQ(font.Print(0, 0, 0, tooLong.c_str(), 0), 0);
    EXPECT_EQ(font.Print(0, 0, 0, nullptr), 0);
    // A long expansion is cut to 1023 characters.
    const std::string longText(3000, 'A');
    EXPECT_EQ(font.PrintTo(&printed.surface, 0, 0, TextMeasure, "%s", longText.c_str()),
              1023 * font.CharWidth('A'));
}

struct WrapCase {
    const char* name;
    const char* text;
    int         boxWords;   // box width in widths of "aaa"; 0: no limit
    int         boxLines;   // box height in lines; 0: no limit
    int32_t     lines;
    int32_t     endPos;     // -1: the end of the text
};

class BitmapFontWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(BitmapFontWrap, LinesAndEndPosition)
{
    const WrapCase& c = GetParam();
    BitmapFont font;
    MakeAsciiFont(font);
    const int boxW = c.boxWords > 0 ? c.boxWords * font.TextWidth("aaa") : -1;
    const int boxH = c.boxLines > 0 ? c.boxLines * font.LineHeight() : -1;
    int32_t end = -7;
    int32_t widest = -7;
    Canvas canvas(300, 100);
    EXPECT_EQ(font.DrawWrappedText(&canvas.surface, 0, 0, boxW, boxH, 0, c.text, &end, &widest, -1), c.lines);
    EXPECT_EQ(end, c.endPos < 0 ? int32_t(strlen(c.text)) : c.endPos);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BitmapFontWrap,
    ::testing::Values(
        WrapCase{"TwoWordsWrap", "aaa bbb", 1, 0, 2, -1},
        WrapCase{"OneLineBoxStopsAtTheWord", "aaa bbb", 1, 1, 2, 4},
        WrapCase{"FitsOnOneLine", "aaa bbb", 3, 0, 1, -1},
        WrapCase{"TrailingLineEnd", "aaa\r\n", 1, 0, 1, -1},
        WrapCase{"TrailingBlanks", "aaa  ", 1, 0, 2, -1},
        WrapCase{"DoubledLineEndsGiveAnEmptyParagraph", "a\r\n\r\nb", 0, 0, 3, -1},
        WrapCase{"EmptyText", "", 1, 1, 0, -1},
        WrapCase{"LoneCarriageReturnIsNoBreak", "a\rb", 0, 0, 1, -1},
        WrapCase{"WideWordOnALineOfItsOwn", "a aaaaaaaaa b", 1, 0, 3, -1},
        WrapCase{"ParagraphThatLeavesNoFullLineStops", "aaa\r\nbbb\r\nccc", 0, 3, 2, 10},
        WrapCase{"PagerOffsetsFollowTheText", "aa bb\r\ncc dd\r\nee", 0, 2, 1, 7}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(BitmapFont, WrappedWordsAreDrawnWhereTheLayoutPutsThem)
{
    BitmapFont font;
    MakeAsciiFont(font);
    const int lh = font.LineHeight();
    const int space = font.CharWidth(' ');

    // aaa bbb in a box just wide enough for aaa: bbb starts the second line at x0.
    Canvas two(100, 40);
    const int x0 = 10;
    EXPECT_EQ(font.DrawWrappedText(&two.surface, x0, 0, font.TextWidth("aaa"), -1, 0, "aaa bbb", nullptr, nullptr, -1),
              2);
    EXPECT_EQ(two.FirstInk(lh, 2 * lh), x0);

    // Two blanks: an empty word between, so b starts two space widths after a.
    Canvas blanks(100, 20);
    font.DrawWrappedText(&blanks.surface, 0, 0, -1, -1, 0, "b", nullptr, nullptr, -1);
    const int bAlone = blanks.FirstInk(0, lh);
    Canvas spaced(100, 20);
    font.DrawWrappedText(&spaced.surface, 0, 0, -1, -1, 0, "  b", nullptr, nullptr, -1);
    EXPECT_EQ(spaced.FirstInk(0, lh), bAlone + 2 * space);

    // Centred paragraph that wraps: the first line starts at x0 - whole width / 2, the next at x0.
    Canvas centred(200, 40);
    const char* para = "aaa bbb";
    font.DrawWrappedText(&centred.surface, 100, 0, font.TextWidth("aaa"), -1, TextCentre, para, nullptr, nullptr, -1);
    EXPECT_EQ(centred.FirstInk(0, lh), 100 - font.TextWidth(para) / 2);
    EXPECT_EQ(centred.FirstInk(lh, 2 * lh), 100);
}

TEST(BitmapFont, CharacterLimitShowsThePrefixOfAnUnchangedLayout)
{
    BitmapFont font;
    MakeAsciiFont(font);
    const char* text = "aaa bbb\r\nccc";
    const int boxW = font.TextWidth("aaa");
    int32_t widestFree = 0, widestLimited = 0, endFree = 0, endLimited = 0;
    Canvas free(100, 40), none(100, 40), partial(100, 40), prefix(100, 40);
    const int32_t lines = font.DrawWrappedText(&free.surface, 0, 0, boxW, -1, 0, text, &endFree, &widestFree, -1);
    EXPECT_EQ(font.DrawWrappedText(&none.surface, 0, 0, boxW, -1, 0, text, &endLimited, &widestLimited, 0), lines);
    EXPECT_EQ(widestLimited, widestFree);
    EXPECT_EQ(endLimited, endFree);
    EXPECT_EQ(none.InkCount(), 0);

    // Five characters: "aaa" and the first "b".
    font.DrawWrappedText(&partial.surface, 0, 0, boxW, -1, 0, text, nullptr, nullptr, 5);
    font.DrawText(&prefix.surface, 0, 0, 0, "aaa");
    font.DrawText(&prefix.surface, 0, font.LineHeight(), 0, "b");
    EXPECT_EQ(memcmp(partial.surface.Pixels(), prefix.surface.Pixels(), 100 * 40 * 2), 0);

    int32_t widest = 0;
    EXPECT_EQ(font.WrappedHeight(text, boxW, &widest), 3 * font.LineHeight());
    EXPECT_EQ(widest, widestFree);
}

TEST(BitmapFont, GlyphSpritesDrawWhatTheStripDraws)
{
    BitmapFont font;
    MakeAsciiFont(font);
    for (int kind : {1, 2, 3, 4}) {
        // Partly off the left edge and cut by a clip on the right: every kind clips like the strip blit.
        Canvas strip(40, 10), sprites(40, 10);
        strip.surface.Fill(0x1234);
        sprites.surface.Fill(0x1234);
        strip.surface.SetClip(0, 0, 30, 10);
        sprites.surface.SetClip(0, 0, 30, 10);
        font.DrawText(&strip.surface, -3, 2, 0, "Hello world");
        ASSERT_TRUE(font.BuildGlyphSprites(kind)) << kind;
        font.DrawText(&sprites.surface, -3, 2, 0, "Hello world");
        EXPECT_EQ(memcmp(strip.surface.Pixels(), sprites.surface.Pixels(), 40 * 10 * 2), 0) << "kind " << kind;
        font.FreeGlyphSprites();
        EXPECT_EQ(font.m_sprites.Count(), 0);
    }
}

TEST(BitmapFont, StringsDrawnOnTheScreenAreTraced)
{
    BitmapFont font;
    MakeAsciiFont(font);
    std::vector<uint16_t> frame(200 * 60, 0);
    g_screen.Attach(frame.data(), 200, 60);
    host::ResetTextTrace();
    int x = 0, y = 0, w = 0, h = 0;

    font.DrawText(&g_screen, 100, 10, TextCentre, "Play");
    ASSERT_TRUE(host::FindDrawnText("Play", 0, &x, &y, &w, &h));
    EXPECT_EQ(x, 100 - font.TextWidth("Play") / 2);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(w, font.TextWidth("Play"));
    EXPECT_EQ(h, font.LineHeight());

    // Measuring and drawing elsewhere report nothing; a wrapped layout reports its lines, not its words.
    font.DrawText(&g_screen, 0, 0, TextMeasure, "Measured");
    Canvas offscreen(50, 10);
    font.DrawText(&offscreen.surface, 0, 0, 0, "Hidden");
    EXPECT_FALSE(host::FindDrawnText("Measured", 0, &x, &y, &w, &h));
    EXPECT_FALSE(host::FindDrawnText("Hidden", 0, &x, &y, &w, &h));

    const int boxW = font.TextWidth("Start new game");
    font.DrawWrappedText(&g_screen, 5, 30, boxW, -1, 0, "Start new game now", nullptr, nullptr, -1);
    ASSERT_TRUE(host::FindDrawnText("Start new game", 0, &x, &y, &w, &h));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(w, boxW);
    ASSERT_TRUE(host::FindDrawnText("now", 0, &x, &y, &w, &h));
    EXPECT_EQ(y, 30 + font.LineHeight());

    host::ResetTextTrace();
    g_screen.Detach();
}

TEST(BitmapFont, PagerBuiltOnTheEndPositionAdvancesAndEnds)
{
    BitmapFont font;
    MakeAsciiFont(font);
    const std::string text = "The quick brown fox jumps over the lazy dog.\r\n\r\nA second paragraph follows  with "
                             "doubled blanks, a verylongwordthatfillsalineonitsown and an ending line end.\r\n";
    const int boxW = 12 * font.CharWidth('a');
    const int boxH = 3 * font.LineHeight();
    std::string pages;
    size_t at = 0;
    int count = 0;
    while (at < text.size()) {
        ASSERT_LT(++count, 100) << "the pager does not advance";
        int32_t end = -1;
        font.DrawWrappedText(nullptr, 0, 0, boxW, boxH, TextMeasure, text.c_str() + at, &end, nullptr, -1);
        ASSERT_GT(end, 0);
        ASSERT_LE(at + size_t(end), text.size());
        pages += text.substr(at, size_t(end));
        at += size_t(end);
    }
    EXPECT_EQ(pages, text);
    EXPECT_GT(count, 2);
}

TEST(BitmapFont, HardWrappedBreaksWordsAndSplitsLongOnes)
{
    // Widths: a 3, b 4, c 2, d 3, e 4, f 2, g 3, h 4, i 2, j 3, k 4, blank 3; a box 10 wide.
    BitmapFont font;
    MakeAsciiFont(font);
    std::vector<uint16_t> frame(100 * 60, 0);
    g_screen.Attach(frame.data(), 100, 60);
    font.SetTarget(&g_screen);
    host::ResetTextTrace();
    EXPECT_EQ(font.PrintHardWrapped(0, 0, 10, -1, "%s c %s k", "ab", "defghij"), 5);
    const char* lines[] = {"ab", "c", "def", "ghi", "j k"};
    for (int i = 0; i < 5; ++i) {
        int x = -1, y = -1, w = 0, h = 0;
        ASSERT_TRUE(host::FindDrawnText(lines[i], 0, &x, &y, &w, &h)) << lines[i];
        EXPECT_EQ(x, 0) << lines[i];
        EXPECT_EQ(y, i * font.LineHeight()) << lines[i];
        EXPECT_LE(w, 10) << lines[i];
    }
    // Paragraph ends stay; a box too narrow for one character still shows one per line.
    host::ResetTextTrace();
    EXPECT_EQ(font.PrintHardWrapped(0, 0, 1, -1, "ab\r\nc"), 3);
    font.SetTarget(nullptr);
    EXPECT_EQ(font.PrintHardWrapped(0, 0, 10, -1, "ab"), 1) << "without a target: laid out, nothing drawn";
    g_screen.Detach();
}
