// Landscape drawing: the four looks, the view offset of a narrow land, fallout glow and the outline.
#include <gtest/gtest.h>

#include "game/world/Landscape.h"

namespace {

// A land of the given width and height whose picture is a single colour and whose surface is flat at row h.
void MakeLand(Landscape& land, int w, int h, int surface, uint16_t picture) {
  // A failed ASSERT returns from this helper only, so the calling test would carry on with a
  // half-built land.
  ASSERT_TRUE(land.Resize(w, h, nullptr));
  land.Fill(picture);
  // The land is never generated here, so the count is set by hand once there is room for w
  // columns; only then are the heights written.
  land.m_heights.SetCapacity(w, false);
  land.m_heights.m_count = w;
  for (int x = 0; x < w; ++x)
    land.m_heights[x] = (int16_t)surface;
}

}  // namespace

TEST(LandscapeDrawTest, OldSchoolFillsGroundBelowEachSurfaceOnly) {
  Landscape land;
  MakeLand(land, 8, 10, 6, 0x1234);
  // A height equal to the land height (10) leaves no row for ground, so column 3 must show the sky
  // colour 0x4118 from top to bottom.
  land.m_heights[3] = 10;                       // a column without ground
  Surface screen;
  ASSERT_EQ(screen.Create(8, 10), 1);
  land.DrawOldSchool(screen, 0, 0);
  EXPECT_EQ(screen.GetPixel(0, 5), 0x4118);
  EXPECT_EQ(screen.GetPixel(0, 6), 0x8200);
  EXPECT_EQ(screen.GetPixel(0, 9), 0x8200);
  for (int y = 0; y < 10; ++y)
    EXPECT_EQ(screen.GetPixel(3, y), 0x4118) << y;
}

TEST(LandscapeDrawTest, NarrowLandStartsAtMinusViewX) {
  Landscape land;
  MakeLand(land, 4, 6, 3, 0x00F0);
  Surface screen;
  ASSERT_EQ(screen.Create(8, 6), 1);
  screen.Fill(0);
  // With view x at -2, land column 0 lands on screen column 2 and the four columns fill 2..5;
  // columns 1 and 6 must keep the 0 from the fill.
  land.DrawPicture(screen, -2, 0);
  EXPECT_EQ(screen.GetPixel(1, 2), 0);
  EXPECT_EQ(screen.GetPixel(2, 2), 0x00F0);
  EXPECT_EQ(screen.GetPixel(5, 5), 0x00F0);
  EXPECT_EQ(screen.GetPixel(6, 2), 0);
  screen.Fill(0);
  land.DrawPicture(screen, 1, 0);               // scrolled: land column 1 at screen column 0
  // Land column 1 gets a colour of its own, which tells it apart from column 0 in the
  // single-coloured picture. Row 0 lies above the surface at row 3, so this also shows that the
  // picture is drawn there.
  land.Row(0)[1] = 0x0F00;
  land.DrawPicture(screen, 1, 0);
  EXPECT_EQ(screen.GetPixel(0, 0), 0x0F00);
}

TEST(LandscapeDrawTest, FalloutGlowsFullAtBirthAndFadesToNothing) {
  Landscape land;
  MakeLand(land, 10, 10, 8, 0);
  FalloutParticle p = {};
  p.x = 5;
  p.y = 5;
  p.life = 10;
  // 25.5 is 255 / 10, the full colour spread over the life: at age 9.99 about 0.255 of 255 is
  // left, too little for one step of a 16-bit colour.
  p.fadeRate = 25.5f;
  p.red = 255;
  p.green = 255;
  p.blue = 0;
  land.m_fallout.Append(p);
  Surface screen;
  ASSERT_EQ(screen.Create(10, 10), 1);
  land.DrawPicture(screen, 0, 0);
  // Full red and full green in 5-6-5 bits, with no blue.
  const uint16_t full = (31 << 11) | (63 << 5);
  EXPECT_EQ(screen.GetPixel(5, 5), full);
  // The glow reaches past its own pixel to the left and downwards, but not to the diagonal (6, 6).
  EXPECT_EQ(screen.GetPixel(4, 5), full);
  EXPECT_EQ(screen.GetPixel(5, 6), full);
  EXPECT_EQ(screen.GetPixel(6, 6), 0);
  land.m_fallout[0].age = 9.99f;
  land.DrawPicture(screen, 0, 0);
  EXPECT_EQ(screen.GetPixel(5, 5), 0);
}

TEST(LandscapeDrawTest, WargameAndOutlineFollowTheSurface) {
  Landscape land;
  MakeLand(land, 12, 12, 8, 0x1111);
  Surface screen;
  ASSERT_EQ(screen.Create(12, 12), 1);
  land.DrawWargame(screen, 0, 0);
  EXPECT_EQ(screen.GetPixel(4, 8), 0x07E0);
  EXPECT_EQ(screen.GetPixel(4, 9), 0x07E0);
  EXPECT_EQ(screen.GetPixel(4, 10), 0);
  EXPECT_EQ(screen.GetPixel(4, 7), 0);
  // Drawn over the wargame look without clearing: the line takes the two rows above the surface at
  // row 8, and rows 5 and 4 stay black.
  land.DrawOutline(screen, 0, 0, 0xFFFF);
  EXPECT_EQ(screen.GetPixel(4, 7), 0xFFFF);
  EXPECT_EQ(screen.GetPixel(4, 6), 0xFFFF);
  EXPECT_EQ(screen.GetPixel(4, 5), 0x0000);
  EXPECT_EQ(screen.GetPixel(4, 4), 0x0000);
}

TEST(LandscapeDrawTest, ChunksAndDebrisShowInEveryLook) {
  Landscape land;
  MakeLand(land, 10, 10, 9, 0);
  // The position is cut to whole pixels, so (2.5, 3.5) shows at column 2, row 3.
  Debris d = {2.5f, 3.5f, 0, 0, 0x0123};
  land.m_debris.Append(d);
  FallingChunk* c = new FallingChunk;
  c->x = 6;
  c->y = 5;
  c->vx = c->vy = 0;
  // Pixels are stored from the bottom up: the first is drawn at row y = 5, the second at row 4.
  c->pixels.Append(0x0AAA);
  c->pixels.Append(0x0BBB);
  land.m_chunks.Append(c);
  Surface screen;
  ASSERT_EQ(screen.Create(10, 10), 1);
  land.DrawPicture(screen, 0, 0);
  EXPECT_EQ(screen.GetPixel(2, 3), 0x0123);
  EXPECT_EQ(screen.GetPixel(6, 5), 0x0AAA);
  EXPECT_EQ(screen.GetPixel(6, 4), 0x0BBB);
  // This look ignores the stored colours: chunk and debris both appear in the ground colour
  // 0x8200, although they hang above the surface at row 9.
  land.DrawOldSchool(screen, 0, 0);
  EXPECT_EQ(screen.GetPixel(6, 4), 0x8200);
  EXPECT_EQ(screen.GetPixel(2, 3), 0x8200);
}
