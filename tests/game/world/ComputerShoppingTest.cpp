// Automatic shopping: within the credits, never defences or helpers, never a second copy, one candidate always
// left over, heavier weapons at higher levels, the move item for well-stocked tanks, and the network client rule.
#include "WorldTestKit.h"

using worldtest::World;

namespace {

// A shop with known prices and one tank on team 1 to do the buying. The weapons' damage rises with
// their price, so a heavier choice is also a dearer one.
class Depot {
public:
  Depot() {
    Game& g = *w.game;
    shell = Add("Shell", 0.0f, 220.0f);
    // W0 to W7 cost 100 to 800 and do 50 to 400 damage; all eight together cost 3600.
    for (int i = 0; i < 8; ++i) {
      char name[16];
      snprintf(name, sizeof(name), "W%d", i);
      weapons[i] = Add(name, 100.0f * (float)(i + 1), 50.0f * (float)(i + 1));
    }
    // Cheap and with huge damage, so a choice by price or damage alone would take them first.
    for (int ext : {ExtTriggerOnly, ExtMoveRange, ExtRepair, ExtArmor, ExtFuel, ExtMineLayer, ExtHazmat, ExtTracer,
                    ExtShield})
      never.Append(Add("Helper", 10.0f, 9999.0f, ext));
    // Picked by position: ExtMoveRange is second in the list above, so the two must change
    // together.
    move = never[1];
    tank = w.AddTank(1, 100.0f, 5);
    g.m_currentTank = 0;
  }

  // Also puts the weapon on the enabled list, which is what the tests hand to BuyableWeapons and
  // CollectWeapons.
  WeaponDef* Add(const char* name, float cost, float damage, int ext = ExtPlain) {
    WeaponDef* def = w.Weapon(name, {{WvCost, cost}, {WvDamage, damage}, {WvExtType, (float)ext}},
                              ext == ExtPlain ? "Shell" : "Utility");
    w.game->m_enabledWeapons.Append(def);
    return def;
  }

  Game& game() { return *w.game; }

  World w;
  WeaponDef* shell;
  WeaponDef* weapons[8];
  WeaponDef* move;
  // Holds the move item too, so checking purchases against this list suits a tank that starts with
  // few entries, not a well-stocked one.
  GrowArray<WeaponDef*> never;
  Tank* tank;
};

}  // namespace

TEST(ComputerShoppingTest, StaysWithinCreditsAndBuysOnlyWeapons) {
  Depot d;
  for (int level = 1; level <= 10; ++level) {
    d.game().m_difficulty = level;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SRand(seed);
      d.tank->m_inventory.Free();
      // Entry 0 is given, not bought, so the loops below start at 1 to keep it out of the
      // spending.
      d.tank->m_inventory.Append(d.shell);
      // From 0 to 3999: from too little for W0 to more than the 3600 that all eight cost.
      d.tank->m_credits = (float)(Rand() % 4000);
      const float before = d.tank->m_credits;
      d.game().AutoBuy(d.tank);
      float spent = 0.0f;
      for (int i = 1; i < d.tank->m_inventory.Count(); ++i) {
        const WeaponDef* w = d.tank->m_inventory[i];
        EXPECT_EQ(d.never.Find(const_cast<WeaponDef*>(w)), -1) << w->m_name.c_str();
        // The shell is free and on the enabled list, yet must not be bought again.
        EXPECT_NE(w, d.shell);
        for (int j = 1; j < i; ++j)
          EXPECT_NE(d.tank->m_inventory[j], w) << "a second copy";
        spent += w->Value(WvCost);
      }
      EXPECT_GE(d.tank->m_credits, 0.0f);
      EXPECT_FLOAT_EQ(before - d.tank->m_credits, spent);
      // The walk stops with one affordable candidate left (never none, when anything was affordable at all).
      GrowArray<WeaponDef*> left;
      d.game().BuyableWeapons(d.tank, d.game().m_enabledWeapons, &left);
      EXPECT_LE(left.Count(), 1);
    }
  }
}

TEST(ComputerShoppingTest, OneCandidateBuysNothing) {
  Depot d;
  d.tank->m_inventory.Free();
  d.tank->m_credits = 100.0f;      // exactly the cheapest weapon: buyable, but the only candidate
  GrowArray<WeaponDef*> out;
  d.game().BuyableWeapons(d.tank, d.game().m_enabledWeapons, &out);
  // The free shell and the helpers at 10 credits are affordable too but are not listed. A price
  // equal to the credits still counts as affordable.
  ASSERT_EQ(out.Count(), 1);
  EXPECT_EQ(out[0], d.weapons[0]);
  d.game().AutoBuy(d.tank);
  EXPECT_EQ(d.tank->m_inventory.Count(), 0);
  EXPECT_EQ(d.tank->m_credits, 100.0f);
}

// Above level 6 half the picks are the heaviest candidate, so the bought damage is larger.
TEST(ComputerShoppingTest, HigherLevelsBuyHeavier) {
  Depot d;
  // Average damage of one bought weapon at a level, over the same 200 seeds each time, so the two
  // levels differ in difficulty alone.
  auto bought = [&](int level) {
    d.game().m_difficulty = level;
    float damage = 0.0f;
    int count = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      SRand(seed * 31u);
      // Left empty, without the usual shell, so that nothing but purchases enters the average.
      d.tank->m_inventory.Free();
      // Well short of the 3600 for all eight, so the order of picks decides what is bought.
      d.tank->m_credits = 1500.0f;
      d.game().AutoBuy(d.tank);
      for (const WeaponDef* w : d.tank->m_inventory) {
        damage += w->Value(WvTotalDamage);
        ++count;
      }
    }
    // Guards against 0 / 0 when no seed bought anything.
    return count ? damage / (float)count : 0.0f;
  };
  const float low = bought(3), high = bought(10);
  EXPECT_GT(high, low * 1.15f) << low << " " << high;
}

TEST(ComputerShoppingTest, MoveItemForWellStockedTanks) {
  Depot d;
  struct Row {
    int tankLevel;
    int difficulty;
    int entries;
    float credits;
    bool buysMove;
  };
  const Row rows[] = {
      {5, 3, 8, 100.0f, false},   // a computer below level 4 never does
      {0, 3, 8, 100.0f, true},    // a human does
      {5, 4, 8, 100.0f, true},
      {5, 9, 5, 100.0f, false},   // more than 5 entries are needed
      {0, 3, 8, 25.0f, false},    // credits must exceed 2.5 times the cost (10)
      {0, 3, 8, 25.1f, true},
  };
  for (const Row& r : rows) {
    d.game().m_difficulty = r.difficulty;
    d.tank->m_level = r.tankLevel;
    d.tank->m_inventory.Free();
    // Copies of one shell are enough, as the rule looks at the number of entries.
    for (int i = 0; i < r.entries; ++i)
      d.tank->m_inventory.Append(d.shell);
    // With at most 100 credits W0 is the one ordinary candidate, and a single candidate is not
    // bought, so the move item is the purchase in question.
    d.tank->m_credits = r.credits;
    d.game().AutoBuy(d.tank);
    EXPECT_EQ(d.tank->m_inventory.Find(d.move) >= 0, r.buysMove)
        << "level " << r.tankLevel << " difficulty " << r.difficulty << " credits " << r.credits;
  }
  // One move item is enough.
  d.tank->m_level = 0;
  // Carries on from the last row, whose tank now holds eight shells and a move item. The credits
  // are again well above 25, so owning one is what prevents another.
  d.tank->m_credits = 100.0f;
  d.game().AutoBuy(d.tank);
  int moves = 0;
  for (const WeaponDef* w : d.tank->m_inventory)
    moves += w == d.move ? 1 : 0;
  EXPECT_EQ(moves, 1);
}

TEST(ComputerShoppingTest, SentriesAndNetworkClientsDoNotShop) {
  Depot d;
  d.tank->m_credits = 5000.0f;
  d.tank->m_inventory.Free();
  d.tank->m_model = "Sentry";
  d.game().AutoBuy(d.tank);
  EXPECT_EQ(d.tank->m_inventory.Count(), 0);
  // An ordinary model again, so that the network rule alone has to stop the next purchase.
  d.tank->m_model = "Green";
  d.game().m_networkGame = 1;
  d.game().m_isServer = 0;
  d.game().AutoBuy(d.tank);
  EXPECT_EQ(d.tank->m_inventory.Count(), 0);
  // The credits were set once at the top, so this covers both refused calls.
  EXPECT_EQ(d.tank->m_credits, 5000.0f);
  d.game().m_networkGame = 0;
}

TEST(ComputerShoppingTest, TeamSharesWhatWasBought) {
  Depot d;
  // On the same team as the buyer. It gets no credits or weapons from the test itself, and AutoBuy
  // is not called for it.
  Tank* mate = d.w.AddTank(1, 300.0f, 5);
  d.tank->m_credits = 2000.0f;
  d.game().AutoBuy(d.tank);
  // Without a purchase the comparisons below would prove nothing about sharing.
  ASSERT_GT(d.tank->m_inventory.Count(), 0);
  ASSERT_EQ(mate->m_inventory.Count(), d.tank->m_inventory.Count());
  for (int i = 0; i < mate->m_inventory.Count(); ++i)
    EXPECT_EQ(mate->m_inventory[i], d.tank->m_inventory[i]);
  EXPECT_EQ(mate->m_credits, d.tank->m_credits);
}

TEST(ComputerShoppingTest, CollectWeaponsMatchesEveryGivenCriterion) {
  Depot d;
  GrowArray<WeaponDef*> out;
  const GrowArray<WeaponDef*>& all = d.game().m_enabledWeapons;
  // A null pointer, or 0 for the kind, leaves that criterion out, so everything matches.
  d.game().CollectWeapons(&out, all, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(out.Count(), all.Count());
  // The same list is reused without clearing it; the counts hold because each call starts it
  // afresh.
  d.game().CollectWeapons(&out, all, nullptr, "W3", nullptr, 0);
  ASSERT_EQ(out.Count(), 1);
  EXPECT_EQ(out[0], d.weapons[3]);
  // All nine helpers are in this category, so the kind has to narrow them down to one.
  d.game().CollectWeapons(&out, all, nullptr, "", "Utility", ExtShield);
  ASSERT_EQ(out.Count(), 1);
  EXPECT_EQ(out[0]->Ext(), ExtShield);
  // Each criterion matches a weapon by itself, but weapons[2] is W2, so no weapon meets both.
  d.game().CollectWeapons(&out, all, d.weapons[2], "W3", nullptr, 0);
  EXPECT_EQ(out.Count(), 0);
}
