// Blitters: the clip order, the weights of the blending blits, the eight blend modes, tiling and stretching.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/KeyedBlitPath.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

namespace {

// A source whose every pixel names its own position (never 0).
void FillWithPositions(Surface& s) {
  // The largest source filled this way is 333 x 5, whose values end at 1665. That is below
  // kUntouched, so a copied pixel cannot be taken for an unwritten one.
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = (uint16_t)(1 + y * s.Width() + x);
}

// Fill value of the targets; a pixel that still holds it after a blit was not written.
const uint16_t kUntouched = 0xDEAD;

// Checks that dst holds exactly the source rectangle (sx, sy, w, h) at (dx, dy) and is untouched elsewhere.
void ExpectCopied(const Surface& dst, const Surface& src, int sx, int sy, int w, int h, int dx, int dy,
                  const char* name) {
  // All of dst is walked, not just the rectangle, so writes outside it fail too. A width of 0
  // makes nothing count as inside, which is how the cases that draw nothing demand a wholly
  // untouched target.
  for (int y = 0; y < dst.Height(); ++y)
    for (int x = 0; x < dst.Width(); ++x) {
      const bool inside = x >= dx && x < dx + w && y >= dy && y < dy + h;
      // The source is read only for inside pixels, so the offsets never index it for the rest of
      // the target.
      const uint16_t expected = inside ? src.Row(sy + y - dy)[sx + x - dx] : kUntouched;
      ASSERT_EQ(expected, dst.Row(y)[x]) << name << " at " << x << "," << y;
    }
}

TEST(BlittersTest, RectangleClipOrder) {
  struct Case {
    const char* name;
    int sx, sy, sw, sh, dx, dy;
    // The right and bottom edges are exclusive: a clip from 0 to 14 has 13 as its last column.
    int clipX0, clipY0, clipX1, clipY1;
    int vsx, vsy, vw, vh, vdx, vdy;  // visible rectangle; vw 0 means nothing
  };
  // With the clip's corner at (4, 3) and the picture at (1, 1), 3 columns and 2 rows are lost, so
  // source (3, 2) lands on (4, 3) and 5 x 4 pixels remain. A source x of -3 drops 3 columns and
  // moves the picture right from 2 to 5. A picture at -3 that is 8 wide ends at 5, exactly where
  // that clip begins, so nothing shows.
  const Case cases[] = {
      {"whole", 0, 0, 8, 6, 2, 3, 0, 0, 20, 20, 0, 0, 8, 6, 2, 3},
      {"negative source x moves the destination", -3, 0, 8, 6, 2, 3, 0, 0, 20, 20, 0, 0, 5, 6, 5, 3},
      {"source rectangle cut to the source", 5, 4, 10, 10, 0, 0, 0, 0, 20, 20, 5, 4, 3, 2, 0, 0},
      {"start at the source width", 8, 0, 2, 2, 0, 0, 0, 0, 20, 20, 0, 0, 0, 0, 0, 0},
      {"start at the source height", 0, 6, 2, 2, 0, 0, 0, 0, 20, 20, 0, 0, 0, 0, 0, 0},
      {"ending at the clip's left edge", 0, 0, 8, 6, -3, 0, 5, 0, 20, 20, 0, 0, 0, 0, 0, 0},
      {"cut by the clip's left and top", 0, 0, 8, 6, 1, 1, 4, 3, 20, 20, 3, 2, 5, 4, 4, 3},
      {"cut by the clip's right and bottom", 0, 0, 8, 6, 10, 12, 0, 0, 14, 15, 0, 0, 4, 3, 10, 12},
      {"at the clip's right", 0, 0, 8, 6, 14, 0, 0, 0, 14, 20, 0, 0, 0, 0, 0, 0},
      {"left of the destination", 0, 0, 8, 6, -9, 0, 0, 0, 20, 20, 0, 0, 0, 0, 0, 0},
      {"zero width", 0, 0, 0, 6, 0, 0, 0, 0, 20, 20, 0, 0, 0, 0, 0, 0},
  };
  Surface src;
  ASSERT_EQ(1, src.Create(8, 6));
  FillWithPositions(src);
  for (const Case& c : cases) {
    Surface dst;
    ASSERT_EQ(1, dst.Create(20, 20));
    dst.Fill(kUntouched);
    dst.SetClip(c.clipX0, c.clipY0, c.clipX1, c.clipY1);
    dst.BlitRect(src, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy);
    ExpectCopied(dst, src, c.vsx, c.vsy, c.vw, c.vh, c.vdx, c.vdy, c.name);
    // The keyed and the mode blits share the same clip.
    Surface keyed;
    ASSERT_EQ(1, keyed.Create(20, 20));
    keyed.Fill(kUntouched);
    keyed.SetClip(c.clipX0, c.clipY0, c.clipX1, c.clipY1);
    // Expecting the same result as the plain copy requires that none of the source's values 1 to
    // 48 equals kColourKey.
    keyed.BlitKeyedRect(src, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, kColourKey);
    ExpectCopied(keyed, src, c.vsx, c.vsy, c.vw, c.vh, c.vdx, c.vdy, c.name);
  }
}

TEST(BlittersTest, FullWidthAndLongRowsCopyExactly) {
  for (int width : {64, 200, 333}) {
    Surface src, dst;
    ASSERT_EQ(1, src.Create(width, 5));
    ASSERT_EQ(1, dst.Create(width, 5));
    FillWithPositions(src);
    dst.Fill(kUntouched);
    dst.Blit(src, 0, 0);
    ExpectCopied(dst, src, 0, 0, width, 5, 0, 0, "full width");
    dst.Fill(kUntouched);
    // Starts at source column 1 and copies one column less than the width, so source and target
    // columns no longer line up and the target's last column must stay untouched.
    dst.BlitRect(src, 1, 0, width - 1, 5, 0, 0);
    ExpectCopied(dst, src, 1, 0, width - 1, 5, 0, 0, "offset row");
  }
}

// Row copies change form at 8, 16, 32 and 64 pixels; every width on both sides of each, at even and odd x.
TEST(BlittersTest, EveryRowWidthCopiesExactlyAndNoFurther) {
  // The target leaves one free row above and below the picture, and at least one free column on
  // its left and two on its right, so a row copy that runs too far hits a checked pixel.
  for (int width = 1; width <= 70; ++width)
    for (int dx : {0, 1}) {
      Surface src, dst;
      ASSERT_EQ(1, src.Create(width, 3));
      ASSERT_EQ(1, dst.Create(width + 4, 5));
      FillWithPositions(src);
      dst.Fill(kUntouched);
      dst.Blit(src, dx + 1, 1);
      // The temporary string lasts until the end of this statement, so its c_str() stays valid
      // during the call.
      ExpectCopied(dst, src, 0, 0, width, 3, dx + 1, 1, ("width " + std::to_string(width)).c_str());
    }
}

// The key is whatever value the caller passes. Black is copied while the key is kColourKey, and
// with key 0 the roles swap: black is skipped and kColourKey is copied as an ordinary colour.
TEST(BlittersTest, KeyedSkipsTheKeyOnly) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(3, 1));
  ASSERT_EQ(1, dst.Create(3, 1));
  src.m_pixels[0] = 0x0000;
  src.m_pixels[1] = kColourKey;
  src.m_pixels[2] = 0x1234;
  dst.Fill(kUntouched);
  dst.BlitKeyed(src, 0, 0, kColourKey);
  EXPECT_EQ(0x0000, dst.m_pixels[0]);
  EXPECT_EQ(kUntouched, dst.m_pixels[1]);
  EXPECT_EQ(0x1234, dst.m_pixels[2]);
  dst.Fill(kUntouched);
  dst.BlitKeyed(src, 0, 0, 0);  // key 0: black is transparent
  EXPECT_EQ(kUntouched, dst.m_pixels[0]);
  EXPECT_EQ(kColourKey, dst.m_pixels[1]);
}

// The keyed rows change form at 8, 16 and 32 pixels and in blocks of 16 and 32: every path, pinned in turn, draws
// sources of every width from 1 to 70 (keys scattered, a whole keyed column and row, a row without keys) at even
// and odd x, whole and cut by the clip on each side, exactly like a plain loop, and writes nothing else.
TEST(BlittersTest, EveryKeyedPathDrawsLikeAPlainLoop) {
  // The pinned path outlives a blit and would carry over into later tests. The destructor puts the
  // best path back even when an ASSERT leaves the test early.
  struct Restore {
    ~Restore() { UseKeyedBlitPath(BestKeyedBlitPath()); }
  } restore;
  struct Place {
    int dx, dy, clipX0, clipY0, clipX1, clipY1;
  };
  // The first two places draw whole pictures at an even and an odd column. The third loses 3
  // columns and 1 row at the target's left and top. The last loses 3 columns and 1 row to the
  // clip, and pictures wider than 35 are cut at column 40 as well.
  const Place places[] = {{2, 1, 0, 0, 80, 8}, {3, 2, 0, 0, 80, 8}, {-3, -1, 0, 0, 80, 8}, {5, 1, 8, 2, 40, 6}};
  for (KeyedBlitPath path : {KeyedBlitPath::Plain, KeyedBlitPath::Avx2, KeyedBlitPath::Avx512}) {
    UseKeyedBlitPath(path);
    for (int width = 1; width <= 70; ++width) {
      Surface src;
      ASSERT_EQ(1, src.Create(width, 5));
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < width; ++x) {
          // The order of the tests matters: row 3 comes first and stays free of keys even in the
          // middle column. Row 1 is all keys. In row 0 the scattered keys fall on x = 0, 5, 10 and
          // so on, in row 2 on x = 2, 7, 12, so they meet the pixel blocks at changing positions.
          const bool keyed = y == 3 ? false : y == 1 || x == width / 2 || (x * 7 + y * 3) % 5 == 0;
          // The row step of 71 exceeds the greatest width of 70, so no two positions share a
          // value. The largest is 0x0800 + 4 * 71 + 69 = 2401.
          src.Row(y)[x] = keyed ? kColourKey : (uint16_t)(0x0800 + y * 71 + x);
        }
      for (const Place& p : places) {
        Surface dst;
        ASSERT_EQ(1, dst.Create(80, 8));
        dst.Fill(kUntouched);
        dst.SetClip(p.clipX0, p.clipY0, p.clipX1, p.clipY1);
        dst.BlitKeyed(src, p.dx, p.dy, kColourKey);
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 80; ++x) {
            const int sx = x - p.dx, sy = y - p.dy;
            const bool visible = x >= p.clipX0 && x < p.clipX1 && y >= p.clipY0 && y < p.clipY1 && sx >= 0 &&
                                 sx < width && sy >= 0 && sy < 5;
            // Pixels that are clipped or off the source are given the key, so they join the keyed
            // ones in a single rule: the target must be untouched there.
            const uint16_t v = visible ? src.Row(sy)[sx] : kColourKey;
            ASSERT_EQ(v == kColourKey ? kUntouched : v, dst.Row(y)[x])
                << "path " << (int)path << ", width " << width << ", at " << p.dx << "," << p.dy << ": pixel " << x
                << "," << y;
          }
      }
    }
  }
}

TEST(BlittersTest, BlendingBlitWeights) {
  struct Case {
    const char* name;
    int kind;  // 0 alpha, 1 alpha keyed, 2 masked, 3 tinted
    // What extra means depends on the kind. For the tinted blit, src holds the coverage and extra
    // is the colour that gets drawn.
    uint16_t src, dst, extra;  // extra: alpha, mask pixel or tint coverage
    uint16_t expected;
  };
  const uint16_t kWhite = 0xFFFF, kBlack = 0x0000;
  // Alpha turns into a weight of alpha / 4 out of 64, so 3 gives 0 and 254 gives 63. White over
  // black at 32 leaves 31 * 32 / 64 = 15 in red and blue and 63 * 32 / 64 = 31 in green, which is
  // 0x7BEF. Alpha 255 would give 63 by the same division and is therefore a case of its own that
  // copies. Masks and tints use twice the low five bits: 31 gives 62 and 16 gives 32. Only a mask
  // of 0xFFFF copies exactly.
  const Case cases[] = {
      {"alpha 255 copies exactly", 0, kWhite, kBlack, 255, kWhite},
      {"alpha 254 is weight 63", 0, kWhite, kBlack, 254, 0xF7DE},
      {"alpha 128 is weight 32", 0, kWhite, kBlack, 128, 0x7BEF},
      {"alpha 0 draws nothing", 0, kWhite, 0x1234, 0, 0x1234},
      {"alpha 3 is weight 0", 0, kWhite, 0x1234, 3, 0x1234},
      {"alpha keyed skips the key", 1, kColourKey, 0x1234, 128, 0x1234},
      {"alpha keyed blends others", 1, kWhite, kBlack, 128, 0x7BEF},
      {"alpha keyed 255 copies", 1, 0x4321, kBlack, 255, 0x4321},
      {"mask 0 skips", 2, kWhite, 0x1234, 0x0000, 0x1234},
      {"mask 0xFFFF copies", 2, 0x4321, kBlack, 0xFFFF, 0x4321},
      {"mask 31 is 62/64", 2, kWhite, kBlack, 0x001F, Blend565(kWhite, kBlack, 62)},
      {"mask with low bits 0 keeps", 2, kWhite, 0x1234, 0xFFE0, 0x1234},
      {"tint coverage 0x001F is 62/64", 3, 0x001F, kBlack, 0xF800, Blend565(0xF800, kBlack, 62)},
      {"tint coverage 0x0020 keeps", 3, 0x0020, 0x1234, 0xF800, 0x1234},
      {"tint coverage 16 is 32/64", 3, 0x0010, kBlack, 0xFFFF, 0x7BEF},
  };
  for (const Case& c : cases) {
    Surface src, dst, mask;
    ASSERT_EQ(1, src.Create(1, 1));
    ASSERT_EQ(1, dst.Create(1, 1));
    ASSERT_EQ(1, mask.Create(1, 1));
    src.m_pixels[0] = c.src;
    dst.m_pixels[0] = c.dst;
    mask.m_pixels[0] = c.extra;
    switch (c.kind) {
      case 0: dst.BlitAlpha(src, 0, 0, (uint8_t)c.extra); break;
      case 1: dst.BlitAlphaKeyed(src, 0, 0, (uint8_t)c.extra, kColourKey); break;
      case 2: dst.BlitMaskedRect(src, mask, 0, 0, 1, 1, 0, 0); break;
      case 3: dst.BlitTintedRect(src, c.extra, 0, 0, 1, 1, 0, 0); break;
    }
    EXPECT_EQ(c.expected, dst.m_pixels[0]) << c.name;
  }
}

// The mask is one column wider than the source. Source and mask are all white over a black target,
// so any drawing would show.
TEST(BlittersTest, MaskOfAnotherSizeDrawsNothing) {
  Surface src, dst, mask;
  ASSERT_EQ(1, src.Create(2, 2));
  ASSERT_EQ(1, dst.Create(2, 2));
  ASSERT_EQ(1, mask.Create(3, 2));
  src.Fill(0xFFFF);
  mask.Fill(0xFFFF);
  dst.Fill(0);
  dst.BlitMaskedRect(src, mask, 0, 0, 2, 2, 0, 0);
  EXPECT_EQ(0, dst.m_pixels[0]);
}

// One pixel per case is enough, because each mode combines a source pixel with the target pixel
// under it.
TEST(BlittersTest, EightBlendModes) {
  struct Case {
    const char* name;
    int mode;
    uint16_t s, d, expected;
  };
  const uint16_t a = 0x8410;  // 16, 32, 16
  const uint16_t b = 0x4208;  // 8, 16, 8
  // In the saturating add, red is 30 + 16 = 46 and is held at 31 without spilling into other
  // channels. BlendSubtract takes the source from the destination, BlendReverseSubtract the other
  // way round, and the latter keeps the destination under a black source. BlendAddOrSubtract goes
  // by the source's green: 32 adds, while 31 gives source minus destination, here red 2 - 1, green
  // 31 - 1 and blue 2 - 1, which is 0x0BC1. Black has green 0, so it subtracts and clamps to 0.
  const Case cases[] = {
      {"add saturates", BlendAdd, 0xF000, 0x8410, 0xFC10},
      {"add", BlendAdd, b, b, a},
      {"add of black keeps", BlendAdd, 0, 0x1234, 0x1234},
      {"subtract clamps at 0", BlendSubtract, a, b, 0},
      {"subtract", BlendSubtract, b, a, b},
      {"and", BlendAnd, 0x0FF0, 0x3C3C, 0x0C30},
      {"and of black blackens", BlendAnd, 0, 0x3C3C, 0},
      {"or", BlendOr, 0x0FF0, 0x3C3C, 0x3FFC},
      {"xor", BlendXor, 0x0FF0, 0x3C3C, 0x33CC},
      {"xor of black keeps", BlendXor, 0, 0x3C3C, 0x3C3C},
      {"invert ignores the destination", BlendInvert, 0x0FF0, 0x3C3C, 0xF00F},
      {"invert of black is white", BlendInvert, 0, 0x3C3C, 0xFFFF},
      {"source minus destination", BlendReverseSubtract, a, b, b},
      {"source minus destination clamps", BlendReverseSubtract, b, a, 0},
      {"source minus destination keeps for black", BlendReverseSubtract, 0, a, a},
      {"green 32 adds", BlendAddOrSubtract, 0x0400, 0x0821, 0x0C21},
      {"green 31 subtracts", BlendAddOrSubtract, 0x13E2, 0x0821, 0x0BC1},
      {"mode 7 black blackens", BlendAddOrSubtract, 0, 0x0821, 0},
      {"mode 8 draws nothing", 8, 0xFFFF, 0x1234, 0x1234},
      {"mode -1 draws nothing", -1, 0xFFFF, 0x1234, 0x1234},
  };
  for (const Case& c : cases) {
    Surface src, dst;
    ASSERT_EQ(1, src.Create(1, 1));
    ASSERT_EQ(1, dst.Create(1, 1));
    src.m_pixels[0] = c.s;
    dst.m_pixels[0] = c.d;
    dst.BlitBlend(src, 0, 0, c.mode);
    EXPECT_EQ(c.expected, dst.m_pixels[0]) << c.name;
  }
}

// The pattern's phase belongs to dx and dy as passed, before the clip. Otherwise a texture would
// slide whenever a clip edge moved across it.
TEST(BlittersTest, TiledIsAnchoredToTheUnclippedRectangle) {
  Surface tex, dst;
  ASSERT_EQ(1, tex.Create(10, 10));
  FillWithPositions(tex);
  ASSERT_EQ(1, dst.Create(30, 12));
  dst.Fill(kUntouched);
  // Target row 11 shows texture row (13 + 11) % 10 = 4, and the rectangle spans columns 2 to 21,
  // so 1 and 22 are its untouched neighbours.
  dst.BlitTiled(tex, 25, 13, 20, 12, 2, 0);
  EXPECT_EQ(tex.Row(3)[5], dst.Row(0)[2]);   // source column 25 % 10, row 13 % 10
  EXPECT_EQ(tex.Row(3)[9], dst.Row(0)[6]);
  EXPECT_EQ(tex.Row(3)[0], dst.Row(0)[7]);   // wraps to the start
  EXPECT_EQ(tex.Row(4)[5], dst.Row(11)[2]);  // rows wrap too
  EXPECT_EQ(kUntouched, dst.Row(0)[1]);
  EXPECT_EQ(kUntouched, dst.Row(0)[22]);
  dst.Fill(kUntouched);
  dst.SetClip(6, 0, 30, 12);  // clip 4 right of dx
  // The first visible column is 4 into the rectangle, so it shows texture column (25 + 4) % 10 = 9
  // and not 5.
  dst.BlitTiled(tex, 25, 0, 10, 1, 2, 0);
  EXPECT_EQ(kUntouched, dst.Row(0)[5]);
  EXPECT_EQ(tex.Row(0)[9], dst.Row(0)[6]);
  // Negative source starts still sample inside the texture.
  dst.SetClip(0, 0, 30, 12);
  // In C++ -3 % 10 is -3, so a plain remainder would index before the row. The start has to wrap
  // to column 7 and row 9.
  dst.BlitTiled(tex, -3, -1, 10, 1, 0, 0);
  EXPECT_EQ(tex.Row(9)[7], dst.Row(0)[0]);
}

TEST(BlittersTest, ScaledToTheSourceSizeCopies) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(7, 5));
  FillWithPositions(src);
  ASSERT_EQ(1, dst.Create(7, 5));
  dst.Fill(kUntouched);
  dst.BlitScaled(src, 0, 0, 7, 5, 255);
  ExpectCopied(dst, src, 0, 0, 7, 5, 0, 0, "opaque");
  dst.Fill(kUntouched);
  // The key is the source's own first pixel and the last argument turns keying on, so exactly that
  // pixel must be left out.
  dst.BlitScaledEx(src, 0, 0, 7, 5, src.Row(0)[0], 255, 1);
  EXPECT_EQ(kUntouched, dst.Row(0)[0]);  // the key is skipped
  EXPECT_EQ(src.Row(4)[6], dst.Row(4)[6]);
}

TEST(BlittersTest, ScaledDoublesAndClipsAtTheTop) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(2, 2));
  FillWithPositions(src);
  ASSERT_EQ(1, dst.Create(4, 4));
  // Each source pixel covers a 2 x 2 block: target column 3 maps back to 3 * 2 / 4 = 1, and target
  // (1, 1) still belongs to source (0, 0).
  dst.BlitScaled(src, 0, 0, 4, 4, 255);
  EXPECT_EQ(src.Row(0)[0], dst.Row(1)[1]);
  EXPECT_EQ(src.Row(1)[1], dst.Row(2)[2]);
  EXPECT_EQ(src.Row(0)[1], dst.Row(0)[3]);
}

// Every source row holds its own number, so the target shows which row was sampled. With the clip
// at row 40 the first drawn pixel must be 40; restarting the source at the clip edge would give 0.
TEST(BlittersTest, ScaledAdditiveStartsAtTheClipRow) {
  Surface src, dst;
  ASSERT_EQ(1, src.Create(1, 100));
  for (int y = 0; y < 100; ++y) src.Row(y)[0] = (uint16_t)y;  // blue and green encode the row
  ASSERT_EQ(1, dst.Create(1, 100));
  dst.Fill(0);
  dst.SetClip(0, 40, 1, 100);
  dst.BlitScaledAdditive(src, 0, 0, 1, 100);
  EXPECT_EQ(0, dst.Row(39)[0]);
  EXPECT_EQ(40, dst.Row(40)[0]);
  EXPECT_EQ(99, dst.Row(99)[0]);
  dst.SetClip(0, 0, 1, 100);
  dst.BlitScaledAdditive(src, 0, 0, 1, 100);  // adds again, saturating per channel
  // 40 is green 1 and blue 8, so the second pass gives green 2 and blue 16, which is 80. Adding
  // per channel matters for rows such as 31, where blue is full already and must not carry into
  // green.
  EXPECT_EQ(AddSat565(40, 40), dst.Row(40)[0]);
}

TEST(BlittersTest, DegenerateStretchSizesDrawNothing) {
  Surface src, dst, empty;
  ASSERT_EQ(1, src.Create(4, 4));
  src.Fill(0xFFFF);
  ASSERT_EQ(1, dst.Create(4, 4));
  // Zero and negative sizes are tried on each axis in turn. The source is white and the target
  // black, so a single drawn pixel would be noticed.
  for (int w : {0, -4}) {
    dst.Fill(0);
    dst.BlitScaled(src, 0, 0, w, 4, 255);
    dst.BlitScaled(src, 0, 0, 4, w, 128);
    dst.BlitScaledEx(src, 0, 0, w, w, 0, 255, 1);
    dst.BlitScaledAdditive(src, 0, 0, w, 4);
    dst.BlitScaledAdditive(src, 0, 0, 4, w);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(0, dst.m_pixels[i]) << w;
  }
  // This surface was never created and so has no pixels to sample; both calls must leave the
  // target black.
  dst.BlitScaled(empty, 0, 0, 4, 4, 255);
  dst.BlitTiled(empty, 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(0, dst.m_pixels[0]);
}

TEST(BlittersTest, AddColourAndAddPixelRespectTheClip) {
  Surface s;
  ASSERT_EQ(1, s.Create(3, 1));
  s.Fill(0x0801);
  // Red 1 + 1 and blue 1 + 1 give 0x1002. Later the clip covers column 1 only, so both AddColour
  // and AddPixel must leave columns 0 and 2 at that value.
  s.AddColour(0x0801);
  EXPECT_EQ(0x1002, s.m_pixels[0]);
  s.SetClip(1, 0, 2, 1);
  s.AddColour(0xFFFF);
  EXPECT_EQ(0x1002, s.m_pixels[0]);
  EXPECT_EQ(0xFFFF, s.m_pixels[1]);
  s.AddPixel(2, 0, 0x0001);
  EXPECT_EQ(0x1002, s.m_pixels[2]);
  // The pixel is already full in every channel. A plain 16-bit add of 1 would wrap 0xFFFF round to
  // 0.
  s.AddPixel(1, 0, 0x0001);
  EXPECT_EQ(0xFFFF, s.m_pixels[1]);
}

TEST(BlittersTest, AndOrCombinesSpriteAndMask) {
  Surface sprite, mask, dst;
  ASSERT_EQ(1, sprite.Create(2, 1));
  ASSERT_EQ(1, mask.Create(2, 1));
  ASSERT_EQ(1, dst.Create(3, 1));
  sprite.m_pixels[0] = 0x0001;
  sprite.m_pixels[1] = 0x0000;
  mask.m_pixels[0] = 0x0000;
  mask.m_pixels[1] = 0xFFFF;
  dst.Fill(0x1230);
  dst.SetClip(0, 0, 2, 1);
  // Each target pixel becomes (target & mask) | sprite. Mask 0 clears 0x1230 and the sprite puts
  // in 0x0001; mask 0xFFFF with sprite 0 keeps 0x1230.
  dst.BlitAndOr(sprite, mask, 0, 0);
  EXPECT_EQ(0x0001, dst.m_pixels[0]);
  EXPECT_EQ(0x1230, dst.m_pixels[1]);
  // The sprite's first column now falls on target column 1, where mask 0 clears 0x1230 before
  // 0x0001 is put in.
  dst.BlitAndOr(sprite, mask, 1, 0);  // the sprite's second column is cut by the clip
  EXPECT_EQ(0x0001, dst.m_pixels[1]);
  EXPECT_EQ(0x1230, dst.m_pixels[2]);
}

}  // namespace

namespace {

TEST(BlittersTest, ScaledClipLeftStartsInsideTheSource) {
  Surface src;
  ASSERT_EQ(1, src.Create(4, 1));
  for (int x = 0; x < 4; ++x) src.m_pixels[x] = (uint16_t)(0x0100 + x);
  // Stretched to 8 columns from x = -2 with the clip at 1: pixel 1 is column 3 of the stretch, source column 1.
  for (int alpha : {255, 128}) {
    Surface dst;
    ASSERT_EQ(1, dst.Create(8, 1));
    dst.Fill(0);
    dst.SetClip(1, 0, 8, 1);
    // The key is source column 3's value and the flag is on only for alpha 128, so the two passes
    // differ at target column 5: that is stretch column 7, and 7 * 4 / 8 = 3. Column 1 is stretch
    // column 3, and 3 * 4 / 8 = 1 gives 0x0101. The stretch ends at -2 + 8 = 6, so column 6 stays
    // black.
    dst.BlitScaledEx(src, -2, 0, 8, 1, 0x0103, (uint8_t)alpha, alpha == 128);
    const uint16_t expect1 = alpha == 255 ? 0x0101 : Blend565(0x0101, 0, 32);
    EXPECT_EQ(0, dst.m_pixels[0]) << alpha;
    EXPECT_EQ(expect1, dst.m_pixels[1]) << alpha;
    EXPECT_EQ(alpha == 255 ? 0x0103 : 0, dst.m_pixels[5]) << alpha;  // the key is skipped only with the flag
    EXPECT_EQ(0, dst.m_pixels[6]) << alpha;                            // beyond x + w
  }
}

}  // namespace
