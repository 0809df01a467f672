// Resampling: exact halves, key-aware halving, fixed-point and float bilinear, nearest, and degenerate sizes.
#include <gtest/gtest.h>

#include "engine/graphics/ResamplePath.h"
#include "engine/graphics/Surface.h"

namespace {

// Builds source images from constants or a fixed pseudo-random sequence, resizes them in place
// with Resize or into a second surface with ResampleInto, and compares the result with hand-worked
// colours or with plain per-pixel references. PlainBilinear and PlainHalf work out one output
// pixel from the source alone, so the tests that use them resample into a separate target and
// leave the source intact for the comparison. The vector-path test also depends on a selected path
// that belongs to no surface: it is set before each call and put back when the test ends.
TEST(ResampleTest, ExactHalfAveragesBlocks) {
  Surface s;
  ASSERT_EQ(1, s.Create(240, 320));
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) s.Row(y)[x] = y % 2 ? 0x0000 : 0xFFFF;
  ASSERT_EQ(1, s.Resize(120, 160, 0, 0));
  EXPECT_EQ(120, s.Width());
  EXPECT_EQ(160, s.Height());
  EXPECT_FALSE(s.HasClip());
  // Each 2 x 2 block holds two white and two black pixels. Red and blue give (31 + 31) >> 2 = 15
  // and green gives (63 + 63) >> 2 = 31, which pack to 0x7BEF.
  for (int i = 0; i < 120 * 160; ++i) ASSERT_EQ(0x7BEF, s.m_pixels[i]);
}

TEST(ResampleTest, OddHalfDropsTheLastRowAndColumn) {
  Surface s;
  ASSERT_EQ(1, s.Create(33, 33));
  s.Fill(0);
  // White goes only into row 32 and column 32. The sixteen 2 x 2 blocks per direction cover
  // indices 0 to 31, so any white that leaks into the result shows up as a nonzero pixel.
  for (int i = 0; i < 33; ++i) s.Row(32)[i] = s.Row(i)[32] = 0xFFFF;
  ASSERT_EQ(1, s.Resize(16, 16, 0, 0));
  for (int i = 0; i < 256; ++i) ASSERT_EQ(0, s.m_pixels[i]);
}

TEST(ResampleTest, SameSizeKeepsPixelsAndClip) {
  Surface s;
  ASSERT_EQ(1, s.Create(4, 4));
  s.Fill(0x1234);
  s.SetClip(1, 1, 3, 3);
  // Comparing the pointer as well as the size shows that a resize to the current size keeps the
  // same buffer, so pointers held by a caller stay good.
  uint16_t* before = s.m_pixels;
  EXPECT_EQ(1, s.Resize(4, 4, 0, 0));
  EXPECT_EQ(before, s.m_pixels);
  EXPECT_TRUE(s.HasClip());
}

TEST(ResampleTest, SameSizeIntoAnotherTargetCopies) {
  Surface s, target;
  ASSERT_EQ(1, s.Create(3, 2));
  s.Fill(0x4321);
  EXPECT_EQ(1, s.ResampleInto(target, 3, 2, 0, 0));
  ASSERT_EQ(3, target.Width());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(0x4321, target.m_pixels[i]);
}

TEST(ResampleTest, UpscalingHoldsTheLastColumn) {
  for (uint32_t flags : {0u, (uint32_t)ResampleFloat}) {
    Surface s;
    ASSERT_EQ(1, s.Create(2, 1));
    s.m_pixels[0] = 0x0000;
    s.m_pixels[1] = 0x001F;
    ASSERT_EQ(1, s.Resize(4, 1, flags, 0));
    // The step is 2 / 4 = 0.5 source pixels. Positions 0, 0.5, 1 and 1.5 give blue 0, 15.5 cut to
    // 15, 31, and 31 again, because the last position has no right neighbour and blends the last
    // column with itself.
    const uint16_t expected[4] = {0, 15, 31, 31};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], s.m_pixels[i]) << "flags " << flags << " pixel " << i;
  }
}

TEST(ResampleTest, BilinearInBothDirections) {
  Surface s;
  ASSERT_EQ(1, s.Create(2, 2));
  s.m_pixels[0] = 0x0000;
  s.m_pixels[1] = 0xF800;
  s.m_pixels[2] = 0x07E0;
  s.m_pixels[3] = 0xFFFF;
  ASSERT_EQ(1, s.Resize(3, 3, 0, 0));
  // Steps of 2/3: the middle samples at a third of the way, every weight truncated.
  const int step = (int)(2.0f / 3.0f * 4096.0f), g = 4096 - step;
  // With step = 2730 and g = 1366 the two row terms are 28223 and 56406; their sum 84629 >> 12
  // gives red 20. Green comes to 41 and blue to 13, the latter from the white corner alone.
  const int red = ((((0 * g + 31 * step) * g) >> 12) + (((0 * g + 31 * step) * step) >> 12)) >> 12;
  const int green = (((0 * g) >> 12) + (((63 * g + 63 * step) * step) >> 12)) >> 12;
  EXPECT_EQ((red << 11) | (green << 5) | ((((31 * step) * step) >> 12) >> 12), s.Row(1)[1]);
  EXPECT_EQ(0x0000, s.Row(0)[0]);
}

// The fixed-point rule pixel by pixel: 12-bit column and row steps, the right column and bottom row held.
uint16_t PlainBilinear(const Surface& src, int w, int h, int x, int y) {
  const int W = src.Width(), H = src.Height();
  // The ratio is computed in float and truncated once, then multiplied by x or y. Truncating each
  // position separately would drift away from this rule: for 2 to 3 pixels the step is 2730, so
  // column 2 lies at 5460, not 5461.
  const uint32_t dU = (uint32_t)((float)W / (float)w * 4096.0f), dV = (uint32_t)((float)H / (float)h * 4096.0f);
  const uint32_t U = x * dU, V = y * dV;
  uint32_t sx = U >> 12, sy = V >> 12;
  if (sx >= (uint32_t)W) sx = W - 1;
  if (sy >= (uint32_t)H) sy = H - 1;
  // At the right or bottom edge the neighbour becomes the pixel itself. The two weights then add
  // up to 4096 on the same value, so the edge colour comes through unchanged.
  const uint32_t sx1 = sx + 1 < (uint32_t)W ? sx + 1 : sx, sy1 = sy + 1 < (uint32_t)H ? sy + 1 : sy;
  const uint32_t fx = U & 0xFFF, fy = V & 0xFFF;
  uint32_t out = 0;
  const int shifts[3] = {11, 5, 0}, masks[3] = {31, 63, 31};
  for (int k = 0; k < 3; ++k) {
    auto c = [&](uint32_t row, uint32_t col) { return (uint32_t)((src.Row((int)row)[col] >> shifts[k]) & masks[k]); };
    const uint32_t t = c(sy, sx) * (4096 - fx) + c(sy, sx1) * fx, b = c(sy1, sx) * (4096 - fx) + c(sy1, sx1) * fx;
    // Both row terms are shifted before they are added, and the order matters: one shift of the
    // whole sum could come out one higher. The largest product, 63 * 4096 * 4096, still fits in 32
    // bits.
    out |= ((((t * (4096 - fy)) >> 12) + ((b * fy) >> 12)) >> 12) << shifts[k];
  }
  return (uint16_t)out;
}

TEST(ResampleTest, BilinearMatchesThePlainRuleAtEverySize) {
  struct Case {
    int sw, sh, dw, dh;
  };
  // Widths around the eight-pixel steps, single columns and rows, up, down and unequal ratios.
  const Case cases[] = {{7, 5, 13, 9},  {16, 16, 9, 23}, {3, 1, 10, 2}, {2, 2, 5, 3},   {1, 5, 3, 7},
                        {5, 1, 17, 1},  {31, 9, 8, 4},   {40, 30, 17, 11}, {9, 9, 8, 8}, {640, 3, 333, 2}};
  // A fixed seed gives the same pixels on each run, so a failing position can be reproduced. The
  // pixels use the upper 16 bits because the low bits of such a generator repeat after short
  // periods.
  uint32_t seed = 99;
  for (const Case& c : cases) {
    Surface src, dst;
    ASSERT_EQ(1, src.Create(c.sw, c.sh));
    for (int i = 0; i < c.sw * c.sh; ++i) {
      seed = seed * 1103515245u + 12345u;
      src.m_pixels[i] = (uint16_t)(seed >> 16);
    }
    ASSERT_EQ(1, src.ResampleInto(dst, c.dw, c.dh, 0, 0));
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x)
        ASSERT_EQ(PlainBilinear(src, c.dw, c.dh, x, y), dst.Row(y)[x])
            << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " at " << x << "," << y;
  }
}

// The 2 x 2 average of the exact half, channel by channel.
uint16_t PlainHalf(const Surface& src, int x, int y) {
  const uint16_t p[4] = {src.Row(2 * y)[2 * x], src.Row(2 * y)[2 * x + 1], src.Row(2 * y + 1)[2 * x],
                         src.Row(2 * y + 1)[2 * x + 1]};
  // The four values are summed before the shift, so only the final average is rounded down.
  const int r = ((p[0] >> 11) + (p[1] >> 11) + (p[2] >> 11) + (p[3] >> 11)) >> 2;
  const int g = (((p[0] >> 5) & 63) + ((p[1] >> 5) & 63) + ((p[2] >> 5) & 63) + ((p[3] >> 5) & 63)) >> 2;
  const int b = ((p[0] & 31) + (p[1] & 31) + (p[2] & 31) + (p[3] & 31)) >> 2;
  return (uint16_t)((r << 11) | (g << 5) | b);
}

// Every vector path this processor runs against the plain rules: source columns close together (one load and a
// shuffle per step), far apart (pairs loaded one by one), steps ending at the last column of the last row, and
// exact halves of widths around the steps.
TEST(ResampleTest, EveryVectorPathGivesThePlainRule) {
  // The destructor also runs when a failed ASSERT returns early, so later tests do not inherit a
  // pinned path.
  struct Restore {
    ~Restore() { UseResamplePath(BestResamplePath()); }
  } restore;
  struct Case {
    int sw, sh, dw, dh;
  };
  const Case cases[] = {{480, 12, 360, 9},  {240, 5, 480, 11}, {1920, 6, 480, 3}, {1000, 4, 50, 3},
                        {7, 5, 13, 9},      {40, 30, 17, 11},  {333, 7, 100, 5},  {64, 3, 16, 2},
                        {130, 3, 33, 2},    {2, 2, 37, 3},     {97, 4, 45, 4},    {1021, 3, 301, 2},
                        {480, 6, 240, 3},   {66, 4, 33, 2},    {31, 5, 15, 2},    {14, 2, 7, 1}};
  const ResamplePath paths[] = {ResamplePath::Scalar, ResamplePath::Sse2, ResamplePath::Avx2, ResamplePath::Avx512};
  uint32_t seed = 7;
  for (const Case& c : cases) {
    Surface src;
    ASSERT_EQ(1, src.Create(c.sw, c.sh));
    for (int i = 0; i < c.sw * c.sh; ++i) {
      seed = seed * 1103515245u + 12345u;
      src.m_pixels[i] = (uint16_t)(seed >> 16);
    }
    for (ResamplePath path : paths) {
      // Skips paths beyond the best one for this processor. The comparison relies on the
      // enumerators rising in the order of the table above.
      if ((int)path > (int)BestResamplePath()) continue;
      UseResamplePath(path);
      // Without this check a request that fell back to another path would pass under the wrong
      // name.
      ASSERT_EQ(path, UsedResamplePath());
      Surface dst;
      ASSERT_EQ(1, src.ResampleInto(dst, c.dw, c.dh, 0, 0));
      // Both directions must be exact halves, with odd sizes rounded down: 31x5 to 15x2 counts,
      // while 1920x6 to 480x3 halves only the height and follows the bilinear rule.
      const bool half = c.dw == c.sw / 2 && c.dh == c.sh / 2;
      for (int y = 0; y < c.dh; ++y)
        for (int x = 0; x < c.dw; ++x)
          ASSERT_EQ(half ? PlainHalf(src, x, y) : PlainBilinear(src, c.dw, c.dh, x, y), dst.Row(y)[x])
              << "path " << (int)path << ", " << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " at " << x
              << "," << y;
    }
  }
}

TEST(ResampleTest, KeyAwareHalving) {
  const uint16_t K = kColourKey, A = 0x0841, B = 0x1082, C = 0x18C3;
  struct Case {
    const char* name;
    // The corners run clockwise from the top left, and the expected values depend on that order:
    // "last" means last in this sequence, not last in memory.
    uint16_t p00, p01, p11, p10;
    uint16_t expected;
  };
  auto avg = [](uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    const int r = ((a >> 11) + (b >> 11) + (c >> 11) + (d >> 11)) >> 2;
    const int g = (((a >> 5) & 63) + ((b >> 5) & 63) + ((c >> 5) & 63) + ((d >> 5) & 63)) >> 2;
    const int bl = ((a & 31) + (b & 31) + (c & 31) + (d & 31)) >> 2;
    return (uint16_t)((r << 11) | (g << 5) | bl);
  };
  // One key: the key at p00 is replaced by C from p10, so red is (3 + 1 + 2 + 3) >> 2 = 2. Two
  // keys: only p01 is replaced, and the key left at p00 enters the average with its own channel
  // values.
  const Case cases[] = {
      {"three keys give the key", K, K, A, K, K},
      {"no key averages", A, B, C, A, avg(A, B, C, A)},
      {"one key takes the last other", K, A, B, C, avg(C, A, B, C)},
      {"two keys replace only the last", K, K, A, B, avg(K, B, A, B)},
  };
  for (const Case& c : cases) {
    Surface s;
    ASSERT_EQ(1, s.Create(2, 2));
    s.Row(0)[0] = c.p00;
    s.Row(0)[1] = c.p01;
    s.Row(1)[1] = c.p11;
    s.Row(1)[0] = c.p10;
    ASSERT_EQ(1, s.Resize(1, 1, ResampleKeyHalve, K));
    EXPECT_EQ(c.expected, s.m_pixels[0]) << c.name;
  }
}

TEST(ResampleTest, NearestFlagSamplesPixels) {
  Surface s;
  ASSERT_EQ(1, s.Create(4, 4));
  for (int i = 0; i < 16; ++i) s.m_pixels[i] = (uint16_t)(i + 1);
  // The size is an exact half, yet the flag must win over averaging: the first block holds 1, 2, 5
  // and 6, which would average to 3 instead of the sampled 1.
  ASSERT_EQ(1, s.Resize(2, 2, ResampleNearest, 0));
  EXPECT_EQ(1, s.Row(0)[0]);
  EXPECT_EQ(3, s.Row(0)[1]);
  EXPECT_EQ(9, s.Row(1)[0]);
  EXPECT_EQ(11, s.Row(1)[1]);
}

TEST(ResampleTest, DegenerateSizesProduceNothing) {
  struct Case {
    const char* name;
    int w, h;
  };
  const Case cases[] = {{"zero width", 0, 4}, {"zero height", 4, 0}, {"negative", -2, -2}};
  for (const Case& c : cases) {
    Surface s, target;
    ASSERT_EQ(1, s.Create(4, 4));
    s.Fill(0x1234);
    EXPECT_EQ(0, s.Resize(c.w, c.h, 0, 0)) << c.name;
    // A refused resize must leave the surface as it was, in size and in pixels.
    EXPECT_EQ(4, s.Width()) << c.name;
    EXPECT_EQ(0x1234, s.m_pixels[15]) << c.name;
    EXPECT_EQ(0, s.ResampleInto(target, c.w, c.h, 0, 0)) << c.name;
    EXPECT_EQ(nullptr, target.m_pixels) << c.name;
  }
  // Here the requested size is valid and the source is what has no pixels.
  Surface empty, target;
  EXPECT_EQ(0, empty.ResampleInto(target, 4, 4, 0, 0));
}

}  // namespace
