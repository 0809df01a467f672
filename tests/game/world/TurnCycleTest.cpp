// The turn cycle: the firing countdown, items and their refusals, using up units, passing the turn over dead
// tanks with rounds and credits, missed turns, and the game's own straight-down launches.
#include <gtest/gtest.h>

#include "WorldTestKit.h"

namespace {

using worldtest::World;

struct TurnWorld : public World {
  TurnWorld() {
    shell = Weapon("Shell", {{WvRadius, 5}});
    a = AddTank(1, 60.0f, 0, "A");
    b = AddTank(2, 200.0f, 0, "B");
    c = AddTank(3, 340.0f, 0, "C");
    for (Tank* t : {a, b, c}) {
      t->m_inventory.Append(shell);
      t->m_selected = 0;
      t->m_angle = 270.0f;
      t->m_power = 100.0f;
      t->m_resting = 1;
    }
    game->m_currentTank = 0;
    game->m_utilityTurn = 1;
  }
  WeaponDef* Item(const char* name, int ext, float amount) {
    return Weapon(name, {{WvExtType, (float)ext}, {WvDamage, amount}}, "Utility");
  }
  WeaponDef* shell;
  Tank *a, *b, *c;
};

TEST(TurnCycleTest, TheWeaponLeavesAsTheFourthStageEnds) {
  TurnWorld w;
  Game& g = *w.game;
  g.UseItem(w.a, nullptr, false);                  // nothing selected would fall back to the Shell too
  EXPECT_EQ(g.m_shotPhase, 1);
  EXPECT_FLOAT_EQ(w.a->m_firingAngle, 270.0f);
  int calls = 0;
  while (g.m_shots.Count() == 0 && calls < 100) {
    g.UpdateTurn(0.5f);
    ++calls;
  }
  EXPECT_EQ(calls, 12);                            // four stages of three half units
  EXPECT_EQ(g.m_fireStage, 4);
  EXPECT_EQ(g.m_shotPhase, 2);
  EXPECT_EQ(g.m_shotsFired, 1);
  EXPECT_EQ(w.a->m_inventory.Count(), 1);          // the Shell is never used up
}

TEST(TurnCycleTest, NothingSelectedFiresTheShell) {
  TurnWorld w;
  w.a->m_selected = -1;
  w.game->m_shotPhase = 1;
  w.game->UseItem(w.a, nullptr, false);
  ASSERT_EQ(w.game->m_shots.Count(), 1);
  EXPECT_EQ(w.game->m_shots[0]->m_weapon, w.shell);
}

struct ItemCase {
  const char* name;
  int ext;
  float amount;
  bool refused;
};

TEST(TurnCycleTest, ItemsActAtOnceOrAreRefused) {
  const ItemCase cases[] = {
      {"shield", ExtShield, 700, false}, {"armour", ExtArmor, 40, false}, {"hazmat", ExtHazmat, 30, false},
      {"repair", ExtRepair, 500, false}, {"move range", ExtMoveRange, 10, false}, {"fuel", ExtFuel, 25, false},
      {"trigger only", ExtTriggerOnly, 10, true},
  };
  for (const ItemCase& c : cases) {
    TurnWorld w;
    Game& g = *w.game;
    WeaponDef* item = w.Item(c.name, c.ext, c.amount);
    w.a->m_inventory.Append(item);
    w.a->m_selected = 1;
    w.a->m_shield = 500.0f;
    w.a->m_health = 900.0f;
    g.UseItem(w.a, nullptr, false);
    EXPECT_EQ(g.m_shotPhase, c.refused ? 0 : 2) << c.name;
    EXPECT_EQ(g.m_shots.Count(), 0) << c.name;
    switch (c.ext) {
      case ExtShield: EXPECT_FLOAT_EQ(w.a->m_shield, 1000.0f) << c.name; break;
      case ExtArmor: EXPECT_FLOAT_EQ(w.a->m_armour, 0.4f) << c.name; break;
      case ExtHazmat: EXPECT_FLOAT_EQ(w.a->m_hazmat, 0.3f) << c.name; break;
      case ExtRepair: EXPECT_FLOAT_EQ(w.a->m_health, 1000.0f) << c.name; break;
      case ExtMoveRange: EXPECT_FLOAT_EQ(g.m_moveRange, 40.0f) << c.name; break;
      case ExtFuel: EXPECT_FLOAT_EQ(w.a->m_jetFuel, 25.0f) << c.name; break;
      default: break;
    }
    // With "Utility Turn" on the unit is used up when the turn passes.
    EXPECT_EQ(w.a->m_inventory.Count(), 2) << c.name;
  }
}

TEST(TurnCycleTest, BuriedTanksCannotDriveOrFly) {
  for (int ext : {ExtMoveRange, ExtFuel}) {
    TurnWorld w;
    Game& g = *w.game;
    for (int x = 40; x < 80; ++x)
      g.m_landscape.m_heights[x] = 130;          // twenty rows of dirt over tank A
    WeaponDef* item = w.Item("item", ext, 20);
    w.a->m_inventory.Append(item);
    w.a->m_selected = 1;
    g.UseItem(w.a, nullptr, false);
    EXPECT_EQ(g.m_shotPhase, 0);
    EXPECT_FLOAT_EQ(g.m_moveRange, 0.0f);
    EXPECT_FLOAT_EQ(w.a->m_jetFuel, 0.0f);
    EXPECT_EQ(w.a->m_inventory.Count(), 2);      // nothing consumed
  }
}

TEST(TurnCycleTest, WithoutUtilityTurnSeveralItemsInOneTurn) {
  TurnWorld w;
  Game& g = *w.game;
  g.m_utilityTurn = 0;
  WeaponDef* shield = w.Item("Shield", ExtShield, 100);
  WeaponDef* armour = w.Item("Armor", ExtArmor, 20);
  w.a->m_inventory.Append(shield);
  w.a->m_inventory.Append(armour);
  w.a->m_selected = 1;
  g.UseItem(w.a, nullptr, false);
  EXPECT_EQ(g.m_shotPhase, 0);
  ASSERT_EQ(w.a->m_inventory.Count(), 2);          // the shield unit is gone
  w.a->m_selected = 1;
  g.UseItem(w.a, nullptr, false);
  EXPECT_EQ(g.m_shotPhase, 0);
  EXPECT_EQ(w.a->m_inventory.Count(), 1);
  EXPECT_FLOAT_EQ(w.a->m_shield, 100.0f);
  EXPECT_FLOAT_EQ(w.a->m_armour, 0.2f);
  EXPECT_EQ(w.a->m_selected, 0);
}

TEST(TurnCycleTest, LandShapeRaisesGroundAheadOfTheTank) {
  TurnWorld w;
  Game& g = *w.game;
  g.m_tankScale = 1.0f;
  WeaponDef* wall = w.Item("Wall", ExtLandShape, 1);
  Surface block;
  worldtest::MakeSurface(block, 8, 12, 0x7777);
  wall->m_bitmaps[WbBitmap] = &block;
  w.a->m_inventory.Append(wall);
  w.a->m_selected = 1;
  w.a->m_angle = 300.0f;                           // aiming right: one body width to the right
  g.UseItem(w.a, nullptr, false);
  EXPECT_EQ(g.m_landscape.m_heights[80], 138);
  EXPECT_EQ(g.m_landscape.m_heights[60], 150);
  wall->m_bitmaps[WbBitmap] = nullptr;
}

// Aiming left the block goes one scaled body width to the left, the column truncated after the subtraction:
// 60 - 11.25 is column 48, and the raised columns run from 48 - 4 - 1 to 48 + 4.
TEST(TurnCycleTest, LandShapeAimedLeftTruncatesAfterSubtracting) {
  TurnWorld w;
  Game& g = *w.game;
  g.m_tankScale = 1.0f;
  WeaponDef* wall = w.Item("Wall", ExtLandShape, 1);
  Surface block;
  worldtest::MakeSurface(block, 8, 12, 0x7777);
  wall->m_bitmaps[WbBitmap] = &block;
  w.a->SetScale(0.5625f);                          // body 20 x 0.5625 = 11.25 wide
  w.a->m_inventory.Append(wall);
  w.a->m_selected = 1;
  w.a->m_angle = 180.0f;
  g.UseItem(w.a, nullptr, false);
  EXPECT_EQ(g.m_landscape.m_heights[42], 150);
  EXPECT_EQ(g.m_landscape.m_heights[43], 138);
  EXPECT_EQ(g.m_landscape.m_heights[52], 138);
  EXPECT_EQ(g.m_landscape.m_heights[53], 150);
  wall->m_bitmaps[WbBitmap] = nullptr;
}

TEST(TurnCycleTest, NextTurnSkipsDeadTanksAndPaysRoundsAndTurns) {
  TurnWorld w;
  Game& g = *w.game;
  g.m_creditRound = 1000.0f;
  g.m_creditTurn = 10.0f;
  g.m_buyTime = 1;
  g.m_roundNumber = 1;
  const float start = w.a->m_credits;
  w.b->m_dead = 1;
  g.NextTurn();
  EXPECT_EQ(g.m_currentTank, 2);                   // B is dead
  EXPECT_EQ(g.m_roundNumber, 1);
  EXPECT_FLOAT_EQ(w.c->m_credits, start + 10.0f);
  EXPECT_FLOAT_EQ(w.b->m_credits, start);          // the dead earn nothing
  EXPECT_EQ(g.m_shotNumber, 2);
  g.NextTurn();
  EXPECT_EQ(g.m_currentTank, 0);                   // wrapped: a new round
  EXPECT_EQ(g.m_roundNumber, 2);
  EXPECT_FLOAT_EQ(w.a->m_credits, start + 1000.0f + 20.0f);
  EXPECT_EQ(w.a->m_mayBuy, 1);
  // When every other tank is dead the turn returns to the same tank, one round later.
  w.c->m_dead = 1;
  g.NextTurn();
  EXPECT_EQ(g.m_currentTank, 0);
  EXPECT_EQ(g.m_roundNumber, 3);
}

TEST(TurnCycleTest, TheTurnPassesWhenEverythingRests) {
  TurnWorld w;
  Game& g = *w.game;
  g.m_shotPhase = 1;
  g.UseItem(w.a, w.shell, false);
  ASSERT_EQ(g.m_shots.Count(), 1);
  EXPECT_EQ(g.m_shotPhase, 2);
  g.UpdateTurn(0.1f);
  EXPECT_EQ(g.m_currentTank, 0);                   // the shot still flies
  w.RunShots();
  for (int i = 0; i < 200 && g.m_currentTank == 0; ++i) {
    g.m_landscape.Update(0.5f);
    for (Tank* t : {w.a, w.b, w.c})
      t->Update(g.m_landscape, true, 0.5f, 0, 0, g.m_gravity);
    g.UpdateTurn(0.5f);
  }
  EXPECT_EQ(g.m_currentTank, 1);
  EXPECT_EQ(g.m_shotPhase, 0);
}

TEST(TurnCycleTest, ConsumeKeepsTheShellAndRefillsAnEmptyInventory) {
  TurnWorld w;
  Game& g = *w.game;
  WeaponDef* nuke = w.Weapon("Nuke", {{WvDamage, 900}});
  w.a->m_inventory.Free();
  w.a->m_inventory.Append(nuke);
  w.a->m_selected = 0;
  g.ConsumeSelected();
  ASSERT_EQ(w.a->m_inventory.Count(), 1);
  EXPECT_EQ(w.a->m_inventory[0], w.shell);
  EXPECT_EQ(w.a->m_selected, 0);
  g.ConsumeSelected();
  EXPECT_EQ(w.a->m_inventory.Count(), 1);
}

TEST(TurnCycleTest, TheThirdMissedTurnRetiresTheTank) {
  TurnWorld w;
  Game& g = *w.game;
  g.MissedTurn(w.b);
  g.MissedTurn(w.b);
  EXPECT_EQ(w.b->m_state, TankPlaying);
  g.MissedTurn(w.b);
  EXPECT_EQ(w.b->m_state, TankGone);
  EXPECT_FLOAT_EQ(w.b->m_health, 0.0f);
}

TEST(TurnCycleTest, AServerTurnRunningOutInMoveModeIsOneMissedTurn) {
  TurnWorld w;
  Game& g = *w.game;
  g.m_networkGame = 1;
  g.m_isServer = 1;
  g.m_moveRange = 50.0f;
  g.m_turnTimer = g.m_shotTime + 1.0f;
  g.UpdateTurn(0.1f);
  EXPECT_EQ(w.a->m_missedTurns, 1);
  EXPECT_FLOAT_EQ(g.m_moveRange, 0.0f);
  EXPECT_EQ(g.m_currentTank, 1);                   // the turn passed first, then the miss was counted
}

// After a move-range item with "Utility Turn" on the turn is resolving; running out of time there still counts.
TEST(TurnCycleTest, AServerTurnRunningOutWhileResolvingInMoveModeIsOneMissedTurn) {
  TurnWorld w;
  Game& g = *w.game;
  g.m_networkGame = 1;
  g.m_isServer = 1;
  g.m_shotPhase = 2;
  g.m_moveRange = 50.0f;
  g.m_turnTimer = g.m_shotTime + 1.0f;
  g.UpdateTurn(0.1f);
  g.UpdateTurn(0.1f);
  EXPECT_EQ(w.a->m_missedTurns, 1);
  EXPECT_FLOAT_EQ(g.m_moveRange, 0.0f);
}

TEST(TurnCycleTest, TriggerOnlyIsDroppedStraightDownAndNotCounted) {
  TurnWorld w;
  Game& g = *w.game;
  WeaponDef* trap = w.Weapon("Trap", {{WvExtType, ExtTriggerOnly}});
  w.a->m_firingAngle = 300.0f;
  w.a->m_firingPower = 555.0f;
  Shot* s = g.LaunchWeapon(w.a, trap);
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->m_vel.x, 0.0f);
  EXPECT_FLOAT_EQ(s->m_vel.y, 0.0f);
  EXPECT_EQ(g.m_shotsFired, 0);
  EXPECT_FLOAT_EQ(w.a->m_angle, 300.0f);           // the aim returns to the firing aim
  EXPECT_FLOAT_EQ(w.a->m_power, 555.0f);
}

}  // namespace
