// A seeded headless battle: two teams of two tanks on a generated land, fixed aims and weapons, played turn by
// turn through the whole battle frame. Its per-turn digests (heights, every tank's wire block, shots fired) are
// the same in two runs and with drawing on and off.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "WorldTestKit.h"
#include "engine/graphics/ImageLoader.h"

namespace {

// FNV-1a over the land's heights, every tank's 132-byte block and the shot count of the battle.
uint64_t Digest(const Game& g) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  for (int x = 0; x < g.m_landscape.m_heights.Count(); ++x) {
    mix((uint8_t)g.m_landscape.m_heights[x]);
    mix((uint8_t)(g.m_landscape.m_heights[x] >> 8));
  }
  for (int i = 0; i < g.m_tanks.Count(); ++i) {
    uint8_t block[kTankWireSize];
    g.m_tanks[i]->WriteWire(block);
    for (uint8_t b : block)
      mix(b);
  }
  const int32_t fired = g.m_shotsFired;
  for (int k = 0; k < 4; ++k)
    mix((uint8_t)(fired >> (8 * k)));
  return h;
}

std::vector<uint64_t> PlayBattle(bool drawing, int turns) {
  worldtest::World world(640, 400, 300);
  Game& g = *world.game;
  Surface textures[2];
  worldtest::MakeSurface(textures[0], 16, 16, 0x8A22);
  worldtest::MakeSurface(textures[1], 16, 16, 0x5140);
  Landscape& land = g.m_landscape;
  land.AddLayer(&textures[0], 30);
  land.AddLayer(&textures[1], 30);
  land.m_landType = LandRandom;
  land.m_walkStep = 15;
  SRand(20261218);
  land.Generate(2 * 400 / 5, 5 * 400 / 6, 400 / 5);
  land.ReleaseLayers(g_imageCache);  // textures of its own: the cache has none of them

  g.m_state = StateBattle;
  g.m_drawingOff = drawing ? 0 : 1;
  g.m_soundOn = 0;
  g.m_gameType = GameDeathmatch;
  g.m_variance = 1;
  g.m_kickback = 2;
  g.m_windStrength = 2;
  g.m_windChange = 2;            // a new wind after every shot
  g.m_randomizeTurns = 1;
  g.m_hitpoints = 50000;
  g.m_screenWidth = 480;
  g.m_screenHeight = 400;
  g.m_drawSmoke = 1;
  g.m_showPoints = 1;
  g.m_buyTime = 0;
  g.m_creditTurn = 25.0f;

  WeaponDef* shell = world.Weapon("Shell", {{WvRadius, 18}, {WvDamage, 150}, {WvEarth, 0}, {WvFodder, 0.3f}});
  WeaponDef* cluster = world.Weapon("Cluster", {{WvRadius, 10}, {WvDamage, 60}, {WvCluNum, 4}, {WvCluStart, 200},
                                                {WvCluEnd, 340}, {WvCluRecurse, 1}, {WvCluVariance, 10}});
  WeaponDef* dirt = world.Weapon("Dirt", {{WvRadius, 4}, {WvDamage, 5}, {WvEarth, 25}});
  WeaponDef* hot = world.Weapon("Hot", {{WvRadius, 14}, {WvDamage, 80}, {WvIradiate, 0.02f}, {WvIrDmg, 3},
                                        {WvIrTime, 20}, {WvIrRed, 255}, {WvCrackle, 0.5f}});
  WeaponDef* roller = world.Weapon("Roller", {{WvRadius, 12}, {WvDamage, 100}, {WvExtType, ExtRoller}});
  WeaponDef* volley = world.Weapon("Volley", {{WvRadius, 8}, {WvDamage, 40}, {WvSucNum, 2}, {WvSucSec, 3}});
  WeaponDef* arsenal[] = {shell, cluster, dirt, hot, roller, volley};

  for (int i = 0; i < 4; ++i)
    world.AddTank(1 + i % 2, 0.0f, 0, i % 2 ? "Blue" : "Red");
  if (drawing)
    g_screen.Create(480, 400);
  SRand(777);
  g.PlaceTanks();
  g.m_currentTank = 0;
  for (int i = 0; i < g.m_tanks.Count(); ++i) {
    Tank* t = g.m_tanks[i];
    for (WeaponDef* w : arsenal)
      for (int k = 0; k < 3; ++k)
        t->m_inventory.Append(w);
    t->m_selected = 0;
  }
  g.m_tanks[3]->m_health = 9000.0f;      // below a fifth: it smokes

  std::vector<uint64_t> digests;
  const float frame = 1.0f / 30.0f;
  for (int turn = 0; turn < turns; ++turn) {
    Tank* t = g.CurrentTank();
    // A fixed aim per turn: toward the other side of the land, at a power that lands on it.
    const bool left = t->m_pos.x > 320.0f;
    t->m_angle = left ? 225.0f + (float)(turn * 7 % 30) : 285.0f + (float)(turn * 11 % 30);
    t->m_power = 420.0f + (float)(turn * 37 % 200);
    t->m_selected = (turn * 5) % t->m_inventory.Count();
    g.UseItem(t, nullptr, false);
    const int shotNumber = g.m_shotNumber;
    int frames = 0;
    while (g.m_shotNumber == shotNumber && frames < 30 * 120) {
      g.BattleFrame(frame);
      ++frames;
    }
    EXPECT_LT(frames, 30 * 120) << "turn " << turn << " never ended";
    digests.push_back(Digest(g));
  }
  if (drawing)
    g_screen.Free();
  return digests;
}

TEST(BattleDigestTest, TheSameBattleInTwoRunsAndWithDrawingOnAndOff) {
  const int turns = 8;
  const std::vector<uint64_t> off1 = PlayBattle(false, turns);
  const std::vector<uint64_t> off2 = PlayBattle(false, turns);
  const std::vector<uint64_t> on = PlayBattle(true, turns);
  ASSERT_EQ(off1.size(), (size_t)turns);
  EXPECT_EQ(off1, off2);
  EXPECT_EQ(off1, on);
  // The battle is not static: the land and the tanks change from turn to turn.
  for (int i = 1; i < turns; ++i)
    EXPECT_NE(off1[i], off1[i - 1]) << i;
}

}  // namespace
