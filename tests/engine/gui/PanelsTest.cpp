// Buttons and 9-part panels: where every skin piece lands, the tail's placement and clamping, skins too small to
// cut into pieces, the greyed look and captions drawn as plain text.
#include <gtest/gtest.h>
#include "engine/gui/Panels.h"
#include "tests/engine/gui/TinyFont.h"

namespace {

const uint16_t kBack = 0x1234;
const uint16_t kTail = 0x0400;

// Every skin pixel tells where it came from: 0x0100 + column + 16 x row (never the key 0).
uint16_t SkinPixel(int sx, int sy) { return uint16_t(0x0100 + sx + 16 * sy); }

void MakeSkin(Surface& skin, int w, int h)
{
    ASSERT_EQ(skin.Create(w, h), 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            skin.Row(y)[x] = SkinPixel(x, y);
        }
    }
}

// Skin coordinate a panel position p (0..size-1) shows along one axis of a 9-pixel skin cut 3/3/3.
int SkinCoord(int p, int size)
{
    if (p < 3) {
        return p;
    }
    if (p >= size - 3) {
        return 6 + p - (size - 3);
    }
    return 3 + (p - 3) % 3;
}

}  // namespace

TEST(Panels, NinePartsCoverThePanelWithCutMiddlePieces)
{
    Surface skin, dst;
    MakeSkin(skin, 9, 9);
    ASSERT_EQ(dst.Create(24, 24), 1);
    dst.Fill(kBack);
    DrawPanel(&dst, &skin, nullptr, nullptr, 2, 1, 22, 21, -1, -1, 255, 0x0000, true, 0, 0);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 2 && x < 22 && y >= 1 && y < 21;
            const uint16_t want = inside ? SkinPixel(SkinCoord(x - 2, 20), SkinCoord(y - 1, 20)) : kBack;
            ASSERT_EQ(dst.Row(y)[x], want) << x << "," << y;
        }
    }
}

TEST(Panels, TailIsClampedAndTakesThePlaceOfAMiddlePiece)
{
    struct Case {
        int tailX, tailY;
        int tailAt;       // panel column of the tail, -1 for none
        bool top;
    };
    // panel 0..20 x 5..25: tail x clamped into 3 .. 20 - 6
    const Case cases[] = {
        {-5, 0, 3, true}, {100, 0, 14, true}, {8, 0, 8, true}, {8, 30, 8, false},
        {8, 15, -1, true}, {-1, 0, -1, true}, {8, -1, -1, true},
    };
    Surface skin, up, down;
    MakeSkin(skin, 9, 9);
    ASSERT_EQ(up.Create(3, 3), 1);
    up.Fill(kTail);
    ASSERT_EQ(down.Create(3, 3), 1);
    down.Fill(kTail + 1);
    for (const Case& c : cases) {
        Surface dst;
        ASSERT_EQ(dst.Create(20, 32), 1);
        dst.Fill(kBack);
        DrawPanel(&dst, &skin, &up, &down, 0, 5, 20, 25, c.tailX, c.tailY, 255, 0x0000, true, 0, 0);
        int tailPixels = 0;
        for (int i = 0; i < 20 * 32; ++i) {
            tailPixels += dst.Pixels()[i] == kTail || dst.Pixels()[i] == kTail + 1;
        }
        if (c.tailAt < 0) {
            EXPECT_EQ(tailPixels, 0) << c.tailX << "," << c.tailY;
            continue;
        }
        EXPECT_EQ(tailPixels, 9) << c.tailX << "," << c.tailY;
        if (c.top) {
            // drawn whole above the panel; the top row leaves its slot empty
            EXPECT_EQ(dst.Row(2)[c.tailAt], kTail) << c.tailX;
            EXPECT_EQ(dst.Row(4)[c.tailAt + 2], kTail) << c.tailX;
            EXPECT_EQ(dst.Row(5)[c.tailAt], kBack) << c.tailX;
            EXPECT_EQ(dst.Row(7)[c.tailAt + 2], kBack) << c.tailX;
            EXPECT_NE(dst.Row(5)[c.tailAt + 3], kBack) << c.tailX;
        } else {
            EXPECT_EQ(dst.Row(22)[c.tailAt], kTail + 1);
            EXPECT_EQ(dst.Row(24)[c.tailAt + 2], kTail + 1);
        }
    }
}

TEST(Panels, SkinWithoutPiecesDrawsNothingAndReturns)
{
    const int sizes[][4] = {{2, 9, 0, 0}, {9, 2, 0, 0}, {1, 1, 0, 0}, {9, 9, 12, 0}, {9, 9, 0, 12}};
    for (const auto& s : sizes) {
        Surface skin, dst;
        MakeSkin(skin, s[0], s[1]);
        ASSERT_EQ(dst.Create(20, 20), 1);
        dst.Fill(kBack);
        DrawPanel(&dst, &skin, nullptr, nullptr, 0, 0, 20, 20, -1, -1, 255, 0x0000, true, s[2], s[3]);
        for (int i = 0; i < 400; ++i) {
            ASSERT_EQ(dst.Pixels()[i], kBack) << s[0] << "x" << s[1];
        }
    }
}

TEST(Panels, ButtonBevelAndGreyedHalf)
{
    Surface normal, greyed;
    for (Surface* s : {&normal, &greyed}) {
        ASSERT_EQ(s->Create(30, 20), 1);
        s->Fill(0x7BEF);
    }
    DrawButton(&normal, nullptr, 5, 4, 20, 12, "", false);
    DrawButton(&greyed, nullptr, 5, 4, 20, 12, "", true);
    EXPECT_EQ(normal.Row(4)[5], kButtonFrame);
    EXPECT_EQ(normal.Row(15)[24], kButtonFrame);
    EXPECT_EQ(normal.Row(5)[6], kButtonHighlight);
    EXPECT_EQ(normal.Row(14)[23], kButtonShadow);
    EXPECT_EQ(normal.Row(5)[23], kButtonFace);     // where highlight meets shadow
    EXPECT_EQ(normal.Row(14)[6], kButtonFace);
    EXPECT_EQ(normal.Row(10)[15], kButtonFace);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const uint16_t n = normal.Row(y)[x], g = greyed.Row(y)[x];
            const bool inside = x >= 5 && x < 25 && y >= 4 && y < 16;
            if (!inside) {
                ASSERT_EQ(g, n) << x << "," << y;
                continue;
            }
            // each channel about half (black frame stays black)
            const int channels[3][2] = {{n >> 11, g >> 11}, {(n >> 5) & 63, (g >> 5) & 63}, {n & 31, g & 31}};
            for (const auto& c : channels) {
                ASSERT_NEAR(c[1], c[0] / 2, 1) << x << "," << y;
            }
        }
    }
}

TEST(Panels, ButtonCaptionIsCentredPlainText)
{
    BitmapFont font;
    MakeTinyFont(font);
    Surface dst;
    ASSERT_EQ(dst.Create(60, 20), 1);
    dst.Fill(0);
    DrawButtonRect(&dst, &font, PanelRect{0, 0, 60, 20}, "%s%%", false);
    // 4 glyphs of 3 columns each, centred on 30; caption top at (20 - 5) / 2 = 7
    EXPECT_EQ(InkColumns(dst, 7, 12), 12);
    EXPECT_EQ(dst.Row(7)[24], kTinyInk);
    EXPECT_EQ(dst.Row(7)[35], kTinyInk);
    EXPECT_NE(dst.Row(7)[23], kTinyInk);
    EXPECT_NE(dst.Row(7)[36], kTinyInk);
    EXPECT_EQ(InkColumns(dst, 0, 7), 0);
}
