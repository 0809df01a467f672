// A font strip built in memory for the widget tests: codes 32..127, every glyph 3 pixels wide and solid kTinyInk
// (the blank transparent), cells kTinyCell high, so the line height is kTinyCell and any text is 3 px a letter.
#pragma once
#include <gtest/gtest.h>
#include "engine/graphics/BitmapFont.h"

const uint16_t kTinyInk = 0xFFFF;
const int kTinyCell = 5;
const int kTinyGlyphW = 3;

inline void MakeTinyFont(BitmapFont& font)
{
    const int glyphs = 96;
    ASSERT_EQ(font.Create(1 + glyphs * (kTinyGlyphW + 1), kTinyCell + 1), 1);
    font.Fill(0);
    for (int g = 0; g < glyphs; ++g) {
        const int x0 = 1 + g * (kTinyGlyphW + 1);
        for (int x = x0; x < x0 + kTinyGlyphW; ++x) {
            font.Row(0)[x] = kGlyphMarker;
            for (int y = 1; y <= kTinyCell; ++y) {
                font.Row(y)[x] = g == 0 ? kColourKey : kTinyInk;
            }
        }
    }
    ASSERT_TRUE(font.BuildGlyphTable());
}

// Columns of rows y0..y1-1 holding ink.
inline int InkColumns(const Surface& s, int y0, int y1)
{
    int n = 0;
    for (int x = 0; x < s.Width(); ++x) {
        for (int y = y0; y < y1; ++y) {
            if (s.Row(y)[x] == kTinyInk) {
                ++n;
                break;
            }
        }
    }
    return n;
}
