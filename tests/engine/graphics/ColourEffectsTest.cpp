// Colour effects: offset maps from normal maps, the displaced copy, and HSL recolouring.
#include "engine/graphics/ColourEffects.h"

#include <gtest/gtest.h>

#include "engine/core/MathTables.h"
#include "engine/graphics/Surface.h"

namespace {

TEST(ColourEffectsTest, OffsetMapFromNormals) {
  InitMathTables();
  Surface reference, normals, offsets;
  ASSERT_EQ(1, reference.Create(100, 1));
  ASSERT_EQ(1, normals.Create(3, 1));
  ASSERT_EQ(1, offsets.Create(3, 1));
  normals.m_pixels[0] = 0x7BFF;  // flat: no displacement
  normals.m_pixels[1] = 0xFBFF;  // tilted right: whole columns
  normals.m_pixels[2] = 0x7FFF;  // tilted down: whole rows of the reference
  BuildOffsetMap(reference, normals, offsets, 0.5f, 70.0f);
  EXPECT_EQ(0, (int16_t)offsets.m_pixels[0]);
  EXPECT_EQ(15, (int16_t)offsets.m_pixels[1]);
  EXPECT_EQ(1500, (int16_t)offsets.m_pixels[2]);
}

TEST(ColourEffectsTest, OffsetMapBlitKeepsWhatItCannotFetch) {
  Surface src, dst, map;
  ASSERT_EQ(1, src.Create(4, 2));
  for (int i = 0; i < 8; ++i) src.m_pixels[i] = (uint16_t)(0x100 + i);
  ASSERT_EQ(1, dst.Create(4, 2));
  ASSERT_EQ(1, map.Create(4, 2));
  const int16_t o[8] = {0, 1, -10, 4, 3, -1, 100, -7};
  for (int i = 0; i < 8; ++i) map.m_pixels[i] = (uint16_t)o[i];
  dst.Fill(0xAAAA);
  OffsetMapBlit(src, dst, map, 0, 0, 4, 2);
  const uint16_t expected[8] = {0xAAAA, 0x102, 0xAAAA, 0x107, 0x107, 0x104, 0xAAAA, 0x100};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], dst.m_pixels[i]) << i;  // 4 + 3 = 7 lies inside
}

TEST(ColourEffectsTest, OffsetMapStretchesAndClips) {
  Surface src, dst, map;
  ASSERT_EQ(1, src.Create(8, 8));
  for (int i = 0; i < 64; ++i) src.m_pixels[i] = (uint16_t)(0x200 + i);
  ASSERT_EQ(1, dst.Create(8, 8));
  ASSERT_EQ(1, map.Create(2, 1));
  map.m_pixels[0] = 0;
  map.m_pixels[1] = (uint16_t)(int16_t)8;  // one row down
  dst.Fill(0);
  OffsetMapBlit(src, dst, map, -2, 2, 8, 4);  // map columns cover 4 pixels each, 2 of them cut off
  EXPECT_EQ(0, dst.Row(2)[1]);                // third pixel of the rectangle: map column 0
  EXPECT_EQ(src.Row(3)[2], dst.Row(2)[2]);    // fifth: map column 1
  EXPECT_EQ(src.Row(6)[5], dst.Row(5)[5]);
  EXPECT_EQ(0, dst.Row(6)[5]);
  for (int w : {0, -3}) {
    dst.Fill(0);
    OffsetMapBlit(src, dst, map, 0, 0, w, 4);
    OffsetMapBlit(src, dst, map, 0, 0, 4, w);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(0, dst.m_pixels[i]);
  }
}

TEST(ColourEffectsTest, RgbToHslTable) {
  struct Case {
    const char* name;
    int r, g, b;
    float hue, saturation, lightness;
  };
  const Case cases[] = {
      {"red", 255, 0, 0, 0.0f, 1.0f, 128.0f / 255.0f},
      {"green", 0, 255, 0, 120.0f, 1.0f, 128.0f / 255.0f},
      {"blue", 0, 0, 255, 240.0f, 1.0f, 128.0f / 255.0f},
      {"grey", 100, 100, 100, 240.0f, 0.0f, 100.0f / 255.0f},
      {"white", 255, 255, 255, 240.0f, 0.0f, 1.0f},
      {"magenta wraps the hue", 255, 0, 128, 235.0f * 360.0f / 255.0f, 1.0f, 128.0f / 255.0f},
  };
  for (const Case& c : cases) {
    float h, s, l;
    RgbToHsl(c.r, c.g, c.b, &h, &s, &l);
    EXPECT_FLOAT_EQ(c.hue, h) << c.name;
    EXPECT_FLOAT_EQ(c.saturation, s) << c.name;
    EXPECT_FLOAT_EQ(c.lightness, l) << c.name;
  }
}

TEST(ColourEffectsTest, RecolourKeepsLightness) {
  EXPECT_EQ(0xFFFF, RecolourPixel(0xFFFF, 0.0f, 1.0f));
  EXPECT_EQ(0xFFFF, RecolourPixel(0xFFFF, 200.0f, 0.3f));
  EXPECT_EQ(0x0000, RecolourPixel(0x0000, 120.0f, 1.0f));
  EXPECT_EQ(0x07E0, RecolourPixel(0xF800, 120.0f, 1.0f));  // red turned to green
  uint16_t p = 0xF800;
  RecolourPixelInPlace(&p, 240.0f, 1.0f);
  EXPECT_EQ(0x001F, p);
  int r, g, b;
  HslToRgb(0.0f, 0.0f, 0.5f, &r, &g, &b);
  EXPECT_EQ(127, r);
  EXPECT_EQ(127, b);
}

}  // namespace
