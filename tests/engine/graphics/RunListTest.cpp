// Run-list surfaces: the encoded layout, row lookup, views, and run-list blits that match the keyed plain blits
// under every clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Pixel565.h"
#include "engine/graphics/KeyedBlitPath.h"
#include "engine/graphics/Surface.h"

namespace {

const uint16_t kUntouched = 0x39E7;

// A sprite with holes of the key: ragged rows, an empty row, a row that is one full run.
void MakeSprite(Surface& s) {
  ASSERT_EQ(1, s.Create(9, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool hole = y == 2 || (y != 4 && (x + y) % 3 == 0);
      s.Row(y)[x] = hole ? kColourKey : (uint16_t)(0x1000 + y * 37 + x * 211);
    }
}

void ExpectSame(const Surface& a, const Surface& b, const char* name) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]) << name << " at " << x << "," << y;
}

void MakeTarget(Surface& s, int x0, int y0, int x1, int y1) {
  ASSERT_EQ(1, s.Create(16, 12));
  s.Fill(kUntouched);
  s.SetClip(x0, y0, x1, y1);
}

// Where a sprite lands and the target's clip.
struct Placement {
  int dx, dy, clipX0, clipY0, clipX1, clipY1;
};

// The run list of a plain sprite drawn at full alpha into an 80 x 80 target gives the keyed plain blit's pixels.
void ExpectRunsDrawnLikeKeyed(const Surface& plain, const Surface& runs, const Placement& c, const std::string& name) {
  Surface want, got;
  for (Surface* s : {&want, &got}) {
    ASSERT_EQ(1, s->Create(80, 80));
    s->Fill(kUntouched);
    s->SetClip(c.clipX0, c.clipY0, c.clipX1, c.clipY1);
  }
  want.BlitKeyed(plain, c.dx, c.dy, kColourKey);
  got.BlitRunsAlpha(runs, c.dx, c.dy, 255);
  ExpectSame(want, got, (name + " at " + std::to_string(c.dx) + "," + std::to_string(c.dy)).c_str());
}

}  // namespace

TEST(RunListTest, EncodeLayoutAndSize) {
  Surface s;
  ASSERT_EQ(1, s.Create(5, 2));
  const uint16_t k = kColourKey;
  const uint16_t pixels[] = {k, 7, 8, k, 9,  //
                             k, k, k, k, k};
  for (int i = 0; i < 10; ++i) s.m_pixels[i] = pixels[i];
  EXPECT_EQ(3u, s.CountNonKey(k));
  EXPECT_FALSE(s.HasRunList());
  EXPECT_EQ(0u, s.RunListSize());
  ASSERT_EQ(1, s.EncodeRle(k, 0));
  EXPECT_TRUE(s.HasRunList());
  EXPECT_EQ(nullptr, s.m_pixels);
  const std::vector<uint16_t> expected = {2, 1, 0, 7, 8, 1, 4, 0, 9, 0};
  ASSERT_EQ(expected.size(), s.RunListSize());
  EXPECT_EQ(expected, std::vector<uint16_t>(s.m_runList, s.m_runList + expected.size()));
  EXPECT_EQ(0u, s.CountNonKey(k)) << "no plain pixels left";
  EXPECT_EQ(0, s.EncodeRle(k, 0)) << "nothing left to encode";

  Surface shape;
  ASSERT_EQ(1, shape.CreateFrom(pixels, 5, 2));
  ASSERT_EQ(1, shape.EncodeRle(k, 1));
  const std::vector<uint16_t> runs = {2, 1, 0, 1, 4, 0, 0};
  ASSERT_EQ(runs.size(), shape.RunListSize());
  EXPECT_EQ(runs, std::vector<uint16_t>(shape.m_runList, shape.m_runList + runs.size()));

  Surface allKey;
  ASSERT_EQ(1, allKey.Create(3, 3));
  allKey.Fill(k);
  ASSERT_EQ(1, allKey.EncodeRle(k, 0));
  EXPECT_EQ(1u, allKey.RunListSize()) << "only the end mark";
}

TEST(RunListTest, FindRunRowAndViews) {
  Surface s;
  MakeSprite(s);
  ASSERT_EQ(1, s.EncodeRle(kColourKey, 0));
  EXPECT_EQ(s.m_runList, s.FindRunRow(0));
  EXPECT_EQ(3, s.FindRunRow(2)[2]) << "row 2 is empty: the next run is on row 3";
  EXPECT_EQ(0, s.FindRunRow(6)[0]) << "below the last row: the end mark";

  // A view of rows 3..4 draws like the same rows of the whole surface.
  Surface view;
  ASSERT_EQ(1, view.MakeView(s, 3, 2));
  EXPECT_EQ(9, view.Width());
  EXPECT_EQ(2, view.Height());
  EXPECT_EQ(3, view.m_runRow);
  Surface whole, part;
  MakeTarget(whole, 0, 0, 16, 12);
  MakeTarget(part, 0, 0, 16, 12);
  whole.BlitRunsAlphaRect(s, 0, 3, 9, 2, 1, 1, 255);
  part.BlitRunsAlpha(view, 1, 1, 255);
  ExpectSame(whole, part, "run-list view");
  view.Detach();

  Surface plain, band;
  MakeSprite(plain);
  ASSERT_EQ(1, band.MakeView(plain, 4, 10));
  EXPECT_EQ(2, band.Height()) << "cut to the rows that exist";
  EXPECT_EQ(plain.Row(4), band.Row(0));
  band.Detach();
  EXPECT_EQ(0, band.MakeView(plain, 6, 3));
  EXPECT_EQ(0, band.Width());
}

TEST(RunListTest, BlitsMatchTheKeyedPlainBlits) {
  struct Case {
    const char* name;
    int sx, sy, sw, sh, dx, dy;
    int clipX0, clipY0, clipX1, clipY1;
  };
  const Case cases[] = {
      {"whole", 0, 0, 9, 6, 2, 3, 0, 0, 16, 12},
      {"negative source start", -2, -1, 9, 6, 2, 3, 0, 0, 16, 12},
      {"source rectangle inside", 2, 1, 5, 4, 0, 0, 0, 0, 16, 12},
      {"cut by the clip on every side", 0, 0, 9, 6, 1, 1, 3, 2, 8, 5},
      {"beyond the source", 9, 0, 3, 3, 0, 0, 0, 0, 16, 12},
      {"off the clip", 0, 0, 9, 6, 14, 10, 0, 0, 14, 10},
  };
  Surface plain, runs;
  MakeSprite(plain);
  MakeSprite(runs);
  ASSERT_EQ(1, runs.EncodeRle(kColourKey, 0));
  // Tint and mode references read the holes as black, which the plain blits skip in those modes.
  Surface holesBlack;
  ASSERT_EQ(1, holesBlack.Copy(plain));
  holesBlack.ReplaceColour(kColourKey, 0);
  for (const Case& c : cases) {
    for (uint8_t alpha : {255, 128, 3}) {
      Surface want, got;
      MakeTarget(want, c.clipX0, c.clipY0, c.clipX1, c.clipY1);
      MakeTarget(got, c.clipX0, c.clipY0, c.clipX1, c.clipY1);
      want.BlitAlphaKeyedRect(plain, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, alpha, kColourKey);
      got.BlitRunsAlphaRect(runs, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, alpha);
      ExpectSame(want, got, c.name);
    }
    Surface want, got;
    MakeTarget(want, c.clipX0, c.clipY0, c.clipX1, c.clipY1);
    MakeTarget(got, c.clipX0, c.clipY0, c.clipX1, c.clipY1);
    want.BlitTintedRect(holesBlack, 0x07E0, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy);
    got.BlitRunsTintedRect(runs, 0x07E0, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy);
    ExpectSame(want, got, c.name);
    for (int mode : {BlendAdd, BlendSubtract, BlendOr, BlendReverseSubtract}) {
      MakeTarget(want, c.clipX0, c.clipY0, c.clipX1, c.clipY1);
      MakeTarget(got, c.clipX0, c.clipY0, c.clipX1, c.clipY1);
      want.BlitBlend(holesBlack, c.dx, c.dy, mode);
      got.BlitRunsBlend(runs, c.dx, c.dy, mode);
      ExpectSame(want, got, c.name);
    }
  }
}

// Runs of every length from 1 to 70 (the copies change form at 8, 16, 32 and 64 pixels), alone or two to a row,
// drawn whole at odd and even x and cut by the clip, match the keyed plain blit.
TEST(RunListTest, RunsOfEveryLengthMatchTheKeyedPlainBlit) {
  Surface plain, runs;
  ASSERT_EQ(1, plain.Create(72, 70));
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 72; ++x) {
      const bool inRun = y % 2 ? x >= 72 - (y + 1) : x >= y % 3 && x < y % 3 + y + 1;
      const bool gap = y % 5 == 4 && x == 36;  // splits the row in two runs
      plain.Row(y)[x] = inRun && !gap ? (uint16_t)(0x0800 + y * 72 + x) : kColourKey;
    }
  ASSERT_EQ(1, runs.Copy(plain));
  ASSERT_EQ(1, runs.EncodeRle(kColourKey, 0));
  const Placement cases[] = {{1, 2, 0, 0, 80, 80}, {4, 0, 0, 0, 80, 80}, {-3, 1, 0, 0, 80, 80}, {5, 3, 0, 4, 60, 66}};
  for (const Placement& c : cases) ExpectRunsDrawnLikeKeyed(plain, runs, c, "72 wide");
}

// Sprites of at most 16, 32 and 64 pixels take the masked copies, wider ones the 32-byte copies: every path, pinned
// in turn, draws runs of every length of each width like the keyed plain blit, at odd and even x and cut by the
// clip. The keyed plain blit's own paths are checked against a plain loop elsewhere.
TEST(RunListTest, EveryCopyPathMatchesTheKeyedPlainBlit) {
  struct Restore {
    ~Restore() { UseKeyedBlitPath(BestKeyedBlitPath()); }
  } restore;
  for (KeyedBlitPath path : {KeyedBlitPath::Plain, KeyedBlitPath::Avx2, KeyedBlitPath::Avx512}) {
    UseKeyedBlitPath(path);
    for (int width : {7, 16, 17, 32, 33, 64, 65}) {
      // Row y holds one run of y % width + 1 pixels, ending at the right edge on odd rows; every fourth row is
      // split in two.
      Surface plain, runs;
      const int height = 2 * width;
      ASSERT_EQ(1, plain.Create(width, height));
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const int length = y % width + 1, start = y % 2 ? width - length : 0;
          const bool inRun = x >= start && x < start + length && !(y % 4 == 3 && x == start + length / 2);
          plain.Row(y)[x] = inRun ? (uint16_t)(0x0800 + y * 64 + x) : kColourKey;
        }
      ASSERT_EQ(1, runs.Copy(plain));
      ASSERT_EQ(1, runs.EncodeRle(kColourKey, 0));
      const Placement cases[] = {
          {1, 2, 0, 0, 80, 80}, {4, 0, 0, 0, 80, 80}, {3, 1, 0, 5, 80, 60}, {-2, 3, 0, 0, 80, 80}};
      const std::string name = "path " + std::to_string((int)path) + ", " + std::to_string(width) + " wide";
      for (const Placement& c : cases) ExpectRunsDrawnLikeKeyed(plain, runs, c, name);
    }
  }
}

TEST(RunListTest, ModesAlphaZeroShapesAndPlainBlits) {
  Surface runs;
  MakeSprite(runs);
  ASSERT_EQ(1, runs.EncodeRle(kColourKey, 0));
  Surface d;
  MakeTarget(d, 0, 0, 16, 12);
  d.BlitRunsAlpha(runs, 0, 0, 0);
  d.BlitRunsBlend(runs, 0, 0, 8);
  // The plain blitters see no pixels in a run-list source and draw nothing.
  d.Blit(runs, 0, 0);
  d.BlitKeyed(runs, 0, 0, kColourKey);
  d.BlitBlend(runs, 0, 0, BlendXor);
  for (int i = 0; i < 16 * 12; ++i) ASSERT_EQ(kUntouched, d.m_pixels[i]);
  // Modes that do not skip black act on the runs only: XOR leaves the holes.
  d.BlitRunsBlend(runs, 0, 0, BlendXor);
  EXPECT_EQ(kUntouched, d.Row(2)[4]);
  EXPECT_EQ((uint16_t)(kUntouched ^ (0x1000 + 4 * 37 + 4 * 211)), d.Row(4)[4]);

  Surface shape;
  MakeSprite(shape);
  ASSERT_EQ(1, shape.EncodeRle(kColourKey, 1));
  MakeTarget(d, 0, 0, 16, 12);
  d.BlitRunsTintedRect(shape, 0xFFFF, 0, 0, 9, 6, 0, 0);
  EXPECT_EQ(0xFFFF, d.Row(4)[0]) << "a shape takes the colour";
  EXPECT_EQ(kUntouched, d.Row(0)[0]) << "its holes stay";
  d.Fill(kUntouched);
  d.BlitRunsAlpha(shape, 0, 0, 255);
  d.BlitRunsBlend(shape, 0, 0, BlendAdd);
  EXPECT_EQ(kUntouched, d.Row(4)[0]) << "a shape has no pixels to copy";
}
