// Pop-up messages: balloon size and placement (centred, above or below the anchor, against the edges), the fade-in
// that shows only a growing panel, and taps on the front message, its buttons and its close icon.
#include <gtest/gtest.h>
#include "engine/gui/PopupMessages.h"
#include "tests/engine/gui/TinyFont.h"

namespace {

const uint16_t kBalloon = 0x0841;
const uint16_t kButtonSkin = 0x1082;

// 240 x 320 screen, 24 x 24 skins (corners 8), button width 80, margin 10. With the tiny font (line height 5,
// 3 px a letter) and a maximum width of 56 the wrap box is 20 px: "aaaa bbbb cccc" takes 3 lines 12 px wide.
struct PopupFixture : ::testing::Test {
    void SetUp() override
    {
        MakeTinyFont(font);
        ASSERT_EQ(screen.Create(240, 320), 1);
        screen.Fill(0);
        ASSERT_EQ(skin.Create(24, 24), 1);
        skin.Fill(kBalloon);
        ASSERT_EQ(buttons.Create(24, 24), 1);
        buttons.Fill(kButtonSkin);
        ASSERT_EQ(icon.Create(6, 6), 1);
        icon.Fill(0x001F);
        ASSERT_TRUE(popups.SetSkin(&font, &skin, &buttons, nullptr, nullptr, 80, 56, 10, &icon));
    }
    // Bounding box of drawn (non-black) pixels: x0, y0, x1, y1 (exclusive), all -1 when none.
    void BalloonBox(int box[4]) const
    {
        box[0] = box[1] = 1 << 20;
        box[2] = box[3] = -1;
        for (int y = 0; y < screen.Height(); ++y) {
            for (int x = 0; x < screen.Width(); ++x) {
                if (screen.Row(y)[x] != 0) {
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x + 1);
                    box[3] = std::max(box[3], y + 1);
                }
            }
        }
        if (box[2] < 0) {
            box[0] = box[1] = -1;
        }
    }
    BitmapFont font;
    Surface screen, skin, buttons, icon;
    PopupMessages popups;
};

const char kThreeLines[] = "aaaa bbbb cccc";

}  // namespace

TEST_F(PopupFixture, LayoutSizesAndPlaces)
{
    struct Case {
        const char* text;
        int ax, ay, style, areaW;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        // 12 + 2 x 8 wide, 3 x 5 + 2 x 8 high, centred
        {kThreeLines, -1, -1, 1, -1, 106, 144, 134, 175},
        // buttons: 2 x 8 + 5 higher, at least 3 x 8 + 2 x 80 wide
        {kThreeLines, -1, -1, PopupYesNo, -1, 28, 134, 212, 186},
        {kThreeLines, -1, -1, PopupOk, -1, 28, 134, 212, 186},
        // no room above an anchor near the top: below it
        {kThreeLines, 100, 20, 1, -1, 92, 28, 120, 59},
        // near the right edge: ends at the area's width minus the margin, above the anchor
        {kThreeLines, 235, 200, 1, -1, 202, 161, 230, 192},
        {kThreeLines, 150, 200, 1, 100, 62, 161, 90, 192},
    };
    for (const Case& c : cases) {
        popups.Clear();
        ASSERT_TRUE(popups.Add(&screen, c.text, c.ax, c.ay, c.style, 7, c.areaW, -1));
        const PopupMessage* m = popups.Front();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->x0, c.x0) << c.ax << "," << c.ay << " style " << c.style;
        EXPECT_EQ(m->y0, c.y0) << c.ax << "," << c.ay << " style " << c.style;
        EXPECT_EQ(m->x1, c.x1) << c.ax << "," << c.ay << " style " << c.style;
        EXPECT_EQ(m->y1, c.y1) << c.ax << "," << c.ay << " style " << c.style;
        EXPECT_EQ(m->width, c.x1 - c.x0);
        EXPECT_EQ(m->height, c.y1 - c.y0);
    }
}

TEST_F(PopupFixture, MaximumWidthShrinksToANarrowTarget)
{
    Surface narrow;
    ASSERT_EQ(narrow.Create(60, 100), 1);
    ASSERT_TRUE(popups.SetSkin(&font, &skin, &buttons, nullptr, nullptr, 80, 400, 10, &icon));
    // box 60 - 2 x 18 = 24: "aaaa bbbb" (27 px) needs two lines
    ASSERT_TRUE(popups.Add(&narrow, "aaaa bbbb", -1, -1, 1, 0, -1, -1));
    EXPECT_EQ(popups.m_maxWidth, 60);
    EXPECT_EQ(popups.Front()->height, 2 * 5 + 16);
}

TEST_F(PopupFixture, FadeGrowsThePanelFromItsCentreWithoutText)
{
    ASSERT_TRUE(popups.Add(&screen, kThreeLines, -1, -1, 1, 0, -1, -1));   // 106,144 .. 134,175
    int box[4];
    popups.DrawFront(&screen, 255, 0, 0);
    BalloonBox(box);
    EXPECT_EQ(box[2], -1);                                 // fade 0: nothing
    EXPECT_FALSE(popups.Update(0.125f));
    EXPECT_FALSE(popups.Update(0.125f));
    EXPECT_FALSE(popups.IsFadedIn());
    screen.Fill(0);
    popups.DrawFront(&screen, 255, 0, 0);
    BalloonBox(box);
    // t = 5/6 about the centre (120, 159.5)
    EXPECT_EQ(box[0], int(120.0f + (106.0f - 120.0f) * (0.25f / 0.3f)));
    EXPECT_EQ(box[2], int(120.0f + (134.0f - 120.0f) * (0.25f / 0.3f)));
    EXPECT_EQ(InkColumns(screen, 0, 320), 0);
    EXPECT_TRUE(popups.Update(0.125f));                    // completes the fade, once
    EXPECT_FALSE(popups.Update(0.125f));
    EXPECT_TRUE(popups.IsFadedIn());
    EXPECT_FLOAT_EQ(popups.Front()->shown, 0.375f);
    screen.Fill(0);
    popups.DrawFront(&screen, 255, 5, 0);
    BalloonBox(box);
    EXPECT_EQ(box[0], 111);
    EXPECT_EQ(box[2], 139);
    EXPECT_EQ(InkColumns(screen, 152, 157), 12);           // one word per line, from x0 + 8
    EXPECT_EQ(screen.Row(152)[119], kTinyInk);
    // the font's own look comes back
    FontStyle style;
    font.GetStyle(&style);
    EXPECT_EQ(style.shadow, 0);
}

TEST_F(PopupFixture, OnlyTheFrontMessageAnswersTaps)
{
    ASSERT_TRUE(popups.Add(&screen, kThreeLines, 30, 200, 1, 1, -1, -1));    // 22,161 .. 50,192
    ASSERT_TRUE(popups.Add(&screen, kThreeLines, 150, 200, 1, 2, -1, -1));   // 142,161 .. 170,192
    EXPECT_FALSE(popups.Click(150, 170));
    EXPECT_EQ(popups.Count(), 2);
    EXPECT_EQ(popups.HitFront(50, 192), popups.Front());                     // edges included
    EXPECT_EQ(popups.HitFront(51, 192), nullptr);
    EXPECT_TRUE(popups.Click(30, 170));
    ASSERT_EQ(popups.Count(), 1);
    EXPECT_EQ(popups.Front()->tag, 2);
    EXPECT_TRUE(popups.Click(150, 170));
    EXPECT_EQ(popups.Count(), 0);
    EXPECT_FALSE(popups.Click(150, 170));
}

TEST_F(PopupFixture, QuestionsCloseOnlyThroughTheirButtons)
{
    // 28,134 .. 212,186; gap 8; YES x 36..116, NO x 124..204, y 157..178
    struct Case {
        int x, y;
        bool hit;
        int answer;
    };
    const Case cases[] = {
        {40, 145, false, 0}, {36, 157, true, 1}, {115, 177, true, 1}, {116, 160, false, 0},
        {124, 160, true, 2}, {203, 177, true, 2}, {150, 178, false, 0},
    };
    for (const Case& c : cases) {
        popups.Clear();
        ASSERT_TRUE(popups.Ask(&screen, kThreeLines, 9, -1, -1));
        EXPECT_EQ(popups.Click(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(popups.Count(), c.hit ? 0 : 1) << c.x << "," << c.y;
        EXPECT_EQ(popups.TakeAnswer(9), c.answer) << c.x << "," << c.y;
        EXPECT_EQ(popups.TakeAnswer(9), 0);
    }
    // the buttons are drawn where they answer
    popups.Clear();
    ASSERT_TRUE(popups.Ask(&screen, kThreeLines, 9, -1, -1));
    popups.Update(1.0f);
    popups.DrawFront(&screen, 255, 0, 0);
    EXPECT_EQ(screen.Row(167)[38], kButtonSkin);
    EXPECT_EQ(screen.Row(167)[126], kButtonSkin);
    EXPECT_EQ(screen.Row(167)[120], kBalloon);
}

TEST_F(PopupFixture, CloseIconIsTheOnlyClosingArea)
{
    // 106,144 .. 134,175: icon at (134 - 4 - 3, 144 + 4) = 127,148, 6 x 6
    ASSERT_TRUE(popups.Add(&screen, kThreeLines, -1, -1, PopupClose, 3, -1, -1));
    EXPECT_TRUE(popups.Click(110, 160));
    EXPECT_EQ(popups.Count(), 1);
    EXPECT_TRUE(popups.Click(133, 154));
    EXPECT_EQ(popups.Count(), 1);
    EXPECT_TRUE(popups.Click(127, 148));
    EXPECT_EQ(popups.Count(), 0);
}

TEST_F(PopupFixture, RemoveByTagAndSkinWithoutFont)
{
    for (int tag : {1, 2, 1, 3}) {
        ASSERT_TRUE(popups.Add(&screen, kThreeLines, -1, -1, 1, tag, -1, -1));
    }
    popups.RemoveByTag(1);
    ASSERT_EQ(popups.Count(), 2);
    EXPECT_EQ(popups.Front()->tag, 2);
    EXPECT_FALSE(popups.SetSkin(nullptr, &skin, &buttons, nullptr, nullptr, 1, 1, 1, nullptr));
    EXPECT_EQ(popups.m_maxWidth, 56);
}

TEST_F(PopupFixture, TailPointsDownAtAnAnchorBelowTheBalloon)
{
    Surface tailUp, tailDown;
    ASSERT_EQ(tailUp.Create(8, 8), 1);
    tailUp.Fill(0x0002);
    ASSERT_EQ(tailDown.Create(8, 8), 1);
    tailDown.Fill(0x0003);
    ASSERT_TRUE(popups.SetSkin(&font, &skin, &buttons, &tailUp, &tailDown, 80, 56, 10, nullptr));
    ASSERT_TRUE(popups.Add(&screen, kThreeLines, 150, 200, 1, 0, -1, -1));   // 142,161 .. 170,192
    popups.Update(1.0f);
    popups.DrawFront(&screen, 255, 0, 4);
    // the bottom row starts at 192 + 4 - 8; the tail takes the middle piece's place at the anchor's x
    EXPECT_EQ(screen.Row(188)[150], 0x0003);
    EXPECT_EQ(screen.Row(195)[157], 0x0003);
    EXPECT_EQ(screen.Row(188)[158], kBalloon);
    EXPECT_EQ(screen.Row(188)[149], kBalloon);
    for (int i = 0; i < 240 * 320; ++i) {
        ASSERT_NE(screen.Pixels()[i], 0x0002);
    }
}
