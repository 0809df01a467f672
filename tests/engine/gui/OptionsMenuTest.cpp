// Options menu: stepping every kind of item within its range and wrapping at the ends, the value texts, the one
// callback hearing every action and change, page links, key and stylus navigation, the page layout, and rows too
// short to hit.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/graphics/BitmapFont.h"
#include "engine/gui/OptionsMenu.h"
#include "host/Keys.h"
#include "tests/engine/gui/TinyFont.h"

namespace {

const uint16_t kInk = kTinyInk;
const int kCell = kTinyCell;

// Zero letter and line spacing make the layout sums below exact: a row is kCell high, and a text
// is as wide as its glyphs at 3 pixels each.
void MakeFont(BitmapFont& font)
{
    MakeTinyFont(font);
    font.SetLetterSpacing(0);
    font.SetLineSpacing(0);
}

// Fills only the members every test needs; valueNames, help and pageLink keep their defaults until
// a test sets them on the returned record, which must happen before AddItem. The menu reads and
// writes the value through field, so the variable must have the width its type implies (uint8_t
// for a toggle, int32_t for an int or list, float for a float) and stay alive as long as the menu
// uses it. Actions and page links pass null.
OptionItemRecord Record(const char* name, OptionType type, void* field, float minimum, float maximum, float step,
                        const char* format = "")
{
    OptionItemRecord r;
    r.name = name;
    r.type = type;
    r.field = field;
    r.minimum = minimum;
    r.maximum = maximum;
    r.step = step;
    r.format = format;
    return r;
}

// One report, with the titles copied into std::string so that they can be checked after the menu
// call has returned.
struct Heard {
    int32_t key;
    std::string page;
    std::string item;
};

// The context must be the std::vector<Heard> given to SetCallback, since the cast cannot check it.
// Reports are appended in the order they arrive, so an index in the vector is the position of the
// event.
void Hear(OptionsMenu*, void* context, int32_t key, const String& pageTitle, const String&, OptionItem* item)
{
    static_cast<std::vector<Heard>*>(context)->push_back({key, pageTitle.c_str(), item->m_name.c_str()});
}

// The object counterpart of Hear. It leaves the page empty, so only key and item can be compared
// in its reports.
struct Listener : OptionsListener {
    void OnOptionChanged(OptionsMenu*, void*, int32_t key, const String&, const String&, OptionItem* item) override
    {
        heard.push_back({key, "", item->m_name.c_str()});
    }
    std::vector<Heard> heard;
};

} // namespace

TEST(OptionsMenu, ValuesStepWithinTheirRangeAndWrapToTheOtherEndExactly)
{
    // The start is held as a float for all types and converted to int32_t for the int and list
    // cases. All the float values used are multiples of 0.25, which binary floats hold exactly, so
    // the results can be compared without a tolerance.
    struct Case {
        OptionType type;
        float minimum, maximum, step, start;
        bool up;
        float expected;
    };
    const Case cases[] = {
        {OptionInt, 1, 10, 1, 10, true, 1},
        {OptionInt, 1, 10, 1, 1, false, 10},
        {OptionInt, 1, 10, 1, 5, true, 6},
        {OptionInt, 0, 10, 3, 9, true, 0},          // 12 is past the end: the minimum, not 1
        {OptionInt, 0, 10, 3, 2, false, 10},
        {OptionInt, 0, 10, 2.9f, 4, true, 6},       // step truncated to 2
        {OptionFloat, 0.5f, 2.0f, 0.25f, 2.0f, true, 0.5f},
        {OptionFloat, 0.5f, 2.0f, 0.25f, 0.5f, false, 2.0f},
        {OptionFloat, 0.5f, 2.0f, 0.25f, 1.0f, true, 1.25f},
        {OptionList, 0, 2, 1, 2, true, 0},
        {OptionList, 3, 5, 1, 3, false, 5},
    };
    for (const Case& c : cases) {
        OptionsMenu menu;
        menu.AddPage("Page", "");
        int32_t i = (int32_t)c.start;
        float f = c.start;
        // Only the variable that matches the type is handed over, and the same choice is made
        // again when the result is read back.
        void* field = c.type == OptionFloat ? static_cast<void*>(&f) : static_cast<void*>(&i);
        ASSERT_TRUE(menu.AddItem(Record("Item", c.type, field, c.minimum, c.maximum, c.step)));
        menu.ChangeValue(0, 0, c.up);
        const float got = c.type == OptionFloat ? f : (float)i;
        EXPECT_EQ(got, c.expected) << "type " << c.type << " from " << c.start << (c.up ? " up" : " down");
    }
}

// Value texts are stored when an item is added and renewed by a step, by selecting the page or by
// new captions. A plain write to the field does not alter them, which the middle part relies on.
TEST(OptionsMenu, TogglesFlipEitherWayAndValueTextsFollowTheField)
{
    OptionsMenu menu;
    menu.AddPage("Page", "");
    uint8_t sound = 0;
    int32_t volume = 50;
    float speed = 1.0f;
    int32_t detail = 1;
    const char* const names[] = {"Low", "Medium", "High"};
    menu.AddItem(Record("Sound", OptionToggle, &sound, 0, 1, 1));
    menu.AddItem(Record("Volume", OptionInt, &volume, 0, 100, 10, "%d%%"));
    menu.AddItem(Record("Speed", OptionFloat, &speed, 0.5f, 2, 0.25f, "%.2fx"));
    // valueNames is indexed by the field's value, so detail 1 shows "Medium". The array has to
    // cover the whole range of the list, here 0 to 2.
    OptionItemRecord list = Record("Detail", OptionList, &detail, 0, 2, 1);
    list.valueNames = names;
    menu.AddItem(list);

    EXPECT_STREQ(menu.ItemValueText(0, 0), "OFF");
    EXPECT_STREQ(menu.ItemValueText(0, 1), "50%");
    EXPECT_STREQ(menu.ItemValueText(0, 2), "1.00x");
    EXPECT_STREQ(menu.ItemValueText(0, 3), "Medium");

    for (int i = 0; i < 4; ++i) {
        menu.SelectItem(i);
        // The first argument is the key pressed and the second the key that means a step down;
        // they differ here, so each item steps up once: sound 0 to 1, volume 50 to 60, speed 1.0
        // to 1.25 and detail 1 to 2.
        menu.ChangeCurrent(host::VK_RIGHT, host::VK_LEFT);
    }
    menu.SelectItem(0);
    // Sound is 1 after the loop, so two more flips take it to 0 and back to 1.
    menu.ChangeCurrent(host::VK_LEFT, host::VK_LEFT);        // a step down flips a toggle too
    menu.ChangeCurrent(host::VK_LEFT, host::VK_LEFT);
    EXPECT_EQ(sound, 1);
    EXPECT_STREQ(menu.ItemValueText(0, 0), "ON");
    EXPECT_STREQ(menu.ItemValueText(0, 1), "60%");
    EXPECT_STREQ(menu.ItemValueText(0, 2), "1.25x");
    EXPECT_STREQ(menu.ItemValueText(0, 3), "High");

    // A list index outside its names keeps the text it had; a field changed behind the menu's back shows when
    // its page is selected.
    detail = 5;
    volume = 70;
    menu.SelectPage(0);
    EXPECT_STREQ(menu.ItemValueText(0, 3), "High");
    EXPECT_STREQ(menu.ItemValueText(0, 1), "70%");

    // A list built while its field lies outside it shows the nearest end rather than nothing.
    int32_t wide = 4, low = -2;
    OptionItemRecord narrow = Record("Size", OptionList, &wide, 0, 1, 1);
    narrow.valueNames = names;
    menu.AddItem(narrow);
    OptionItemRecord under = Record("Under", OptionList, &low, 0, 1, 1);
    under.valueNames = names;
    menu.AddItem(under);
    EXPECT_STREQ(menu.ItemValueText(0, 4), "Medium");
    EXPECT_STREQ(menu.ItemValueText(0, 5), "Low");

    // New captions reach toggles that already exist without the page being selected again; sound
    // is still 1, so its text turns from "ON" to "Yes".
    menu.SetOnOffCaptions("Yes", "No");
    EXPECT_STREQ(menu.ItemValueText(0, 0), "Yes");
}

// A format is used only when it takes exactly one value of the item's own type; otherwise the
// plain value is shown. With printf, "%s" would read the number as a pointer, "%d of %d" would
// read an argument that was not passed, "%*d" would take the value as a width, and "%d" would
// misread a double. Flags and widths written out in the format, as in "[%03d]", are accepted.
TEST(OptionsMenu, AFormatThatDoesNotFitItsValueIsNotHandedToPrintf)
{
    OptionsMenu menu;
    menu.AddPage("Page", "");
    int32_t n = 7;
    float f = 0.5f;
    menu.AddItem(Record("Text", OptionInt, &n, 0, 9, 1, "%s"));
    menu.AddItem(Record("Two", OptionInt, &n, 0, 9, 1, "%d of %d"));
    menu.AddItem(Record("Star", OptionInt, &n, 0, 9, 1, "%*d"));
    menu.AddItem(Record("Float as int", OptionFloat, &f, 0, 1, 0.1f, "%d"));
    menu.AddItem(Record("Padded", OptionInt, &n, 0, 9, 1, "[%03d]"));
    EXPECT_STREQ(menu.ItemValueText(0, 0), "7");
    EXPECT_STREQ(menu.ItemValueText(0, 1), "7");
    EXPECT_STREQ(menu.ItemValueText(0, 2), "7");
    EXPECT_STREQ(menu.ItemValueText(0, 3), "0.5");
    EXPECT_STREQ(menu.ItemValueText(0, 4), "[007]");
}

// The callback and the listener are registered together and both get each report, so the two
// vectors must end up the same length.
TEST(OptionsMenu, TheCallbackAndListenerHearEveryActionAndChangeWithTheItemTitle)
{
    OptionsMenu menu;
    std::vector<Heard> heard;
    Listener listener;
    menu.SetCallback(Hear, &heard, &listener);
    menu.AddPage("Main", "The main page");
    uint8_t on = 0;
    int32_t level = 3;
    menu.AddItem(Record("Play", OptionAction, nullptr, 0, 0, 0));
    menu.AddItem(Record("Music", OptionToggle, &on, 0, 1, 1));
    menu.AddItem(Record("Level", OptionInt, &level, 1, 5, 1, "%d"));

    menu.SelectItem(0);
    menu.ChangeCurrent(host::VK_RETURN, host::VK_LEFT);
    menu.SelectItem(1);
    menu.ChangeCurrent(host::VK_RIGHT, host::VK_LEFT);
    // '3' selects the third row and steps it up in one call, taking level from 3 to 4.
    EXPECT_TRUE(menu.KeypadKey('3'));
    menu.SelectItem(-1);
    menu.ChangeCurrent(host::VK_RIGHT, host::VK_LEFT);       // nothing selected: nothing to report

    // Three reports from four attempts: the last one had no item selected and must not add an
    // entry.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].key, (int32_t)host::VK_RETURN);
    EXPECT_EQ(heard[0].page, "Main");
    EXPECT_EQ(heard[0].item, "Play");
    EXPECT_EQ(heard[1].item, "Music");
    EXPECT_EQ(heard[2].key, 1);                                 // keypad shortcuts pass 1
    EXPECT_EQ(heard[2].item, "Level");
    EXPECT_EQ(level, 4);
    ASSERT_EQ(listener.heard.size(), 3u);
    EXPECT_EQ(listener.heard[1].item, "Music");
}

// Opening a page through a link refreshes its value texts and clears the selection, so a second
// press of the same key cannot act on an item of the new page by accident.
TEST(OptionsMenu, PageLinksOpenTheirPageWithNothingSelectedAndLeadBack)
{
    OptionsMenu menu;
    std::vector<Heard> heard;
    menu.SetCallback(Hear, &heard, nullptr);
    int32_t volume = 5;
    menu.AddPage("Main", "");
    OptionItemRecord toSound = Record("Sound", OptionPageLink, nullptr, 0, 0, 0);
    // The link is a page index and may be set before that page exists; page 1 is added only after
    // this item. It has to exist by the time the link is followed.
    toSound.pageLink = 1;
    menu.AddItem(toSound);
    menu.AddPage("Sound", "");
    // AddItem appends to the page added last, so from here on items go to "Sound" and no longer to
    // "Main".
    menu.AddItem(Record("Volume", OptionInt, &volume, 0, 10, 1, "%d"));
    OptionItemRecord back = Record("Back", OptionPageLink, nullptr, 0, 0, 0);
    back.pageLink = 0;
    menu.AddItem(back);
    ASSERT_EQ(menu.PageCount(), 2);

    menu.SelectPage(0);
    menu.SelectItem(0);
    // Changed after the text "5" was built, so the "8" expected below can only come from the
    // refresh on opening the page.
    volume = 8;
    menu.ChangeCurrent(host::VK_RETURN, host::VK_LEFT);
    EXPECT_TRUE(menu.IsCurrentPage("Sound"));
    EXPECT_EQ(menu.CurrentItem(), -1);
    EXPECT_STREQ(menu.ItemValueText(1, 0), "8");
    EXPECT_TRUE(heard.empty());         // the menu answers links itself

    menu.SelectItem(menu.FindItem(1, "Back"));
    menu.ChangeCurrent(host::VK_RETURN, host::VK_LEFT);
    EXPECT_EQ(menu.CurrentPage(), 0);
    EXPECT_EQ(menu.CurrentItem(), -1);

    menu.SelectPage(7);                 // past the end: the last page
    EXPECT_EQ(menu.CurrentPage(), 1);
}

// Going down, the order is -1, 0, 1, 2 and back to -1, so one stop in the cycle has nothing
// selected. Going up from 0 leads straight to 2 without that stop.
TEST(OptionsMenu, NextAndPreviousPassThroughNothingSelectedOnlyGoingDown)
{
    OptionsMenu menu;
    menu.NextItem();                    // no page: nothing happens
    EXPECT_EQ(menu.CurrentItem(), -1);
    menu.AddPage("Page", "");
    for (const char* name : {"A", "B", "C"}) {
        menu.AddItem(Record(name, OptionAction, nullptr, 0, 0, 0));
    }
    const int nextFrom[][2] = {{-1, 0}, {0, 1}, {1, 2}, {2, -1}};
    for (const auto& c : nextFrom) {
        menu.SelectItem(c[0]);
        menu.NextItem();
        EXPECT_EQ(menu.CurrentItem(), c[1]) << "next from " << c[0];
    }
    const int previousFrom[][2] = {{-1, 2}, {0, 2}, {2, 1}};
    for (const auto& c : previousFrom) {
        menu.SelectItem(c[0]);
        menu.PreviousItem();
        EXPECT_EQ(menu.CurrentItem(), c[1]) << "previous from " << c[0];
    }
    // The loop left item 1 selected, so the -1 shows that an index one past the end clears the
    // selection instead of being ignored or clamped.
    menu.SelectItem(3);
    EXPECT_EQ(menu.CurrentItem(), -1);
}

// Digits '1' to '9' stand for rows 0 to 8, '0' for row 9, F8 for row 10 and F9 for row 11. Each
// boundary is tried with a page that has just enough rows and with one that is a row short.
TEST(OptionsMenu, KeypadKeysSelectAndStepOnlyRowsThatExist)
{
    struct Case {
        int items;
        int32_t key;
        int selected;           // -1: the key does nothing
    };
    const Case cases[] = {
        {3, '1', 0}, {3, '3', 2}, {3, '4', -1}, {9, '9', 8}, {9, '0', -1}, {10, '0', 9},
        {10, (int32_t)host::VK_F8, -1}, {11, (int32_t)host::VK_F8, 10}, {11, (int32_t)host::VK_F9, -1},
        {12, (int32_t)host::VK_F9, 11}, {12, 'A', -1},
    };
    for (const Case& c : cases) {
        OptionsMenu menu;
        menu.AddPage("Page", "");
        // Sized once before any address is taken; growing the vector later would move the values
        // and leave the menu with dangling pointers.
        std::vector<int32_t> values(c.items, 0);
        for (int i = 0; i < c.items; ++i) {
            menu.AddItem(Record("N", OptionInt, &values[i], 0, 5, 1, "%d"));
        }
        EXPECT_EQ(menu.KeypadKey(c.key), c.selected >= 0) << c.items << " items, key " << c.key;
        EXPECT_EQ(menu.CurrentItem(), c.selected) << c.items << " items, key " << c.key;
        if (c.selected >= 0) {
            // A key that selects a row also steps it, so the value goes from 0 to 1 in the same
            // call.
            EXPECT_EQ(values[c.selected], 1);
        }
    }
}

TEST(OptionsMenu, TapsStepDownOnTheLeftHalfAndUpOnTheRightAndOnlyWhenPressed)
{
    BitmapFont font;
    MakeFont(font);
    Surface screen;
    ASSERT_EQ(screen.Create(100, 100), 1);
    OptionsMenu menu;
    menu.AddPage("Page", "");
    uint8_t flag = 0;
    int32_t n = 5;
    menu.AddItem(Record("Flag", OptionToggle, &flag, 0, 1, 1));
    menu.AddItem(Record("Number", OptionInt, &n, 0, 9, 1, "%d"));
    menu.AddItem(Record("Go", OptionAction, nullptr, 0, 0, 0));
    const int margin = 10;
    // Half the screen height, less half the height of the three rows, plus two lines: 50 - 6 + 8 =
    // 52 with 4-pixel rows. The rows cover y 52 to 55, 56 to 59 and 60 to 63. Tap has to use the
    // same sum as Draw, or taps would hit a different row from the one shown.
    const int top = 100 / 2 - (kCell * 3) / 2 + 2 * kCell;     // 52

    struct Case {
        int x, y, pressed;
        bool result;
        int selected, flag, n;
    };
    // The cases share one menu and build on each other, so their order matters: flag goes 0, 1, 0
    // and n goes 5, 4, 5. Columns 10 to 89 count as inside, with the halves meeting in the middle
    // of the screen. A tap outside the rows returns false and also clears the selection left by
    // the case before.
    const Case cases[] = {
        {20, top, 1, true, 0, 1, 5},                    // left half flips the toggle
        {80, top + 3, 1, true, 0, 0, 5},                // and so does the right half
        {margin, top + kCell, 1, true, 1, 0, 4},        // left edge inside: a step down
        {89, top + 2 * kCell - 1, 1, true, 1, 0, 5},    // right half: a step up
        {60, top + kCell, 0, false, 1, 0, 5},           // not pressed: selected only
        {60, top + 3 * kCell, 1, false, -1, 0, 5},      // below the last row
        {60, top - 1, 1, false, -1, 0, 5},              // above the first
        {100 - margin, top, 1, false, -1, 0, 5},        // right edge outside
        {margin - 1, top, 1, false, -1, 0, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu.Tap(&screen, &font, c.x, c.y, c.pressed, 0, margin), c.result) << c.x << "," << c.y;
        EXPECT_EQ(menu.CurrentItem(), c.selected) << c.x << "," << c.y;
        EXPECT_EQ(flag, c.flag) << c.x << "," << c.y;
        EXPECT_EQ(n, c.n) << c.x << "," << c.y;
    }
    EXPECT_FALSE(menu.Tap(nullptr, &font, 20, top, 1, 0, margin));
}

TEST(OptionsMenu, RowsLessThanAPixelHighAreNeverHitAndDrawWithoutHarm)
{
    BitmapFont font;
    MakeFont(font);
    // The line height is the cell plus the spacing, so this gives 0 and the later -kCell - 3 gives
    // -3. All rows then collapse onto y 32, the middle of the 64-pixel screen, which is why 32 is
    // among the taps.
    font.SetLineSpacing(-kCell);        // line height 0
    ASSERT_EQ(font.LineHeight(), 0);
    Surface screen;
    ASSERT_EQ(screen.Create(64, 64), 1);
    font.SetTarget(&screen);
    OptionsMenu menu;
    menu.AddPage("Page", "");
    uint8_t flag = 0;
    menu.AddItem(Record("Flag", OptionToggle, &flag, 0, 1, 1));
    menu.SelectItem(0);
    for (int y : {0, 32, 34, 40}) {
        EXPECT_FALSE(menu.Tap(&screen, &font, 32, y, 1, 0, 4));
    }
    // Item 0 was selected before the taps; a miss clears it just as a tap outside normal rows
    // does.
    EXPECT_EQ(menu.CurrentItem(), -1);
    EXPECT_EQ(flag, 0);
    font.SetLineSpacing(-kCell - 3);    // negative
    EXPECT_FALSE(menu.Tap(&screen, &font, 32, 32, 1, 0, 4));
    // Nothing is checked afterwards: the call only has to return with a negative row height and an
    // item whose value is drawn.
    menu.Draw(&screen, &font, &font, 0, 4, 1, 0, 1, false);
}

TEST(OptionsMenu, DrawPlacesTitlesValuesAndTheSelectionOnThePageRows)
{
    BitmapFont font;
    MakeFont(font);
    Surface screen;
    ASSERT_EQ(screen.Create(120, 100), 1);
    screen.Clear();
    font.SetTarget(&screen);
    OptionsMenu menu;
    menu.AddPage("Page", "");
    int32_t n = 42;
    menu.AddItem(Record("Size", OptionInt, &n, 0, 99, 1, "%d"));
    menu.AddItem(Record("Go", OptionAction, nullptr, 0, 0, 0));
    const int W = 120, margin = 8;
    // The same sum as for taps, now with two rows: 50 - 4 + 8 = 54, and row 1 starts at 58.
    const int top = 100 / 2 - (kCell * 2) / 2 + 2 * kCell;     // 54
    const int arrow = font.TextWidth(" < ");                    // 9
    // Finds the first and last ink column of pixel row y; both stay -1 when the row has no ink.
    auto inkSpan = [&](int y, int* first, int* last) {
        *first = -1;
        *last = -1;
        for (int x = 0; x < W; ++x) {
            if (screen.Row(y)[x] == kInk) {
                if (*first < 0) {
                    *first = x;
                }
                *last = x;
            }
        }
    };
    // After the two fonts come the vertical offset, the side margin, the box switch, the
    // description's y, the selection style and the switch for keypad labels. Style 99 is passed
    // where no inverted row is wanted.
    menu.Draw(&screen, &font, &font, 0, margin, 0, 0, 99, false);
    int first, last;
    // Row 0: " <" at the margin, the title at arrow + margin, the value ending at W - arrow - margin, "> ".
    EXPECT_EQ(screen.Row(top)[margin + 3], kInk);                                  // the '<'
    EXPECT_EQ(screen.Row(top)[arrow + margin], kInk);                              // title start
    EXPECT_EQ(screen.Row(top)[arrow + margin - 1], 0);
    // 120 - 9 - 8 - 1 = 102 is the last column of the value; the column after it must stay blank.
    EXPECT_EQ(screen.Row(top)[W - arrow - margin - 1], kInk);                      // value end
    EXPECT_EQ(screen.Row(top)[W - arrow - margin], 0);
    // "> " ends at the margin: its blank takes columns 109 to 111, so 108 is the last column of
    // the arrow itself.
    EXPECT_EQ(screen.Row(top)[W - margin - 4], kInk);                              // the '>'
    EXPECT_EQ(screen.Row(top - 1)[arrow + margin], 0);
    // Row 1: an action's title centred.
    inkSpan(top + kCell, &first, &last);
    // "Go" is 6 pixels wide and centred on 60, so it covers columns 57 to 62.
    EXPECT_EQ(first, W / 2 - 3);
    EXPECT_EQ(last, W / 2 + 2);

    // Selection style 0 inverts the selected row from margin - half over W - 2 (margin - half).
    screen.Clear();
    menu.SelectItem(1);
    menu.Draw(&screen, &font, &font, 0, margin, 0, 0, 0, false);
    const int half = kCell / 2;
    // With half = 2 the bar starts at 8 - 2 = 6 and is 120 - 12 = 108 wide, so it ends at column
    // 113. The black background turns to 0xFFFF, while column 5 and the unselected row above stay
    // black.
    EXPECT_EQ(screen.Row(top + kCell)[margin - half], 0xFFFF);
    EXPECT_EQ(screen.Row(top + kCell)[W - (margin - half) - 1], 0xFFFF);
    EXPECT_EQ(screen.Row(top + kCell)[margin - half - 1], 0);
    EXPECT_EQ(screen.Row(top)[margin - half], 0);

    // Keypad labels replace the arrows: " 1" and " 2" at the margin.
    screen.Clear();
    menu.SelectItem(-1);
    menu.Draw(&screen, &font, &font, 0, margin, 0, 0, 99, true);
    EXPECT_EQ(screen.Row(top + kCell)[margin + 3], kInk);
    // Column 108 held the '>' in the first drawing, so black here shows that the right-hand arrow
    // is gone as well.
    EXPECT_EQ(screen.Row(top)[W - margin - 4], 0);
}

TEST(OptionsMenu, BuildingRefusesItemsWithoutAPageAndIndexesOutOfRange)
{
    OptionsMenu menu;
    int32_t n = 0;
    EXPECT_FALSE(menu.AddItem(Record("Lost", OptionInt, &n, 0, 1, 1)));
    EXPECT_EQ(menu.PageCount(), 0);
    for (int p = 0; p < 5; ++p) {       // the page array grows while earlier pages hold items
        menu.AddPage("Page", "");
        menu.AddItem(Record("A", OptionAction, nullptr, 0, 0, 0));
    }
    EXPECT_STREQ(menu.ItemName(0, 0), "A");
    EXPECT_EQ(menu.ItemName(0, 1), nullptr);
    EXPECT_EQ(menu.ItemHelp(0, 0), nullptr);
    EXPECT_EQ(menu.ItemName(5, 0), nullptr);
    EXPECT_FALSE(menu.RemoveItem(0, 1));
    EXPECT_FALSE(menu.RemoveItem(-1, 0));
    EXPECT_FALSE(menu.IsValueItem(0, 0));
    // Indexes that fit no page or item must be ignored; these two calls return nothing, so getting
    // past them is the check.
    menu.ChangeValue(9, 9, true);
    menu.RefreshValueText(-1, 0);
    // Inserting at 0 moves "A" to index 1, and removing the new item moves it back. In between the
    // page holds two items, so the insertion at index 3 would leave a gap and is refused.
    EXPECT_TRUE(menu.InsertItem(4, 0, "Z", "", OptionInt, &n, 0, 3, 1, "%d"));
    EXPECT_TRUE(menu.IsValueItem(4, 0));
    EXPECT_EQ(menu.FindItem(4, "A"), 1);
    EXPECT_FALSE(menu.InsertItem(4, 3, "Y", "", OptionInt, &n, 0, 3, 1, "%d"));
    EXPECT_TRUE(menu.RemoveItem(4, 0));
    EXPECT_EQ(menu.FindItem(4, "A"), 0);
}

TEST(OptionsMenu, ExportHtmlListsEveryItemWithItsRange)
{
    OptionsMenu menu;
    menu.AddPage("Page", "");
    uint8_t flag = 0;
    int32_t n = 0, pick = 0;
    const char* const names[] = {"Red", "Blue"};
    menu.AddItem(Record("Flag", OptionToggle, &flag, 0, 1, 1));
    OptionItemRecord number = Record("Count", OptionInt, &n, 1, 8, 1, "%d");
    number.help = "How many";
    menu.AddItem(number);
    OptionItemRecord list = Record("Team", OptionList, &pick, 0, 1, 1);
    list.valueNames = names;
    menu.AddItem(list);
    String html;
    menu.ExportHtml(html);
    // Every row ends in a newline and the page adds one more, hence the two at the end. A toggle
    // lists both states instead of its current one, a number gives its minimum and maximum, and a
    // list puts a comma and a space after each name, the last included. An item without help keeps
    // an empty cell, so the columns stay aligned.
    EXPECT_STREQ(html.c_str(), "<tr><td>Flag</td><td></td><td>On Off</td></tr>\n"
                               "<tr><td>Count</td><td>How many</td><td>1 to 8</td></tr>\n"
                               "<tr><td>Team</td><td></td><td>Red, Blue, </td></tr>\n\n");
}

TEST(OptionsMenu, BoxedPagesDarkenTheirBoxAndTheSelectedItemsDescriptionIsCentredOrWrapped)
{
    BitmapFont font;
    MakeFont(font);
    Surface screen;
    ASSERT_EQ(screen.Create(60, 80), 1);
    font.SetTarget(&screen);
    OptionsMenu menu;
    menu.AddPage("Page", "");
    OptionItemRecord shortHelp = Record("A", OptionAction, nullptr, 0, 0, 0);
    // The percent sign shows that help is drawn as plain text: treated as a format, it could
    // vanish or read an argument that is not there.
    shortHelp.help = "50%";
    menu.AddItem(shortHelp);
    OptionItemRecord longHelp = Record("B", OptionAction, nullptr, 0, 0, 0);
    longHelp.help = "aaaa bbbb cccc dddd eeee";        // 72 px: wider than the page
    menu.AddItem(longHelp);
    const uint16_t green = 0x07E0;
    const int W = 60, half = kCell / 2, descY = 2;
    const int yOffset = 4;
    // 40 - 4 + 8 + 4 = 48; the offset moves the rows down, and the box around them too.
    const int top = 80 / 2 - (kCell * 2) / 2 + 2 * kCell + yOffset;
    // Counts the ink pixels of row y from x0 up to but not including x1.
    auto inkIn = [&](int y, int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            n += screen.Row(y)[x] == kInk;
        }
        return n;
    };

    screen.Fill(green);
    menu.SelectItem(0);
    menu.Draw(&screen, &font, &font, yOffset, 6, 1, descY, 99, false);
    EXPECT_NE(screen.Row(top + 1)[20], green);                      // inside the box, behind no text
    EXPECT_EQ(screen.Row(top - half - 1)[20], green);               // above it
    EXPECT_EQ(screen.Row(top + 1)[yOffset - half - 1], green);      // left of it (its sides follow the offset)
    EXPECT_EQ(screen.Row(descY + kCell - 1)[1], 0);                 // the description band is black
    EXPECT_EQ(inkIn(descY, 0, W), 9);                               // "50%" with its sign, 3 glyphs
    // The text is 9 pixels wide and starts at 30 - 9 / 2 = 26 with integer division, so it ends at
    // column 34.
    EXPECT_EQ(screen.Row(descY)[W / 2 - 4], kInk);
    EXPECT_EQ(screen.Row(descY)[W / 2 + 4], kInk);

    screen.Fill(green);
    menu.SelectItem(1);
    // The box is switched off this time, so the description is seen to be drawn without it too.
    menu.Draw(&screen, &font, &font, yOffset, 6, 0, descY, 99, false);
    EXPECT_EQ(screen.Row(descY)[half], kInk);                       // wrapped from x = half
    EXPECT_GT(inkIn(descY + kCell, 0, W), 0);                       // onto a second line
}
