// The weapons depot: the buying and selling rules, the page's rows and columns, sorting by a column and reversing,
// selecting and buying by taps, the scroll bar of a list that fits, and the weapon descriptions.
#include "ScreenTestKit.h"

namespace {

using screentest::Screen;

struct Depot : public Screen {
  Depot(int w = 480, int h = 640) : Screen(w, h) {
    if (skipped)
      return;
    tank = AddTank(0, 100);
    AddTank(1, 380, 4);
    game->m_currentTank = 0;
    game->m_depotOpen = 1;
  }
  void Draw() {
    Clear();
    game->WeaponsDepotScreen(0.0f, false);
  }
  bool Tap(int x, int y) {
    Stylus(InputLeftDown, x, y);
    game->WeaponsDepotScreen(0.0f, true);
    Stylus(InputLeftUp, x, y);
    return game->WeaponsDepotScreen(0.0f, true);
  }
  Tank* tank = nullptr;
};

TEST(DepotTest, BuyingRules) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  WeaponDef* death = screentest::MakeWeapon(g, "Revenge", 10.0f, "Death", ExtTriggerOnly);
  d.tank->m_credits = 500.0f;
  EXPECT_TRUE(g.TryBuyWeapon(d.tank, d.missile, false)) << "exactly the price";
  EXPECT_FLOAT_EQ(d.tank->m_credits, 0.0f);
  EXPECT_EQ(d.tank->m_selected, d.tank->m_inventory.Count() - 1) << "the new weapon is selected";
  EXPECT_FALSE(g.TryBuyWeapon(d.tank, d.missile, false)) << "no credits left";
  d.tank->m_credits = 1000.0f;
  EXPECT_FALSE(g.TryBuyWeapon(d.tank, d.shell, false)) << "a second Shell";
  EXPECT_TRUE(g.TryBuyWeapon(d.tank, death, false));
  EXPECT_FALSE(g.TryBuyWeapon(d.tank, death, false)) << "a second death weapon";
  EXPECT_FLOAT_EQ(d.tank->m_credits, 990.0f);
}

TEST(DepotTest, SellingRules) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  struct Case {
    const char* name;
    float rate, refund;
  } cases[] = {{"half back", 50.0f, 250.0f}, {"nothing back", 0.0f, 0.0f}};
  for (const Case& c : cases) {
    g.m_sellBackRate = c.rate;
    d.tank->m_inventory.Append(d.missile);
    d.tank->m_credits = 0.0f;
    d.tank->m_selected = 1;
    EXPECT_TRUE(g.TrySellWeapon(d.tank, d.missile, false)) << c.name;
    EXPECT_FLOAT_EQ(d.tank->m_credits, c.refund) << c.name;
    EXPECT_EQ(d.tank->m_selected, 0) << c.name << ": the selection moves to the last entry";
  }
  EXPECT_FALSE(g.TrySellWeapon(d.tank, d.missile, false)) << "none owned";
  EXPECT_FALSE(g.TrySellWeapon(d.tank, d.shell, false)) << "the Shell is never sold";
  d.tank->m_inventory.Free();
  d.tank->m_inventory.Append(d.missile);
  EXPECT_TRUE(g.TrySellWeapon(d.tank, d.missile, false));
  EXPECT_EQ(d.tank->m_selected, -1) << "an empty inventory has no selection";
}

TEST(DepotTest, ThePageListsTheWeaponsWithTheirColumns) {
  for (int w : {480, 240}) {
    Depot d(w, w * 4 / 3);
    SKIP_WITHOUT_DATA(d);
    d.Draw();
    for (const char* text : {"WEAPONS DEPOT", "Qty", "Name", "Type", "Power", "Cost", "Shell", "Missile", "Nuke",
                             "5000", "Buy", "Sell", "Close", "Credits 1000"})
      EXPECT_TRUE(Screen::Drawn(text)) << w << ": " << text;
  }
}

TEST(DepotTest, TapsSelectThenBuyAndTheButtonsBuyAndSell) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  d.Draw();
  int x, y;
  ASSERT_TRUE(Screen::Drawn("Missile", &x, &y));
  EXPECT_TRUE(d.Tap(x, y)) << "a tap on another row selects it";
  EXPECT_EQ(g.m_enabledWeapons[g.m_depotSelection], d.missile);
  EXPECT_FLOAT_EQ(d.tank->m_credits, 1000.0f);
  d.Tap(x, y);
  EXPECT_FLOAT_EQ(d.tank->m_credits, 500.0f) << "a tap on the selected row buys";
  d.Draw();
  ASSERT_TRUE(Screen::Drawn("Sell", &x, &y));
  d.Tap(x, y);
  EXPECT_FLOAT_EQ(d.tank->m_credits, 750.0f) << "sold back at half";
  EXPECT_EQ(g.CountWeaponOwned(d.tank, d.missile), 0);
  ASSERT_TRUE(Screen::Drawn("Nuke", &x, &y));
  d.Tap(x, y);
  d.Tap(x, y);
  EXPECT_EQ(g.CountWeaponOwned(d.tank, d.nuke), 0) << "too dear";
  EXPECT_FLOAT_EQ(d.tank->m_credits, 750.0f);
  d.Draw();
  ASSERT_TRUE(Screen::Drawn("Close", &x, &y));
  EXPECT_TRUE(d.Tap(x, y));
  EXPECT_FALSE(g.m_depotOpen);
}

TEST(DepotTest, AColumnSortsAndASecondTapReverses) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  d.Draw();
  int x, y;
  ASSERT_TRUE(Screen::Drawn("Cost", &x, &y));
  d.Tap(x - 10, y);
  const bool first = g_weaponSortDescending;
  auto order = [&]() {
    std::string s;
    for (WeaponDef* w : g.m_enabledWeapons)
      s += w->m_name.c_str() + std::string(" ");
    return s;
  };
  const std::string a = order();
  d.Tap(x - 10, y);
  EXPECT_NE(g_weaponSortDescending, first);
  const std::string b = order();
  EXPECT_NE(a, b);
  EXPECT_TRUE(a == "Shell Missile Nuke " || b == "Shell Missile Nuke ") << a << "/" << b;
  ASSERT_TRUE(Screen::Drawn("Name", &x, &y));
  d.Tap(x, y);
  EXPECT_EQ(g_weaponSortDescending, !first) << "another column keeps the direction";
}

TEST(DepotTest, AListThatFitsHasAFullThumbAndDoesNotScroll) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  d.Draw();
  ASSERT_GE(g.m_depotRows, 3);
  d.Stylus(InputLeftDown, 465, 300);
  g.WeaponsDepotScreen(0.0f, true);
  d.Stylus(InputMove, 465, 400);
  g.WeaponsDepotScreen(0.0f, true);
  EXPECT_EQ(g.m_depotFirst, 0);
  d.Draw();   // the thumb of a list that fits divides by nothing
}

TEST(DepotTest, Descriptions) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  struct Case {
    const char* type;
    const char* expected;
  } cases[] = {
      {"Utility", "A utility weapon does no damage."},
      {"Tracer", ""},
      {"NUKE", "A weapon with a small radius which does a medium amount of damage.  Nuclear bombs are the most "
               "deadly weapons, causing DOT over a large area."},
      {"Nuke", "A weapon with a small radius which does a medium amount of damage.  "},
  };
  for (const Case& c : cases) {
    d.nuke->m_type = c.type;
    EXPECT_STREQ(g.DescribeWeapon(d.nuke).c_str(), c.expected) << c.type;
  }
}

TEST(DepotTest, FirstVisitTipsComeInsteadOfThePageOnce) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  g.m_showDepotHelp = 1;
  d.Draw();
  EXPECT_FALSE(Screen::Drawn("WEAPONS DEPOT"));
  EXPECT_EQ(g.m_helpPopups.Count(), 5);
  EXPECT_FALSE(g.m_showDepotHelp);
  d.Draw();
  EXPECT_TRUE(Screen::Drawn("WEAPONS DEPOT"));
}

}  // namespace
