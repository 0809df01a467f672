// Colour effects: offset maps from normal maps, the displaced copy, and HSL recolouring.
#include "engine/graphics/ColourEffects.h"

#include <gtest/gtest.h>

#include "engine/core/MathTables.h"
#include "engine/graphics/Surface.h"

namespace {

TEST(ColourEffectsTest, OffsetMapFromNormals) {
  InitMathTables();
  Surface reference, normals, offsets;
  // The width of 100 is what turns rows into offsets; the picture's contents play no part in the
  // expected values.
  ASSERT_EQ(1, reference.Create(100, 1));
  ASSERT_EQ(1, normals.Create(3, 1));
  ASSERT_EQ(1, offsets.Create(3, 1));
  // In 5-6-5, 0x7BFF has red 15 of 31 and green 31 of 63, both about halfway. The next two pixels
  // raise red, then green, to its maximum.
  normals.m_pixels[0] = 0x7BFF;  // flat: no displacement
  normals.m_pixels[1] = 0xFBFF;  // tilted right: whole columns
  normals.m_pixels[2] = 0x7FFF;  // tilted down: whole rows of the reference
  BuildOffsetMap(reference, normals, offsets, 0.5f, 70.0f);
  // Offsets are signed but kept in 16-bit pixels, hence the cast on reading.
  EXPECT_EQ(0, (int16_t)offsets.m_pixels[0]);
  EXPECT_EQ(15, (int16_t)offsets.m_pixels[1]);
  // Fifteen rows down, as a linear offset: 15 * 100 = 1500.
  EXPECT_EQ(1500, (int16_t)offsets.m_pixels[2]);
}

TEST(ColourEffectsTest, OffsetMapBlitKeepsWhatItCannotFetch) {
  Surface src, dst, map;
  ASSERT_EQ(1, src.Create(4, 2));
  for (int i = 0; i < 8; ++i) src.m_pixels[i] = (uint16_t)(0x100 + i);
  ASSERT_EQ(1, dst.Create(4, 2));
  ASSERT_EQ(1, map.Create(4, 2));
  // Pixel i is fetched from linear index i + o[i], which must lie within 0 to 7. Pixel 3 reads 3 +
  // 4 = 7, while pixel 2 (-8) and pixel 6 (106) fall outside and keep the fill. Pixel 0 keeps it
  // as well, since offset 0 means no copy.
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
  // Starting at 0x200 keeps every source pixel different from the zero fill.
  for (int i = 0; i < 64; ++i) src.m_pixels[i] = (uint16_t)(0x200 + i);
  ASSERT_EQ(1, dst.Create(8, 8));
  ASSERT_EQ(1, map.Create(2, 1));
  map.m_pixels[0] = 0;
  map.m_pixels[1] = (uint16_t)(int16_t)8;  // one row down
  dst.Fill(0);
  OffsetMapBlit(src, dst, map, -2, 2, 8, 4);  // map columns cover 4 pixels each, 2 of them cut off
  EXPECT_EQ(0, dst.Row(2)[1]);                // third pixel of the rectangle: map column 0
  // The offset is added to the destination's own position, not to one counted from the rectangle's
  // corner: (2, 2) plus 8 pixels is one row down in a source 8 wide.
  EXPECT_EQ(src.Row(3)[2], dst.Row(2)[2]);    // fifth: map column 1
  EXPECT_EQ(src.Row(6)[5], dst.Row(5)[5]);
  // The rectangle covers rows 2 to 5, so row 6 is the first one below it.
  EXPECT_EQ(0, dst.Row(6)[5]);
  // An empty or negative width or height must draw nothing, each tried on its own.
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
  // Lightness is rounded on a 0 to 255 scale: the midpoint 127.5 of red counts as 128. Greys have
  // no hue of their own, yet 240 is expected for them, so callers must look at saturation first.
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
  // At lightness 1 or 0 the hue and saturation cannot show, so white and black come back
  // unchanged.
  EXPECT_EQ(0xFFFF, RecolourPixel(0xFFFF, 0.0f, 1.0f));
  EXPECT_EQ(0xFFFF, RecolourPixel(0xFFFF, 200.0f, 0.3f));
  EXPECT_EQ(0x0000, RecolourPixel(0x0000, 120.0f, 1.0f));
  EXPECT_EQ(0x07E0, RecolourPixel(0xF800, 120.0f, 1.0f));  // red turned to green
  uint16_t p = 0xF800;
  RecolourPixelInPlace(&p, 240.0f, 1.0f);
  EXPECT_EQ(0x001F, p);
  int r, g, b;
  HslToRgb(0.0f, 0.0f, 0.5f, &r, &g, &b);
  // Half of 255 is 127.5, cut down to 127 here, whereas RgbToHsl gives 128 for the same midpoint.
  EXPECT_EQ(127, r);
  EXPECT_EQ(127, b);
}

}  // namespace

TEST(ColourEffectsTest, UnitToByteTable) {
  const struct {
    float unit;
    // The range -1 to 1 maps to (unit + 1) / 2 * 255, rounded down: 0.5 gives 191.25, so 191.
    int byte;
  } cases[] = {{-1.0f, 0}, {0.0f, 127}, {1.0f, 255}, {0.5f, 191}};
  for (const auto& c : cases) EXPECT_EQ(c.byte, UnitToByte(c.unit)) << c.unit;
}

TEST(ColourEffectsTest, DisplaceByColourMap) {
  Surface src, dst, map;
  ASSERT_EQ(1, src.Create(8, 8));
  ASSERT_EQ(1, dst.Create(8, 8));
  ASSERT_EQ(1, map.Create(3, 2));
  for (int i = 0; i < 64; ++i) src.m_pixels[i] = (uint16_t)(100 + i);
  dst.Fill(0xDEAD);
  // red 17 expands to 139 (dx +12): off the source; red 16 to 131 (dx +4); green 32 to 129 (dy +2); green 33 to
  // 133 (dy +6).
  const uint16_t neutral = 0x7BEF;
  // Red steers dx and green dy, each measured from 127: 16 * 255 / 31 is 131, hence +4, and 32 *
  // 255 / 63 is 129, hence +2. Blue is left at 0.
  const uint16_t right4down2 = (16 << 11) | (32 << 5), right12 = (17 << 11) | (32 << 5);
  const uint16_t right4down6 = (16 << 11) | (33 << 5);
  const uint16_t cells[6] = {right4down2, neutral, right12, right4down6, right4down2, right4down2};
  for (int i = 0; i < 6; ++i) map.m_pixels[i] = cells[i];
  dst.SetClip(0, 0, 7, 8);
  DisplaceByColourMap(src, dst, map, 1, 1, 10, 10);  // cut to the map's 3 x 2
  // The cell's shift applies to the destination position: (1, 1) plus (4, 2) reads column 5 of row
  // 3.
  EXPECT_EQ(src.Row(3)[5], dst.Row(1)[1]);
  EXPECT_EQ(0xDEAD, dst.Row(1)[2]) << "neutral colour";
  EXPECT_EQ(0xDEAD, dst.Row(1)[3]) << "beyond the source";
  // Here (1, 2) plus (4, 6) asks for row 8, one past the last row.
  EXPECT_EQ(0xDEAD, dst.Row(2)[1]) << "below the source";
  EXPECT_EQ(src.Row(4)[6], dst.Row(2)[2]);
  EXPECT_EQ(src.Row(4)[7], dst.Row(2)[3]);
  EXPECT_EQ(0xDEAD, dst.Row(1)[4]) << "outside the map";
  dst.Fill(0xDEAD);
  // The right edge is exclusive: column 2, which received a source pixel in the first pass, must
  // now keep the fill.
  dst.SetClip(0, 0, 2, 8);
  DisplaceByColourMap(src, dst, map, 1, 1, 3, 2);
  EXPECT_EQ(0xDEAD, dst.Row(2)[2]) << "outside the clip";
}

TEST(ColourEffectsTest, HsvTable) {
  struct Case {
    const char* name;
    int r, g, b;
    float hue, saturation, value;
  };
  // Dark orange: value is 204 / 255 = 0.8, and hue is 60 * 102 / 204 = 30. Grey has hue 0 here,
  // unlike the 240 of RgbToHsl. Black has a maximum of 0, so saturation cannot be found by
  // dividing by it and must be 0.
  const Case cases[] = {
      {"red", 255, 0, 0, 0.0f, 1.0f, 1.0f},     {"green", 0, 255, 0, 120.0f, 1.0f, 1.0f},
      {"blue", 0, 0, 255, 240.0f, 1.0f, 1.0f},  {"magenta", 255, 0, 255, 300.0f, 1.0f, 1.0f},
      {"grey", 51, 51, 51, 0.0f, 0.0f, 0.2f},   {"black", 0, 0, 0, 0.0f, 0.0f, 0.0f},
      {"dark orange", 204, 102, 0, 30.0f, 1.0f, 0.8f},
  };
  for (const Case& c : cases) {
    // No valid result is -1, so an output that was never written fails the checks; the same holds
    // for r, g and b below.
    float h = -1, s = -1, v = -1;
    RgbToHsv(c.r, c.g, c.b, &h, &s, &v);
    EXPECT_NEAR(c.hue, h, 1e-4f) << c.name;
    EXPECT_NEAR(c.saturation, s, 1e-4f) << c.name;
    EXPECT_NEAR(c.value, v, 1e-4f) << c.name;
    int r = -1, g = -1, b = -1;
    HsvToRgb(h, s, v, &r, &g, &b);
    // The way back through floats may land one step off, so a difference of 1 is accepted.
    EXPECT_NEAR(c.r, r, 1) << c.name;
    EXPECT_NEAR(c.g, g, 1) << c.name;
    EXPECT_NEAR(c.b, b, 1) << c.name;
  }
  int r, g, b;
  HsvToRgb(480.0f, 1.0f, 1.0f, &r, &g, &b);  // one turn more than green
  EXPECT_EQ(0, r);
  EXPECT_EQ(255, g);
  // Hue -120 is the same as 240. With saturation left at 2, value * (1 - saturation) would make
  // red negative instead of 0.
  HsvToRgb(-120.0f, 2.0f, 1.0f, &r, &g, &b);  // blue, saturation held at 1
  EXPECT_EQ(255, b);
  EXPECT_EQ(0, r);
}
