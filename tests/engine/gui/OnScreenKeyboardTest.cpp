// On-screen keyboard: keys found between separator pixels on each row's scan line, both layouts and the shift key,
// the special keys, keys beyond the table, scale 2 and scales that cannot step.
#include <gtest/gtest.h>
#include "engine/gui/OnScreenKeyboard.h"
#include "engine/graphics/Surface.h"

namespace {

const int kKeyW = 16;       // at scale 1; 15 keys a row

// A 240 x 85 picture (times the scale) whose scan lines hold a separator every kKeyW x scale columns.
void MakeKeyboard(Surface& picture, int scale)
{
    ASSERT_EQ(picture.Create(240 * scale, 85 * scale), 1);
    picture.Fill(0x7BEF);
    for (int y : {1, 18, 34, 50, 66}) {
        for (int x = 0; x < picture.Width(); x += kKeyW * scale) {
            picture.Row(y * scale)[x] = 0;
        }
    }
}

struct KeyboardFixture : ::testing::Test {
    void SetUp() override
    {
        MakeKeyboard(picture, 1);
        keyboard.SetPlacement(0, 240, 240, 80);
    }
    // Middle of key k of row r at scale 1.
    int Key(int r, int k) { return keyboard.KeyAt(k * kKeyW + kKeyW / 2, 240 + r * 17 + 8, &picture, 1); }
    Surface picture;
    OnScreenKeyboard keyboard;
};

}  // namespace

TEST_F(KeyboardFixture, KeyTableInBothLayouts)
{
    struct Case {
        int row, key, upper, lower;
    };
    const Case cases[] = {
        {0, 0, -1, -1}, {0, 1, '!', '1'}, {0, 12, '+', '='}, {0, 13, 8, 8}, {0, 14, -1, -1},
        {1, 1, 'Q', 'q'}, {1, 12, '}', ']'}, {1, 13, -1, -1},
        {2, 11, '"', '\''}, {2, 12, -1, -1},
        {3, 0, -1, -1}, {3, 10, '?', '/'}, {3, 11, 13, 13}, {3, 12, 13, 13}, {3, 14, 13, 13},
        {4, 1, -1, -1}, {4, 2, '~', '`'}, {4, 3, '|', '\\'}, {4, 4, 32, 32}, {4, 5, -1, -1}, {4, 14, -1, -1},
    };
    for (bool upper : {true, false}) {
        for (const Case& c : cases) {
            EXPECT_EQ(Key(c.row, c.key), upper ? c.upper : c.lower) << c.row << "/" << c.key << " upper " << upper;
        }
        EXPECT_EQ(Key(2, 0), -1);       // shift
        EXPECT_EQ(keyboard.m_shift, upper ? 0 : 1);
    }
}

TEST_F(KeyboardFixture, TapsOnSeparatorsAndOutsideGiveNothing)
{
    const int taps[][2] = {{16, 260}, {0, 260}, {-1, 260}, {100, 239}, {240, 260}, {100, 325}};
    for (const auto& t : taps) {
        EXPECT_EQ(keyboard.KeyAt(t[0], t[1], &picture, 1), -1) << t[0] << "," << t[1];
    }
    EXPECT_EQ(keyboard.m_shift, 1);
    EXPECT_EQ(keyboard.KeyAt(17, 260, &picture, 1), 'Q');
    EXPECT_EQ(keyboard.KeyAt(31, 260, &picture, 1), 'Q');
    // a separator two pixels wide leaves an empty key between its columns
    picture.Row(18)[17] = 0;
    EXPECT_EQ(keyboard.KeyAt(24, 260, &picture, 1), 'W');
    EXPECT_EQ(keyboard.KeyAt(24, 260, nullptr, 1), -1);
}

TEST(OnScreenKeyboard, ScaleTwoRowsAndScanLines)
{
    Surface picture;
    MakeKeyboard(picture, 2);
    OnScreenKeyboard keyboard;
    keyboard.SetPlacement(10, 20, 480, 160);
    // rows 34 high, keys 32 wide
    EXPECT_EQ(keyboard.KeyAt(10 + 32 + 16, 20 + 3 * 34 + 10, &picture, 2), 'Z');
    EXPECT_EQ(keyboard.KeyAt(10 + 4 * 32 + 1, 20 + 4 * 34 + 30, &picture, 2), 32);
    EXPECT_EQ(keyboard.KeyAt(10 + 32 + 16, 20 + 33, &picture, 2), '!');
    for (int scale : {0, -1}) {
        EXPECT_EQ(keyboard.KeyAt(10 + 32 + 16, 20 + 40, &picture, scale), -1) << scale;
    }
}

TEST(OnScreenKeyboard, DrawsThePictureOfTheLayout)
{
    Surface lower, upper, dst;
    ASSERT_EQ(lower.Create(4, 2), 1);
    lower.Fill(0x1111);
    ASSERT_EQ(upper.Create(4, 2), 1);
    upper.Fill(0x2222);
    ASSERT_EQ(dst.Create(10, 10), 1);
    dst.Fill(0);
    OnScreenKeyboard keyboard;
    keyboard.SetPlacement(3, 5, 4, 2);
    keyboard.Draw(&dst, &lower, &upper);
    EXPECT_EQ(dst.Row(5)[3], 0x2222);
    EXPECT_EQ(dst.Row(6)[6], 0x2222);
    EXPECT_EQ(dst.Row(4)[3], 0);
    keyboard.m_shift = 0;
    keyboard.Draw(&dst, &lower, &upper);
    EXPECT_EQ(dst.Row(5)[3], 0x1111);
}
