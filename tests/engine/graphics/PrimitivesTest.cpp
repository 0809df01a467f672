// Fills and primitives: line stepping, which primitives clip to the surface and which to the clip rectangle,
// rectangles, circles and the recolouring passes.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

namespace {

// Being a set, it compares drawn pixels without regard to drawing order, and a pixel drawn twice
// appears once.
typedef std::set<std::pair<int, int>> PointSet;

// Collects the (x, y) of pixels that differ from the background over the whole surface, ignoring
// the clip. Something drawn in the background colour stays unseen, so tests choose a background
// that differs from the drawing colour.
PointSet PixelsNot(const Surface& s, uint16_t background) {
  PointSet out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Row(y)[x] != background) out.insert({x, y});
  return out;
}

TEST(PrimitivesTest, LineStepsExcludeTheEndPoint) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    PointSet expected;
  };
  // A line takes as many pixels as the longer of its two distances, with the end point left out.
  // From (4, 1) to (1, 2) that is three: y runs 1, 1.33, 1.67 and rounds to 1, 1, 2. A line of
  // length zero therefore draws nothing.
  const Case cases[] = {
      {"flat", 0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {"zero length", 0, 0, 0, 0, {}},
      {"diagonal", 0, 0, 2, 2, {{0, 0}, {1, 1}}},
      {"steep up", 1, 3, 1, 0, {{1, 3}, {1, 2}, {1, 1}}},
      {"flat backwards", 4, 1, 1, 2, {{4, 1}, {3, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    Surface s;
    ASSERT_EQ(1, s.Create(6, 6));
    s.Fill(0);
    s.Line(c.x0, c.y0, c.x1, c.y1, 0xFFFF);
    EXPECT_EQ(c.expected, PixelsNot(s, 0)) << c.name;
  }
}

TEST(PrimitivesTest, ClipRegimes) {
  // HLine, VLine, ThickLine and FillCircle ignore the clip rectangle (but never leave the surface); the others
  // stay inside it.
  struct Case {
    const char* name;
    // The lambdas in the table capture nothing, so they convert to a plain function pointer.
    void (*draw)(Surface&);
    bool drawsOutsideClip;
  };
  const Case cases[] = {
      {"HLine", [](Surface& s) { s.HLine(1, -5, 50, 0xFFFF, 255); }, true},
      {"VLine", [](Surface& s) { s.VLine(1, -5, 50, 0xFFFF, 255); }, true},
      {"ThickLine", [](Surface& s) { s.ThickLine(0, 0, 9, 9, 0xFFFF); }, true},
      {"FillCircle", [](Surface& s) { s.FillCircle(5, 5, 8, 0xFFFF, 128); }, true},
      {"Line", [](Surface& s) { s.Line(0, 0, 9, 9, 0xFFFF); }, false},
      {"LineAlpha", [](Surface& s) { s.LineAlpha(0, 0, 9, 9, 0xFFFF, 128); }, false},
      {"FillRect", [](Surface& s) { s.FillRect(-5, -5, 50, 50, 0xFFFF, 255); }, false},
      {"FillRect alpha", [](Surface& s) { s.FillRect(-5, -5, 50, 50, 0xFFFF, 100); }, false},
      {"FillRectOp", [](Surface& s) { s.FillRectOp(-5, -5, 50, 50, 0xFFFF, FillXor); }, false},
      {"FrameRect", [](Surface& s) { s.FrameRect(-5, -5, 50, 50, 0xFFFF, 255); }, false},
      {"Circle", [](Surface& s) { s.Circle(5, 5, 4, 0xFFFF, 255); }, false},
      {"CircleAlpha", [](Surface& s) { s.CircleAlpha(5, 5, 4, 0xFFFF, 200); }, false},
      {"PutPixel", [](Surface& s) { s.PutPixel(0, 0, 0xFFFF); }, false},
      {"InvertRect", [](Surface& s) { s.InvertRect(-2, -2, 40, 40); }, false},
      {"ReplaceColour", [](Surface& s) { s.ReplaceColour(0x0001, 0xFFFF); }, false},
  };
  for (const Case& c : cases) {
    Surface s;
    ASSERT_EQ(1, s.Create(10, 10));
    // A background of 0x0001 gives ReplaceColour something to match and changes under InvertRect,
    // so both would show outside the clip if they drew there.
    s.Fill(0x0001);
    // Right and bottom are exclusive: the clip holds columns and rows 3 to 7, which the test for
    // outside pixels below mirrors with its >= 8.
    s.SetClip(3, 3, 8, 8);
    c.draw(s);
    bool outside = false;
    for (const auto& p : PixelsNot(s, 0x0001))
      if (p.first < 3 || p.first >= 8 || p.second < 3 || p.second >= 8) outside = true;
    // Only drawing outside matters here. PutPixel at (0, 0) leaves no mark at all, and that counts
    // as staying inside.
    EXPECT_EQ(c.drawsOutsideClip, outside) << c.name;
  }
}

TEST(PrimitivesTest, FrameRectFollowsTheClipEdges) {
  Surface s;
  ASSERT_EQ(1, s.Create(240, 320));
  s.Fill(0);
  // The rectangle is cut to the surface first and the frame then follows the cut edges. The left
  // and top sides at -10 show up at 0 and are not lost, while the exclusive 50 puts the other two
  // at 49.
  s.FrameRect(-10, -10, 50, 50, 0xFFFF, 255);
  PointSet expected;
  for (int i = 0; i < 50; ++i) {
    expected.insert({i, 0});
    expected.insert({i, 49});
    expected.insert({0, i});
    expected.insert({49, i});
  }
  EXPECT_EQ(expected, PixelsNot(s, 0));
}

TEST(PrimitivesTest, FillRectEdgeCases) {
  Surface s;
  ASSERT_EQ(1, s.Create(8, 4));
  s.Fill(0x1234);
  s.FillRect(5, 0, 5, 4, 0xFFFF, 255);  // x1 <= x0
  s.FillRect(0, 0, 8, 4, 0xFFFF, 0);    // alpha 0
  EXPECT_EQ(PointSet(), PixelsNot(s, 0x1234));
  // The bottom edge is exclusive, so rows 1 and 2 turn black and row 3 keeps its colour.
  s.FillRect(0, 1, 8, 3, 0, 255);  // whole rows of black
  EXPECT_EQ(0, s.Row(1)[0]);
  EXPECT_EQ(0, s.Row(2)[7]);
  EXPECT_EQ(0x1234, s.Row(3)[0]);
  s.FillRect(1, 0, 3, 1, 0xFFFF, 128);
  // Alpha on the 0 to 255 scale reaches Blend565 as a coarser weight: 128 / 4 = 32.
  EXPECT_EQ(Blend565(0xFFFF, 0x1234, 32), s.Row(0)[1]);
}

TEST(PrimitivesTest, FillOps) {
  struct Case {
    const char* name;
    int op;
    uint16_t colour, d, expected;
  };
  // 0x0821 is one step in each of the three channels. Adding it to white must not carry into a
  // neighbouring channel. Subtracting it from 0x0020, a single step of green, leaves green 0 and
  // must not let red and blue wrap below 0. An unknown op leaves the pixels as they were.
  const Case cases[] = {
      {"add saturates", FillAdd, 0x0821, 0xFFFF, 0xFFFF},
      {"subtract clamps", FillSubtract, 0x0821, 0x0020, 0x0000},
      {"and", FillAnd, 0x00FF, 0x1234, 0x0034},
      {"or", FillOr, 0x00FF, 0x1234, 0x12FF},
      {"xor", FillXor, 0x00FF, 0x1234, 0x12CB},
      {"undefined op", 5, 0x00FF, 0x1234, 0x1234},
  };
  for (const Case& c : cases) {
    Surface s;
    ASSERT_EQ(1, s.Create(2, 2));
    s.Fill(c.d);
    s.FillRectOp(0, 0, 2, 2, c.colour, c.op);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.expected, s.m_pixels[i]) << c.name;
  }
  Surface s;
  ASSERT_EQ(1, s.Create(5, 3));
  s.Fill(0);
  // Pixels where x + y is odd take the colour; the even ones keep what was there.
  s.FillRectOp(0, 0, 5, 3, 0xFFFF, FillChecker);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ((x + y) & 1 ? 0xFFFF : 0, s.Row(y)[x]) << x << "," << y;
}

TEST(PrimitivesTest, PixelsAlphaAndClip) {
  Surface s;
  ASSERT_EQ(1, s.Create(4, 4));
  s.Fill(0);
  // BlendPixel is not exact at full alpha: white over black gives 0xF7DE, one step short in each
  // channel (30, 62, 30). PutPixelAlpha reaches 0xFFFF, and its 128 gives 0x7BEF, which is 15, 31,
  // 15, half of each maximum rounded down.
  s.BlendPixel(0, 0, 0xFFFF, 255);
  s.PutPixelAlpha(1, 0, 0xFFFF, 255);
  s.PutPixelAlpha(2, 0, 0xFFFF, 128);
  EXPECT_EQ(0xF7DE, s.GetPixel(0, 0));
  EXPECT_EQ(0xFFFF, s.GetPixel(1, 0));
  EXPECT_EQ(0x7BEF, s.GetPixel(2, 0));
  s.SetClip(1, 1, 4, 4);
  // The pixel still holds 0xFFFF from above. An answer of 0 can therefore mean black or outside
  // the clip.
  EXPECT_EQ(0, s.GetPixel(1, 0));  // outside the clip, though the surface has a pixel there
  EXPECT_EQ(0, s.GetPixel(-1, 2));
}

TEST(PrimitivesTest, CirclePixelCounts) {
  struct Case {
    const char* name;
    int kind, r;
    size_t expected;
  };
  // kind selects the call: 0 Circle, 1 CircleAlpha, 2 FillCircle. At radius 1 the outline is the
  // four direct neighbours and the disc adds the centre, making five. At radius 0 the two outline
  // calls differ, so they are not interchangeable.
  const Case cases[] = {
      {"Circle r 0 plots the centre", 0, 0, 1},
      {"CircleAlpha r 0 plots nothing", 1, 0, 0},
      {"FillCircle r 1 is a plus", 2, 1, 5},
      {"Circle r 1", 0, 1, 4},
      {"FillCircle r 0", 2, 0, 1},
  };
  for (const Case& c : cases) {
    Surface s;
    ASSERT_EQ(1, s.Create(9, 9));
    s.Fill(0);
    if (c.kind == 0) s.Circle(4, 4, c.r, 0xFFFF, 255);
    if (c.kind == 1) s.CircleAlpha(4, 4, c.r, 0xFFFF, 255);
    if (c.kind == 2) s.FillCircle(4, 4, c.r, 0xFFFF, 255);
    EXPECT_EQ(c.expected, PixelsNot(s, 0).size()) << c.name;
  }
}

// Colour gives a double blend away: white at alpha 128 over black makes 15 in red, and a second
// blend would lift it to about 23. Finding 0x7BEF on the drawn pixels thus shows one blend apiece.
// The largest radius, 29 around (32, 32), spans 3 to 61, so the surface edge never interferes.
TEST(PrimitivesTest, CirclesNeverBlendAPixelTwice) {
  for (int r = 1; r < 30; ++r) {
    Surface outline, alpha, disc;
    ASSERT_EQ(1, outline.Create(64, 64));
    ASSERT_EQ(1, alpha.Create(64, 64));
    ASSERT_EQ(1, disc.Create(64, 64));
    outline.Fill(0);
    alpha.Fill(0);
    disc.Fill(0);
    outline.Circle(32, 32, r, 0xFFFF, 128);
    alpha.CircleAlpha(32, 32, r, 0xFFFF, 128);
    disc.FillCircle(32, 32, r, 0xFFFF, 128);
    const PointSet ring = PixelsNot(outline, 0), filled = PixelsNot(disc, 0);
    for (const auto& p : ring) ASSERT_EQ(0x7BEF, outline.Row(p.second)[p.first]) << r;
    for (const auto& p : PixelsNot(alpha, 0)) ASSERT_EQ(0x7BEF, alpha.Row(p.second)[p.first]) << r;
    for (const auto& p : filled) ASSERT_EQ(0x7BEF, disc.Row(p.second)[p.first]) << r;
    // The disc covers the outline and everything inside it: each row is one run reaching the outline's ends.
    for (const auto& p : ring) ASSERT_TRUE(filled.count(p)) << r;
    for (int y = 0; y < 64; ++y) {
      int first = -1, last = -1, count = 0;
      for (int x = 0; x < 64; ++x)
        if (filled.count({x, y})) {
          if (first < 0) first = x;
          last = x;
          ++count;
        }
      if (count) {
        // First and last enclose exactly as many columns as were filled only if the run has no
        // gap.
        ASSERT_EQ(last - first + 1, count) << r << " row " << y;
      }
    }
  }
}

TEST(PrimitivesTest, OutlineStaysInsideAndIsOnePixelWide) {
  Surface s;
  ASSERT_EQ(1, s.Create(5, 5));
  s.Fill(0);
  s.Row(0)[0] = 0x1111;  // a corner pixel: its outside neighbours lie beyond the surface
  s.Row(2)[2] = 0x1111;
  // Pixels of colour 0 that touch another colour, diagonally too, get the new one. The corner
  // pixel gives three neighbours and the middle one eight, sharing (1, 1), so ten new pixels join
  // the two old ones. Freshly drawn outline must not count as a neighbour in the same pass, or it
  // would grow further.
  s.Outline(0, 0xFFFF);
  const PointSet expected = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
  PointSet drawn = PixelsNot(s, 0);
  EXPECT_EQ(expected, drawn);
  EXPECT_EQ(0x1111, s.Row(0)[0]);
  EXPECT_EQ(0xFFFF, s.Row(1)[0]);
}

TEST(PrimitivesTest, SpreadColourStaysInTheClip) {
  Surface s;
  ASSERT_EQ(1, s.Create(5, 5));
  s.Fill(0x00AA);
  s.SetClip(0, 1, 5, 5);
  s.Row(1)[2] = 0x0001;  // marker on the clip's top row
  // Changes the 0x00AA pixels around the marker to 0x00BB, diagonals included, which is why (3, 2)
  // changes. (2, 3) is two rows away and stays, and row 0 lies above the clip.
  s.SpreadColourAt(2, 1, 0x0001, 0x00AA, 0x00BB);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(0x00AA, s.Row(0)[x]) << x;
  EXPECT_EQ(0x00BB, s.Row(1)[1]);
  EXPECT_EQ(0x00BB, s.Row(2)[3]);
  EXPECT_EQ(0x00AA, s.Row(3)[2]);
  // A marker of 0 outside the clip (where GetPixel answers 0) spreads nowhere.
  s.SpreadColourAt(-1, 2, 0x0000, 0x00AA, 0x00BB);
  // (0, 3) touches (-1, 2) diagonally, so it would change if the 0 read outside the clip passed
  // for a marker.
  EXPECT_EQ(0x00AA, s.Row(3)[0]);
  // The whole-clip pass propagates along the scan when b is the marker.
  Surface t;
  ASSERT_EQ(1, t.Create(6, 3));
  t.Fill(0x00AA);
  t.Row(1)[1] = 0x0001;
  // Here the new colour equals the marker, and the pass works in place. A pixel just changed acts
  // as a marker when the scan moves on, so the mark at column 1 reaches column 5 in one pass.
  t.SpreadColour(0x0001, 0x00AA, 0x0001);
  EXPECT_EQ(0x0001, t.Row(1)[5]);
}

TEST(PrimitivesTest, ReplaceAndInvert) {
  Surface s;
  ASSERT_EQ(1, s.Create(4, 1));
  s.Fill(0x0F0F);
  s.ReplaceColour(0x0F0F, 0x1111);
  EXPECT_EQ(0x1111, s.m_pixels[3]);
  s.SetClip(1, 0, 3, 1);
  s.ReplaceColour(0x1111, 0x2222);
  // Of the columns from 2 on, only column 2 lies inside the clip, which holds 1 and 2. The
  // expected value is cast back to 16 bits because ~ works on a promoted int and would give a
  // negative number.
  s.InvertRect(2, 0, 10, 1);
  EXPECT_EQ(0x1111, s.m_pixels[0]);
  EXPECT_EQ(0x2222, s.m_pixels[1]);
  EXPECT_EQ((uint16_t)~0x2222, s.m_pixels[2]);
  EXPECT_EQ(0x1111, s.m_pixels[3]);
}

}  // namespace

namespace {

TEST(PrimitivesTest, FillCircleAddFollowsTheSpanTableInsideTheClip) {
  // Fills the shared span tables and has to run before FillCircleAdd reads them.
  InitMathTables();
  Surface s;
  ASSERT_EQ(1, s.Create(10, 10));
  s.Fill(0x0001);
  s.SetClip(0, 0, 10, 6);
  // A radius of 3 gives 2 * 3 = 6 rows starting at 4 - 3 = 1, so the disc has no row 7 and is not
  // symmetric about its centre row.
  s.FillCircleAdd(4, 4, 3, 0x0001);  // rows 1..6 with half-widths 0, 2, 2, 2, 2, 0; row 6 lies below the clip
  const int halfWidths[6] = {0, 2, 2, 2, 2, 0};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const int i = y - 1;
      // The range check on i comes first and short-circuits, which keeps rows outside the table
      // from indexing halfWidths.
      const bool in = i >= 0 && i < 6 && y < 6 && x >= 4 - halfWidths[i] && x <= 4 + halfWidths[i];
      EXPECT_EQ(in ? 0x0002 : 0x0001, s.Row(y)[x]) << x << "," << y;
    }
  // At this radius the disc covers the whole clip, so (0, 0) saturates to white while row 7, below
  // the clip, keeps its value.
  s.FillCircleAdd(4, 4, 70, 0xFFFF);  // a radius beyond the shared tables gets its own, released afterwards
  EXPECT_EQ(0xFFFF, s.Row(0)[0]);
  EXPECT_EQ(0x0001, s.Row(7)[0]);
}

}  // namespace

namespace {

// Not zero, so that shapes drawn in black can be told from the background as well.
const uint16_t kBack = 0x1111;

// Can be used again on the same surface to start over. A failed ASSERT here only leaves this
// helper and not the calling test.
void Blank(Surface& s, int w, int h) {
  ASSERT_EQ(1, s.Create(w, h));
  s.Fill(kBack);
}

TEST(PrimitivesTest, PolylineJoinsItsPoints) {
  const int points[] = {0, 0, 3, 0, 3, 2};
  struct Case {
    const char* name;
    int count;
    bool closed;
    PointSet expected;
  };
  // The points are a flat list of x, y values and count is the number of values, so 6 means three
  // points. Each joint is drawn once, since a segment leaves out its end. Open, the last point (3,
  // 2) is therefore missing; closed, the segment back to (0, 0) begins with it. A single point
  // closed onto itself has length zero.
  const Case cases[] = {
      {"open", 6, false, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}},
      {"closed back to the first point", 6, true, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 1}, {1, 1}}},
      {"odd count drops the lone value", 5, false, {{0, 0}, {1, 0}, {2, 0}}},
      {"one point", 2, true, {}},
  };
  for (const Case& c : cases) {
    Surface s;
    Blank(s, 6, 4);
    s.Polyline(points, c.count, 0xFFFF, c.closed);
    EXPECT_EQ(c.expected, PixelsNot(s, kBack)) << c.name;
  }
}

TEST(PrimitivesTest, UnclippedFillIgnoresTheClipButNotTheBounds) {
  Surface s;
  Blank(s, 8, 4);
  s.SetClip(2, 1, 4, 2);
  s.FillRectUnclipped(0, 0, 8, 4, 0x0000, 255);
  EXPECT_TRUE(PixelsNot(s, 0x0000).empty());
  s.FillRectUnclipped(-5, -5, 50, 50, 0xFFFF, 128);  // a slip outside the contract stays in the pixels
  // White at alpha 128 over black, so the far corner was reached and was blended just once.
  EXPECT_EQ(0x7BEF, s.Row(3)[7]);
  // InvertPixel, unlike the fill above, respects the clip of columns 2 to 3 and row 1.
  s.InvertPixel(2, 1);
  s.InvertPixel(0, 0);  // outside the clip
  EXPECT_EQ((uint16_t)~0x7BEF, s.Row(1)[2]);
  EXPECT_EQ(0x7BEF, s.Row(0)[0]);
}

TEST(PrimitivesTest, SubpixelSharesTheColourAmongFourPixels) {
  struct Case {
    const char* name;
    float x, y;
    uint16_t p00, p10, p01, p11;  // blue channel results over black
  };
  // Shares follow the distance to the four surrounding pixels and are rounded down: half of 31 is
  // 15, a quarter is 7. Four quarters thus add up to 28 and not to 31.
  const Case cases[] = {
      {"on a pixel", 1.0f, 1.0f, 31, 0, 0, 0},
      {"half way across", 1.5f, 1.0f, 15, 15, 0, 0},
      {"in the middle of four", 1.5f, 1.5f, 7, 7, 7, 7},
  };
  for (const Case& c : cases) {
    Surface s;
    ASSERT_EQ(1, s.Create(4, 4));
    s.Clear();
    s.PutPixelSubpixel(c.x, c.y, 0x001F, 255);
    EXPECT_EQ(c.p00, s.Row(1)[1]) << c.name;
    EXPECT_EQ(c.p10, s.Row(1)[2]) << c.name;
    EXPECT_EQ(c.p01, s.Row(2)[1]) << c.name;
    EXPECT_EQ(c.p11, s.Row(2)[2]) << c.name;
  }
  Surface s;
  ASSERT_EQ(1, s.Create(2, 2));
  s.Clear();
  s.SetClip(0, 0, 1, 1);
  // Halfway between all four pixels, so (1, 1) would get a quarter of white if the clip did not
  // stop it.
  s.PutPixelSubpixel(0.5f, 0.5f, 0xFFFF, 255);
  EXPECT_EQ(0, s.Row(1)[1]) << "the clip holds";
  // The first value is NaN and the second is far beyond the range of int; converting either to int
  // is undefined in C++. No expectation follows, since the call only has to return.
  s.PutPixelSubpixel(0.0f / 0.0f, 1e30f, 0xFFFF, 255);  // not a position: nothing
}

TEST(PrimitivesTest, StippledAndPatternedDiscs) {
  Surface full, stipple;
  Blank(full, 12, 12);
  Blank(stipple, 12, 12);
  full.FillCircle(5, 5, 4, 0xFFFF, 200);
  stipple.FillCircleStippled(5, 5, 4, 0xFFFF, 200);
  EXPECT_EQ(PixelsNot(full, 0), PixelsNot(stipple, 0)) << "alpha 128 and above: FillCircle";

  Surface disc;
  Blank(disc, 12, 12);
  disc.FillCircle(5, 5, 4, 0x0000, 255);
  // The black disc serves as the mask: the stippled and the patterned disc are both checked
  // against exactly these pixels.
  const PointSet inside = PixelsNot(disc, kBack);
  Blank(stipple, 12, 12);
  stipple.FillCircleStippled(5, 5, 4, 0xFFFF, 64);
  size_t even = 0;
  for (const auto& p : inside) {
    const bool blended = ((p.first + p.second) & 1) == 0;
    even += blended;
    // Below alpha 128 only pixels with an even x + y are drawn, at twice the alpha: 64 * 2 = 128,
    // which is the blend weight 32. Half the pixels at double strength keep the average
    // brightness.
    EXPECT_EQ(blended ? Blend565(0xFFFF, kBack, 32) : kBack, stipple.Row(p.second)[p.first]) << p.first << "," << p.second;
  }
  EXPECT_EQ(even, PixelsNot(stipple, kBack).size()) << "only the disc's even pixels";

  Surface pattern;
  ASSERT_EQ(1, pattern.Create(3, 2));
  // Six different values, so a wrong row or column of the pattern shows up as a wrong colour.
  for (int i = 0; i < 6; ++i) pattern.m_pixels[i] = (uint16_t)(0x0100 + i);
  Surface pat;
  Blank(pat, 12, 12);
  pat.FillCirclePatterned(5, 5, 4, pattern, 0xF800, 255);
  for (const auto& p : inside) {
    // Odd pixels take the solid colour and even ones the pattern, tiled from the surface's origin
    // and not from the disc's centre. (4, 6) has an even sum and reads row 0, column 1, which is
    // 0x0101; (5, 6) is odd and gets 0xF800.
    const uint16_t want = ((p.first + p.second) & 1) ? 0xF800 : pattern.Row(p.second % 2)[p.first % 3];
    EXPECT_EQ(want, pat.Row(p.second)[p.first]) << p.first << "," << p.second;
  }
  EXPECT_EQ(inside, PixelsNot(pat, kBack));
  // Both ignore the clip rectangle like FillCircle and stop at the surface's edge.
  pat.SetClip(0, 0, 1, 1);
  pat.FillCirclePatterned(0, 0, 30, pattern, 0xF800, 255);
  EXPECT_EQ(0xF800, pat.Row(11)[0]);
}

TEST(PrimitivesTest, EllipseAndHyperbolaOutlines) {
  Surface s;
  Blank(s, 21, 11);
  s.Ellipse(10, 5, 8, 4, 0xFFFF, 255);
  const PointSet e = PixelsNot(s, kBack);
  // The four ends of the axes and no pixel inside.
  for (auto p : {std::make_pair(2, 5), std::make_pair(18, 5), std::make_pair(10, 1), std::make_pair(10, 9)})
    EXPECT_TRUE(e.count(p)) << p.first << "," << p.second;
  EXPECT_FALSE(e.count({10, 5}));
  EXPECT_FALSE(e.count({2, 4}) && e.count({3, 5}) && e.count({4, 5})) << "one pixel wide at the sides";
  // Closed: every outline row has pixels on both sides, every column between the ends has one above and below.
  for (int x = 2; x <= 18; ++x) {
    bool above = false, below = false;
    // Row 5 belongs to both halves. At the two end columns, 2 and 18, the single pixel on the axis
    // can satisfy both conditions.
    for (int y = 0; y <= 5; ++y) above |= e.count({x, y}) > 0;
    for (int y = 5; y <= 10; ++y) below |= e.count({x, y}) > 0;
    EXPECT_TRUE(above && below) << "column " << x;
  }
  Blank(s, 21, 11);
  // With both half-axes 0 the ellipse shrinks to its centre pixel.
  s.Ellipse(10, 5, 0, 0, 0xFFFF, 255);
  EXPECT_EQ(PointSet({{10, 5}}), PixelsNot(s, kBack));

  Blank(s, 41, 11);
  // The branches lie at x = a * sqrt(1 + (dy / b)^2) on either side of column 20. On the centre
  // row that is 4, giving columns 16 and 24.
  s.HyperbolaOutline(20, 5, 4, 5, 0xFFFF, 255);
  const PointSet h = PixelsNot(s, kBack);
  EXPECT_TRUE(h.count({16, 5}) && h.count({24, 5})) << "the vertices at the half-axis a";
  EXPECT_FALSE(h.count({20, 5})) << "nothing between the branches";
  // At the last row x = a * sqrt(2), about 5.66: the branch reaches column 20 +- 6.
  EXPECT_TRUE(h.count({26, 0}) && h.count({14, 10}));
  for (int y = 0; y <= 10; ++y) {
    int right = 0;
    // Counts the right branch only, from column 21 on, and asks for at least one pixel in each row
    // so that the branch has no gaps.
    for (int x = 21; x < 41; ++x) right += h.count({x, y}) > 0;
    EXPECT_GE(right, 1) << "row " << y;
  }
}

TEST(PrimitivesTest, FillQuadCoversItsCorners) {
  struct Case {
    const char* name;
    int x[4], y[4];
    size_t pixels;
  };
  // The right and bottom edges are exclusive, so corners 2 to 6 and 1 to 5 enclose 4 * 4 = 16
  // pixels and not 25. Both windings must fill the same number, and a quad of no height fills
  // nothing.
  const Case cases[] = {
      {"axis-aligned square, clockwise", {2, 6, 6, 2}, {1, 1, 5, 5}, 16},
      {"the same, other winding", {2, 2, 6, 6}, {1, 5, 5, 1}, 16},
      {"degenerate line", {2, 6, 6, 2}, {3, 3, 3, 3}, 0},
  };
  for (const Case& c : cases) {
    Surface s;
    Blank(s, 10, 8);
    s.FillQuad(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], 0xFFFF, 255);
    EXPECT_EQ(c.pixels, PixelsNot(s, kBack).size()) << c.name;
  }
  Surface s;
  Blank(s, 10, 8);
  // Columns 0 to 3 and rows 0 to 2 remain, which cuts the 4 x 4 square down to 2 x 2.
  s.SetClip(0, 0, 4, 3);
  s.FillQuad(2, 1, 6, 1, 6, 5, 2, 5, 0xFFFF, 128);
  EXPECT_EQ(PointSet({{2, 1}, {3, 1}, {2, 2}, {3, 2}}), PixelsNot(s, kBack)) << "clipped";
  EXPECT_EQ(Blend565(0xFFFF, kBack, 32), s.Row(1)[2]);
  s.FillQuad(0, 0, 9, 0, 9, 7, 0, 7, 0x0000, 0);
  EXPECT_EQ(kBack, s.Row(0)[0]) << "alpha 0";
}

TEST(PrimitivesTest, DitherRaisesChannelsByPosition) {
  // Channels that truncate exactly never change; the mid-step value is raised at half the positions.
  int raised = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // 0x80 and 0x08 have their low 3 bits clear and 0x40 its low 2, so truncation loses nothing
      // and there is nothing to dither.
      EXPECT_EQ(Pack565(0x80, 0x40, 0x08), DitherTo565(0x80, 0x40, 0x08, x, y));
      EXPECT_EQ(0xFFFF, DitherTo565(255, 255, 255, x, y)) << "never past the top";
      // One step of blue is 8, so 4 lies midway between levels 0 and 1. It should come out as 1 at
      // 8 of the 16 positions, which keeps the average.
      const uint16_t c = DitherTo565(0, 0, 4, x, y);
      EXPECT_TRUE(c == 0 || c == 1);
      raised += c;
    }
  EXPECT_EQ(8, raised);
  EXPECT_EQ(DitherTo565(0, 0, 4, 1, 2), DitherTo565(0, 0, 4, 5, 6)) << "the pattern repeats every 4 pixels";
}

}  // namespace
