// List box: moving the selection, scrolling it into view in both looks, what a tap hits, removing rows, and fonts
// whose rows have no height.
#include <gtest/gtest.h>
#include "engine/gui/ListBox.h"
#include "tests/engine/gui/TinyFont.h"

namespace {

const uint16_t kBack = 0x0010;
const uint16_t kMore = 0x0400;
const uint16_t kFrame = 0xF800;

// Rows of 5 px (the tiny font); the rectangle 60 x 40 at (10, 20) holds 8 rows.
struct ListFixture : ::testing::Test {
    void SetUp() override
    {
        MakeTinyFont(font);
        ASSERT_EQ(screen.Create(100, 80), 1);
        screen.Fill(0);
        list.SetLayout(&screen, &font, 10, 20, 60, 40, 4, 1);
        list.SetColours(kBack, kMore, kFrame);
    }
    void Fill(int n)
    {
        list.Clear();
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(list.AddItem(String("ab"), nullptr, uint32_t(100 + i)));
        }
    }
    BitmapFont font;
    Surface screen;
    ListBox list;
};

}  // namespace

TEST_F(ListFixture, SelectionWrapsAround)
{
    list.SelectNext();
    EXPECT_EQ(list.Selection(), -1);
    list.SelectPrevious();
    EXPECT_EQ(list.Selection(), -1);
    list.SetSelection(0);
    EXPECT_EQ(list.Selection(), -1);
    Fill(3);
    list.SelectPrevious();
    EXPECT_EQ(list.Selection(), 2);
    list.SelectNext();
    EXPECT_EQ(list.Selection(), 0);
    list.SelectPrevious();
    EXPECT_EQ(list.Selection(), 2);
    list.SetSelection(7);
    EXPECT_EQ(list.Selection(), 7) << "stored as given";
    list.SelectNext();
    EXPECT_EQ(list.Selection(), 0) << "stepping on from beyond the last row wraps to the first";
    list.SetSelection(7);
    list.Draw();
    EXPECT_EQ(list.FirstVisible(), 2) << "scrolled as far as the rows go";
    EXPECT_EQ(list.HitTest(30, 27), 2) << "a tap on the first item row selects it";
    EXPECT_EQ(list.Selection(), 2);
    EXPECT_EQ(list.ValueAt(1), 101u);
}

TEST_F(ListFixture, ArrowLookScrollsTheSelectionIntoView)
{
    Fill(12);
    list.SetSelection(10);
    list.Draw();
    EXPECT_EQ(list.FirstVisible(), 5);                  // rows 5..10 in the 6 item rows
    EXPECT_EQ(screen.Row(21)[11], kMore);               // rows above
    EXPECT_EQ(screen.Row(56)[11], kMore);               // 11 > 5 + 8 - 3: rows below
    EXPECT_EQ(screen.Row(30)[11], kBack);
    // row 10 is the last item row, top 20 + 5 x 6, framed; its text "11. ab" from x 13
    EXPECT_EQ(screen.Row(50)[10], kFrame);
    EXPECT_EQ(screen.Row(54)[69], kFrame);
    EXPECT_EQ(InkColumns(screen, 51, 54), 5 * 3);
    EXPECT_EQ(screen.Row(52)[13], kTinyInk);
    list.SetSelection(11);
    list.Draw();
    EXPECT_EQ(list.FirstVisible(), 6);
    EXPECT_EQ(screen.Row(56)[11], kBack);
    list.SetSelection(2);
    list.Draw();
    EXPECT_EQ(list.FirstVisible(), 2);
}

TEST_F(ListFixture, PlainLookScrollsAndFramesWithItsExtras)
{
    list.SetPlain(true);
    Fill(12);
    list.SetSelection(9);
    list.Draw();
    EXPECT_EQ(list.FirstVisible(), 2);                  // 8 rows: 2..9
    // row 9: top 20 + 5 x 7 = 55, frame to x 74 and y 61
    EXPECT_EQ(screen.Row(55)[73], kFrame);
    EXPECT_EQ(screen.Row(60)[10], kFrame);
    EXPECT_EQ(screen.Row(20)[13], kBack);               // first visible row: text 1 px down
    EXPECT_EQ(screen.Row(25)[13], kTinyInk);
    EXPECT_EQ(screen.Row(55)[30], kFrame);
}

TEST_F(ListFixture, HitTestInBothLooks)
{
    struct Case {
        bool plain;
        int selection, x, y;
        int result, selectionAfter;
    };
    const Case cases[] = {
        {false, 0, 30, 20, ListBoxUp, 0},       // top arrow at the first row stays there
        {false, 3, 30, 24, ListBoxUp, 2},
        {false, 4, 70, 60, ListBoxDown, 5},     // right and bottom edges are inside
        {false, 9, 30, 58, ListBoxDown, 9},
        {false, 0, 30, 26, 0, 0},
        {false, 0, 30, 36, 2, 2},
        {false, 0, 71, 30, ListBoxMiss, 0},
        {false, 0, 30, 19, ListBoxMiss, 0},
        {true, 0, 30, 20, 0, 0},
        {true, 0, 70, 40, 4, 4},
        {true, 0, 30, 60, ListBoxMiss, 0},      // the bottom edge lies in row 8, past a list of 8
    };
    for (const Case& c : cases) {
        list.SetPlain(c.plain);
        Fill(c.plain && c.y == 60 ? 8 : 10);
        list.SetSelection(c.selection);
        EXPECT_EQ(list.HitTest(c.x, c.y), c.result) << c.plain << " " << c.x << "," << c.y;
        EXPECT_EQ(list.Selection(), c.selectionAfter) << c.plain << " " << c.x << "," << c.y;
    }
    Fill(0);
    list.SetPlain(false);
    EXPECT_EQ(list.HitTest(30, 20), ListBoxUp);
    EXPECT_EQ(list.Selection(), -1);
    EXPECT_EQ(list.HitTest(30, 26), ListBoxMiss);
}

TEST_F(ListFixture, RemovingRowsKeepsSelectionInTheList)
{
    Fill(4);
    list.SetSelection(3);
    list.RemoveAt(3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Selection(), 2);
    list.RemoveAt(5);
    EXPECT_EQ(list.Count(), 3);
    Fill(1);
    list.SetFirstVisible(4);
    EXPECT_EQ(list.FirstVisible(), 0);
    list.RemoveAt(0);
    EXPECT_EQ(list.Selection(), -1);
    EXPECT_EQ(list.FirstVisible(), 0);
    Fill(6);
    list.SetSelection(5);
    list.SetItemCount(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Selection(), 1);
    EXPECT_EQ(list.ValueAt(1), 101u);
}

TEST_F(ListFixture, RowTextIsPlainAfterItsNumber)
{
    list.SetPlain(true);
    list.Clear();
    ASSERT_TRUE(list.AddItem(String("5%d%"), nullptr, 0));
    list.Draw();
    // "1. 5%d%": six glyphs with ink, the blank transparent
    EXPECT_EQ(InkColumns(screen, 21, 25), 6 * 3);
}

TEST_F(ListFixture, RowsWithoutHeightDrawAndHitNothing)
{
    Fill(3);
    for (int spacing : {-5, -9}) {
        font.SetLineSpacing(spacing);                   // line height 0, then below 0
        for (bool plain : {false, true}) {
            list.SetPlain(plain);
            list.Draw();
            EXPECT_EQ(list.HitTest(30, 30), ListBoxMiss);
        }
    }
    list.SetLayout(&screen, nullptr, 10, 20, 60, 40, 0, 0);
    list.Draw();
    EXPECT_EQ(list.HitTest(30, 30), ListBoxMiss);
    for (int i = 0; i < 100 * 80; ++i) {
        ASSERT_EQ(screen.Pixels()[i], 0);
    }
}
