// Tanks: the damage order, falling and landing, burial, geometry, the side limits and the wire block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WorldTestKit.h"

namespace {

struct DamageCase {
  const char* name;
  float shield, armour, hazmat;
  float hit;
  bool irradiating;
  float applied, shieldAfter, healthAfter;
};

TEST(TankTest, DamageOrder) {
  const DamageCase cases[] = {
      {"shield larger than the hit takes it all", 300, 0, 0, 200, false, 0, 100, 1000},
      {"a smaller shield is emptied and the whole hit passes", 100, 0, 0, 200, false, 200, 0, 800},
      {"a shield equal to the hit stops it", 200, 0, 0, 200, false, 0, 0, 1000},
      {"armour halves the hit after the shield", 100, 0.5f, 0, 200, false, 100, 0, 900},
      {"hazmat only for irradiating hits", 0, 0, 0.5f, 200, false, 200, 0, 800},
      {"hazmat then armour", 0, 0.5f, 0.5f, 200, true, 50, 0, 950},
      {"health stops at 0", 0, 0, 0, 5000, false, 5000, 0, 0},
  };
  for (const DamageCase& c : cases) {
    Tank t;
    t.m_shield = c.shield;
    t.m_armour = c.armour;
    t.m_hazmat = c.hazmat;
    EXPECT_FLOAT_EQ(t.TakeDamage(c.hit, c.irradiating), c.applied) << c.name;
    EXPECT_FLOAT_EQ(t.m_shield, c.shieldAfter) << c.name;
    EXPECT_FLOAT_EQ(t.m_health, c.healthAfter) << c.name;
    EXPECT_FLOAT_EQ(t.m_damageFraction, c.applied) << c.name;
  }
}

TEST(TankTest, WholeDamagePointsKeepTheFraction) {
  Tank t;
  t.TakeDamage(2.75f, false);
  EXPECT_EQ(t.TakeWholeDamagePoints(), 2);
  t.TakeDamage(0.5f, false);
  EXPECT_EQ(t.TakeWholeDamagePoints(), 1);
  EXPECT_NEAR(t.m_damageFraction, 0.25f, 1e-5);
}

TEST(TankTest, FallsAndLandsOnTheSurfaceTiltedAlongIt) {
  worldtest::World world(200, 200, 150);
  Landscape& land = world.game->m_landscape;
  for (int x = 0; x < 200; ++x)
    land.m_heights[x] = (int16_t)(100 + x / 4);   // a gentle slope down to the right, in steps of one row
  Tank* t = world.AddTank(1, 100.0f);
  t->m_pos.y = 20.0f;
  for (int i = 0; i < 200 && !t->m_resting; ++i)
    t->Update(land, true, 0.1f, 0.0f, 0.0f, 4.9f);
  ASSERT_TRUE(t->m_resting);
  EXPECT_FLOAT_EQ(t->m_pos.y, 124.25f);         // on the line over the step edges either side of x = 100
  EXPECT_FLOAT_EQ(t->m_vel.x, 0.0f);
  EXPECT_FLOAT_EQ(t->m_vel.y, 0.0f);
  const float tilt = t->m_tilt < 0.0f ? t->m_tilt + 360.0f : t->m_tilt;
  EXPECT_NEAR(tilt, 270.0f + 14.036f, 0.1f);    // leaning right along the slope of one row in four
}

// Rows of the surface under the wheels measured from the line the wheels stand on (negative: ground above it).
static float WorstGap(const Tank& t, const Landscape& land, int skipFrom, int skipTo, float* above) {
  const float slope = std::tan((t.m_tilt + 90.0f) * 3.14159265f / 180.0f);
  const float reach = 0.4f * t.m_bodySize.x;
  float worst = 0.0f;
  *above = 0.0f;
  for (int x = (int)(t.m_pos.x - reach); x <= (int)(t.m_pos.x + reach); ++x) {
    if (x >= skipFrom && x < skipTo)
      continue;
    const float gap = (float)land.HeightAt(x) - (t.m_pos.y + slope * ((float)x - t.m_pos.x));
    worst = std::max(worst, std::fabs(gap));
    *above = std::min(*above, gap);
  }
  return worst;
}

struct GroundCase {
  const char* name;
  int (*height)(int x);
  float tilt;                  // expected, degrees from upright (positive leans right)
  int holeFrom, holeTo;        // columns left out of the wheel check
};

TEST(TankTest, SettlesOnItsWheelsAlongTheGround) {
  const GroundCase cases[] = {
      {"level ground", [](int) { return 150; }, 0.0f, 0, 0},
      {"level ground rough by one row", [](int x) { return 150 + ((x * 7 + x / 3) % 5 == 0 ? 1 : 0); }, 0.0f, 0, 0},
      {"a step of one row per three columns", [](int x) { return 100 + x / 3; }, 18.435f, 0, 0},
      {"a hole narrower than the tank under it", [](int x) { return x >= 96 && x < 104 ? 170 : 150; }, 0.0f, 96, 104},
  };
  for (const GroundCase& c : cases) {
    for (float x = 97.0f; x <= 103.0f; x += 0.25f) {
      worldtest::World world(200, 200, 150);
      Landscape& land = world.game->m_landscape;
      for (int col = 0; col < 200; ++col)
        land.m_heights[col] = (int16_t)c.height(col);
      Tank* t = world.AddTank(1, x);
      t->m_pos.y = 20.0f;
      for (int i = 0; i < 200 && !t->m_resting; ++i)
        t->Update(land, true, 0.1f, 0.0f, 0.0f, 4.9f);
      ASSERT_TRUE(t->m_resting) << c.name << " at " << x;
      const float tilt = (t->m_tilt < 0.0f ? t->m_tilt + 360.0f : t->m_tilt) - 270.0f;
      EXPECT_NEAR(tilt, c.tilt, 1.0f) << c.name << " at " << x;
      float above;
      EXPECT_LE(WorstGap(*t, land, c.holeFrom, c.holeTo, &above), 1.01f) << c.name << " at " << x;
      EXPECT_GE(above, -0.01f) << c.name << " at " << x << ": ground stands above the wheels";
    }
  }
}

TEST(TankTest, SlidesDownAFaceTooSteepToHoldAndStopsAtItsFoot) {
  worldtest::World world(200, 200, 150);
  Landscape& land = world.game->m_landscape;
  for (int x = 0; x < 200; ++x)
    land.m_heights[x] = (int16_t)(x < 80 ? 60 : (x < 120 ? 60 + (x - 80) * 3 : 180));   // a cliff face of 72 degrees
  Tank* t = world.AddTank(1, 100.0f);
  int frames = 0;
  while (frames < 2000 && !(t->m_resting && t->GroundOffset(land) == 0.0f && frames > 1)) {
    t->Update(land, true, 0.1f, 0.0f, 0.0f, 4.9f);
    ++frames;
  }
  ASSERT_LT(frames, 2000);
  EXPECT_GT(t->m_pos.y, 165.0f);               // down by the foot, not hanging on the face
  const float tilt = t->m_tilt < 0.0f ? t->m_tilt + 360.0f : t->m_tilt;
  EXPECT_NEAR(tilt, 270.0f, 50.2f);            // leaning on the foot at most as steeply as tracks hold
  const Vector2 rest = t->m_pos;
  t->Update(land, true, 0.1f, 0.0f, 0.0f, 4.9f);
  EXPECT_TRUE(t->m_resting);                   // and it stays there
  EXPECT_FLOAT_EQ(t->m_pos.x, rest.x);
}

// A frame holds the heights steady under a stamp that names their content; a tank at rest under the same stamp
// keeps its support line without looking, and any change between frames, even one undone, gives a new stamp.
TEST(TankTest, ARestingTankSeesTheLandChangeUnderItBetweenSteadyFrames) {
  worldtest::World world(200, 200, 150);
  Landscape& land = world.game->m_landscape;
  Tank* t = world.AddTank(1, 100.0f);
  auto frame = [&]() {
    land.BeginSteadyHeights();
    const uint32_t stamp = land.SteadyStamp();
    t->Update(land, false, 0.1f, 0.0f, 0.0f, 4.9f);   // tanks may not be buried
    land.EndSteadyHeights();
    return stamp;
  };
  const uint32_t first = frame();
  ASSERT_NE(first, 0u);
  EXPECT_EQ(land.SteadyStamp(), 0u);           // none outside a frame's span
  EXPECT_EQ(frame(), first);                   // the same heights keep their stamp
  ASSERT_TRUE(t->m_resting);
  const Vector2 rest = t->m_pos;
  EXPECT_EQ(frame(), first);
  EXPECT_FLOAT_EQ(t->m_pos.y, rest.y);

  for (int x = 90; x < 110; ++x)               // a pit opens under it between two frames
    land.m_heights[x] = 170;
  const uint32_t pit = frame();
  EXPECT_NE(pit, first);
  for (int i = 0; i < 100; ++i)
    frame();
  EXPECT_FLOAT_EQ(t->m_pos.y, 170.0f);         // it fell into the pit and rests on its floor
  EXPECT_TRUE(t->m_resting);

  for (int x = 90; x < 110; ++x)               // filled again: the old heights, never the old stamp
    land.m_heights[x] = 150;
  const uint32_t filled = frame();
  EXPECT_NE(filled, first);
  EXPECT_NE(filled, pit);
  EXPECT_FLOAT_EQ(t->m_pos.y, 150.0f);         // lifted back onto the surface
}

// The tank-size setting changes every tank's scale between two frames: a tank at rest under unchanged heights
// stands and turns its turret as one made at that size.
TEST(TankTest, ARestingTankTakesANewSizeBetweenSteadyFrames) {
  worldtest::World world(200, 200, 150);
  Landscape& land = world.game->m_landscape;
  Tank* resized = world.AddTank(1, 100.0f);
  Tank* made = world.game->CreateTankFromBitmaps(2, 0, "M", "Green", 0, &world.body, &world.turret, &world.wreck);
  made->SetScale(2.0f);
  made->m_pos = Vector2(100.0f, 0.0f);
  made->SettleOnGround(land);
  auto frame = [&]() {
    land.BeginSteadyHeights();
    for (Tank* t : {resized, made})
      t->Update(land, false, 0.1f, 0.0f, 0.0f, 4.9f);
    land.EndSteadyHeights();
  };
  for (int i = 0; i < 3; ++i)
    frame();
  ASSERT_TRUE(resized->m_resting);
  resized->SetScale(2.0f);
  frame();
  EXPECT_FLOAT_EQ(resized->m_bodySize.x, made->m_bodySize.x);
  EXPECT_FLOAT_EQ(resized->m_pos.y, made->m_pos.y);
  EXPECT_FLOAT_EQ(resized->m_turretPivot.x, made->m_turretPivot.x);
  EXPECT_FLOAT_EQ(resized->m_turretPivot.y, made->m_turretPivot.y);
}

// A frame takes the idle tanks' way first, then the resting tanks' way, and Update only where both decline. Two
// tanks alike, one always updated in full, must stay alike through whatever happens to them between steady
// frames, and each short way must be taken where it may be.
TEST(TankTest, TheShortWaysOfRestingTanksEndAsAFullUpdateDoes) {
  enum Way { Idle, AtRest, Full };
  struct Case {
    const char* name;
    void (*between)(Tank& t, Landscape& land);
    Way way;                       // taken on the frame after (pushed down: where tanks may not be buried)
  };
  const Case cases[] = {
      {"nothing", [](Tank&, Landscape&) {}, Idle},
      {"lifted", [](Tank& t, Landscape&) { t.m_pos.y -= 1.0f; }, Full},
      {"pushed down", [](Tank& t, Landscape&) { t.m_pos.y += 0.5f; }, Full},
      {"moved", [](Tank& t, Landscape&) { t.m_pos.x += 0.25f; }, Full},
      {"resized", [](Tank& t, Landscape&) { t.m_bodySize.x += 1.0f; }, Full},
      {"kicked", [](Tank& t, Landscape&) { t.SetKick(Vector2(3.0f, -2.0f), 0.5f); }, Full},
      {"driving", [](Tank& t, Landscape&) { t.m_driveTime = 0.3f; }, Full},
      {"recoiling", [](Tank& t, Landscape&) { t.SetRecoil(2.0f, 0.35f); }, Idle},
      {"tilted", [](Tank& t, Landscape&) { t.m_tilt += 5.0f; }, Idle},
      {"destroyed", [](Tank& t, Landscape&) { t.m_dead = 1; }, AtRest},
      {"gone", [](Tank& t, Landscape&) { t.m_state = TankGone; }, AtRest},
      {"fuelled", [](Tank& t, Landscape&) { t.m_jetFuel = 2.0f; }, AtRest},
      {"not resting", [](Tank& t, Landscape&) { t.m_resting = 0; }, AtRest},
      {"drive of -0", [](Tank& t, Landscape&) { t.m_driveTime = -0.0f; }, AtRest},
      {"kick of -1", [](Tank& t, Landscape&) { t.m_kickTime = -1.0f; }, Idle},
      {"land dug", [](Tank&, Landscape& land) { land.m_heights[100] += 3; }, Full},
      {"too steep", [](Tank&, Landscape& land) {
         for (int x = 80; x < 120; ++x)
           land.m_heights[x] = (int16_t)(150 - 2 * (x - 80));
       }, Full},
  };
  for (const Case& c : cases) {
    for (bool bury : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bury ? ", buried allowed" : ""));
      worldtest::World world(200, 200, 150);
      Landscape& land = world.game->m_landscape;
      Tank* full = world.AddTank(1, 100.0f);
      Tank* quick = world.AddTank(2, 100.0f);
      Way taken = Full;
      auto frame = [&]() {
        land.BeginSteadyHeights();
        const uint32_t stamp = land.SteadyStamp();
        full->Update(land, bury, 0.1f, 0.0f, 0.0f, 4.9f);
        if (quick->UpdateIdle(stamp, bury, 0.1f))
          taken = Idle;
        else if (quick->UpdateAtRest(stamp, bury, 0.1f))
          taken = AtRest;
        else
          quick->Update(land, bury, 0.1f, 0.0f, 0.0f, 4.9f), taken = Full;
        land.EndSteadyHeights();
        // (the tanks' teams, colours and ids differ): what a frame may change
        EXPECT_EQ(full->m_pos.x, quick->m_pos.x);
        EXPECT_EQ(full->m_pos.y, quick->m_pos.y);
        EXPECT_EQ(full->m_tilt, quick->m_tilt);
        EXPECT_EQ(full->m_resting, quick->m_resting);
        EXPECT_EQ(full->m_driveTime, quick->m_driveTime);
        EXPECT_EQ(std::signbit(full->m_driveTime), std::signbit(quick->m_driveTime));
        EXPECT_EQ(full->m_kickTime, quick->m_kickTime);
        EXPECT_EQ(full->m_recoilTime, quick->m_recoilTime);
        EXPECT_EQ(full->m_deathTime, quick->m_deathTime);
        EXPECT_EQ(full->m_turretPivot.x, quick->m_turretPivot.x);
        EXPECT_EQ(full->m_turretPivot.y, quick->m_turretPivot.y);
        EXPECT_EQ(full->m_vel.x, quick->m_vel.x);
        EXPECT_EQ(full->m_vel.y, quick->m_vel.y);
      };
      frame();
      EXPECT_EQ(taken, Full);      // the first frame notes the stamp
      frame();
      ASSERT_EQ(taken, Idle);      // the second rests on it
      for (Tank* t : {full, quick})
        c.between(*t, land);
      frame();
      const bool buriedRests = bury && std::string(c.name) == "pushed down";
      EXPECT_EQ(taken, buriedRests ? Idle : c.way);
      for (int i = 0; i < 20; ++i)
        frame();
    }
  }
}

// Tanks made one after another lie one after another, aligned as the class asks, and a freed place is taken again.
TEST(TankTest, TanksAreMadeInARowAndTheirPlacesTakenAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "tanks come from the heap under the address sanitizer";
#else
  std::vector<Tank*> tanks;
  for (int i = 0; i < 80; ++i)        // beyond one block
    tanks.push_back(new (std::nothrow) Tank);
  int inRow = 0;
  for (size_t i = 0; i < tanks.size(); ++i) {
    ASSERT_NE(tanks[i], nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(tanks[i]) % alignof(Tank), 0u);
    EXPECT_EQ(tanks[i]->m_state, TankGone);     // made whole, as any tank
    if (i > 0 && reinterpret_cast<char*>(tanks[i]) - reinterpret_cast<char*>(tanks[i - 1]) == sizeof(Tank))
      ++inRow;
  }
  EXPECT_GE(inRow, 78);               // every one but where a new block begins
  Tank* freed = tanks[40];
  delete freed;
  Tank* again = new Tank;
  EXPECT_EQ(again, freed);
  tanks[40] = again;
  for (Tank* t : tanks)
    delete t;
#endif
}

TEST(TankTest, BuryTanksKeepsDirtOnTopOtherwiseLiftsIt) {
  for (bool bury : {true, false}) {
    worldtest::World world(200, 200, 150);
    Landscape& land = world.game->m_landscape;
    Tank* t = world.AddTank(1, 100.0f);
    for (int x = 80; x < 120; ++x)
      land.m_heights[x] = 140;     // ten rows of dirt on the tank
    t->Update(land, bury, 0.1f, 0.0f, 0.0f, 4.9f);
    if (bury) {
      EXPECT_FLOAT_EQ(t->m_pos.y, 150.0f);
      EXPECT_FALSE(t->IsUnburied(land));
      EXPECT_FALSE(t->StartMove(land, Vector2(4, 0), 10.0f));
    } else {
      EXPECT_FLOAT_EQ(t->m_pos.y, 140.0f);
      EXPECT_TRUE(t->IsUnburied(land));
    }
  }
}

TEST(TankTest, GeometryOfTanksAndSentries) {
  worldtest::World world;
  Tank* t = world.AddTank(1, 100.0f);
  EXPECT_FLOAT_EQ(t->m_radius, 8.0f);
  EXPECT_FLOAT_EQ(t->m_centreOffset.y, -2.5f);
  Tank* s = world.game->CreateTankFromBitmaps(1, 10, "S", "Sentry", 0, &world.body, &world.turret, &world.wreck);
  s->SetScale(1.0f);
  EXPECT_FLOAT_EQ(s->m_centreOffset.y, -5.0f);
  EXPECT_NE(s->m_id, t->m_id);
}

TEST(TankTest, StaysInsideTheLandSideways) {
  worldtest::World world(200, 200, 150);
  Tank* t = world.AddTank(1, 100.0f);
  t->SetKick(Vector2(-500.0f, 0.0f), 1.0f);
  t->Update(world.game->m_landscape, true, 0.5f, 0, 0, 4.9f);
  EXPECT_FLOAT_EQ(t->m_pos.x, 10.0f);
  t->SetKick(Vector2(900.0f, 0.0f), 1.0f);
  t->Update(world.game->m_landscape, true, 0.5f, 0, 0, 4.9f);
  EXPECT_FLOAT_EQ(t->m_pos.x, 190.0f);
}

TEST(TankTest, RecolourUsesTheTeamColourAndItsDarkHalf) {
  worldtest::World world;
  Tank* t = world.AddTank(2, 100.0f);
  EXPECT_EQ(t->m_body.m_pixels[0], 0x07E0);      // team 2 green replaces 0xC618
  EXPECT_EQ(t->m_turret.m_pixels[0], 0x03E0);    // 0x630C becomes green half-way to black
}

// Only the listed fields start non-zero; the state is 0 (gone) until the match set-up makes the tank play.
TEST(TankTest, ANewTankStartsFromItsDefaults) {
  Tank t;
  EXPECT_FLOAT_EQ(t.m_power, 10.0f);
  EXPECT_FLOAT_EQ(t.m_angle, 0.0f);
  EXPECT_FLOAT_EQ(t.m_tilt, -90.0f);
  EXPECT_FLOAT_EQ(t.m_health, 1000.0f);
  EXPECT_FLOAT_EQ(t.m_maxHealth, 1000.0f);
  EXPECT_EQ(t.m_selected, -1);
  EXPECT_FLOAT_EQ(t.m_scale, 0.5f);
  EXPECT_EQ(t.m_relativeTurret, 1);
  EXPECT_EQ(t.m_state, TankGone);
  EXPECT_EQ(t.m_inventory.Count(), 0);
}

TEST(TankTest, WireBlockRoundTripsFieldByField) {
  Tank a;
  a.m_id = 7;
  a.m_points = -12;
  a.m_dead = 1;
  a.m_angle = 123.5f;
  a.m_credits = 4500.25f;
  a.m_pos = Vector2(1.5f, -2.25f);
  a.m_driveVel = Vector2(-4.0f, 0.125f);
  uint8_t block[kTankWireSize];
  a.WriteWire(block);
  EXPECT_EQ(block[0], 7);
  EXPECT_EQ(block[4], 0xF4);      // -12 little-endian
  EXPECT_EQ(block[7], 0xFF);
  Tank b;
  b.ReadWire(block);
  EXPECT_EQ(b.m_id, 7u);
  EXPECT_EQ(b.m_points, -12);
  EXPECT_EQ(b.m_dead, 1);
  EXPECT_FLOAT_EQ(b.m_angle, 123.5f);
  EXPECT_FLOAT_EQ(b.m_credits, 4500.25f);
  EXPECT_FLOAT_EQ(b.m_pos.y, -2.25f);
  EXPECT_FLOAT_EQ(b.m_driveVel.y, 0.125f);
}

TEST(TankTest, RelativeTurretAngles) {
  Tank t;
  t.m_angle = 30.0f;
  t.m_tilt = 260.0f;
  t.SetRelativeTurret(false);
  EXPECT_FLOAT_EQ(t.BarrelAngle(), 30.0f);
  EXPECT_FLOAT_EQ(t.BeamAngle(), 330.0f);
  t.SetRelativeTurret(true);
  EXPECT_FLOAT_EQ(t.BarrelAngle(), 380.0f);
  EXPECT_FLOAT_EQ(t.BeamAngle(), 340.0f);
}

}  // namespace
