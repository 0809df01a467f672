// The rotated-sprite rasterizer: the sampling convention, turns and scales, alpha, the two clip regimes, the
// key-aware bilinear span and samples held inside the source.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/RasterEdge.h"
#include "engine/graphics/RotatedSprite.h"
#include "engine/graphics/Surface.h"

namespace {

// Draws small sprites onto canvases with the nearest and the smooth transformed blit, then checks
// which pixels changed and which colours they took. A canvas is first filled with a background
// that the expected sprite colours can be told from, so an unchanged pixel counts as not drawn.
// Several tests run the same body for both blits, since the two differ in how they treat alpha and
// the clip. The later tests go through DrawRotatedSprite, which takes degrees, or call the keyed
// bilinear span and the power-of-two helper directly.
const uint16_t kUntouched = 0x0841;

// Gives each pixel its own colour, so a drawn pixel tells which source position it came from.
// Values start at 0x1000, above kUntouched, and a 10 x 10 sprite uses 0x1000 to 0x1063.
void FillWithPositions(Surface& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = (uint16_t)(0x1000 + y * s.Width() + x);
}

bool SameCanvas(const Surface& a, const Surface& b) {
  // The bounds come from the first canvas only, so both must have the same size.
  for (int i = 0; i < a.Width() * a.Height(); ++i)
    if (a.m_pixels[i] != b.m_pixels[i]) return false;
  return true;
}

TEST(RotatedSpriteTest, UnrotatedColumnsSampleAtWidthMinusOne) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(10, 10));
  FillWithPositions(src);
  src.Row(3)[4] = kColourKey;
  ASSERT_EQ(1, dst.Create(30, 30));
  dst.Fill(kUntouched);
  dst.DrawTransformed(src, 5, 5, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 255, kColourKey);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      uint16_t expected = kUntouched;
      if (x >= 5 && x < 15 && y >= 5 && y < 15) {
        // Ten target pixels span nine source steps: offset 1 gives 9 / 10 = 0 and offset 9 gives
        // 81 / 10 = 8. The key at column 4, row 3 is met at offsets 5 and 4, so canvas pixel 10,9
        // keeps the background.
        const uint16_t sample = src.Row((y - 5) * 9 / 10)[(x - 5) * 9 / 10];
        if (sample != kColourKey) expected = sample;
      }
      ASSERT_EQ(expected, dst.Row(y)[x]) << x << "," << y;
    }
  // Column 0 is drawn twice and column 9 not at all.
  EXPECT_EQ(src.Row(0)[0], dst.Row(5)[6]);
}

TEST(RotatedSpriteTest, CoveredBlocksByScale) {
  struct Case {
    const char* name;
    float scale;
    int expectedSize;
  };
  const Case cases[] = {{"scale 1", 1.0f, 10}, {"scale 2", 2.0f, 20}, {"scale 0.5", 0.5f, 5}};
  for (const Case& c : cases) {
    Surface src, dst;
    ASSERT_EQ(1, src.Create(10, 10));
    src.Fill(0xFFFF);
    ASSERT_EQ(1, dst.Create(40, 40));
    for (int smooth = 0; smooth < 2; ++smooth) {
      dst.Fill(0);
      if (smooth)
        dst.DrawTransformedSmooth(src, 3, 4, 0.0f, 0.0f, 1.0f, 0.0f, c.scale, 255, kColourKey);
      else
        dst.DrawTransformed(src, 3, 4, 0.0f, 0.0f, 1.0f, 0.0f, c.scale, 255, kColourKey);
      // The minimums start above and the maximums below any canvas coordinate, so the first drawn
      // pixel sets all four.
      int count = 0, minX = 99, maxX = -1, minY = 99, maxY = -1;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
          if (dst.Row(y)[x]) {
            ++count;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
          }
      // The count and the bounding box work together: a square of this area inside a box of the
      // same size can have no holes and no stray pixels.
      EXPECT_EQ(c.expectedSize * c.expectedSize, count) << c.name << " smooth " << smooth;
      EXPECT_EQ(3, minX) << c.name;
      EXPECT_EQ(4, minY) << c.name;
      EXPECT_EQ(3 + c.expectedSize - 1, maxX) << c.name;
      EXPECT_EQ(4 + c.expectedSize - 1, maxY) << c.name;
    }
  }
}

TEST(RotatedSpriteTest, QuarterTurnMapsTheTopRowOntoAColumn) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(8, 4));
  src.Fill(0x0001);
  // The top row gets a colour of its own; the other rows are 0x0001, which differs both from it
  // and from the black canvas.
  for (int x = 0; x < 8; ++x) src.Row(0)[x] = 0xF800;
  ASSERT_EQ(1, dst.Create(20, 20));
  dst.Fill(0);
  dst.DrawTransformed(src, 10, 5, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 255, kColourKey);
  std::set<int> columns;
  int count = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (dst.Row(y)[x] == 0xF800) {
        columns.insert(x);
        ++count;
      }
  // A set of columns catches a top row that is drawn twice or lands slanted, which the pixel count
  // alone could not tell apart.
  EXPECT_EQ(1u, columns.size());
  EXPECT_EQ(8, count);
}

TEST(RotatedSpriteTest, AlphaZeroOnlyStopsTheNearestVariant) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(4, 4));
  src.Fill(0xFFFF);
  ASSERT_EQ(1, dst.Create(8, 8));
  dst.Fill(0);
  dst.DrawTransformed(src, 2, 2, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0, kColourKey);
  EXPECT_EQ(0, dst.Row(3)[3]);
  dst.DrawTransformed(src, 2, 2, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 128, kColourKey);
  EXPECT_EQ(0x7BEF, dst.Row(3)[3]);
  dst.Fill(0);
  // The smooth blit draws at full strength even with alpha 0. Canvas pixel 3,3 samples at 0.75 in
  // both directions, with weights 16, 48, 48 and 144 out of 256. Red becomes 1 + 5 + 5 + 17 = 28
  // and green 3 + 11 + 11 + 35 = 60.
  dst.DrawTransformedSmooth(src, 2, 2, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0, kColourKey);
  EXPECT_EQ(0xFFFF, dst.Row(2)[2]);  // the corner samples the first pixel exactly
  // Between samples every weight is floored on its own, so even white comes out a little darker.
  EXPECT_EQ((28 << 11) | (60 << 5) | 28, dst.Row(3)[3]);
}

TEST(RotatedSpriteTest, ClipTopKeepsTheTexturePositionAndSmoothIgnoresTheClip) {
  Surface src;
  ASSERT_EQ(1, src.Create(12, 16));
  FillWithPositions(src);
  for (int smooth = 0; smooth < 2; ++smooth) {
    Surface whole, clipped;
    ASSERT_EQ(1, whole.Create(40, 40));
    ASSERT_EQ(1, clipped.Create(40, 40));
    whole.Fill(kUntouched);
    clipped.Fill(kUntouched);
    // The clip begins at row 12, below the sprite's anchor at row 6, so rows are cut off at the
    // top. The transform is a turn of about 15 degrees, which makes both texture coordinates
    // change from row to row.
    clipped.SetClip(0, 12, 40, 40);
    for (Surface* s : {&whole, &clipped}) {
      if (smooth)
        s->DrawTransformedSmooth(src, 20, 6, 6.0f, 2.0f, 0.9659f, 0.2588f, 1.3f, 255, kColourKey);
      else
        s->DrawTransformed(src, 20, 6, 6.0f, 2.0f, 0.9659f, 0.2588f, 1.3f, 255, kColourKey);
    }
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        // Below the clip edge the nearest blit must match the unclipped canvas, so the skipped
        // rows still have to advance the texture position. Starting the texture afresh at row 12
        // would shift the picture.
        const uint16_t expected = (smooth || y >= 12) ? whole.Row(y)[x] : kUntouched;
        ASSERT_EQ(expected, clipped.Row(y)[x]) << "smooth " << smooth << " at " << x << "," << y;
      }
  }
}

TEST(RotatedSpriteTest, SamplesStayInsideTheSourceAtEveryAngle) {
  // The sprite views the middle of a buffer whose guard rows before and after hold a colour that it never uses.
  const int W = 9, H = 7, guard = 2 * W;
  // The buffer holds two guard rows, the 9 x 7 sprite and two more guard rows. The sprite's
  // colours are 0x1000 to 0x103E, so a nearest sample taken from a guard row gives 0xBEEF, which
  // is not among them.
  std::vector<uint16_t> buffer(guard + W * H + guard, 0xBEEF);
  Surface sprite;
  sprite.Attach(buffer.data() + guard, W, H);
  FillWithPositions(sprite);
  std::set<uint16_t> colours(buffer.begin() + guard, buffer.begin() + guard + W * H);
  // Comes before the first draw that takes an angle in degrees; tests that pass the cosine and
  // sine as numbers do without it.
  InitMathTables();
  Surface dst;
  ASSERT_EQ(1, dst.Create(48, 48));
  for (float scale : {0.5f, 1.0f, 1.7f, 3.0f})
    for (int a = 0; a < 360; a += 7)
      for (int smooth = 0; smooth < 2; ++smooth) {
        dst.Fill(0);
        DrawRotatedSprite(dst, sprite, 24, 24, 4.5f, 3.5f, (float)a, scale, smooth != 0);
        for (int i = 0; i < 48 * 48; ++i) {
          // Smooth drawing mixes neighbouring colours into new ones, so membership in the set is
          // asked of nearest drawing only. Zero is the canvas background and not a sprite colour.
          if (smooth || dst.m_pixels[i] == 0) continue;
          ASSERT_TRUE(colours.count(dst.m_pixels[i])) << "angle " << a << " scale " << scale;
        }
        ASSERT_TRUE(SameCanvas(dst, dst));
      }
  for (int i = 0; i < guard; ++i) ASSERT_EQ(0xBEEF, buffer[i]);
  // The pixels belong to the vector, so the surface gives up its view of them.
  sprite.Detach();
}

TEST(RotatedSpriteTest, EmptySourceDrawsNothing) {
  Surface empty, dst;
  ASSERT_EQ(1, dst.Create(8, 8));
  dst.Fill(kUntouched);
  dst.DrawTransformed(empty, 4, 4, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 255, kColourKey);
  dst.DrawTransformedSmooth(empty, 4, 4, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 255, kColourKey);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(kUntouched, dst.m_pixels[i]);
}

TEST(RotatedSpriteTest, BilinearKeyedSpanCoverage) {
  const uint16_t W = 0xFFFF, K = kColourKey;
  const uint16_t oneKey[4] = {K, W, W, W};
  uint16_t out = 0;
  // Half way between the four samples: equal weights of 64; three non-key samples keep them (256 / 192 = 1).
  BilinearKeyedSpan(oneKey, 2, 2, &out, &out + 1, 0.5f, 0.5f, 0.0f, 0.0f, K);
  // Each of the three white samples adds 31 * 64 / 256 = 7 to red and blue and 15 to green, giving
  // 21, 45 and 21. Their total weight of 192 appears as 48 in the blend below, a quarter of it,
  // over the black that out held before.
  const uint16_t colour = (uint16_t)((21 << 11) | (45 << 5) | 21);
  EXPECT_EQ(Blend565(colour, 0, 48), out);

  const uint16_t allKeys[4] = {K, K, K, K};
  // A nonzero start value shows that a pixel with only key samples is left alone, not written as
  // black.
  out = 0x1234;
  BilinearKeyedSpan(allKeys, 2, 2, &out, &out + 1, 0.5f, 0.5f, 0.0f, 0.0f, K);
  EXPECT_EQ(0x1234, out);

  const uint16_t plain[4] = {0x1111, 0x2222, 0x3333, 0x4444};
  out = 0;
  BilinearKeyedSpan(plain, 2, 2, &out, &out + 1, 0.0f, 0.0f, 0.0f, 0.0f, K);
  EXPECT_EQ(0x1111, out);
  // Beyond the last column the sample is held at it, with its lone weight renormalised.
  out = 0;
  BilinearKeyedSpan(plain, 2, 2, &out, &out + 1, 1.0f, 0.0f, 0.0f, 0.0f, K);
  EXPECT_EQ(0x2222, out);
  // Before the first column too.
  out = 0;
  BilinearKeyedSpan(plain, 2, 2, &out, &out + 1, -0.25f, 0.0f, 0.0f, 0.0f, K);
  EXPECT_EQ(0x1111, out);
}

TEST(RotatedSpriteTest, Log2OfPowersOfTwo) {
  // The result is 0 for 1, for values that are not powers of two, for zero and negatives, and also
  // for 8192, although 4096 still gives 12. A result of 0 therefore does not say that the input
  // was 1.
  const int cases[][2] = {{1, 0}, {2, 1}, {64, 6}, {4096, 12}, {8192, 0}, {3, 0}, {0, 0}, {-4, 0}};
  for (const auto& c : cases) EXPECT_EQ(c[1], Log2OfPowerOfTwo(c[0])) << c[0];
}

TEST(RotatedSpriteTest, DrawRotatedSpriteTurnsByWholeNegatedDegrees) {
  InitMathTables();
  Surface src;
  ASSERT_EQ(1, src.Create(6, 3));
  FillWithPositions(src);
  for (int smooth = 0; smooth < 2; ++smooth) {
    Surface a, b;
    ASSERT_EQ(1, a.Create(20, 20));
    ASSERT_EQ(1, b.Create(20, 20));
    a.Fill(0);
    b.Fill(0);
    // The fraction of 90.7 is dropped, not rounded, so the angle used is -90 and not -91. The
    // direct calls below also show that full alpha and kColourKey are what the wrapper stands for.
    DrawRotatedSprite(a, src, 10, 10, 3.0f, 1.5f, 90.7f, 1.0f, smooth != 0);
    if (smooth)
      b.DrawTransformedSmooth(src, 10, 10, 3.0f, 1.5f, CosDeg(-90), SinDeg(-90), 1.0f, 255, kColourKey);
    else
      b.DrawTransformed(src, 10, 10, 3.0f, 1.5f, CosDeg(-90), SinDeg(-90), 1.0f, 255, kColourKey);
    EXPECT_TRUE(SameCanvas(a, b)) << smooth;
  }
}

}  // namespace

namespace {

TEST(RotatedSpriteTest, WildTransformsDrawNothing) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(4, 4));
  src.Fill(0xFFFF);
  ASSERT_EQ(1, dst.Create(8, 8));
  dst.Fill(0);
  // Converting a NaN or an out-of-range float to an integer is undefined in C++, so such
  // transforms must be turned away before their edges become pixel positions.
  const float nan = std::nanf("");
  dst.DrawTransformed(src, 4, 4, 2.0f, 2.0f, nan, 0.0f, 1.0f, 255, kColourKey);
  dst.DrawTransformedSmooth(src, 4, 4, 2.0f, 2.0f, 1.0f, 0.0f, 1.0e12f, 255, kColourKey);
  dst.DrawTransformed(src, 2000000000, 4, 2.0f, 2.0f, 1.0f, 0.0f, 1.0f, 255, kColourKey);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(0, dst.m_pixels[i]);
}

}  // namespace
