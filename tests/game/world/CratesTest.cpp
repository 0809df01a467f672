// Crates and mines: the drop odds and values, falling and landing, pick-up order and effects, traps and mines.
#include "WorldTestKit.h"
#include "game/world/Crate.h"

using worldtest::World;

namespace {

// A flat land at row 150 with a 10 x 10 crate picture (12 x 12 on the field) and three weapons.
struct CrateWorld : World {
  CrateWorld() : World(400, 200, 150) {
    crate.Create(10, 10);
    crate.Fill(0x8410);
    game->m_crateBitmap = &crate;
    game->m_tankScale = 1.0f;
    Weapon("Shell", {{WvDamage, 50.0f}, {WvRadius, 10.0f}, {WvSize, 10.0f}});
    Weapon("Bomb", {{WvDamage, 200.0f}, {WvRadius, 20.0f}, {WvSize, 20.0f}});
    Weapon("Mine", {{WvDamage, 300.0f}, {WvRadius, 20.0f}, {WvSize, 20.0f}});
  }
  ~CrateWorld() { game->m_crateBitmap = nullptr; }
  Crate& Place(float x, float y, int kind, int value, bool landed) {
    Crate c = {};
    c.x = x;
    c.y = y;
    c.kind = (uint16_t)kind;
    c.value = (uint16_t)value;
    c.landed = landed ? 1 : 0;
    game->m_crateList.Append(c);
    return game->m_crateList[game->m_crateList.Count() - 1];
  }
  Surface crate;
};

}  // namespace

TEST(CratesTest, DropOddsAndValues) {
  CrateWorld w;
  SRand(99);
  int kinds[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4000; ++i) {
    w.game->DropCrate();
    const Crate& c = w.game->m_crateList[w.game->m_crateList.Count() - 1];
    ASSERT_LT(c.kind, 4);
    kinds[c.kind]++;
    EXPECT_GE(c.x, 10.0f);
    EXPECT_LT(c.x, 390.0f);
    EXPECT_EQ(c.y, 0.0f);
    EXPECT_EQ(c.landed, 0);
    switch (c.kind) {
    case CrateCredits: EXPECT_TRUE(c.value % 200 == 0 && c.value >= 200 && c.value <= 1800); break;
    case CrateHealth: EXPECT_TRUE(c.value % 100 == 0 && c.value >= 100 && c.value <= 900); break;
    case CrateWeapon: EXPECT_TRUE(c.value == 2 || c.value == 3) << c.value; break;   // never the first weapon
    default: EXPECT_EQ(c.value, 0); break;
    }
  }
  EXPECT_NEAR(kinds[CrateWeapon], 2000, 150);
  EXPECT_NEAR(kinds[CrateCredits], 800, 100);
  EXPECT_NEAR(kinds[CrateHealth], 800, 100);
  EXPECT_NEAR(kinds[CrateTrap], 400, 80);
  EXPECT_EQ(w.game->m_crateList[1].id, (uint16_t)(w.game->m_crateList[0].id + 1));
}

TEST(CratesTest, MinesShareTheIdsButAreNotCounted) {
  CrateWorld w;
  w.game->DropCrate();
  w.game->LayMine(100, 140, 3);
  w.game->DropCrate();
  ASSERT_EQ(w.game->m_crateList.Count(), 3);
  EXPECT_EQ(w.game->CountCrates(), 2);
  EXPECT_EQ(w.game->m_crateList[1].kind, CrateMine);
  EXPECT_EQ(w.game->m_crateList[1].id, (uint16_t)(w.game->m_crateList[0].id + 1));
  EXPECT_EQ(w.game->m_crateList[2].id, (uint16_t)(w.game->m_crateList[0].id + 2));
  w.game->m_networkGame = 1;                       // a client lays no mines
  w.game->LayMine(100, 140, 3);
  EXPECT_EQ(w.game->m_crateList.Count(), 3);
  w.game->m_networkGame = 0;
}

TEST(CratesTest, FallsOnItsParachuteLandsAndFallsAgainWhenTheGroundGoes) {
  CrateWorld w;
  w.Place(200, 100, CrateCredits, 200, false);
  w.game->UpdateCrates(2.0f);
  EXPECT_FLOAT_EQ(w.game->m_crateList[0].y, 120.0f);
  w.game->m_crateList[0].y = 150.0f;
  w.game->UpdateCrates(1.0f);
  EXPECT_EQ(w.game->m_crateList[0].landed, 1);
  w.game->m_landscape.m_heights[200] = 180;        // blasted away
  w.game->UpdateCrates(1.0f);
  EXPECT_FLOAT_EQ(w.game->m_crateList[0].vy, 4.85f);
  EXPECT_FLOAT_EQ(w.game->m_crateList[0].y, 154.85f);
  w.game->UpdateCrates(1.0f);
  EXPECT_FLOAT_EQ(w.game->m_crateList[0].vy, 9.7f);
}

TEST(CratesTest, OnlyTheFirstTouchingTankGetsItEvenWhileFalling) {
  CrateWorld w;
  Tank* a = w.AddTank(1, 200.0f);
  Tank* b = w.AddTank(2, 204.0f);
  const float before = a->m_credits;
  w.Place(202, 145, CrateCredits, 600, false);
  w.Place(50, 10, CrateCredits, 600, false);
  w.game->UpdateCrates(0.1f);
  EXPECT_FLOAT_EQ(a->m_credits, before + 600.0f);
  EXPECT_FLOAT_EQ(b->m_credits, before);
  ASSERT_EQ(w.game->m_crateList.Count(), 1);
  EXPECT_FLOAT_EQ(w.game->m_crateList[0].y, 10.0f);  // the update ended with the pick-up
}

TEST(CratesTest, HealthWeaponAndMissingWeapon) {
  CrateWorld w;
  Tank* t = w.AddTank(1, 200.0f);
  t->m_health = 950.0f;
  w.Place(200, 150, CrateHealth, 300, true);
  w.game->UpdateCrates(0.1f);
  EXPECT_FLOAT_EQ(t->m_health, t->m_maxHealth);
  const int owned = t->m_inventory.Count();
  w.Place(200, 150, CrateWeapon, 2, true);
  w.game->UpdateCrates(0.1f);
  ASSERT_EQ(t->m_inventory.Count(), owned + 1);
  EXPECT_STREQ(t->m_inventory[owned]->m_name.c_str(), "Bomb");
  w.Place(200, 150, CrateWeapon, 77, true);
  w.game->UpdateCrates(0.1f);
  EXPECT_EQ(w.game->m_crateList.Count(), 0);
  EXPECT_EQ(t->m_inventory.Count(), owned + 1);
}

TEST(CratesTest, TrapBlowsUpWithTheBomb) {
  CrateWorld w;
  Tank* t = w.AddTank(1, 200.0f);
  w.Place(200, 150, CrateTrap, 0, true);
  w.game->UpdateCrates(0.1f);
  EXPECT_FLOAT_EQ(t->m_health, 800.0f);
  EXPECT_GT(w.game->m_landscape.HeightAt(200), 150);
}

TEST(CratesTest, MineGoesOffOnlyUnderADrivingTankOnceLanded) {
  CrateWorld w;
  Tank* t = w.AddTank(1, 200.0f);
  w.Place(200, 140, CrateMine, 3, false);         // not landed yet
  t->m_driveTime = 5.0f;
  w.game->UpdateCrates(0.01f);
  EXPECT_FLOAT_EQ(t->m_health, 1000.0f);
  w.game->m_crateList[0].y = 150.0f;
  t->m_driveTime = 0.0f;
  w.game->UpdateCrates(0.01f);                    // lands; the tank stands still next to it
  w.game->UpdateCrates(0.01f);
  EXPECT_FLOAT_EQ(t->m_health, 1000.0f);
  ASSERT_EQ(w.game->m_crateList.Count(), 1);
  t->m_driveTime = 5.0f;
  w.game->UpdateCrates(0.01f);
  EXPECT_FLOAT_EQ(t->m_health, 700.0f);
  EXPECT_EQ(w.game->m_crateList.Count(), 0);
}

// A crate is dropped at a turn's end only while fewer non-mine crates lie on the field than twice the living human
// tanks; mines do not count, and without living humans nothing ever drops.
TEST(CratesTest, DropsStopAtTwicePerLivingHuman) {
  CrateWorld w;
  Game& g = *w.game;
  Tank* a = w.AddTank(1, 100.0f, 0, "A");
  Tank* b = w.AddTank(2, 300.0f, 0, "B");
  g.m_crates = 100;
  g.m_currentTank = 0;
  g.LayMine(200, 150, 3);
  for (int turn = 0; turn < 10; ++turn)
    g.NextTurn();
  EXPECT_EQ(g.CountCrates(), 4);
  EXPECT_EQ(g.m_crateList.Count(), 5);
  b->m_dead = 1;                                   // one living human: at most two
  g.m_crateList.Free();
  for (int turn = 0; turn < 10; ++turn)
    g.NextTurn();
  EXPECT_EQ(g.CountCrates(), 2);
  a->m_dead = 1;
  g.m_crateList.Free();
  for (int turn = 0; turn < 10; ++turn)
    g.NextTurn();
  EXPECT_EQ(g.m_crateList.Count(), 0);
}

namespace {

// The bounding box of the pixels that are not the background.
void DrawnBox(const Surface& s, uint16_t background, int* w, int* h) {
  int x0 = s.Width(), y0 = s.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Row(y)[x] != background) {
        x0 = x < x0 ? x : x0;
        x1 = x > x1 ? x : x1;
        y0 = y < y0 ? y : y0;
        y1 = y > y1 ? y : y1;
      }
  *w = x1 - x0 + 1;
  *h = y1 - y0 + 1;
}

}  // namespace

// A landed crate stands on the ground along its surface; one that lies deeper than its width under the surface
// (dirt heaped over it) is drawn turned by 270 degrees.
TEST(CratesTest, BuriedCrateIsDrawnTurned) {
  CrateWorld w;
  Game& g = *w.game;
  w.crate.Create(20, 6);                           // wide and flat: 24 x 7 on the field
  w.crate.Fill(0x07E0);
  Surface target;
  ASSERT_TRUE(target.Create(100, 100));
  w.Place(50, 60, CrateCredits, 200, true);
  for (const int ground : {60, 30}) {
    for (int x = 0; x < 400; ++x)
      g.m_landscape.m_heights[x] = (int16_t)ground;
    target.Fill(0);
    g.DrawCrates(target, 0, 0);
    int bw, bh;
    DrawnBox(target, 0, &bw, &bh);
    if (ground == 60)
      EXPECT_GT(bw, 2 * bh) << "standing: " << bw << " x " << bh;
    else
      EXPECT_GT(bh, 2 * bw) << "buried: " << bw << " x " << bh;
  }
}
