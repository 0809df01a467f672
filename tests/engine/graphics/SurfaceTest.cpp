// Surface life cycle, the clip rectangle and the blend rule shared by every drawing operation.
#include "engine/graphics/Surface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/Pixel565.h"

namespace {

// Left and top are clamped to the surface first, then right and bottom are kept between them and
// the far edge, so an inverted rectangle collapses to an empty one: 50..20 becomes 50..50. A clip
// equal to the whole surface counts as no clip.
TEST(SurfaceTest, SetClipClampsInOrder) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    int ex0, ey0, ex1, ey1;
    bool hasClip;
  };
  const Case cases[] = {
      {"beyond every side", -5, -5, 500, 500, 0, 0, 240, 320, false},
      {"inside", 10, 20, 30, 40, 10, 20, 30, 40, true},
      {"right below left is empty", 50, 10, 20, 40, 50, 10, 50, 40, true},
      {"bottom below top is empty", 5, 60, 20, 10, 5, 60, 20, 60, true},
      {"left beyond width", 300, 0, 400, 10, 240, 0, 240, 10, true},
      {"exact bounds", 0, 0, 240, 320, 0, 0, 240, 320, false},
  };
  Surface s;
  ASSERT_EQ(1, s.Create(240, 320));
  for (const Case& c : cases) {
    s.SetClip(c.x0, c.y0, c.x1, c.y1);
    int x0, y0, x1, y1;
    s.GetClip(&x0, &y0, &x1, &y1);
    EXPECT_EQ(c.ex0, x0) << c.name;
    EXPECT_EQ(c.ey0, y0) << c.name;
    EXPECT_EQ(c.ex1, x1) << c.name;
    EXPECT_EQ(c.ey1, y1) << c.name;
    EXPECT_EQ(c.hasClip, s.HasClip()) << c.name;
  }
}

TEST(SurfaceTest, EmptySurfaceDrawsNothing) {
  Surface s;
  // A 0 x 0 surface is a valid result, not a failure, so the drawing calls below must cope with an
  // empty clip.
  ASSERT_EQ(1, s.Create(0, 0));
  EXPECT_EQ(0, s.m_clipX1);
  EXPECT_EQ(0, s.m_clipY1);
  Surface src;
  ASSERT_EQ(1, src.Create(4, 4));
  src.Fill(0x1234);
  s.Blit(src, 0, 0);
  s.FillRect(0, 0, 10, 10, 0xFFFF, 255);
  s.HLine(0, 0, 10, 0xFFFF, 255);
  s.FillCircle(0, 0, 5, 0xFFFF, 255);
  s.DrawTransformedSmooth(src, 0, 0, 0, 0, 1, 0, 1, 255, kColourKey);
  s.Clear();
  EXPECT_EQ(0, s.GetPixel(0, 0));
}

TEST(SurfaceTest, SizesBeyondSixteenBitsFail) {
  Surface s;
  // Cut to sixteen bits, 70000 would become 4464 and pass for a valid width, so the size must be
  // checked before it is narrowed.
  EXPECT_EQ(0, s.Create(70000, 2));
  EXPECT_EQ(0, s.Create(-1, 2));
  EXPECT_EQ(nullptr, s.m_pixels);
  EXPECT_EQ(0, s.Width());
}

TEST(SurfaceTest, CopyTakesPixelsButNotTheClip) {
  Surface a, b;
  ASSERT_EQ(1, a.Create(3, 2));
  for (int i = 0; i < 6; ++i) a.m_pixels[i] = (uint16_t)(i * 100);
  // The clip leaves only pixel (1, 1) open, yet all six pixels must arrive in the copy.
  a.SetClip(1, 1, 2, 2);
  ASSERT_EQ(1, b.Copy(a));
  EXPECT_FALSE(b.HasClip());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(i * 100, b.m_pixels[i]);
}

TEST(SurfaceTest, AttachViewsAndDetachForgets) {
  uint16_t buffer[12] = {};
  Surface view;
  EXPECT_EQ(0, view.Attach(buffer, 4, 3));
  view.Fill(0xABCD);
  for (uint16_t p : buffer) EXPECT_EQ(0xABCD, p);
  view.Detach();
  EXPECT_EQ(nullptr, view.m_pixels);
  EXPECT_EQ(0, view.Width());
  EXPECT_EQ(0, view.m_clipX1);
}  // the destructor must not delete the buffer: ASan would report it

TEST(SurfaceTest, ClearAndFillKeepOutsideTheClip) {
  Surface s;
  ASSERT_EQ(1, s.Create(4, 4));
  s.Fill(0x1111);
  s.SetClip(1, 1, 3, 3);
  s.Clear();
  s.SetClip(0, 0, 4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_EQ(inside ? 0 : 0x1111, s.GetPixel(x, y)) << x << "," << y;
    }
}

// The rule per channel, computed with real division and floor.
uint16_t ReferenceBlend(uint16_t s, uint16_t d, int a) {
  const int sc[3] = {s >> 11, (s >> 5) & 63, s & 31}, dc[3] = {d >> 11, (d >> 5) & 63, d & 31};
  int out[3];
  // Floor matters when the source is darker: from 31 towards 0 at weight 1 the step is -31/64,
  // which floors to -1 and gives 30, while integer division would truncate it to 0 and leave 31.
  for (int i = 0; i < 3; ++i) out[i] = dc[i] + (int)std::floor((sc[i] - dc[i]) * a / 64.0);
  return (uint16_t)((out[0] << 11) | (out[1] << 5) | out[2]);
}

// The same rule on two lanes in signed 32-bit arithmetic.
uint16_t TwoLaneBlend(uint16_t s, uint16_t d, int a) {
  // Red and blue can share one word because the blue result stays within 0..31 and so never
  // borrows from red; red's fraction lands in the empty green bits and the final mask drops it.
  // The shift must be arithmetic on a signed value to floor negative differences.
  const int32_t rb = (d & 0xF81F) + ((((int32_t)(s & 0xF81F) - (int32_t)(d & 0xF81F)) * a) >> 6);
  const int32_t g = (d & 0x07E0) + ((((int32_t)(s & 0x07E0) - (int32_t)(d & 0x07E0)) * a) >> 6);
  return (uint16_t)((rb & 0xF81F) | (g & 0x07E0));
}

TEST(SurfaceTest, BlendRuleFloorsTowardsMinusInfinity) {
  struct Case {
    const char* name;
    uint16_t s, d;
    int a;
    uint16_t expected;
  };
  // In the first case red and blue are floor(31 * 63 / 64) = 30 and green is 63 + floor(-63 * 63 /
  // 64) = 0, which packs to 0xF01E.
  const Case cases[] = {
      {"magenta over green at 63", 0xF81F, 0x07E0, 63, 0xF01E},
      {"white over black at 32", 0xFFFF, 0x0000, 32, 0x7BEF},
      {"black over white at 1 floors down", 0x0000, 0xFFFF, 1, 0xF7DE},
      {"weight 0 keeps", 0x1234, 0x4321, 0, 0x4321},
      {"weight 64 replaces", 0x1234, 0x4321, 64, 0x1234},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Blend565(c.s, c.d, c.a)) << c.name;
  // Both documented forms agree with the reference on a spread of pairs and every weight.
  for (uint32_t i = 0; i < 4096; ++i) {
    // Both products wrap as unsigned arithmetic; the odd factor 40503 makes all 4096 values of s
    // distinct.
    const uint16_t s = (uint16_t)(i * 40503u), d = (uint16_t)(i * 2654435761u >> 7);
    for (int a = 0; a <= 64; ++a) {
      ASSERT_EQ(ReferenceBlend(s, d, a), Blend565(s, d, a)) << s << " " << d << " " << a;
      ASSERT_EQ(ReferenceBlend(s, d, a), TwoLaneBlend(s, d, a)) << s << " " << d << " " << a;
    }
  }
}

TEST(SurfaceTest, SaturatingChannelsNeverCarry) {
  EXPECT_EQ(0xFFFF, AddSat565(0x8410, 0x8410));  // every channel at half plus half saturates
  EXPECT_EQ(0xF800 | 0x07E0 | 0x0002, AddSat565(0xF801, 0x07E1));
  // Each channel is 1 minus its maximum and must stop at 0 without borrowing from its neighbour.
  EXPECT_EQ(0x0000, SubSat565(0x0821, 0xFFFF));
  EXPECT_EQ(0x0800, SubSat565(0x1020, 0x0820));  // red 2 - 1, green 1 - 1
}

}  // namespace
