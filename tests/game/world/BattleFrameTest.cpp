// The battle frame: game time behind the menu, the computer-only speed-up, the turn timer and the start countdown,
// the help tips, and the crater smoke of large blasts.
#include <gtest/gtest.h>

#include "WorldTestKit.h"

namespace {

using worldtest::World;

// Two human tanks in a round game. The 99 rounds keep the game from ending while a test plays its
// few frames, and with drawing off no screen has to be set up.
struct FrameWorld : public World {
  FrameWorld() {
    game->m_state = StateBattle;
    game->m_drawingOff = 1;
    game->m_soundOn = 0;
    game->m_gameType = GameRounds;
    game->m_rounds = 99;
    shell = Weapon("Shell", {{WvRadius, 5}});
    a = AddTank(1, 60.0f, 0);
    b = AddTank(2, 300.0f, 0);
    game->m_currentTank = 0;
  }
  WeaponDef* shell;
  Tank *a, *b;
};

TEST(BattleFrameTest, TheWorldStandsStillBehindTheMenuOffline) {
  FrameWorld w;
  Game& g = *w.game;
  Shot* s = new Shot;
  s->m_weapon = w.shell;
  s->m_owner = w.a;
  // The shot is given no speed, so any later change of y comes from falling; y grows downwards.
  s->m_pos = Vector2(200, 20);
  g.m_shots.Append(s);
  g.m_state = StateGameMenu;
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(s->m_pos.y, 20.0f);
  EXPECT_FLOAT_EQ(g.m_turnTimer, 0.0f);
  g.m_state = StateBattle;
  g.BattleFrame(0.1f);
  EXPECT_GT(s->m_pos.y, 20.0f);
  EXPECT_FLOAT_EQ(g.m_turnTimer, 0.8f);            // Update Scale 8 x 0.1 s
}

TEST(BattleFrameTest, TheTurnTimerWaitsForTheStartCountdown) {
  FrameWorld w;
  Game& g = *w.game;
  // The countdown runs in real seconds, without the update scale: 0.15 - 0.1 leaves 0.05. The
  // second frame uses that up but still adds nothing to the turn timer, not even for its remaining
  // half.
  g.m_startCountdown = 0.15f;
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(g.m_turnTimer, 0.0f);
  EXPECT_NEAR(g.m_startCountdown, 0.05f, 1e-6);
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(g.m_startCountdown, 0.0f);       // stops at 0
  EXPECT_FLOAT_EQ(g.m_turnTimer, 0.0f);
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(g.m_turnTimer, 0.8f);
}

TEST(BattleFrameTest, AComputerOnlyBattleRunsThreeTimesFasterWhileTheStylusIsHeld) {
  FrameWorld w;
  Game& g = *w.game;
  w.a->m_level = 5;
  w.b->m_level = 5;
  g.m_savedUpdateScale = 8.0f;
  g.m_stylusButtons[0] = 1;
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(g.m_updateScale, 24.0f);
  g.m_stylusButtons[0] = 0;
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(g.m_updateScale, 8.0f);
  w.a->m_level = 0;                                // a living human: the setting is left alone
  g.m_updateScale = 5.0f;
  g.m_stylusButtons[0] = 1;
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(g.m_updateScale, 5.0f);
  w.a->m_dead = 1;                                 // a human destroyed counts as none
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(g.m_updateScale, 24.0f);
}

TEST(BattleFrameTest, CraterSmokeOnlyForLargeBlasts) {
  FrameWorld w;
  Game& g = *w.game;
  // Smoke is switched on, so its absence after the crater of radius 25 is due to the size alone.
  g.m_drawSmoke = 1;
  g.m_smoke.SetLimits(400, 20);
  g.m_blastScale = 1.0f;
  g.Crater(200, 150, 25.0f, 0.0f, 0.0f, true);
  EXPECT_EQ(g.m_smoke.m_sources.Count(), 0);
  g.Crater(200, 150, 40.0f, 0.0f, 0.0f, true);
  EXPECT_GT(g.m_smoke.m_sources.Count(), 0);
}

// The help tips wait while no human plays: a frame counts the humans as it begins (a destroyed human still counts),
// and the battle flow run on its own looks for one itself.
TEST(BattleFrameTest, HelpTipsAgeOnlyWhileAHumanPlays) {
  FrameWorld w;
  Game& g = *w.game;
  w.a->m_level = 5;
  w.b->m_level = 5;
  ASSERT_TRUE(g.m_helpPopups.Add(&g_screen, "A tip.", -1, -1, 1, 0, -1, -1));
  g.BattleFrame(0.1f);
  EXPECT_FLOAT_EQ(g.m_helpPopups.Front()->shown, 0.0f);
  w.b->m_level = 0;
  w.b->m_dead = 1;
  g.BattleFrame(0.1f);
  EXPECT_GT(g.m_helpPopups.Front()->shown, 0.0f);
  EXPECT_EQ(g.m_frameHumans, -1);                  // known only within a frame
  const float shown = g.m_helpPopups.Front()->shown;
  w.b->m_level = 5;
  g.UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_FLOAT_EQ(g.m_helpPopups.Front()->shown, shown);
  w.a->m_level = 0;
  g.UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_GT(g.m_helpPopups.Front()->shown, shown);
}

}  // namespace
