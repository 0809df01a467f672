// Battle visual effects: which trail types leave exhaust, nuke shock waves and their end, victory flags, bitmap
// bursts, fireworks over a column without ground, and a tank's destruction.
#include <cmath>
#include <vector>

#include "WorldTestKit.h"
#include "game/world/ShockWave.h"

using worldtest::World;

namespace {

// A shot flying right and up, whose weapon has the given trail type.
struct ExhaustWorld : World {
  ExhaustWorld() {
    game->m_trails.SetBounds(-10, -100, 410, 210);
    shot.m_pos = Vector2(200.0f, 50.0f);
    shot.m_vel = Vector2(30.0f, -10.0f);
  }
  int Exhaust(float type, int ext = ExtPlain) {
    WeaponDef* w = Weapon("Trail", {{WvTrailType, type}, {WvExtType, (float)ext}});
    shot.m_weapon = w;
    shot.m_fraction = 0.0f;
    const int before = game->m_trails.Count();
    game->ShotExhaust(0.5f, &shot, w);
    return game->m_trails.Count() - before;
  }
  Shot shot;
};

}  // namespace

TEST(EffectsTest, OnlyWholeTrailTypesTwoToSixLeaveExhaust) {
  ExhaustWorld w;
  struct Case { float type; bool emits; } cases[] = {
      {0, false}, {1, false}, {2, true}, {2.5f, false}, {3, true}, {4, true}, {5, true}, {6, true}, {7, false}};
  for (const Case& c : cases)
    EXPECT_EQ(w.Exhaust(c.type) > 0, c.emits) << c.type;
  // 0.04 x speed x dt x 50 for type 2 with the approximate speed 32.8125: 32 particles, the rest carried over.
  EXPECT_EQ(w.Exhaust(2), 32);
  EXPECT_GT(w.shot.m_fraction, 0.0f);
}

TEST(EffectsTest, NoExhaustWhileDescendingOffOrOutside) {
  ExhaustWorld w;
  w.shot.m_descending = 1;
  EXPECT_EQ(w.Exhaust(2), 0);
  EXPECT_GT(w.Exhaust(6, ExtTracer), 0);          // a tracer shows its whole path
  w.shot.m_descending = 0;
  w.shot.m_pos = Vector2(500.0f, 50.0f);          // beyond the trail bounds
  EXPECT_EQ(w.Exhaust(2), 0);
  w.shot.m_pos = Vector2(200.0f, 50.0f);
  w.game->m_trailsOn = 0;
  EXPECT_EQ(w.Exhaust(2), 0);
}

TEST(EffectsTest, ASecondNukeReplacesTheFirstShockWaveAndWavesEndWithoutAScreen) {
  World w;
  std::vector<uint16_t> pixels(320 * 240, 0);
  g_screen.Attach(pixels.data(), 320, 240);
  w.game->m_screenWidth = 320;
  w.game->m_explosionWaves = 1;
  w.game->m_flares.SetBounds(-200, -200, 600, 400);
  WeaponDef* nuke = w.Weapon("Nuke", {{WvRadius, 40.0f}, {WvExpType, 4.0f}}, "NUKE");
  WeaponDef* shell = w.Weapon("Shell", {{WvRadius, 10.0f}, {WvExpType, 2.0f}});
  nuke->m_bitmaps[WbExpBitmap] = w.game->WorldImage("flares\\05.bmp");
  w.game->StartExplosionVisuals(Vector2(100, 100), shell);
  EXPECT_EQ(w.game->m_shockWaves.Count(), 0);
  w.game->StartExplosionVisuals(Vector2(100, 100), nuke);
  w.game->StartExplosionVisuals(Vector2(150, 100), nuke);
  ASSERT_EQ(w.game->m_shockWaves.Count(), 1);
  ShockWave* wave = w.game->m_shockWaves[0];
  EXPECT_FLOAT_EQ(wave->position.x, 150.0f);
  EXPECT_FLOAT_EQ(wave->growth.x, 80.0f);         // 320 x 0.15625 = 50, raised to 80
  EXPECT_FLOAT_EQ(wave->life, 20.0f);             // Update Scale 8 x 2.5
  EXPECT_GT(w.game->m_flares.Count(), 0);
  w.game->m_drawingOff = 1;                       // a dedicated server has no screen copy, but the waves still end
  w.game->UpdateExplosionEffects(10.0f);
  ASSERT_EQ(w.game->m_shockWaves.Count(), 1);
  EXPECT_FLOAT_EQ(w.game->m_shockWaves[0]->size.x, 801.0f);
  w.game->UpdateExplosionEffects(10.0f);
  EXPECT_EQ(w.game->m_shockWaves.Count(), 0);
  w.game->m_drawingOff = 0;
  w.game->ClearFlashEffects();
  g_screen.Detach();
}

TEST(EffectsTest, VictoryFlagClimbsItsPole) {
  World w;
  std::vector<uint16_t> pixels(100 * 100, 0);
  g_screen.Attach(pixels.data(), 100, 100);
  auto column = [&](int x) {
    int top = -1;
    for (int y = 0; y < 100; ++y)
      if (pixels[y * 100 + x] != 0) {
        top = y;
        break;
      }
    return top;
  };
  w.game->m_battleOverTime = 0.0f;
  w.game->DrawVictoryFlag(20, 90, 0xF800, 0);
  EXPECT_EQ(pixels[89 * 100 + 20], 0x2104);       // the pole reaches down to the ground point
  EXPECT_EQ(pixels[30 * 100 + 19], 0x4208);
  EXPECT_NEAR(column(25), 90 - 15, 1);            // the cloth starts 15 pixels up
  for (uint16_t& p : pixels)
    p = 0;
  w.game->m_battleOverTime = 3.5f;                // risen: 60 pixels up
  w.game->DrawVictoryFlag(20, 90, 0xF800, 0);
  EXPECT_NEAR(column(25), 30, 1);
  g_screen.Detach();
}

TEST(EffectsTest, BitmapBurstTurnsLitPixelsIntoSparks) {
  World w;
  Surface picture;
  picture.Create(4, 4);
  picture.Fill(0);
  picture.Row(0)[0] = 0xFFFF;
  picture.Row(1)[2] = 0xF800;
  picture.Row(3)[3] = 0x07E0;
  w.game->m_bursts.SetBounds(-100, -100, 500, 500);
  w.game->BitmapBurst(w.game->m_bursts, picture, 50, 60, 1.0f, 2.0f, 14.0f);
  ASSERT_EQ(w.game->m_bursts.Count(), 3);
  const Particle& p = w.game->m_bursts.At(1);
  EXPECT_EQ(p.colour, 0xF800);
  EXPECT_GE(p.x, 50.0f);                          // 48 + column 2, plus 0 or 1
  EXPECT_LE(p.x, 51.0f);
  EXPECT_FLOAT_EQ(p.life, 14.0f);
  const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy);
  EXPECT_GE(speed, 0.99f);
  EXPECT_LE(speed, 2.01f);
  EXPECT_NE(p.payload, nullptr);                  // every spark drags a trail
}

TEST(EffectsTest, FireworkOverAColumnWithoutGroundBurstsAtRowZero) {
  World w(300, 200, 0);                           // every column at height 0
  w.game->m_screenWidth = 300;
  w.game->m_bursts.SetBounds(-100, -100, 500, 500);
  w.game->m_debrisOn = 0;
  w.game->Fireworks(100.0f);                      // far past the first 48 units
  ASSERT_GT(w.game->m_bursts.Count(), 0);
  for (int i = 0; i < w.game->m_bursts.Count(); ++i)
    EXPECT_LE(std::fabs(w.game->m_bursts.At(i).y), 3.0f);
}

TEST(EffectsTest, DestroyedTankExplodesAndSmokes) {
  World w;
  Tank* t = w.AddTank(1, 200.0f);
  t->m_driveTime = 5.0f;
  w.game->m_drawSmoke = 1;
  w.game->m_smoke.SetBounds(0, 0, 400, 200);
  w.game->m_smoke.SetLimits(400, 20);
  w.game->m_flares.SetBounds(-200, -200, 600, 400);
  w.game->DestroyTank(t);
  EXPECT_EQ(t->m_dead, 1);
  EXPECT_FLOAT_EQ(t->m_driveTime, 0.0f);
  EXPECT_EQ(w.game->m_smoke.Count(), 60);
  ASSERT_EQ(w.game->m_smoke.m_sources.Count(), 7);
  EXPECT_FLOAT_EQ(w.game->m_smoke.m_sources.At(0).x, 190.0f);
  EXPECT_FLOAT_EQ(w.game->m_smoke.m_sources.At(6).x, 208.0f);
  EXPECT_GT(w.game->m_flares.Count(), 40);        // 40 sparks, the big flare, then 80 of style 3
}
