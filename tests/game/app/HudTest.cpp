// The HUD: what it shows on each screen, the taps of its cells, panels and FIRE (only for a human whose turn it is),
// the end-of-battle prompt, the step to the next battle and the depot's opening.
#include "ScreenTestKit.h"

#include "game/world/ShotPhase.h"

namespace {

using screentest::Screen;

// Each test builds a screen of a fixed size, places tanks on it and names the current tank before
// DrawHud, because the HUD shows that tank's values. The tests ask where a text was drawn and send
// that point back as a stylus event, so most taps follow the layout instead of fixed coordinates.
// HudTap then works on the pending event and on the panel, list and phase fields of the game. The
// cells tapped here react to the release, while the power slider and the angle dial react to the
// press.
TEST(HudTest, ShowsTheControlsOnEveryScreen) {
  struct Case {
    const char* name;
    int w, h;
  } cases[] = {{"vga portrait", 480, 640}, {"qvga portrait", 240, 320}, {"qvga landscape", 320, 240},
               {"vga landscape", 640, 480}};
  for (const Case& c : cases) {
    Screen s(c.w, c.h);
    SKIP_WITHOUT_DATA(s);
    s.AddTank(0, (float)c.w / 4);
    s.AddTank(1, (float)c.w * 3 / 4, 3);
    s.game->m_currentTank = 0;
    s.game->DrawHud();
    for (const char* text : {"Power 500", "Angle 300", "FIRE", "$", "Shell"}) {
      int x, y;
      EXPECT_TRUE(Screen::Drawn(text, &x, &y)) << c.name << ": " << text;
      EXPECT_GE(y, c.h - s.game->m_hudHeight) << c.name << ": " << text << " inside the panel";
      EXPECT_LT(x, c.w) << c.name << ": " << text;
    }
  }
}

TEST(HudTest, FireActsOnlyForAHumanWhoseTurnItIs) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* human = s.AddTank(0, 100);
  Tank* computer = s.AddTank(1, 380, 4);
  int fx, fy;
  g.m_currentTank = 1;
  g.DrawHud();
  ASSERT_TRUE(Screen::Drawn("FIRE", &fx, &fy));
  s.Stylus(InputLeftDown, fx, fy);
  g.HudTap();
  s.Stylus(InputLeftUp, fx, fy);
  EXPECT_FALSE(g.HudTap()) << "a computer's turn is not the player's to fire";
  EXPECT_EQ(g.m_shotPhase, PhaseAiming);
  EXPECT_EQ(computer->m_power, 500.0f);

  // Only the turn changes between the two attempts. The HUD is not drawn again, and FIRE is tapped
  // at the position found during the computer's turn.
  g.m_currentTank = 0;
  s.Stylus(InputLeftDown, fx, fy);
  g.HudTap();
  s.Stylus(InputLeftUp, fx, fy);
  EXPECT_TRUE(g.HudTap());
  EXPECT_EQ(g.m_shotPhase, PhaseFiring);
  EXPECT_EQ(g.m_firingTank, human);
}

TEST(HudTest, PowerSliderAndAngleDial) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* t = s.AddTank(0, 100);
  s.AddTank(1, 380, 4);
  g.m_currentTank = 0;
  g.DrawHud();
  int px, py, ax, ay;
  ASSERT_TRUE(Screen::Drawn("Power 500", &px, &py));
  ASSERT_TRUE(Screen::Drawn("Angle 300", &ax, &ay));
  s.Stylus(InputLeftUp, px, py);
  EXPECT_TRUE(g.HudTap());
  EXPECT_TRUE(g.m_powerPanelOpen);
  // W is a third of the 480-pixel width and T = 576 is 64 pixels above the bottom edge. A panel
  // stands on T, so its top is T minus the height of its picture.
  const int W = 160, T = 640 - 64;
  const int h = g.m_hudBitmaps[0]->Height();
  // The two slider readings fit a linear scale of 1000 over 78 pixels: row 1 gives 1000, and row
  // 78, 77 pixels lower, gives 1000 - 77 * 1000 / 78 = 12.82.
  s.Stylus(InputLeftDown, W + 60, T - h + 1);
  EXPECT_TRUE(g.HudTap());
  EXPECT_FLOAT_EQ(t->m_power, 1000.0f);
  s.Stylus(InputMove, W + 60, T - h + 78);
  EXPECT_FALSE(g.HudTap()) << "a drag on the slider is not clicked";
  EXPECT_NEAR(t->m_power, 12.82f, 0.01f);
  s.Stylus(InputLeftUp, W + 60, T - h + 78);
  g.HudTap();

  s.Stylus(InputLeftUp, ax, ay);
  g.HudTap();
  ASSERT_TRUE(g.m_anglePanelOpen);
  EXPECT_FALSE(g.m_powerPanelOpen) << "one panel at a time";
  const int ah = g.m_hudBitmaps[1]->Height();
  const int cx = 2 * W + 40, cy = T - ah + 40;
  // The offsets lie straight below the centre. Distances 21 and 40 must leave the angle alone and
  // 30 must set it, so the inner edge is between 21 and 30 and the outer edge between 30 and 40.
  struct Case {
    const char* name;
    int dx, dy;
    bool sets;
  } cases[] = {{"inside the ring", 0, 21, false}, {"outside the ring", 0, 40, false}, {"in the ring", 0, 30, true}};
  for (const Case& c : cases) {
    // A known angle before each press makes a change visible, whatever the previous case did.
    t->m_angle = 300.0f;
    s.Stylus(InputLeftDown, cx + c.dx, cy + c.dy);
    g.HudTap();
    EXPECT_EQ(t->m_angle != 300.0f, c.sets) << c.name;
    s.Stylus(InputLeftUp, 5, 5);
    // The panel is opened by hand, so the next case does not depend on what the release at (5, 5)
    // did to it.
    g.m_anglePanelOpen = 1;
  }
  // This reads the result of the last case, the one that sets the angle, so that case must stay
  // last. Screen y grows downwards, which makes 90 point down.
  EXPECT_FLOAT_EQ(t->m_angle, 90.0f) << "straight down from the dial centre";
}

TEST(HudTest, WeaponCellOpensTheListAndAFittingListClosesAfterAChoice) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* t = s.AddTank(0, 100);
  s.AddTank(1, 380, 4);
  t->m_inventory.Append(s.missile);
  g.m_currentTank = 0;
  g.RefreshWeaponSelector();
  ASSERT_EQ(g.m_weaponSelector.Count(), 2);
  g.DrawHud();
  int x, y;
  ASSERT_TRUE(Screen::Drawn("Shell", &x, &y));
  s.Stylus(InputLeftUp, x, y);
  g.HudTap();
  EXPECT_TRUE(g.m_weaponListOpen);
  s.Stylus(InputLeftUp, x, y);
  g.HudTap();
  EXPECT_FALSE(g.m_weaponListOpen) << "a second tap closes it";
  s.Stylus(InputLeftUp, x, y);
  g.HudTap();
  // Clearing first means that "Missile" can only come from the drawing with the open list.
  s.Clear();
  g.DrawHud();
  ASSERT_TRUE(Screen::Drawn("Missile", &x, &y)) << "the open list shows the inventory";
  s.Stylus(InputLeftUp, x, y);
  EXPECT_TRUE(g.HudTap());
  EXPECT_EQ(t->m_selected, 1);
  EXPECT_FALSE(g.m_weaponListOpen) << "a list that shows every entry closes after a choice";
}

TEST(HudTest, EndOfBattlePromptAndAdvance) {
  Screen s(240, 320);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  s.AddTank(0, 60);
  s.AddTank(1, 180, 4);
  g.m_currentTank = 0;
  g.m_battleOver = 1;
  g.DrawHud();
  EXPECT_TRUE(Screen::Drawn("Click anywhere to continue."));
  g.m_gameType = GameRounds;
  g.AdvanceBattle(false);
  EXPECT_EQ(g.m_state, StateMainMenu) << "a round game is over after one battle";
  EXPECT_FALSE(g.m_battleOver);
}

// The calls change one condition at a time: a computer's turn, a human who may not buy, a human
// who may. Nothing closes the depot in between, so the successful call has to come last.
TEST(HudTest, TheDepotOpensOnlyForAHumanThatMayBuy) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* human = s.AddTank(0, 100);
  s.AddTank(1, 380, 4);
  g.m_currentTank = 1;
  g.OpenDepot();
  EXPECT_FALSE(g.m_depotOpen);
  g.m_currentTank = 0;
  human->m_mayBuy = 0;
  g.OpenDepot();
  EXPECT_FALSE(g.m_depotOpen);
  human->m_mayBuy = 1;
  g.OpenDepot();
  EXPECT_TRUE(g.m_depotOpen);
}

TEST(HudTest, TextStaticMovesOnlyWhitePixels) {
  Screen s(240, 320);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  g_screen.Fill(0x0000);
  for (int x = 10; x < 20; ++x)
    g_screen.PutPixel(x, 10, 0xFFFF);
  g.ShakeTextPixels(0, 0, 30, 30, 1000, 0xFFFF);
  // The whole screen is counted, not just the 30 x 30 box, so a pixel that moved is still found
  // and only a lost or an extra one changes the total of 10.
  int white = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x)
      white += g_screen.GetPixel(x, y) == 0xFFFF;
  EXPECT_EQ(white, 10) << "pixels trade places, none is made or lost";
  g.ShakeTextPixels(5, 5, 5, 5, 50, 0xFFFF);   // an empty box draws coordinates 0 and does not fault
}

}  // namespace
