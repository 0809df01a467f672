// Battle input through the game's own dispatch: two humans on one device each keep their weapons and credits and
// the turn passes between them; taps and keys in every phase of a turn change nothing they should not.
#include "ScreenTestKit.h"

#include "game/world/ShotPhase.h"

namespace {

using screentest::Screen;

void Tap(Game& g, int x, int y) {
  g.OnStylus(0, 0, 1, x, y);
  g.OnStylus(0, 1, 0, x, y);
}

TEST(BattleInputTest, HotSeatPlayersKeepTheirOwnWeaponsAndCredits) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* ann = s.AddTank(0, 100, 0, "Ann");
  Tank* bob = s.AddTank(1, 380, 0, "Bob");
  g.m_currentTank = 0;
  g.RefreshWeaponSelector();
  g.OpenDepot();
  ASSERT_TRUE(g.m_depotOpen);
  g.m_depotSelection = g.m_enabledWeapons.Find(s.missile);
  g.BuyWeapon();
  EXPECT_FLOAT_EQ(ann->m_credits, 500.0f);
  EXPECT_FLOAT_EQ(bob->m_credits, 1000.0f);
  EXPECT_EQ(g.CountWeaponOwned(bob, s.missile), 0);
  EXPECT_EQ(g.m_weaponSelector.Count(), 2) << "the HUD lists Ann's two weapons";
  g.m_depotOpen = 0;
  ann->m_selected = 0;   // the turn ends with the Shell, which is never used up

  g.NextTurn();
  ASSERT_EQ(g.CurrentTank(), bob);
  EXPECT_EQ(g.m_weaponSelector.Count(), 1) << "now Bob's inventory";
  s.Clear();
  g.DrawHud();
  EXPECT_TRUE(Screen::Drawn("Shell"));
  g.OpenDepot();
  g.m_depotSelection = g.m_enabledWeapons.Find(s.missile);
  g.BuyWeapon();
  EXPECT_FLOAT_EQ(bob->m_credits, 500.0f);
  EXPECT_EQ(g.CountWeaponOwned(ann, s.missile), 1) << "Ann's missile is still only hers";
}

TEST(BattleInputTest, TapsAndKeysInEveryPhaseOfATurn) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  Tank* human = s.AddTank(0, 100);
  Tank* computer = s.AddTank(1, 380, 4);
  g.m_currentTank = 0;
  g.RefreshWeaponSelector();
  g.DrawHud();
  int fx, fy, px, py;
  ASSERT_TRUE(Screen::Drawn("FIRE", &fx, &fy));
  ASSERT_TRUE(Screen::Drawn("Power 500", &px, &py));
  const uint32_t keys[] = {0x25, 0x26, 0x27, 0x28, 0x86, 0xC1, 0xC3, 0x1B, 0x0D, 0x41, 0x30, 0xFF};

  struct Phase {
    const char* name;
    void (*enter)(Game&, Tank*, Tank*);
  } phases[] = {
      {"during the start countdown", [](Game& g, Tank*, Tank*) { g.m_startCountdown = 2.0f; }},
      {"while the shot is counting down", [](Game& g, Tank*, Tank*) { g.m_shotPhase = PhaseFiring; }},
      {"while shots fly", [](Game& g, Tank*, Tank*) { g.m_shotPhase = PhaseResolving; }},
      {"on a computer's turn", [](Game& g, Tank*, Tank*) { g.m_currentTank = 1; }},
      {"on a dead tank's turn", [](Game&, Tank* h, Tank*) { h->m_dead = 1; h->m_health = 0.0f; }},
  };
  for (const Phase& p : phases) {
    g.m_startCountdown = 0.0f;
    g.m_shotPhase = PhaseAiming;
    g.m_currentTank = 0;
    g.SetState(StateBattle);
    human->m_dead = 0;
    human->m_health = human->m_maxHealth;
    p.enter(g, human, computer);
    const float power = human->m_power, angle = human->m_angle, cpower = computer->m_power;
    const int shots = g.m_shots.Count();
    for (int x : {fx, px, 240, 10, 479})
      for (int y : {fy, py, 300, 5, 639})
        if (g.m_state == StateBattle)
          Tap(g, x, y);
    if (g.m_state == StateBattle)
      for (uint32_t k : keys)
        if (k != 0xC1)
          g.OnKeyDown(k);
    g.OnScroll(3);
    EXPECT_EQ(g.m_shots.Count(), shots) << p.name << ": nothing fired";
    EXPECT_FLOAT_EQ(computer->m_power, cpower) << p.name << ": nobody aims for the computer";
    if (g.m_shotPhase != PhaseAiming || g.m_startCountdown > 0.0f || g.CurrentTank() != human || human->m_dead) {
      EXPECT_FLOAT_EQ(human->m_power, power) << p.name;
      EXPECT_FLOAT_EQ(human->m_angle, angle) << p.name;
    }
    g.m_weaponListOpen = g.m_powerPanelOpen = g.m_anglePanelOpen = 0;
    g.m_depotOpen = 0;
  }

  // With the depot open every tap and key goes to the depot and nothing aims or fires.
  g.m_startCountdown = 0.0f;
  g.m_shotPhase = PhaseAiming;
  g.m_currentTank = 0;
  g.SetState(StateBattle);
  g.OpenDepot();
  ASSERT_TRUE(g.m_depotOpen);
  g.WeaponsDepotScreen(0.0f, false);
  const float power = human->m_power;
  for (int x : {fx, px, 5, 475})
    for (int y : {fy, py, 5, 635})
      Tap(g, x, y);
  EXPECT_FLOAT_EQ(human->m_power, power);
  EXPECT_EQ(g.m_shotPhase, PhaseAiming);
  // Any key closes a queued tip first; then Exit closes the depot.
  for (int i = 0; i < 10 && g.m_depotOpen; ++i)
    g.OnKeyDown(0xC1);
  EXPECT_FALSE(g.m_depotOpen) << "Exit closes the depot";
}

}  // namespace
