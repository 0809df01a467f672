// The computer player's decisions over seeded draws: how often it aims carefully, its error, the aim it keeps from
// the search, its weapon (never trigger-only; a way out when buried), sentries, driving, and the simulation itself.
#include <cmath>

#include "AiTestKit.h"

using aitest::Field;
using worldtest::MakeWeapon;

namespace {

// An aim straight down into the ground: never a hit, so only a careful aim changes the power.
const float kDownAngle = 90.0f;
const float kOddPower = 123.0f;

}  // namespace

TEST(ComputerPlayerTest, CarefulAimFrequencyPerLevel) {
  struct Row {
    int level;
    int round;
    float expected;
  };
  const Row rows[] = {{1, 2, 0.19f}, {3, 2, 0.51f}, {5, 2, 0.75f}, {7, 2, 0.91f}, {9, 2, 0.99f},
                      {10, 2, 1.0f}, {1, 1, 0.19f}, {3, 1, 0.51f}, {4, 1, 1.0f}, {6, 1, 1.0f}};
  Field f;
  for (const Row& r : rows) {
    f.game().m_difficulty = r.level;
    f.game().m_roundNumber = r.round;
    const int n = 300;
    int careful = 0;
    for (int i = 0; i < n; ++i) {
      f.Setup(500u + (uint32_t)i, aitest::Flat, false);
      f.shooter->m_angle = kDownAngle;
      f.shooter->m_power = kOddPower;
      f.game().AiTurn();
      careful += f.shooter->m_power != kOddPower ? 1 : 0;
    }
    EXPECT_NEAR((float)careful / (float)n, r.expected, 0.07f) << "level " << r.level << " round " << r.round;
  }
}

// Without a target the angle changes by the error alone: between a quarter of e and e, e = (10 - level) x 0.8,
// on either side about equally often.
TEST(ComputerPlayerTest, ErrorMagnitudeAndSign) {
  Field f;
  f.target->m_team = f.shooter->m_team;     // nobody to aim at
  for (int level = 1; level <= 10; ++level) {
    f.game().m_difficulty = level;
    const float e = (float)(10 - level) * 0.8f;
    float lo = 1e9f, hi = 0.0f;
    int negative = 0;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
      f.Setup(900u + (uint32_t)i, aitest::Flat, false);
      f.shooter->m_angle = 300.0f;
      f.game().AiTurn();
      const float err = f.shooter->m_angle - 300.0f;
      lo = std::fmin(lo, std::fabs(err));
      hi = std::fmax(hi, std::fabs(err));
      negative += err < 0.0f ? 1 : 0;
    }
    if (level == 10) {
      EXPECT_EQ(hi, 0.0f);
      continue;
    }
    EXPECT_GE(lo, e * 0.25f - 1e-3f) << level;
    EXPECT_LE(hi, e + 1e-3f) << level;
    EXPECT_GT(hi - lo, e * 0.5f) << level;   // the range is used, not one value
    EXPECT_NEAR((float)negative / (float)n, 0.5f, 0.12f) << level;
  }
}

// A current aim that hits is kept as it is, without any sweep.
TEST(ComputerPlayerTest, DirectHitKeepsTheCurrentAim) {
  Field f;
  int checked = 0;
  for (uint32_t seed = 1; seed < 60 && checked < 10; ++seed) {
    f.Setup(seed, aitest::Flat, false);
    if (!f.game().AimAtTarget(f.shooter, f.target))
      continue;
    const float angle = f.shooter->m_angle, power = f.shooter->m_power;
    EXPECT_TRUE(f.game().AimAtTarget(f.shooter, f.target));
    GrowArray<AimResult*> results;
    f.game().SolveAim(f.shooter, f.target, results);
    ASSERT_EQ(results.Count(), 1);
    EXPECT_EQ(results[0]->hitAngles.Count(), 1);
    EXPECT_EQ(f.shooter->m_angle, angle);
    EXPECT_EQ(f.shooter->m_power, power);
    for (AimResult* r : results)
      delete r;
    ++checked;
  }
  EXPECT_EQ(checked, 10);
}

// The search stops at the first sweep that hits, so the aim kept is that sweep's (the lowest power among the
// records that hit) and its first hitting angle; the tank's aim is restored by the search itself.
TEST(ComputerPlayerTest, SearchKeepsTheFirstHittingSweep) {
  Field f;
  int checked = 0;
  for (uint32_t seed = 1; seed < 200 && checked < 20; ++seed) {
    f.Setup(seed, seed % 2 ? aitest::Hilly : aitest::Flat, seed % 3 == 0);
    f.shooter->m_angle = kDownAngle;
    f.shooter->m_power = kOddPower;
    GrowArray<AimResult*> results;
    f.game().SolveAim(f.shooter, f.target, results);
    EXPECT_EQ(f.shooter->m_angle, kDownAngle);
    EXPECT_EQ(f.shooter->m_power, kOddPower);
    int hitting = -1;
    for (int i = 0; i < results.Count(); ++i)
      if (results[i]->hitAngles.Count() > 0) {
        EXPECT_EQ(hitting, -1) << "only the last sweep may hit";
        hitting = i;
      }
    if (hitting >= 0) {
      EXPECT_EQ(hitting, results.Count() - 1);
      const AimResult* r = results[hitting];
      ASSERT_TRUE(f.game().AimAtTarget(f.shooter, f.target));
      EXPECT_EQ(f.shooter->m_angle, (float)r->hitAngles[0]);
      EXPECT_EQ(f.shooter->m_power, r->power);
      ++checked;
    }
    for (AimResult* r : results)
      delete r;
  }
  EXPECT_GE(checked, 10);
}

// With nothing reachable (gravity pulls every shell down at once) the closest miss of all sweeps is kept.
TEST(ComputerPlayerTest, NearestMissWhenNothingHits) {
  Field f;
  f.game().m_gravity = 400.0f;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    f.Setup(seed, aitest::Hilly, false);
    GrowArray<AimResult*> results;
    f.game().SolveAim(f.shooter, f.target, results);
    ASSERT_EQ(results.Count(), 17);         // the window around the aim and all 16 sweeps
    const AimResult* best = nullptr;
    for (const AimResult* r : results) {
      EXPECT_EQ(r->hitAngles.Count(), 0);
      if (r->nearFlag && (!best || r->nearDistance < best->nearDistance))
        best = r;
    }
    ASSERT_NE(best, nullptr);
    EXPECT_FALSE(f.game().AimAtTarget(f.shooter, f.target));
    EXPECT_EQ(f.shooter->m_angle, (float)best->nearAngle);
    EXPECT_EQ(f.shooter->m_power, best->power);
    for (AimResult* r : results)
      delete r;
  }
}

// With "Relative Turrets" the sweeps are centred in the tank's own frame, less its tilt + 90, so a tilted tank
// flies the same world directions as without the setting: every record matches, angles shifted by tilt + 90.
TEST(ComputerPlayerTest, RelativeTurretsSweepTheSameWorldDirections) {
  Field f;
  const float tilt = -75.0f;                // whole degrees, leaning 15 degrees off upright
  int records = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    GrowArray<AimResult*> results[2];
    for (int relative = 0; relative <= 1; ++relative) {
      f.Setup(seed, aitest::Hilly, seed % 2 == 0);
      f.game().m_relativeTurrets = (uint8_t)relative;
      f.shooter->SetRelativeTurret(relative != 0);
      f.shooter->m_tilt = tilt;
      if (relative)
        f.shooter->m_angle -= tilt + 90.0f;
      f.game().SolveAim(f.shooter, f.target, results[relative]);
    }
    ASSERT_EQ(results[0].Count(), results[1].Count()) << seed;
    for (int i = 0; i < results[0].Count(); ++i) {
      const AimResult* a = results[0][i];
      const AimResult* b = results[1][i];
      EXPECT_EQ(a->power, b->power);
      ASSERT_EQ(a->hitAngles.Count(), b->hitAngles.Count()) << seed << " record " << i;
      if (a->hitAngles.Count() > 0) {
        EXPECT_EQ(b->hitAngles[0], a->hitAngles[0] - (int)(tilt + 90.0f));
      }
      EXPECT_EQ(a->nearFlag, b->nearFlag);
      if (a->nearFlag) {
        EXPECT_EQ(b->nearAngle, a->nearAngle - (int)(tilt + 90.0f));
        EXPECT_EQ(a->nearDistance, b->nearDistance);
      }
      ++records;
    }
    for (GrowArray<AimResult*>& list : results)
      for (AimResult* r : list)
        delete r;
  }
  EXPECT_GT(records, 24);                   // the fixed sweeps were reached, not only the current aim
}

// A sentry weapon is set down at a random offset of -20..19 degrees from the aim, wrapped into 0..360.
TEST(ComputerPlayerTest, SentryWeaponGetsARandomOffset) {
  Field f;
  f.target->m_team = f.shooter->m_team;     // no target: the aim stays as it was
  WeaponDef* sentry = f.w.Weapon("Turret", {{WvExtType, (float)ExtSentry}, {WvDamage, 5000.0f}});  // the heaviest
  f.game().m_difficulty = 10;               // no error
  const float start = 350.0f;
  int lo = 100, hi = -100;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    f.Setup(seed, aitest::Flat, false);
    f.shooter->m_inventory.Append(sentry);  // two entries: entry 1 is always drawn
    f.shooter->m_angle = start;
    f.game().AiTurn();
    ASSERT_EQ(f.shooter->m_inventory[f.shooter->m_selected], sentry);
    const float a = f.shooter->m_angle;
    ASSERT_GE(a, 0.0f);
    ASSERT_LT(a, 360.0f);
    int offset = (int)a - (int)start;
    if (offset < -180)
      offset += 360;
    EXPECT_EQ((float)offset, a - (a < 180.0f ? start - 360.0f : start)) << "whole degrees";
    lo = offset < lo ? offset : lo;
    hi = offset > hi ? offset : hi;
  }
  EXPECT_EQ(lo, -20);
  EXPECT_EQ(hi, 19);
}

TEST(ComputerPlayerTest, TriggerOnlyWeaponsAreNeverChosen) {
  Field f;
  f.target->m_team = f.shooter->m_team;
  WeaponDef* trigger = f.w.Weapon("Trigger", {{WvExtType, (float)ExtTriggerOnly}, {WvDamage, 5000.0f}});
  WeaponDef* missile = f.w.Weapon("Missile", {{WvDamage, 300.0f}});
  struct Row {
    int level;
    bool withMissile;
  };
  for (const Row& r : {Row{3, true}, Row{10, true}, Row{3, false}, Row{10, false}}) {
    f.game().m_difficulty = r.level;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
      f.Setup(seed, aitest::Flat, false);
      f.shooter->m_inventory.Append(trigger);
      if (r.withMissile)
        f.shooter->m_inventory.Append(missile);
      f.shooter->m_inventory.Append(trigger);
      f.game().AiTurn();
      const WeaponDef* chosen = f.shooter->m_inventory[f.shooter->m_selected];
      ASSERT_NE(chosen, trigger) << "level " << r.level << " seed " << seed;
      EXPECT_EQ(chosen, r.withMissile ? missile : f.shell);
    }
  }
}

// With more than one entry the first (the default weapon) is not drawn; with one it is always fired.
TEST(ComputerPlayerTest, WeaponDrawSkipsTheFirstEntry) {
  Field f;
  f.target->m_team = f.shooter->m_team;
  WeaponDef* a = f.w.Weapon("A", {{WvDamage, 10.0f}});
  WeaponDef* b = f.w.Weapon("B", {{WvDamage, 500.0f}});   // heavier than the shell
  f.game().m_difficulty = 5;
  int counts[3] = {0, 0, 0};
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    f.Setup(seed, aitest::Flat, false);
    f.shooter->m_inventory.Append(a);
    f.shooter->m_inventory.Append(b);
    f.game().AiTurn();
    counts[f.shooter->m_selected]++;
  }
  EXPECT_EQ(counts[0], 0);
  EXPECT_NEAR(counts[1] / 300.0f, 0.5f, 0.1f);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    f.Setup(seed, aitest::Flat, false);
    f.game().AiTurn();
    EXPECT_EQ(f.shooter->m_selected, 0);
  }
  // Above level 8 the heaviest weapon is taken about 70% of the time.
  f.game().m_difficulty = 9;
  int heavy = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    f.Setup(seed, aitest::Flat, false);
    f.shooter->m_inventory.Append(b);
    f.shooter->m_inventory.Append(a);
    f.shooter->m_inventory.Append(a);
    f.game().AiTurn();
    heavy += f.shooter->m_inventory[f.shooter->m_selected] == b ? 1 : 0;
  }
  EXPECT_NEAR(heavy / 300.0f, 0.7f + 0.3f / 3.0f, 0.08f);
}

// A buried tank: a drawn fuel or move item falls back to entry 0; from level 5 on, with no hit found, it picks
// the first way out by kind.
TEST(ComputerPlayerTest, BuriedTanksDigOut) {
  Field f;
  f.target->m_team = f.shooter->m_team;           // no hit can be found
  WeaponDef* fuel = f.w.Weapon("Fuel", {{WvExtType, (float)ExtFuel}}, "Utility");
  WeaponDef* move = f.w.Weapon("Move", {{WvExtType, (float)ExtMoveRange}}, "Utility");
  WeaponDef* dig = f.w.Weapon("Digger", {{WvExtType, (float)ExtDigUp}});
  WeaponDef* cleaner = f.w.Weapon("Cleaner", {{WvDamage, 1.0f}}, "Cleaner");
  WeaponDef* burrow = f.w.Weapon("Burrower", {{WvExtType, (float)ExtBurrow}});
  WeaponDef* beam = f.w.Weapon("Beam", {{WvExtType, (float)ExtLongBeam}});
  struct Row {
    int level;
    std::initializer_list<WeaponDef*> extra;
    WeaponDef* expected;               // null: entry 0
  };
  const Row rows[] = {
      {4, {fuel}, nullptr},  {4, {move}, nullptr},          {5, {fuel}, nullptr},
      {5, {fuel, beam, burrow, cleaner, dig}, dig}, {5, {beam, burrow, cleaner}, cleaner},
      {6, {move, beam, burrow}, burrow}, {9, {fuel, beam}, beam},
  };
  for (const Row& r : rows) {
    f.game().m_difficulty = r.level;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      f.Setup(seed, aitest::Flat, false);
      for (WeaponDef* w : r.extra)
        f.shooter->m_inventory.Append(w);
      // Bury it: the ground rises 20 rows above the tank.
      for (int x = (int)f.shooter->m_pos.x - 15; x <= (int)f.shooter->m_pos.x + 15; ++x)
        f.game().m_landscape.m_heights[x] = (int16_t)(f.shooter->m_pos.y - 20.0f);
      ASSERT_FALSE(f.shooter->IsUnburied(f.game().m_landscape));
      f.game().AiTurn();
      WeaponDef* chosen = f.shooter->m_inventory[f.shooter->m_selected];
      if (r.expected) {
        EXPECT_EQ(chosen, r.expected) << "level " << r.level << " seed " << seed;
      } else {
        EXPECT_EQ(chosen, f.shell) << "level " << r.level << " seed " << seed;
      }
    }
  }
}

// A sentry turns straight to the nearest enemy's centre and fires at full power.
TEST(ComputerPlayerTest, SentriesAimStraight) {
  Field f;
  Tank* sentry = f.game().CreateTankFromBitmaps(1, 10, "Guard", "Sentry", 0, &f.w.body, &f.w.turret, &f.w.wreck);
  sentry->SetScale(1.0f);
  Tank* far = f.w.AddTank(2, 700.0f);
  WeaponDef* gun = f.w.Weapon("Machine Gun", {{WvDamage, 5.0f}});
  const float xs[] = {300.0f, 500.0f, 380.0f};
  for (float x : xs) {
    for (int kind = 1; kind <= 2; ++kind) {
      f.SetLand(aitest::Flat);
      f.Place(f.shooter, 50.0f);
      f.Place(f.target, x);
      f.Place(far, 790.0f);
      f.Place(sentry, 400.0f);
      sentry->m_sentryKind = kind;
      sentry->m_inventory.Free();
      sentry->m_inventory.Append(f.shell);
      sentry->m_inventory.Append(gun);
      f.game().m_currentTank = f.game().m_tanks.Find(sentry);
      f.game().m_shotPhase = 0;
      f.game().AiTurn();
      const Vector2 from = sentry->Centre(), to = f.target->Centre();
      float expected = VectorAngle(to.x - from.x, to.y - from.y);
      if (expected < 0.0f)
        expected += 360.0f;
      EXPECT_FLOAT_EQ(sentry->m_angle, expected) << x;
      EXPECT_EQ(sentry->m_power, 1000.0f);
      EXPECT_EQ(sentry->m_inventory[sentry->m_selected], kind == 2 ? gun : f.shell);
      EXPECT_EQ(f.game().m_shotPhase, 1);
    }
  }
  // No enemy left: full power at the current angle.
  f.target->m_team = far->m_team = 1;
  f.game().m_shotPhase = 0;
  sentry->m_angle = 33.0f;
  f.game().AiTurn();
  EXPECT_EQ(sentry->m_angle, 33.0f);
  EXPECT_EQ(sentry->m_power, 1000.0f);
  EXPECT_EQ(f.game().m_shotPhase, 1);
}

TEST(ComputerPlayerTest, TurnNeedsRestAndAComputer) {
  Field f;
  f.Setup(1, aitest::Flat, false);
  f.shooter->m_resting = 0;
  f.game().AiTurn();
  EXPECT_EQ(f.game().m_shotPhase, 0);
  f.shooter->m_resting = 1;
  f.shooter->m_level = 0;
  f.game().AiTurn();
  EXPECT_EQ(f.game().m_shotPhase, 0);
  f.shooter->m_level = 5;
  f.game().m_battleOver = 1;
  f.game().AiTurn();
  EXPECT_EQ(f.game().m_shotPhase, 0);
  f.game().m_battleOver = 0;
  f.game().AiTurn();
  EXPECT_EQ(f.game().m_shotPhase, 1);
}

// A move range of 100 pixels: the drive lies within -100..100 and goes both ways.
TEST(ComputerPlayerTest, RelocateDrivesWithinTheRange) {
  Field f;
  f.Setup(1, aitest::Flat, false);
  EXPECT_FALSE(f.game().AiRelocate());
  float lo = 0.0f, hi = 0.0f;
  SRand(5);
  for (int i = 0; i < 200; ++i) {
    f.Place(f.shooter, 400.0f);
    f.game().m_moveRange = 100.0f;
    ASSERT_TRUE(f.game().AiRelocate());
    const float d = f.shooter->m_driveVel.x * f.shooter->m_driveTime;
    EXPECT_LE(std::fabs(d), 100.0f + 1e-3f);
    lo = std::fmin(lo, d);
    hi = std::fmax(hi, d);
    f.shooter->StopMove();
  }
  EXPECT_LT(lo, -80.0f);
  EXPECT_GT(hi, 80.0f);
}

// The simulation: a shell straight up without wind comes back to the muzzle's column; the path ends below the
// land; the camera's landing point lies on the ground.
TEST(ComputerPlayerTest, SimulationFollowsTheFlight) {
  Field f;
  f.Setup(1, aitest::Flat, false);
  f.shooter->m_angle = 270.0f;
  f.shooter->m_power = 300.0f;
  Vector2 landing;
  ASSERT_TRUE(f.game().PredictLanding(f.shooter, &landing));
  const Vector2 muzzle = f.shooter->MuzzlePoint();
  EXPECT_NEAR(landing.x, muzzle.x, 1.0f);
  EXPECT_GT(landing.y, (float)aitest::kGround);       // within a step below the ground
  EXPECT_LT(landing.y, (float)aitest::kGround + 25.0f);
  GrowArray<Vector2> path;
  f.game().PredictShotPath(f.shooter, path);
  ASSERT_GT(path.Count(), 10);
  const Vector2 last = path[path.Count() - 1];
  EXPECT_GT(last.y, (float)aitest::kGround);
  float top = 1e9f;
  for (const Vector2& p : path)
    top = std::fmin(top, p.y);
  // v = 30 up, g = 4.9: the top lies v^2 / 2g = 92 rows above the muzzle.
  EXPECT_NEAR(muzzle.y - top, 30.0f * 30.0f / (2.0f * 4.9f), 8.0f);
  // A point on the path is a hit at once.
  Vector2 p = muzzle, v(0.0f, -30.0f);
  float d = -1.0f;
  EXPECT_TRUE(f.game().SimulateShot(p, v, path[path.Count() / 2], 8.0f, &d));
  EXPECT_EQ(d, 0.0f);
}

// Skilled death-match players (above level 7) go for the weakest enemy 4 times in 10, the nearest 4 in 10, and a
// random one otherwise; below that, and outside a death match, always a random one. Destroyed tanks are no
// targets in a death match.
TEST(ComputerPlayerTest, TargetChoiceByLevelAndGame) {
  Field f;
  Tank* weak = f.w.AddTank(3, 700.0f);
  Tank* dead = f.w.AddTank(4, 150.0f);
  Tank* mid = f.w.AddTank(5, 550.0f);
  struct Row {
    int level;
    int gameType;
    float nearest, weakest, other;
  };
  const Row rows[] = {{9, GameDeathmatch, 0.4f + 0.2f / 3, 0.4f + 0.2f / 3, 0.2f / 3},
                      {7, GameDeathmatch, 1.0f / 3, 1.0f / 3, 1.0f / 3},
                      {9, GameRounds, 0.25f, 0.25f, 0.5f}};   // the destroyed tank counts here
  for (const Row& r : rows) {
    f.SetLand(aitest::Flat);
    f.Place(f.shooter, 100.0f);
    f.Place(f.target, 400.0f);
    f.Place(weak, 700.0f);
    f.Place(dead, 150.0f);
    f.Place(mid, 550.0f);
    weak->m_health = 10.0f;
    dead->m_health = 0.0f;
    dead->m_dead = 1;
    Tank* nearest = r.gameType == GameDeathmatch ? f.target : dead;
    f.game().m_gameType = r.gameType;
    f.game().m_difficulty = r.level;
    int n[3] = {0, 0, 0};
    const int trials = 1500;
    SRand(11);
    for (int i = 0; i < trials; ++i) {
      Tank* t = f.game().ChooseTarget(f.shooter);
      ASSERT_NE(t, nullptr);
      ASSERT_NE(t, f.shooter);
      if (r.gameType == GameDeathmatch) {
        ASSERT_NE(t, dead);
      }
      n[t == weak ? 1 : (t == nearest ? 0 : 2)]++;
    }
    EXPECT_NEAR(n[0] / (float)trials, r.nearest, 0.05f) << r.level;
    EXPECT_NEAR(n[1] / (float)trials, r.weakest, 0.05f) << r.level;
    EXPECT_NEAR(n[2] / (float)trials, r.other, 0.05f) << r.level;
    EXPECT_EQ(f.game().NearestEnemy(f.shooter), nearest);
  }
}

// A flight that starts out of bounds or with a broken velocity ends at once instead of reading the land there.
TEST(ComputerPlayerTest, SimulationStopsOutsideTheField) {
  Field f;
  f.Setup(1, aitest::Flat, false);
  const Vector2 target(400.0f, 200.0f);
  const Vector2 starts[] = {Vector2(-1000.0f, 100.0f), Vector2(5000.0f, 100.0f), Vector2(100.0f, -5000.0f),
                            Vector2(NAN, 100.0f)};
  for (const Vector2& start : starts) {
    Vector2 p = start, v(1.0f, 0.0f);
    float d = 0.0f;
    EXPECT_FALSE(f.game().SimulateShot(p, v, target, 8.0f, &d));
  }
  Vector2 p(100.0f, 100.0f), v(INFINITY, 0.0f);
  float d = 0.0f;
  EXPECT_FALSE(f.game().SimulateShot(p, v, target, 8.0f, &d));
}
