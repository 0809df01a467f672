// Overlays, stylus aiming and the scoreboard: life bars, labels that stay on the land, the minimap and its drag,
// aiming by distance and direction (and driving in move mode), the status lines and the statistics table.
#include "ScreenTestKit.h"

#include "game/world/ShotPhase.h"

namespace {

using screentest::Screen;

// These tests draw overlays into the shared screen and check pixels, recorded text or the fields
// that a stylus event changes. CountColour counts one colour in a box whose right and bottom edges
// are excluded. Stylus events are offered to the scoreboard first, then to the minimap, and to
// StylusAim only while m_dragOwner is 0 or 1. That field ties a whole drag to whoever took the
// press: 0 is nobody, 1 is aiming and 2 is the minimap. It has to return to 0 after a release, or
// the next press would still count as part of the old drag.
int CountColour(int x0, int y0, int x1, int y1, uint16_t colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      n += g_screen.GetPixel(x, y) == colour;
  return n;
}

TEST(OverlaysTest, LifeBarFillsByFraction) {
  Screen s(240, 320);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  g.m_detail = 1;
  // The bar is given by its centre and half sizes, so 50, 50, 10, 2 covers x 40 to 59 and y 48 to
  // 51. The fill has 19 columns and two rows when full. At one half, 9.5 columns are cut to 9,
  // which makes 18 green pixels.
  struct Case {
    const char* name;
    float fraction;
    int green;
  } cases[] = {{"full", 1.0f, 19 * 2}, {"half", 0.5f, 9 * 2}, {"empty", 0.0f, 0}};
  for (const Case& c : cases) {
    // The background colour is neither of the bar's two colours, so any pixel of the box left
    // undrawn can be found afterwards.
    g_screen.Fill(0x1234);
    g.DrawLifeBar(50, 50, 10, 2, c.fraction, 0x07E0, 0xF800);
    EXPECT_EQ(CountColour(0, 0, 240, 320, 0x07E0), c.green) << c.name;
    EXPECT_EQ(CountColour(40, 48, 60, 52, 0x1234), 0) << c.name << ": the box is all bar";
  }
}

TEST(OverlaysTest, ALabelNearTheEdgeKeepsItsNameOnTheLand) {
  Screen s(240, 320);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  s.AddTank(0, 2, 0, "Longname");
  s.AddTank(1, 236, 4, "Otherlongname");
  g.m_currentTank = 0;
  g.DrawTankLabels();
  int x, y;
  for (const char* name : {"Longname", "Otherlongname"}) {
    ASSERT_TRUE(Screen::Drawn(name, &x, &y));
    // The recorded x is the middle of the text, so half the width on either side gives its ends.
    // The tanks stand at 2 and 236, where a name centred on its tank would run off the land.
    const int w = g.m_fonts[7].TextWidth(name);
    EXPECT_GE(x - w / 2, 0) << name;
    EXPECT_LE(x + w / 2, 240) << name;
  }
}

TEST(OverlaysTest, MinimapOnlyOnAWideLandAndItsDragNeverAims) {
  {
    // The inner block destroys this screen before the wide one is built.
    Screen narrow(480, 640);
    SKIP_WITHOUT_DATA(narrow);
    narrow.AddTank(0, 100);
    narrow.game->m_currentTank = 0;
    narrow.Stylus(InputLeftDown, 10, 10);
    narrow.game->DrawMinimap(true);
    EXPECT_EQ(narrow.game->m_dragOwner, 0) << "no minimap, no minimap tap";
  }
  Screen s(480, 640, 1440);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* t = s.AddTank(0, 100);
  s.AddTank(1, 1300, 4);
  g.m_currentTank = 0;
  int x, y, w, h;
  g.MinimapRect(&x, &y, &w, &h);
  // This is the last column of the minimap. The view cannot pass the end of the land, so its left
  // edge stops at 1440 - 480 = 960.
  s.Stylus(InputLeftDown, x + w - 1, y + h / 2);
  g.DrawScoreboard(true, 3, nullptr);
  g.DrawMinimap(true);
  if (g.m_dragOwner == 0 || g.m_dragOwner == 1)
    g.StylusAim(true);
  EXPECT_EQ(g.m_dragOwner, 2);
  EXPECT_FLOAT_EQ(g.m_viewX, 1440.0f - 480.0f) << "the view goes to the far end";
  EXPECT_TRUE(g.m_manualScroll);
  const float power = t->m_power;
  // The point lies out on the land, where a fresh press could aim. The owner is still 2 from the
  // press, so StylusAim is not called.
  s.Stylus(InputMove, 200, 300);
  g.DrawMinimap(true);
  if (g.m_dragOwner == 0 || g.m_dragOwner == 1)
    g.StylusAim(true);
  EXPECT_FLOAT_EQ(t->m_power, power) << "a drag that began on the minimap does not aim";
}

TEST(OverlaysTest, StylusAimSetsPowerByDistanceAndAngleByDirection) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* t = s.AddTank(0, 240);
  s.AddTank(1, 400, 4);
  g.m_currentTank = 0;
  const Vector2 P = t->m_turretPivot;
  const Vector2 M = t->MuzzlePoint();
  // The distance from pivot to muzzle is where power starts at 0, and m_aimRadius further out it
  // reaches 1000. Half the radius beyond r0 therefore means 500.
  const float r0 = ApproxLength(P.x - M.x, P.y - M.y);
  // Straight up, far beyond the range: full power, angle 270.
  s.Stylus(InputLeftDown, (int)P.x, 0);
  EXPECT_FALSE(g.StylusAim(true));
  EXPECT_EQ(g.m_dragOwner, 1);
  EXPECT_FLOAT_EQ(t->m_power, 1000.0f);
  EXPECT_FLOAT_EQ(t->m_angle, 270.0f);
  // To the right, half way out: ApproxLength of a horizontal vector is 0.961 of it.
  const float want = r0 + g.m_aimRadius / 2;
  // Dividing by 0.961 cancels the shortfall of ApproxLength, and 0.5 rounds to the nearest pixel.
  // The tolerance of 10 below covers what rounding leaves.
  s.Stylus(InputMove, (int)(P.x + want / 0.961f + 0.5f), (int)P.y);
  g.StylusAim(true);
  EXPECT_NEAR(t->m_power, 500.0f, 10.0f);
  // A direction to the right lies on the wrap from 360 to 0, so small errors on either side are
  // accepted.
  EXPECT_TRUE(t->m_angle < 1.0f || t->m_angle > 359.0f) << t->m_angle;
  g.StylusAim(false);   // the arrow draws
  s.Stylus(InputLeftUp, (int)P.x + 50, (int)P.y);
  EXPECT_FALSE(g.StylusAim(true));

  g.m_relativeTurrets = 1;
  t->m_tilt = -80.0f;
  // StylusAim is called alone here, so the owner is cleared by hand to let the next press begin a
  // new drag.
  g.m_dragOwner = 0;
  s.Stylus(InputLeftDown, (int)P.x, 0);
  g.StylusAim(true);
  EXPECT_FLOAT_EQ(t->m_angle, 260.0f) << "270 - (-80 + 90)";
}

TEST(OverlaysTest, MoveModeTapsOutsideTheRangeAreSwallowed) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  s.AddTank(0, 240);
  s.AddTank(1, 400, 4);
  g.m_currentTank = 0;
  g.m_moveRange = 50.0f;
  // The tank stands at 240, so this tap is 200 pixels away sideways and the range of 50 remains.
  // The later tap at 270 has the same height but is only 30 away, and it uses the range up.
  s.Stylus(InputLeftDown, 440, 100);
  EXPECT_TRUE(g.StylusAim(true)) << "outside the range: used, nothing happens";
  EXPECT_FLOAT_EQ(g.m_moveRange, 50.0f);
  s.Stylus(InputLeftDown, 270, 100);
  EXPECT_TRUE(g.StylusAim(true));
  EXPECT_FLOAT_EQ(g.m_moveRange, 0.0f) << "the tank drives";
}

TEST(OverlaysTest, ScoreboardLinesByTeamCount) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  g.m_gameType = GameRounds;
  s.AddTank(0, 60, 0, "Ann");
  s.AddTank(1, 240, 4, "Bot");
  g.m_currentTank = 0;
  g.DrawScoreboard(false, 3, nullptr);
  EXPECT_TRUE(Screen::Drawn("Ann: 0 points"));
  EXPECT_TRUE(Screen::Drawn("Bot: 0 points"));
  EXPECT_TRUE(Screen::Drawn("Round 1 of 10"));
  s.AddTank(2, 400, 4, "Cid");
  // Without clearing, the "Bot" line of the two-team drawing would still be found and the last
  // check would fail.
  s.Clear();
  g.DrawScoreboard(false, 3, nullptr);
  EXPECT_TRUE(Screen::Drawn("Ann: 0 points"));
  EXPECT_FALSE(Screen::Drawn("Bot: 0 points")) << "three teams: only the current one";
}

TEST(OverlaysTest, StatisticsTableOrderAndColumns) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* a = s.AddTank(0, 60, 0, "Ann");
  Tank* b = s.AddTank(1, 240, 4, "Bot");
  // Equal kills leave the order to life. Ann's is lowered to 100 while Bot keeps its starting
  // value, so Bot must come first although Ann was added first.
  a->m_kills = b->m_kills = 1;
  a->m_health = 100.0f;
  g.m_currentTank = 0;
  g.m_statsShown = 1;
  int bottom = 0;
  g.DrawScoreboard(false, 3, &bottom);
  int ay, by, x;
  ASSERT_TRUE(Screen::Drawn("Ann", &x, &ay));
  ASSERT_TRUE(Screen::Drawn("Bot", &x, &by));
  EXPECT_LT(by, ay) << "equal kills: the higher life first";
  for (const char* head : {"Name", "Kills", "Deaths", "Life", "Acc", "Dmg/hit"})
    EXPECT_TRUE(Screen::Drawn(head)) << head;
  EXPECT_GT(bottom, ay);
  Screen n(240, 320);
  SKIP_WITHOUT_DATA(n);
  n.AddTank(0, 60);
  n.AddTank(1, 180, 4);
  n.game->m_currentTank = 0;
  n.game->m_statsShown = 1;
  n.game->DrawScoreboard(false, 3, nullptr);
  EXPECT_TRUE(Screen::Drawn("Life"));
  EXPECT_FALSE(Screen::Drawn("Acc")) << "four columns on a 240-wide screen";
}

TEST(OverlaysTest, ATapOnATankSwitchesTheTableButADragFromTheLandDoesNot) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* t = s.AddTank(0, 100);
  s.AddTank(1, 380, 4);
  g.m_currentTank = 0;
  int cx, cy;
  t->CentreInt(&cx, &cy);
  // The order matters: the scoreboard and the minimap see the event before aiming does. The owner
  // is cleared only after all of them have seen the release, so each can still tell whose drag is
  // ending.
  auto offer = [&]() {
    g.DrawScoreboard(true, 3, nullptr);
    g.DrawMinimap(true);
    if (g.m_dragOwner == 0 || g.m_dragOwner == 1)
      g.StylusAim(true);
    if (g.m_inputMode == InputLeftUp)
      g.m_dragOwner = 0;
  };
  // This press on open land starts a drag that does not belong to the tank, so releasing over the
  // tank must not switch the table. The second pair presses and releases on the tank itself.
  s.Stylus(InputLeftDown, 300, 200);
  offer();
  s.Stylus(InputLeftUp, cx, cy);
  offer();
  EXPECT_FALSE(g.m_statsShown);
  s.Stylus(InputLeftDown, cx, cy);
  offer();
  s.Stylus(InputLeftUp, cx, cy);
  offer();
  EXPECT_TRUE(g.m_statsShown);
}

}  // namespace
