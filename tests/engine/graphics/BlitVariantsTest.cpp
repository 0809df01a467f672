// The less common blitters: mirrored and marker-keyed copies, the whole-source masked and tinted wrappers, the
// fast tiling, the green mask and nine-patch boxes.
#include <gtest/gtest.h>

#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

namespace {

// Targets are filled with this value before a blit, so a pixel still holding it was not written.
// The tests work out for each target pixel either a source pixel or this value, which catches
// stray writes as well as wrong ones. It must differ from the source pixels in use, or a missed
// pixel could pass as drawn.
const uint16_t kUntouched = 0xDEAD;

// Numbers the pixels row by row from 1, so a wrong pixel also tells where it came from: in a 6 x 3
// source, column 2 of row 1 holds 1 + 6 + 2 = 9.
void FillWithPositions(Surface& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = (uint16_t)(1 + y * s.Width() + x);
}

// A failed ASSERT returns from this helper only, not from the test that called it.
void MakeTarget(Surface& s, int w, int h) {
  ASSERT_EQ(1, s.Create(w, h));
  s.Fill(kUntouched);
}

}  // namespace

TEST(BlitVariantsTest, MirroredRectangleUnderTheClip) {
  struct Case {
    const char* name;
    int sx, sy, sw, sh, dx, dy;
    int clipX0, clipX1;
  };
  // With sx = -2 and width 6, destination column i shows source column 3 - i, so i = 4 and 5 have
  // no source and stay untouched. With sx = 3 it shows 8 - i, so the missing columns fall on the
  // left instead: i = 0 to 2 stay untouched and i = 3 to 5 show columns 5, 4 and 3.
  const Case cases[] = {
      {"whole", 0, 0, 6, 3, 2, 1, 0, 20},
      {"negative source x cuts the right of the picture", -2, 0, 6, 3, 2, 1, 0, 20},
      {"source rectangle beyond the source", 3, 0, 6, 3, 0, 0, 0, 20},
      {"clip's left edge", 0, 0, 6, 3, 0, 0, 2, 20},
      {"clip's right edge", 0, 0, 6, 3, 0, 0, 0, 4},
      {"wholly left of the clip", 0, 0, 6, 3, 0, 0, 6, 20},
  };
  Surface src;
  ASSERT_EQ(1, src.Create(6, 3));
  FillWithPositions(src);
  for (const Case& c : cases) {
    Surface dst;
    MakeTarget(dst, 20, 5);
    dst.SetClip(c.clipX0, 0, c.clipX1, 5);
    dst.BlitMirroredRect(src, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy);
    // Reference: destination column dx + i of the unclipped rectangle shows source column sx + sw - 1 - i,
    // wherever that column exists and the destination lies in the clip.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 20; ++x) {
        const int i = x - c.dx, row = c.sy + y - c.dy, col = c.sx + c.sw - 1 - i;
        const bool shown = i >= 0 && i < c.sw && row >= 0 && row < 3 && row - c.sy < c.sh && col >= 0 && col < 6 &&
                           col >= c.sx && x >= c.clipX0 && x < c.clipX1;
        const uint16_t want = shown ? src.Row(row)[col] : kUntouched;
        ASSERT_EQ(want, dst.Row(y)[x]) << c.name << " at " << x << "," << y;
      }
  }
}

// The picture starts at column 3 and the clip at 4, so each width loses one column: 6, 7, 8, 15,
// 18 and 32 pixels are left to draw. The lost column is the last one of the source, since the row
// is mirrored.
TEST(BlitVariantsTest, LongMirroredRowsMoveInGroups) {
  // Rows of 8 and more pixels go in groups: every width around a group's size, cut on either side.
  for (int width : {7, 8, 9, 16, 19, 33}) {
    Surface src, dst;
    ASSERT_EQ(1, src.Create(width, 2));
    FillWithPositions(src);
    MakeTarget(dst, 50, 2);
    dst.SetClip(4, 0, 40, 2);
    dst.BlitMirroredRect(src, 0, 0, width, 2, 3, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 50; ++x) {
        const bool shown = x >= 4 && x < 40 && x - 3 < width;
        const uint16_t want = shown ? src.Row(y)[width - 1 - (x - 3)] : kUntouched;
        ASSERT_EQ(want, dst.Row(y)[x]) << "width " << width << " at " << x << "," << y;
      }
  }
}

TEST(BlitVariantsTest, MarkedPixelsAreHoles) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(4, 1));
  // A pixel is a hole only if it has all the bits of kMarkerBits; further bits make no difference.
  // The last value needs bit 0 to be one of the marker bits, otherwise it would equal the second.
  const uint16_t row[4] = {0x1234, kMarkerBits, 0xFFFF, (uint16_t)(kMarkerBits & ~1)};
  for (int i = 0; i < 4; ++i) src.Row(0)[i] = row[i];
  MakeTarget(dst, 4, 1);
  dst.BlitMarkedRect(src, 0, 0, 4, 1, 0, 0);
  EXPECT_EQ(0x1234, dst.Row(0)[0]);
  EXPECT_EQ(kUntouched, dst.Row(0)[1]) << "every marker bit set";
  EXPECT_EQ(kUntouched, dst.Row(0)[2]) << "white carries the marker bits too";
  EXPECT_EQ((uint16_t)(kMarkerBits & ~1), dst.Row(0)[3]) << "one bit missing: copied";
}

// Surface a takes the short forms and b the general ones, in the same order and at the same
// places. The results pile up on both, so a single comparison at the end covers all three pairs.
TEST(BlitVariantsTest, WholeSourceWrappersAndFastTiling) {
  Surface src, mask, a, b;
  ASSERT_EQ(1, src.Create(5, 4));
  ASSERT_EQ(1, mask.Create(5, 4));
  FillWithPositions(src);
  // Every third mask pixel is 0xFFFF and the others are 1 to 19, so copied and partly weighted
  // pixels both get compared.
  for (int i = 0; i < 20; ++i) mask.m_pixels[i] = (uint16_t)(i % 3 == 0 ? 0xFFFF : i);
  MakeTarget(a, 12, 9);
  MakeTarget(b, 12, 9);
  a.BlitMasked(src, mask, 3, 2);
  b.BlitMaskedRect(src, mask, 0, 0, 5, 4, 3, 2);
  a.BlitTinted(src, 0x07E0, -1, 6);
  b.BlitTintedRect(src, 0x07E0, 0, 0, 5, 4, -1, 6);
  // The 30 x 30 rectangle at (-4, 0) reaches past all four edges of this clip, so the fast tiling
  // has to find the right texture start after being cut at the left and top.
  a.SetClip(1, 1, 11, 8);
  b.SetClip(1, 1, 11, 8);
  a.BlitTiledFast(src, 7, 3, 30, 30, -4, 0);
  b.BlitTiled(src, 7, 3, 30, 30, -4, 0);
  for (int i = 0; i < 12 * 9; ++i) ASSERT_EQ(a.m_pixels[i], b.m_pixels[i]) << i;
}

TEST(BlitVariantsTest, MaskByGreen) {
  Surface pic, mask, other;
  ASSERT_EQ(1, pic.Create(3, 1));
  ASSERT_EQ(1, mask.Create(3, 1));
  ASSERT_EQ(1, other.Create(3, 2));
  pic.Fill(0xFFFF);
  // Green sits in bits 5 to 10, so the shift builds a pixel with that green value and no red or
  // blue.
  mask.Row(0)[0] = 42 << 5;                // below 43: cleared
  mask.Row(0)[1] = 43 << 5;                // kept
  mask.Row(0)[2] = 0xF81F;                 // magenta has no green: cleared
  EXPECT_FALSE(pic.MaskByGreen(other));
  EXPECT_EQ(0xFFFF, pic.Row(0)[0]) << "sizes differ: nothing changes";
  EXPECT_TRUE(pic.MaskByGreen(mask));
  EXPECT_EQ(0, pic.Row(0)[0]);
  EXPECT_EQ(0xFFFF, pic.Row(0)[1]);
  EXPECT_EQ(0, pic.Row(0)[2]);
}

TEST(BlitVariantsTest, NinePatchCornersOnceEdgesRepeated) {
  // A 6 x 6 skin: corners 2 x 2, middle pieces 2 x 2; each pixel names its skin position.
  Surface skin;
  ASSERT_EQ(1, skin.Create(6, 6));
  FillWithPositions(skin);
  auto skinAt = [&](int x, int y) { return skin.Row(y)[x]; };
  struct Case {
    const char* name;
    int w, h;
  };
  // At width 11 the 7 columns between the corners repeat skin columns 2 and 3 and end on a half
  // pair: 2, 3, 2, 3, 2, 3, 2. At width 3 the left corner shrinks to 3 / 2 = 1 column and the
  // right one keeps 2, so the box shows skin columns 0, 4 and 5 with no middle.
  const Case cases[] = {{"wide and tall", 11, 9}, {"exactly the skin", 6, 6}, {"narrower than two corners", 3, 7}};
  for (const Case& c : cases) {
    Surface dst;
    MakeTarget(dst, 16, 12);
    dst.DrawNinePatch(skin, 1, 2, c.w, c.h, 255, kColourKey, 0);
    const int lw = c.w / 2 < 2 ? c.w / 2 : 2, rw = c.w - lw < 2 ? c.w - lw : 2;
    const int th = c.h / 2 < 2 ? c.h / 2 : 2, bh = c.h - th < 2 ? c.h - th : 2;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const int bx = x - 1, by = y - 2;
        uint16_t want = kUntouched;
        if (bx >= 0 && bx < c.w && by >= 0 && by < c.h) {
          // The right corner counts back from the skin's right edge: the box's last column gives 6
          // - 1 = 5, whatever the width.
          const int sx = bx < lw ? bx : bx >= c.w - rw ? 6 - (c.w - bx) : 2 + (bx - lw) % 2;
          const int sy = by < th ? by : by >= c.h - bh ? 6 - (c.h - by) : 2 + (by - th) % 2;
          want = skinAt(sx, sy);
        }
        ASSERT_EQ(want, dst.Row(y)[x]) << c.name << " at " << x << "," << y;
      }
  }
  // Key and alpha: key pixels stay, the rest blends; alpha 0 and a skin under 3 pixels draw nothing.
  skin.Row(0)[0] = kColourKey;
  Surface dst;
  MakeTarget(dst, 16, 12);
  // The last argument switches the key on; the calls above pass 0 there. Alpha 128 blends with
  // weight 128 / 4 = 32 of 64.
  dst.DrawNinePatch(skin, 0, 0, 8, 8, 128, kColourKey, 1);
  EXPECT_EQ(kUntouched, dst.Row(0)[0]);
  EXPECT_EQ(Blend565(skinAt(1, 0), kUntouched, 32), dst.Row(0)[1]);
  Surface tiny, clean;
  ASSERT_EQ(1, tiny.Create(2, 2));
  tiny.Fill(0);
  MakeTarget(clean, 16, 12);
  clean.DrawNinePatch(skin, 0, 0, 8, 8, 0, 0, 0);
  clean.DrawNinePatch(tiny, 0, 0, 8, 8, 255, 0, 0);
  // The rectangle ends at -2000000000 + 1999999900 = -100 on both axes, so no part of it reaches
  // column or row 0.
  clean.DrawNinePatch(skin, -2000000000, -2000000000, 1999999900, 1999999900, 255, 0, 0);  // huge, ends off the target
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(kUntouched, clean.Row(y)[x]) << x << "," << y;
}
