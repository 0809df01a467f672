// The loading page and munitions deployment: "Loading..." comes a frame before the work, a local game then enters
// the battle with its players and a network client the lobby; hi-res screens take the enlarged HUD pictures; the
// deleted tanks leave no pointer behind; "All Random" empties the pool and loads at once, and without tanks the
// deployment stays on its page.
#include "ScreenTestKit.h"

namespace {

using screentest::Screen;

TEST(LoadingScreenTest, TextFirstThenTheBattleWithItsPlayers) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  ASSERT_TRUE(g.InitLandscapeTable());
  Tank* old = s.AddTank(0, 100);
  g.m_localTank = old;
  g.m_winner = old;
  g.m_humans = 0;      // the human roster comes from the start-up, which this game has not had
  g.m_computers = 2;
  g.m_rounds = 25;
  g.SetState(StateLoading);
  g.m_loadStep = 0;
  g.LoadingScreen();
  EXPECT_TRUE(Screen::Drawn("Loading..."));
  EXPECT_EQ(g.m_state, StateLoading) << "the slow work waits for the next frame";
  EXPECT_EQ(g.m_tanks.Count(), 1);
  g.LoadingScreen();
  EXPECT_EQ(g.m_state, StateBattle);
  EXPECT_EQ(g.m_tanks.Count(), 2) << "the players of the Play page, the old ones gone";
  EXPECT_NE(g.m_localTank, old);
  EXPECT_NE(g.m_winner, old) << "no pointer to a deleted tank is left";
  EXPECT_EQ(g.m_rounds, 10);
  EXPECT_EQ(g.m_battleNumber, 1);
  ASSERT_NE(g.m_hudBitmaps[2], nullptr);
  EXPECT_EQ(g.m_hudBitmaps[2]->Width(), 160) << "hi-res: the enlarged cell background";
  EXPECT_GT(g.m_helpPopups.m_maxWidth, 0) << "the pop-ups have their skin";
}

TEST(LoadingScreenTest, ANetworkClientGoesToTheLobbyInTheSecondFrame) {
  Screen s(240, 320);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  g.m_networkGame = 1;
  g.m_isServer = 0;
  g.SetState(StateLoading);
  g.m_loadStep = 0;
  g.LoadingScreen();
  EXPECT_EQ(g.m_state, StateLoading);
  g.LoadingScreen();
  EXPECT_EQ(g.m_state, StateNetworkLobby);
  EXPECT_EQ(g.m_tanks.Count(), 0) << "the server makes the client's tank";
  ASSERT_NE(g.m_hudBitmaps[2], nullptr);
  EXPECT_EQ(g.m_hudBitmaps[2]->Width(), 80) << "the plain cell background below 480";
  g.m_networkGame = 0;
}

TEST(LoadingScreenTest, AllRandomEmptiesThePoolAndLoads) {
  Screen s(480, 640);
  SKIP_WITHOUT_DATA(s);
  Game& g = *s.game;
  g.SetState(StateMunitionsDeployment);
  MunitionsPicker& p = g.m_munitionsPicker;
  p.Setup(&g_screen, &g.m_fonts[1], 20, 60, 440, 300);
  p.SetTanks(&g.m_pickerTanks);
  for (WeaponDef* w : g.m_enabledWeapons)
    p.AddToPool(w, nullptr);
  g.MunitionsDeploymentScreen(false);
  int x, y;
  ASSERT_TRUE(Screen::Drawn("All Random", &x, &y));
  s.Stylus(InputLeftUp, x, y);
  EXPECT_TRUE(g.MunitionsDeploymentScreen(true));
  EXPECT_EQ(g.m_state, StateMunitionsDeployment) << "no tanks: the page stays";

  s.AddTank(0, 100);
  s.AddTank(1, 380, 4);
  p.Reset();
  p.Setup(&g_screen, &g.m_fonts[1], 20, 60, 440, 300);
  p.SetTanks(&g.m_pickerTanks);
  for (WeaponDef* w : g.m_enabledWeapons)
    p.AddToPool(w, nullptr);
  s.Stylus(InputLeftUp, x, y);
  g.MunitionsDeploymentScreen(true);
  EXPECT_TRUE(p.IsDone());
  EXPECT_EQ(g.m_state, StateLoading) << "the pool is empty: the game loads";
  EXPECT_EQ(g.m_currentTank, 0);
}

}  // namespace
