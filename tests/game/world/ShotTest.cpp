// Shots: spread and variance at launch, bomblets and clusters, the tank hit test, blast damage with falloff,
// kickback, points and credits for hits on enemies and team-mates, and fallout ticks.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestKit.h"

namespace {

// Flight direction in degrees, read from the velocity and so independent of m_launchAngle. The
// result may be negative, so callers add 360 before comparing it with angles such as 290 or 310.
float AngleOf(const Shot* s) { return VectorAngle(s->m_vel.x, s->m_vel.y); }

TEST(ShotTest, SpreadOfThreeAndTwo) {
  worldtest::World world;
  Tank* t = world.AddTank(1, 100.0f);
  t->m_angle = 300.0f;
  t->m_power = 500.0f;
  WeaponDef* three = world.Weapon("Three", {{WvSpawn, 3}, {WvSpread, 10}});
  Shot* s = new Shot;
  // The side shots enter the list during this call and s itself goes in last, which is why the
  // expected angles end with 300 and index 2 must be s.
  s->FireFrom(t, three, world.game->m_shots, 1.0f, false, 1.0f);
  ASSERT_EQ(world.game->m_shots.Count(), 3);
  EXPECT_EQ(t->m_shots, 1);                       // one launch
  const float expected[3] = {290.0f, 310.0f, 300.0f};   // -spread, +spread, then the main shot
  for (int i = 0; i < 3; ++i) {
    float a = AngleOf(world.game->m_shots[i]);
    a = a < 0 ? a + 360.0f : a;
    EXPECT_NEAR(a, expected[i], 0.3f) << i;
  }
  EXPECT_EQ(world.game->m_shots[2], s);
  // A side shot keeps only its offset of -10 in m_launchAngle, while its velocity points along the
  // absolute 300 - 10 = 290.
  EXPECT_NEAR(world.game->m_shots[0]->m_launchAngle, -10.0f, 1e-4);

  WeaponDef* two = world.Weapon("Two", {{WvSpawn, 2}, {WvSpread, 10}});
  Shot* s2 = new Shot;
  s2->FireFrom(t, two, world.game->m_shots, 1.0f, false, 1.0f);
  // The list still holds the first three shots, so the new pair sits at indices 3 and 4. With two
  // projectiles there is just the +spread side shot, at 300 + 10 = 310, and no partner at 290.
  ASSERT_EQ(world.game->m_shots.Count(), 5);
  float a = AngleOf(world.game->m_shots[3]);
  EXPECT_NEAR(a < 0 ? a + 360.0f : a, 310.0f, 0.3f);
  EXPECT_EQ(t->m_shots, 2);
}

TEST(ShotTest, VarianceDrawsOncePerProjectile) {
  worldtest::World world;
  Tank* t = world.AddTank(1, 100.0f);
  t->m_angle = 270.0f;
  t->m_power = 300.0f;
  WeaponDef* w = world.Weapon("Wobbly", {{WvVariance, 5}});
  // Seeding, peeking at the first value and seeding again with the same number lets the test know
  // in advance which draw FireFrom will get.
  SRand(99);
  const int expectedDraw = Rand();
  SRand(99);
  Shot* s = new Shot;
  s->FireFrom(t, w, world.game->m_shots, 1.0f, true, 1.0f);
  // Maps the draw to 0..1, so that u * 10 - 5 covers -5 to +5 degrees around 270. A u of 0.5 would
  // leave the angle at 270, a u of 0 would give 265.
  const float u = (float)expectedDraw / 32767.0f;
  EXPECT_NEAR(s->m_launchAngle, 270.0f + u * 10.0f - 5.0f, 1e-3);
  // Without the setting the angle is exact, and the draw still happens.
  SRand(99);
  // Throws away the first value, so that second is what Rand must return next if the launch below
  // uses up exactly one draw. The random sequence then stays the same whether variance is on or
  // off.
  Rand();
  const int second = Rand();
  SRand(99);
  Shot* plain = new Shot;
  plain->FireFrom(t, w, world.game->m_shots, 1.0f, false, 1.0f);
  EXPECT_FLOAT_EQ(plain->m_launchAngle, 270.0f);
  EXPECT_EQ(Rand(), second);
}

TEST(ShotTest, HitTestSparesTheOwnerDuringItsFirstUnit) {
  worldtest::World world;
  Tank* t = world.AddTank(1, 100.0f);
  WeaponDef* w = world.Weapon("Ball", {{WvSize, 4}});
  Shot s;
  s.m_weapon = w;
  s.m_owner = t;
  // With the shot on the tank's very centre, distance cannot prevent a hit and the age alone
  // decides the first two checks.
  s.m_pos = t->Centre();
  s.m_age = 0.5f;
  EXPECT_FALSE(s.HitsTank(*t));
  // The limit itself already counts as a hit: the owner is spared below an age of 1, not at it.
  s.m_age = 1.0f;
  EXPECT_TRUE(s.HitsTank(*t));
  s.m_pos.x += 9.9f;       // reach is size/2 + radius = 10
  EXPECT_TRUE(s.HitsTank(*t));
  // Now 9.9 + 0.2 = 10.1 from the centre, just past the reach of 10.
  s.m_pos.x += 0.2f;
  EXPECT_FALSE(s.HitsTank(*t));
}

struct FalloffCase {
  const char* name;
  float distance;      // from the tank's centre
  float damage;        // expected
  // Expected m_hits of the owner. A non-zero value also means that the target must remember the
  // owner as its last attacker.
  int hits;
};

TEST(ShotTest, DamageFallsOffLinearlyToTheBlastEdge) {
  // radius 40 x blast scale 1 + tank radius 8 = 48; direct hit within size/2 + 8 = 9.
  const FalloffCase cases[] = {
      {"direct hit", 5.0f, 100.0f, 1},
      {"half way", 24.0f, 50.0f, 1},
      {"exactly at the edge: no damage but a hit", 48.0f, 0.0f, 1},
      {"beyond the edge: nothing at all", 48.5f, 0.0f, 0},
  };
  for (const FalloffCase& c : cases) {
    // A new world for each case, so that health starts at 1000 and the owner's hit count at 0.
    worldtest::World world;
    Tank* owner = world.AddTank(1, 50.0f);
    Tank* target = world.AddTank(2, 300.0f);
    WeaponDef* w = world.Weapon("Blast", {{WvRadius, 40}, {WvDamage, 100}, {WvSize, 2}});
    Shot s;
    s.m_weapon = w;
    s.m_owner = owner;
    // Moved sideways only, so c.distance is the full distance to the centre. At 24 of 48 the
    // damage is 100 x (1 - 24 / 48) = 50.
    s.m_pos = Vector2(target->Centre().x + c.distance, target->Centre().y);
    const int points = s.DamageTank(*target, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(1000.0f - target->m_health, c.damage, 0.01f) << c.name;
    // Points are whole numbers, so the expected damage is cut to an integer, with a small margin
    // against a value just under a whole one.
    EXPECT_EQ(points, (int)(c.damage + 0.001f)) << c.name;
    EXPECT_EQ(owner->m_hits, c.hits) << c.name;
    EXPECT_EQ(target->m_lastAttacker, c.hits ? owner : nullptr) << c.name;
  }
}

TEST(ShotTest, TeamHitsCostPointsEarnNoCreditsAndDoNotPush) {
  worldtest::World world;
  world.game->m_creditDamage = 2.0f;
  Tank* owner = world.AddTank(1, 50.0f);
  Tank* mate = world.AddTank(1, 150.0f);
  Tank* enemy = world.AddTank(2, 300.0f);
  // Taken before the first hit, so that both later checks measure the change and do not depend on
  // the starting sum.
  const float credits = owner->m_credits;
  WeaponDef* w = world.Weapon("Blast", {{WvRadius, 40}, {WvDamage, 100}});
  Shot s;
  s.m_weapon = w;
  s.m_owner = owner;
  s.m_pos = mate->Centre();
  int points = s.DamageTank(*mate, 1.0f, 0.5f, 3.0f);
  // The points from DamageTank carry the sign: -100 for a team-mate lowers the score but takes no
  // credits away, whereas m_damageDealt still grows by a positive 100.
  world.game->CreditDamage(owner, mate, points);
  EXPECT_EQ(points, -100);
  EXPECT_EQ(owner->m_points, -100);
  EXPECT_EQ(owner->m_damageDealt, 100);
  EXPECT_FLOAT_EQ(owner->m_credits, credits);
  EXPECT_FLOAT_EQ(mate->m_kickVel.x, 0.0f);
  EXPECT_FLOAT_EQ(mate->m_kickVel.y, 0.0f);
  s.m_pos = enemy->Centre();
  points = s.DamageTank(*enemy, 1.0f, 0.5f, 3.0f);
  world.game->CreditDamage(owner, enemy, points);
  EXPECT_EQ(points, 100);
  // 100 points of damage at m_creditDamage 2 earn 200 credits.
  EXPECT_FLOAT_EQ(owner->m_credits, credits + 200.0f);
  EXPECT_FLOAT_EQ(mate->m_credits, owner->m_credits);     // shared with the team
  // Kick: direction (0.5, -1) normalised, strength 0.1 x 3 x 60 = 18, for 1.7 units.
  EXPECT_NEAR(enemy->m_kickVel.x, 18.0f * 0.5f / sqrtf(1.25f), 0.05f);
  // 18 / 1.118 is about 16.1. Rows grow downwards, so a push upwards is negative.
  EXPECT_NEAR(enemy->m_kickVel.y, -18.0f / sqrtf(1.25f), 0.05f);
  EXPECT_FLOAT_EQ(enemy->m_kickTime, 1.7f);
}

TEST(ShotTest, KickbackAtHighForAThousandPointHit) {
  worldtest::World world;
  Tank* owner = world.AddTank(1, 50.0f);
  Tank* enemy = world.AddTank(2, 300.0f);
  // Raised well above the default 1000, which the first of the two 1000-point hits would use up.
  enemy->m_maxHealth = enemy->m_health = 5000.0f;
  WeaponDef* w = world.Weapon("Big", {{WvDamage, 1000}});
  Shot s;
  s.m_weapon = w;
  s.m_owner = owner;
  s.m_pos = enemy->Centre();
  world.game->m_speedScale = 1.0f;
  // The last argument works out to 3, the same strength as in the team test. Ten times the damage
  // gives ten times the push, 180 instead of 18, and a sideways part of 0 puts all of it into y.
  s.DamageTank(*enemy, 1.0f, 0.0f, 3.0f * 1.0f / 3.0f * 3.0f);
  EXPECT_NEAR(enemy->m_kickVel.y, -180.0f, 0.5f);
  s.DamageTank(*enemy, 1.0f, 0.0f, 0.0f);      // Kickback Off
  EXPECT_NEAR(enemy->m_kickVel.y, -180.0f, 0.5f); // unchanged: no new push
}

TEST(ShotTest, BombletsDropOnlyFromTheLaunchedShotWhileFalling) {
  worldtest::World world;
  Tank* t = world.AddTank(1, 100.0f);
  WeaponDef* w = world.Weapon("Dropper", {{WvBatSec, 1}});
  Shot* s = new Shot;
  s->m_weapon = w;
  s->m_owner = t;
  world.game->m_shots.Append(s);
  s->m_descending = 0;
  // Already past the drop interval of 1, so in the first call only the rising flight holds the
  // bomblet back.
  s->m_dropTimer = 2.0f;
  s->DropChild(w, world.game->m_shots, false, 1.0f);
  EXPECT_EQ(world.game->m_shots.Count(), 1);     // rising: nothing
  s->m_descending = 1;
  s->DropChild(w, world.game->m_shots, false, 1.0f);
  ASSERT_EQ(world.game->m_shots.Count(), 2);
  Shot* child = world.game->m_shots[1];
  EXPECT_EQ(child->m_generation, 1);
  EXPECT_FLOAT_EQ(child->m_vel.x, 0.0f);
  // The timer starts again from 0; the surplus of 2 - 1 = 1 is not carried over.
  EXPECT_FLOAT_EQ(s->m_dropTimer, 0.0f);
  // The child is falling and its timer is full, so its generation is the one thing left to stop a
  // drop.
  child->m_descending = 1;
  child->m_dropTimer = 5.0f;
  child->DropChild(w, world.game->m_shots, false, 1.0f);
  EXPECT_EQ(world.game->m_shots.Count(), 2);     // children never drop
}

TEST(ShotTest, ClusterChildrenAtTheirAngles) {
  worldtest::World world;
  Tank* t = world.AddTank(1, 100.0f);
  t->m_power = 400.0f;
  WeaponDef* w = world.Weapon("Cluster", {{WvCluNum, 4}, {WvCluStart, 0}, {WvCluEnd, 360},
                                          {WvCluVariance, 20}, {WvCluRecurse, 1}});
  // This shot stays out of the list, so the list holds nothing but the children.
  Shot s;
  s.m_weapon = w;
  s.m_owner = t;
  s.m_pos = Vector2(200, 50);
  s.SpawnCluster(w, world.game->m_shots, false, 1.0f, 0.25f);   // common offset 5 degrees
  ASSERT_EQ(world.game->m_shots.Count(), 4);
  // The range of 360 is split into four steps of 90, counted downwards from the start angle plus
  // the common offset: 5, 5 - 90 = -85, and so on. All children share one offset, so their spacing
  // stays even.
  const float expected[4] = {5.0f, -85.0f, -175.0f, -265.0f};
  for (int i = 0; i < 4; ++i) {
    Shot* c = world.game->m_shots[i];
    EXPECT_NEAR(c->m_launchAngle, expected[i], 1e-3) << i;
    EXPECT_NEAR(sqrtf(c->m_vel.x * c->m_vel.x + c->m_vel.y * c->m_vel.y), 20.0f, 0.1f) << i;  // half power
    EXPECT_EQ(c->m_generation, 1);
  }
  // Generation 1 is not below cluRecurse 1: no grandchildren.
  world.game->m_shots[0]->SpawnCluster(w, world.game->m_shots, false, 1.0f, 0.0f);
  EXPECT_EQ(world.game->m_shots.Count(), 4);
}

TEST(ShotTest, FalloutTicksOncePerUpdateScaleInWholePoints) {
  worldtest::World world;
  Game& g = *world.game;
  g.m_updateScale = 8.0f;
  g.m_showPoints = 1;
  Tank* owner = world.AddTank(1, 50.0f);
  Tank* victim = world.AddTank(2, 200.0f);
  Tank* dead = world.AddTank(3, 300.0f);
  dead->m_dead = 1;
  FalloutParticle p = {};
  p.life = 1000.0f;
  // The rate is per game-time unit, so a tick of 8 units does 2.5 / 8 x 8 = 2.5 damage.
  p.damageRate = 2.5f / 8.0f;          // irDmg 2.5 per tick
  p.landed = 1;
  p.owner = owner;
  // The dead tank gets fallout on it as well; otherwise its unchanged health would prove nothing.
  for (Tank* t : {victim, dead}) {
    p.x = t->m_pos.x;
    p.y = t->m_pos.y;
    g.m_landscape.m_fallout.Append(p);
  }
  g.FalloutTick(7.9f);
  EXPECT_FLOAT_EQ(victim->m_health, 1000.0f);     // not yet a tick
  // 7.9 + 0.2 = 8.1 passes the tick length of 8, so time adds up across calls and one tick falls
  // due.
  g.FalloutTick(0.2f);
  EXPECT_FLOAT_EQ(victim->m_health, 997.5f);
  // Of 2.5 damage, 2 whole points are scored and the remaining 0.5 waits in m_damageFraction for
  // the next tick.
  EXPECT_EQ(owner->m_points, 2);
  EXPECT_NEAR(victim->m_damageFraction, 0.5f, 1e-5);
  EXPECT_EQ(victim->m_falloutDamage, 0);            // shown and reset
  EXPECT_EQ(g.m_floatingNumbers.m_texts.Count(), 1);
  EXPECT_FLOAT_EQ(dead->m_health, 1000.0f);
  g.FalloutTick(8.0f);
  EXPECT_EQ(owner->m_points, 5);                     // 2.5 + 0.5 carried
  g.m_battleOver = 1;
  g.FalloutTick(8.0f);
  // Two ticks of 2.5 took 1000 down to 995; the third call changes nothing.
  EXPECT_FLOAT_EQ(victim->m_health, 995.0f);         // nothing after the battle is over
}

// The frame's filed targets must answer as the walk over every tank does: a sweep of shots over a crowded land
// (tanks side by side, stacked on the same cells, at the land's edges and past them, some not in play), every
// weapon size from none to wider than a cell, the owner's grace, a position of no number, a tank added after the
// file was made and a list grown shorter.
TEST(ShotTest, FiledTargetsAnswerAsEveryTankIsTested) {
  worldtest::World world(800, 200, 150);
  const float xs[] = {-30.0f, 0.0f, 5.0f, 15.9f, 16.0f, 16.1f, 40.0f, 41.0f, 41.0f, 120.0f, 300.0f, 300.5f,
                      301.0f, 302.0f, 450.0f, 451.0f, 600.0f, 790.0f, 799.0f, 830.0f};
  GrowArray<Tank*>& tanks = world.game->m_tanks;
  for (float x : xs)
    world.AddTank((int)x % 3, x);
  tanks[3]->m_state = TankWaiting;
  tanks[9]->m_state = TankGone;
  tanks[12]->SetScale(2.5f);                       // a larger radius than the rest
  ASSERT_GE(tanks.Count(), 16);                    // enough to be filed
  const float sizes[] = {0.0f, 1.0f, 4.0f, 40.0f, -6.0f};
  int hits = 0, tests = 0;
  for (float size : sizes) {
    WeaponDef* w = world.Weapon("Probe", {{WvSize, size}});
    ShotTargets targets;
    Shot s;
    s.m_weapon = w;
    s.m_owner = tanks[5];
    for (float x = -60.0f; x <= 860.0f; x += 0.75f)
      for (float y = 120.0f; y <= 160.0f; y += 3.5f)
        for (float age : {0.5f, 2.0f}) {
          s.m_pos = Vector2(x, y);
          s.m_age = age;
          const bool expected = s.HitsPlayingTank(tanks);
          ASSERT_EQ(targets.AnyHit(s, tanks), expected) << "size " << size << " at " << x << "," << y;
          hits += expected;
          ++tests;
        }
    s.m_pos = Vector2(NAN, 140.0f);
    EXPECT_FALSE(targets.AnyHit(s, tanks));
  }
  EXPECT_GT(hits, 1000);                           // the sweep did reach the tanks
  EXPECT_GT(tests - hits, 10000);

  // A sentry set down after the file was made is still hit; a shorter list is tested whole.
  WeaponDef* w = world.Weapon("Ball", {{WvSize, 4}});
  ShotTargets targets;
  Shot s;
  s.m_weapon = w;
  s.m_age = 2.0f;
  s.m_pos = Vector2(700.0f, 140.0f);
  EXPECT_FALSE(targets.AnyHit(s, tanks));
  Tank* sentry = world.AddTank(1, 700.0f);
  s.m_pos = sentry->Centre();
  EXPECT_TRUE(targets.AnyHit(s, tanks));
  s.m_pos = tanks[0]->Centre();
  EXPECT_TRUE(targets.AnyHit(s, tanks));
  Tank* last = tanks[tanks.Count() - 1];
  tanks.m_count = 2;                               // as if tanks had gone: the two left are tested
  s.m_pos = tanks[1]->Centre();
  EXPECT_TRUE(targets.AnyHit(s, tanks));
  s.m_pos = Vector2(450.0f, 140.0f);
  EXPECT_FALSE(targets.AnyHit(s, tanks));
  tanks.m_count = (int)(sizeof xs / sizeof xs[0]) + 1;
  EXPECT_EQ(tanks[tanks.Count() - 1], last);
}

}  // namespace
