// The weapons depot: the buying and selling rules, the page's rows and columns, sorting by a column and reversing,
// selecting and buying by taps, the scroll bar of a list that fits, the weapon descriptions, and a page that reads
// cleanly on every screen: no text touches another or leaves the screen, every caption keeps a margin inside its
// button and Buy and Sell stand apart.
#include "ScreenTestKit.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using screentest::Screen;

// Opens the weapons depot for the first of two tanks and drives the page by drawing it and tapping
// on it. Tests draw first, look up where a caption landed and tap there, so they follow the layout
// instead of fixed positions. The rule tests skip the page and call the buying and selling
// functions directly, while the layout tests read back the rectangles of the drawn texts. Without
// game data the setup stops early and SKIP_WITHOUT_DATA ends the test.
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
  // A tap is a press and a release, and the page is run once for each so that it sees both. The
  // result is that of the release.
  bool Tap(int x, int y) {
    Stylus(InputLeftDown, x, y);
    game->WeaponsDepotScreen(0.0f, true);
    Stylus(InputLeftUp, x, y);
    return game->WeaponsDepotScreen(0.0f, true);
  }
  Tank* tank = nullptr;
};

// One drawn text of the trace file.
struct Drawn {
  int x, y, w, h;
  std::string text;
};

// The texts one draw of the page puts on the screen, in the order drawn, from the trace file.
std::vector<Drawn> DrawAndTrace(Depot& d) {
  const std::string path = "/tmp/kabolter-depot-trace-" + std::to_string(getpid());
  // The variable is set for this one draw only, so the file holds the texts of a single page.
  setenv("KABOLTER_TEXT_TRACE", path.c_str(), 1);
  d.Draw();
  unsetenv("KABOLTER_TEXT_TRACE");
  host::ResetTextTrace();
  std::vector<Drawn> texts;
  if (FILE* f = fopen(path.c_str(), "r")) {
    char line[1200];
    while (fgets(line, sizeof(line), f)) {
      Drawn t;
      unsigned long long frame;
      int used = 0;
      // %n stores how many characters were consumed and does not count towards the result, so 5
      // means that all the numbers were read. For "7\t10\t20\t30\t8\tAuto Buy" used becomes 13,
      // where the text begins; taking the rest of the line from there keeps the spaces inside it.
      if (sscanf(line, "%llu\t%d\t%d\t%d\t%d\t%n", &frame, &t.x, &t.y, &t.w, &t.h, &used) < 5)
        continue;
      t.text = line + used;
      while (!t.text.empty() && t.text.back() == '\n')
        t.text.pop_back();
      texts.push_back(t);
    }
    fclose(f);
  }
  // Removed after reading so that the next trace under the same name starts with no old lines.
  remove(path.c_str());
  return texts;
}

// Two texts side by side closer than 2 pixels (a text's width takes the spacing after its last letter).
bool Touch(const Drawn& a, const Drawn& b) {
  // The 2 pixels apply sideways only. A text at x 10 with width 30 touches one starting at 41 but
  // not one at 42, while lines stacked edge to edge do not touch.
  return a.x < b.x + b.w + 2 && b.x < a.x + a.w + 2 && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Weapons whose names and types are the longest of the arsenal, a five-figure price and a two-figure count.
void AddLongWeapons(Depot& d) {
  Game& g = *d.game;
  screentest::MakeWeapon(g, "Sentry Minigun", 12000.0f, "Sentry");
  screentest::MakeWeapon(g, "Chain Reaction", 4200.0f, "Bomb");
  screentest::MakeWeapon(g, "Star Burst", 2400.0f, "Airburst");
  screentest::MakeWeapon(g, "Excavator", 600.0f, "Cleaner");
  for (int i = 0; i < 12; ++i)
    d.tank->m_inventory.Append(d.missile);
}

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
  // The tank has 1000 credits here, so the refusal comes from the rule and not from the price. The
  // same holds for the second death weapon below.
  EXPECT_FALSE(g.TryBuyWeapon(d.tank, d.shell, false)) << "a second Shell";
  EXPECT_TRUE(g.TryBuyWeapon(d.tank, death, false));
  EXPECT_FALSE(g.TryBuyWeapon(d.tank, death, false)) << "a second death weapon";
  // Only the one purchase for 10 was charged; the refused ones cost nothing.
  EXPECT_FLOAT_EQ(d.tank->m_credits, 990.0f);
}

TEST(DepotTest, SellingRules) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  struct Case {
    // The rate is a percentage of the price: 50 on a Missile of 500 gives back 250.
    const char* name;
    float rate, refund;
  } cases[] = {{"half back", 50.0f, 250.0f}, {"nothing back", 0.0f, 0.0f}};
  for (const Case& c : cases) {
    g.m_sellBackRate = c.rate;
    d.tank->m_inventory.Append(d.missile);
    d.tank->m_credits = 0.0f;
    // The Shell is entry 0 and the Missile entry 1. Selling the selected Missile leaves index 1
    // past the end, so the selection has to move to 0. Each pass sells what it added, so the next
    // one starts from the same inventory.
    d.tank->m_selected = 1;
    EXPECT_TRUE(g.TrySellWeapon(d.tank, d.missile, false)) << c.name;
    EXPECT_FLOAT_EQ(d.tank->m_credits, c.refund) << c.name;
    EXPECT_EQ(d.tank->m_selected, 0) << c.name << ": the selection moves to the last entry";
  }
  EXPECT_FALSE(g.TrySellWeapon(d.tank, d.missile, false)) << "none owned";
  EXPECT_FALSE(g.TrySellWeapon(d.tank, d.shell, false)) << "the Shell is never sold";
  // With the Shell gone the Missile is the only entry, so this sale empties the inventory.
  d.tank->m_inventory.Free();
  d.tank->m_inventory.Append(d.missile);
  EXPECT_TRUE(g.TrySellWeapon(d.tank, d.missile, false));
  EXPECT_EQ(d.tank->m_selected, -1) << "an empty inventory has no selection";
}

TEST(DepotTest, ThePageListsTheWeaponsWithTheirColumns) {
  // The height follows from the width at 3 to 4: 480 by 640 and 240 by 320.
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
  // The row is already selected, so the same tap now buys and takes the price of 500.
  d.Tap(x, y);
  EXPECT_FLOAT_EQ(d.tank->m_credits, 500.0f) << "a tap on the selected row buys";
  // Draws again after the purchase, so that the positions looked up next belong to the current
  // page.
  d.Draw();
  ASSERT_TRUE(Screen::Drawn("Sell", &x, &y));
  d.Tap(x, y);
  EXPECT_FLOAT_EQ(d.tank->m_credits, 750.0f) << "sold back at half";
  EXPECT_EQ(g.CountWeaponOwned(d.tank, d.missile), 0);
  ASSERT_TRUE(Screen::Drawn("Nuke", &x, &y));
  // The first tap selects the row and the second tries to buy, which 750 credits do not cover.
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
  // The direction is a global that earlier tests may have changed, so the test compares with the
  // value after the first tap and assumes neither direction.
  const bool first = g_weaponSortDescending;
  // Sorting rearranges m_enabledWeapons itself, so joining the names in list order shows the
  // result.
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
  // Which of the two orders is the ascending one depends on the direction the global had at the
  // start.
  EXPECT_TRUE(a == "Shell Missile Nuke " || b == "Shell Missile Nuke ") << a << "/" << b;
  ASSERT_TRUE(Screen::Drawn("Name", &x, &y));
  d.Tap(x, y);
  // The flag has been reversed just once, by the second tap on Cost; sorting by Name must leave it
  // so.
  EXPECT_EQ(g_weaponSortDescending, !first) << "another column keeps the direction";
}

TEST(DepotTest, AListThatFitsHasAFullThumbAndDoesNotScroll) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  d.Draw();
  // The page has room for at least the three weapons of the list, so there is nothing to scroll.
  ASSERT_GE(g.m_depotRows, 3);
  // Presses near the right edge of the 480-pixel page and drags down by 100 pixels; the first row
  // shown must stay 0.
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
  // Only the type changes between the cases, so the sentence about radius and damage stays the
  // same. The comparison is case-sensitive: "NUKE" adds the nuclear text and "Nuke" does not.
  for (const Case& c : cases) {
    d.nuke->m_type = c.type;
    EXPECT_STREQ(g.DescribeWeapon(d.nuke).c_str(), c.expected) << c.type;
  }
}

TEST(DepotTest, FirstVisitTipsComeInsteadOfThePageOnce) {
  Depot d;
  SKIP_WITHOUT_DATA(d);
  Game& g = *d.game;
  // The first draw queues five tips, clears this flag and leaves the page out. With the flag
  // cleared, the second draw shows the page.
  g.m_showDepotHelp = 1;
  d.Draw();
  EXPECT_FALSE(Screen::Drawn("WEAPONS DEPOT"));
  EXPECT_EQ(g.m_helpPopups.Count(), 5);
  EXPECT_FALSE(g.m_showDepotHelp);
  d.Draw();
  EXPECT_TRUE(Screen::Drawn("WEAPONS DEPOT"));
}

TEST(DepotTest, EveryTextStaysOnTheScreenApartFromTheOthers) {
  struct Case {
    int w, h;
    bool noTouch;
  } cases[] = {{480, 640, false}, {640, 480, false}, {240, 320, false}, {320, 240, false},
                 {240, 320, true},  {320, 240, true}};
  for (const Case& c : cases) {
    // View 0 is the list and view 1 is the one the Stats button opens.
    for (int view : {0, 1}) {
      Depot d(c.w, c.h);
      SKIP_WITHOUT_DATA(d);
      Game& g = *d.game;
      AddLongWeapons(d);
      g.m_noTouch = c.noTouch;
      g.m_buyTime = 3;
      g.m_depotView = view;
      g.m_depotSelection = 1;
      const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.noTouch ? " keys" : "") +
                                " view " + std::to_string(view);
      const std::vector<Drawn> texts = DrawAndTrace(d);
      ASSERT_FALSE(texts.empty()) << where;
      const Drawn* autoLine = nullptr;
      const Drawn* qty = nullptr;
      for (size_t i = 0; i < texts.size(); ++i) {
        const Drawn& a = texts[i];
        // One pixel over the right or bottom edge is tolerated.
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= c.w + 1 && a.y + a.h <= c.h + 1)
            << where << ": \"" << a.text << "\" leaves the screen";
        // Starting at i + 1 compares each pair once, which is enough because Touch gives the same
        // answer both ways round.
        for (size_t j = i + 1; j < texts.size(); ++j)
          EXPECT_FALSE(Touch(a, texts[j])) << where << ": \"" << a.text << "\" touches \"" << texts[j].text << "\"";
        autoLine = a.text == "Auto buy is on" ? &a : autoLine;
        qty = a.text == "Qty" ? &a : qty;
      }
      ASSERT_TRUE(autoLine && qty) << where;
      // The line has to end at least 2 pixels above the titles or begin below their top edge. With
      // the titles at y 60, a line at 40 that is 18 high just passes.
      EXPECT_TRUE(autoLine->y + autoLine->h + 2 <= qty->y || autoLine->y > qty->y)
          << where << ": \"Auto buy is on\" meets the column titles";
      // Where the page is 480 wide every name shows whole; a narrower one may cut the longest at a whole letter.
      for (WeaponDef* w : g.m_enabledWeapons) {
        const std::string name = w->m_name.c_str();
        bool whole = false, start = false;
        for (const Drawn& t : texts) {
          whole = whole || t.text == name;
          // True when the drawn text is a beginning of the name, as "Sentry Mini" is of "Sentry
          // Minigun". This is enough on the small screens; where both sides are at least 480 the
          // whole name is required.
          start = start || (!t.text.empty() && name.compare(0, t.text.size(), t.text) == 0);
        }
        EXPECT_TRUE(c.w >= 480 && c.h >= 480 ? whole : start) << where << ": " << name;
      }
    }
  }
}

TEST(DepotTest, ButtonCaptionsKeepAMarginAndBuyAndSellStandApart) {
  for (int w : {480, 240, 320}) {
    const int h = w == 320 ? 240 : w * 4 / 3;
    Depot d(w, h);
    SKIP_WITHOUT_DATA(d);
    Game& g = *d.game;
    const int missileRow = g.m_enabledWeapons.Find(d.missile);
    // What a tap at (x, y) does, from the same state every time.
    auto hit = [&](int x, int y) {
      // Each tap may buy, sell, change the view or close the page, so all of that is put back
      // first. One Missile and 1000 credits let the outcomes be told apart: buying gives 2
      // Missiles and 500 credits, selling gives none.
      g.m_depotOpen = 1;
      g.m_depotView = 0;
      g.m_depotSelection = missileRow;
      d.tank->m_credits = 1000.0f;
      d.tank->m_inventory.Free();
      d.tank->m_inventory.Append(d.shell);
      d.tank->m_inventory.Append(d.missile);
      const bool click = d.Tap(x, y);
      const int missiles = g.CountWeaponOwned(d.tank, d.missile);
      if (!g.m_depotOpen)
        return std::string("Close");
      if (g.m_depotView == 1)
        return std::string("Stats");
      if (missiles == 2 && d.tank->m_credits == 500.0f)
        return std::string("Buy");
      if (missiles == 0)
        return std::string("Sell");
      // Auto Buy is found by elimination: the tap was accepted, yet the page is open, the view is
      // unchanged and the Missile is still there. An empty string means that the tap hit nothing.
      return std::string(click ? "" : "Auto Buy");
    };
    d.Draw();
    int bx = 0, by = 0, bw = 0, bh = 0;
    for (const char* caption : {"Buy", "Sell", "Stats", "Auto Buy", "Close"}) {
      ASSERT_TRUE(host::FindDrawnText(caption, 0, &bx, &by, &bw, &bh)) << w << ": " << caption;
      const int cx = bx + bw / 2, cy = by + bh / 2;
      // The points lie just outside the middle of each side of the caption. For a caption at x 100
      // with width 30 the side points are 97 and 132, and both must still hit the button.
      const int points[4][2] = {{bx - 3, cy}, {bx + bw + 2, cy}, {cx, by - 2}, {cx, by + bh + 2}};
      for (const auto& p : points)
        EXPECT_EQ(hit(p[0], p[1]), caption) << w << ": a tap at " << p[0] << "," << p[1] << " beside the caption";
    }
    int sx, sy, sw, sh;
    // Looked up again because the loop above left these variables at the last caption, Close.
    ASSERT_TRUE(host::FindDrawnText("Buy", 0, &bx, &by, &bw, &bh));
    ASSERT_TRUE(host::FindDrawnText("Sell", 0, &sx, &sy, &sw, &sh));
    int misses = 0;
    // Walks from the right end of "Buy" to the left end of "Sell" and counts the taps that hit
    // nothing. At least one such pixel has to lie between the two buttons.
    for (int x = bx + bw; x < sx; ++x)
      misses += hit(x, by + bh / 2).empty();
    EXPECT_GT(misses, 0) << w << ": no gap between Buy and Sell";
  }
}

}  // namespace
