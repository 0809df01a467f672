// The simulation substep: flight, the side bounds, tank before land, every behaviour code's flight and impact,
// and every shot present at a substep's start stepped exactly once.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestKit.h"

namespace {

using worldtest::World;

// A shot of the weapon placed at (x, y) with velocity (vx, vy), owned by the tank.
Shot* Place(World& world, WeaponDef* w, Tank* owner, float x, float y, float vx, float vy) {
  // Builds the shot by hand without FireFrom, so the owner's angle, power and launch count play no
  // part.
  Shot* s = new Shot;
  s->m_weapon = w;
  s->m_owner = owner;
  s->m_pos = s->m_start = Vector2(x, y);
  s->m_vel = Vector2(vx, vy);
  // Well past the first unit of age in which a shot spares its owner, so the owner can be hit like
  // any other tank.
  s->m_age = 5.0f;
  world.game->m_shots.Append(s);
  return s;
}

// Heights are rows counted from the top, so carving land away raises this sum. An equal sum before
// and after shows that no blast changed the surface.
int SumHeights(const Landscape& land) {
  int s = 0;
  for (int x = 0; x < land.m_heights.Count(); ++x)
    s += land.m_heights[x];
  return s;
}

TEST(ShotUpdateTest, APlainShotExplodesOnTheLandAndCarves) {
  World world;
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Shell", {{WvRadius, 10}});
  // Starts at rest 50 rows above the surface at row 150 and is brought down by gravity alone.
  Place(world, w, t, 200.0f, 100.0f, 0.0f, 0.0f);
  world.RunShots();
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  // A larger row number means lower ground, so this checks for a crater.
  EXPECT_GT(world.game->m_landscape.m_heights[200], 150);
  EXPECT_EQ(world.game->m_impactSeen, 1);
}

TEST(ShotUpdateTest, LeavingSidewaysVanishesWithoutABlastAndTheSkyHasNoBound) {
  World world;
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Shell", {{WvRadius, 10}});
  const int before = SumHeights(world.game->m_landscape);
  // At 200 columns a unit the shot passes the right edge at column 400 after 0.1 unit. It starts
  // ten rows above the ground and is rising, so it cannot touch the land first.
  Place(world, w, t, 380.0f, 140.0f, 200.0f, -10.0f);
  world.RunShots();
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  EXPECT_EQ(SumHeights(world.game->m_landscape), before);
  EXPECT_EQ(world.game->m_impactSeen, 0);
  // 200 steps of 0.05 make 10 units at a starting speed of 200 upwards, which takes the shot far
  // above row 0.
  Shot* high = Place(world, w, t, 200.0f, -10.0f, 0.0f, -200.0f);
  for (int i = 0; i < 200; ++i)
    world.game->UpdateShots(0.05f);
  // Comes before the read of high, which is only sure to be valid while the shot is still in the
  // list.
  ASSERT_EQ(world.game->m_shots.Count(), 1);
  EXPECT_LT(high->m_pos.y, -500.0f);
}

TEST(ShotUpdateTest, TankContactComesBeforeLandAndExplodesOnce) {
  World world;
  Tank* owner = world.AddTank(1, 40.0f);
  Tank* target = world.AddTank(2, 200.0f);
  WeaponDef* w = world.Weapon("Shell", {{WvRadius, 10}, {WvDamage, 100}, {WvSize, 4}});
  // Both under the land surface and inside the target's reach in the same substep.
  Place(world, w, owner, 200.0f, 150.5f, 0.0f, 0.0f);
  // The target's centre lies 2.5 above row 150, so the shot is 3 away from it, within the reach of
  // 2 + 8 = 10, while also half a row under the surface. The short step leaves both true.
  world.game->UpdateShots(0.01f);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  // A second blast from the land contact would count another hit and take more than 100 health.
  EXPECT_EQ(owner->m_hits, 1);
  EXPECT_FLOAT_EQ(target->m_health, target->m_maxHealth - 100.0f);
}

TEST(ShotUpdateTest, AWreckStopsAShotButEarnsNoPoints) {
  World world;
  Tank* owner = world.AddTank(1, 40.0f);
  Tank* wreck = world.AddTank(2, 200.0f);
  // Only the flag is set and the health stays at 1000, so the last check can tell whether the
  // blast took anything from the wreck.
  wreck->m_dead = 1;
  WeaponDef* w = world.Weapon("Shell", {{WvRadius, 10}, {WvDamage, 100}, {WvSize, 4}});
  Place(world, w, owner, 200.0f, 130.0f, 0.0f, 0.0f);
  world.RunShots();
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  EXPECT_EQ(owner->m_points, 0);
  EXPECT_EQ(owner->m_hits, 0);
  EXPECT_FLOAT_EQ(wreck->m_health, 1000.0f);
}

TEST(ShotUpdateTest, RollerInAPitExplodesAtOnce) {
  World world;
  Landscape& land = world.game->m_landscape;
  land.m_heights[200] = 160;        // one-column pit
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Roller", {{WvExtType, ExtRoller}, {WvRadius, 5}});
  // Half a row below the floor of the pit. The columns on both sides stand ten rows higher, so
  // there is no way to roll.
  Place(world, w, t, 200.5f, 160.5f, 0.0f, 1.0f);
  world.game->UpdateShots(0.1f);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
}

TEST(ShotUpdateTest, RollerRollsDownhillOrRightOnFlatGround) {
  struct Case {
    const char* name;
    // Rows count downwards, so a positive slope means that the ground falls away to the right.
    int slope;    // rows per column to the right
    float vx;
  } cases[] = {{"flat rolls right", 0, 10.0f}, {"down to the left", -1, -10.0f}, {"down to the right", 1, 10.0f}};
  for (const Case& c : cases) {
    World world;
    Landscape& land = world.game->m_landscape;
    for (int x = 0; x < 400; ++x) {
      const int h = 150 + c.slope * (x - 200);
      // Keeps the slope within the 200 rows of the land. With slope 1, column 140 would give row
      // 90 and is held at 100. Around column 200, where the shot lands, the limits have no effect.
      land.m_heights[x] = (int16_t)(h < 100 ? 100 : (h > 199 ? 199 : h));
    }
    Tank* t = world.AddTank(1, 40.0f);
    WeaponDef* w = world.Weapon("Roller", {{WvExtType, ExtRoller}});
    Shot* s = Place(world, w, t, 200.5f, (float)land.HeightAt(200) + 0.5f, 0.0f, 1.0f);
    // One very short step, enough for the landing to turn into rolling but not for the shot to get
    // anywhere.
    world.game->UpdateShots(0.01f);
    ASSERT_EQ(world.game->m_shots.Count(), 1) << c.name;
    EXPECT_TRUE(s->m_rolling) << c.name;
    // The rolling speed is 10 in each case; the slope chooses only the sign.
    EXPECT_FLOAT_EQ(s->m_vel.x, c.vx) << c.name;
  }
}

TEST(ShotUpdateTest, RollerStopsAtAStepUp) {
  World world;
  Landscape& land = world.game->m_landscape;
  for (int x = 210; x < 400; ++x)
    land.m_heights[x] = 140;          // a wall of 10 rows to the right
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Roller", {{WvExtType, ExtRoller}, {WvRadius, 3}});
  Place(world, w, t, 200.5f, 150.5f, 0.0f, 1.0f);
  // The wall is ten columns away, about one unit or 100 steps at a rolling speed of 10. The limit
  // of 5000 only keeps a shot that never stops from hanging the test.
  const int steps = world.RunShots(0.01f, 5000);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  // Fewer steps than the limit means that the shot ended by itself.
  EXPECT_LT(steps, 5000);
}

TEST(ShotUpdateTest, TunnelCarvesWhileFallingAndExplodesPastTheBottom) {
  World world;
  Landscape& land = world.game->m_landscape;
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Tunnel", {{WvExtType, ExtTunnel}, {WvSize, 4}, {WvRadius, 6}});
  // Starts half a row under the surface and heads down, with 50 rows of earth to get through at 20
  // or more a unit. That takes at most about 2.5 of the 8 units the loop allows.
  Shot* s = Place(world, w, t, 300.0f, 150.5f, 0.0f, 20.0f);
  bool carvedWhileInFlight = false;
  for (int i = 0; i < 400 && world.game->m_shots.Count() > 0; ++i) {
    world.game->UpdateShots(0.02f);
    // The height is looked at only while the shot is still in the list, so the crater of the final
    // blast cannot pass for carving in flight.
    if (world.game->m_shots.Count() > 0 && land.m_heights[300] > 150)
      carvedWhileInFlight = true;
  }
  (void)s;
  EXPECT_TRUE(carvedWhileInFlight);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  EXPECT_EQ(land.m_heights[300], 200);     // the tunnel reached the bottom of the land
}

TEST(ShotUpdateTest, TunnelExplodesWhenItRisesUnderground) {
  World world;
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Tunnel", {{WvExtType, ExtTunnel}, {WvSize, 2}});
  // Twenty rows under the surface and moving up. The step of 0.01 is too short for gravity to turn
  // it downwards again.
  Place(world, w, t, 300.0f, 170.0f, 0.0f, -5.0f);
  world.game->UpdateShots(0.01f);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
}

TEST(ShotUpdateTest, DigUpCarvesWhileRisingAndExplodesFalling) {
  World world;
  Landscape& land = world.game->m_landscape;
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Digger", {{WvExtType, ExtDigUp}, {WvSize, 4}});
  // Forty rows under the surface. Each column stores a single surface row, so carving this deep
  // still shows as a change in m_heights[300].
  Place(world, w, t, 300.0f, 190.0f, 0.0f, -10.0f);
  world.game->UpdateShots(0.05f);
  ASSERT_EQ(world.game->m_shots.Count(), 1);          // rising under the surface: carving
  EXPECT_GT(land.m_heights[300], 150);
  // A second world with untouched land, because the first shot has already changed column 300.
  World falling;
  Tank* t2 = falling.AddTank(1, 40.0f);
  WeaponDef* w2 = falling.Weapon("Digger", {{WvExtType, ExtDigUp}, {WvSize, 4}});
  Place(falling, w2, t2, 300.0f, 150.5f, 0.0f, 5.0f);
  falling.game->UpdateShots(0.05f);
  EXPECT_EQ(falling.game->m_shots.Count(), 0);
}

TEST(ShotUpdateTest, BurrowTurnsBackUpAndExplodesWhereItLandsAgain) {
  World world;
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Burrower", {{WvExtType, ExtBurrow}, {WvRadius, 5}});
  // Straight down, no wind: without the second-landing rule it would bounce for ever.
  Shot* s = Place(world, w, t, 300.0f, 140.0f, 0.0f, 15.0f);
  bool turnedUp = false;
  int steps = 0;
  for (; steps < 40000 && world.game->m_shots.Count() > 0; ++steps) {
    // Every 20 steps of 0.05 is once per game-time unit, so the 20 has to change along with the
    // step length.
    if (steps % 20 == 0)
      for (int i = 0; i < world.game->m_shots.Count(); ++i)
        world.game->m_shots[i]->m_underground = 0;
    world.game->UpdateShots(0.05f);
    // Below row 150 with a negative y velocity means moving up inside the ground. The count is
    // tested first because s must not be read once the shot has gone.
    if (world.game->m_shots.Count() > 0 && s->m_pos.y > 150.0f && s->m_vel.y < 0.0f)
      turnedUp = true;
  }
  EXPECT_TRUE(turnedUp);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  EXPECT_LT(steps, 40000);
}

TEST(ShotUpdateTest, AirburstExplodesAtTheTopOfItsFlightOnlyWhenLaunched) {
  World world;
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Airburst", {{WvExtType, ExtAirburst}});
  Shot* s = Place(world, w, t, 200.0f, 50.0f, 0.0f, -10.0f);
  float top = 50.0f;
  // There is no step limit here: the loop ends only when the shot explodes.
  while (world.game->m_shots.Count() > 0) {
    top = s->m_pos.y < top ? s->m_pos.y : top;
    world.game->UpdateShots(0.05f);
  }
  // A shot that went off at launch would leave top at its starting value of 50.
  EXPECT_LT(top, 45.0f);      // it rose first
  // Already falling from the first step, so the generation set below is what keeps it from
  // bursting.
  Shot* child = Place(world, w, t, 200.0f, 50.0f, 0.0f, 1.0f);
  child->m_generation = 1;
  world.game->UpdateShots(0.05f);
  EXPECT_EQ(world.game->m_shots.Count(), 1);   // a child falls on
}

TEST(ShotUpdateTest, MineLayerAndSentryVanishWithoutDamage) {
  World world;
  Tank* owner = world.AddTank(1, 40.0f);
  Tank* other = world.AddTank(2, 205.0f);
  WeaponDef* mine = world.Weapon("Mine Layer", {{WvExtType, ExtMineLayer}, {WvDamage, 500}});
  // Lands about 5.8 from the centre of the other tank, inside its radius of 8, so 500 points of
  // damage would show in its health if there were a blast.
  Place(world, mine, owner, 200.0f, 150.5f, 0.0f, 1.0f);
  world.game->UpdateShots(0.01f);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  EXPECT_EQ(world.game->m_crateList.Count(), 1);
  EXPECT_FLOAT_EQ(other->m_health, 1000.0f);

  WeaponDef* sentry = world.Weapon("Sentry Minigun", {{WvExtType, ExtSentry}, {WvDamage, 300}});
  Place(world, sentry, owner, 300.0f, 150.5f, 0.0f, 1.0f);
  world.game->UpdateShots(0.01f);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
  EXPECT_FLOAT_EQ(other->m_health, 1000.0f);
  ASSERT_EQ(world.game->m_tanks.Count(), 3);
  // The sentry joins the list of tanks as a new entry behind the two that were there.
  Tank* gun = world.game->m_tanks[2];
  EXPECT_TRUE(gun->IsSentry());
  EXPECT_EQ(gun->m_team, owner->m_team);
  EXPECT_EQ(gun->m_level, 10);
  EXPECT_EQ(gun->m_sentryKind, 2);
  // The weapon's damage value of 300 becomes the gun's health and maximum health, so it hurts
  // nobody on landing.
  EXPECT_FLOAT_EQ(gun->m_health, 300.0f);
  EXPECT_FLOAT_EQ(gun->m_maxHealth, 300.0f);
}

TEST(ShotUpdateTest, TracerShowsItsLaunchAngle) {
  World world;
  Tank* t = world.AddTank(1, 40.0f);
  WeaponDef* w = world.Weapon("Tracer", {{WvExtType, ExtTracer}});
  Shot* s = Place(world, w, t, 200.0f, 149.0f, 0.0f, 5.0f);
  // The fraction is cut off, not rounded: 287.6 is shown as 287 and not 288.
  s->m_launchAngle = 287.6f;
  world.RunShots();
  ASSERT_GE(world.game->m_floatingNumbers.m_texts.Count(), 1);
  EXPECT_EQ(world.game->m_floatingNumbers.m_texts[0].value, 287);
  EXPECT_EQ(world.game->m_floatingNumbers.m_texts[0].fixed, 1);
}

TEST(ShotUpdateTest, BeamStaysAtTheMuzzleThenExplodesThere) {
  World world;
  Tank* t = world.AddTank(1, 100.0f);
  t->m_angle = 0.0f;
  WeaponDef* w = world.Weapon("Laser", {{WvExtType, ExtShortBeam}, {WvRadius, 4}});
  Shot* s = new Shot;
  s->FireFrom(t, w, world.game->m_shots, 1.0f, false, 1.0f);
  const Vector2 muzzle = t->m_muzzle;
  // Nine units pass without the beam ending, and the 1.5 that follow bring it to 10.5, so its life
  // ends somewhere between the two.
  for (int i = 0; i < 9; ++i)
    world.game->UpdateShots(1.0f);
  ASSERT_EQ(world.game->m_shots.Count(), 1);
  // Neither gravity nor speed moves a beam; it must still be exactly at the muzzle point noted
  // after the launch.
  EXPECT_FLOAT_EQ(s->m_pos.x, muzzle.x);
  EXPECT_FLOAT_EQ(s->m_pos.y, muzzle.y);
  world.game->UpdateShots(1.5f);
  EXPECT_EQ(world.game->m_shots.Count(), 0);
}

TEST(ShotUpdateTest, EveryShotPresentIsSteppedOnceAndNewOnesWait) {
  World world;
  Tank* t = world.AddTank(1, 40.0f);
  t->m_power = 200.0f;
  WeaponDef* cluster = world.Weapon("Cluster", {{WvCluNum, 3}, {WvCluRecurse, 1}, {WvRadius, 3}});
  WeaponDef* plain = world.Weapon("Plain", {{WvRadius, 3}});
  // The first shot explodes in this substep and spawns three children; the other two fly on.
  Place(world, cluster, t, 200.0f, 150.5f, 0.0f, 1.0f);
  Shot* b = Place(world, plain, t, 100.0f, 20.0f, 0.0f, 0.0f);
  Shot* c = Place(world, plain, t, 300.0f, 20.0f, 0.0f, 0.0f);
  world.game->UpdateShots(0.1f);
  // Three shots, less the one that exploded, plus its three children.
  ASSERT_EQ(world.game->m_shots.Count(), 5);
  // 5 + 0.1 for a single step. A shot passed over when the list was reordered would still be at 5,
  // and one stepped twice would be at 5.2.
  EXPECT_FLOAT_EQ(b->m_age, 5.1f);
  EXPECT_FLOAT_EQ(c->m_age, 5.1f);
  int children = 0;
  for (int i = 0; i < 5; ++i) {
    Shot* s = world.game->m_shots[i];
    // Compared by pointer, since removing the first shot changes the order of the list.
    if (s != b && s != c) {
      EXPECT_FLOAT_EQ(s->m_age, 0.0f);        // not stepped in the substep that made them
      EXPECT_EQ(s->m_generation, 1);
      ++children;
    }
  }
  EXPECT_EQ(children, 3);
  EXPECT_EQ(world.game->m_shots[0], c);       // the last present shot took the freed slot
}

TEST(ShotUpdateTest, VolleyLaunchesAtOnceAndAfterEachInterval) {
  World world;
  Tank* t = world.AddTank(1, 40.0f);
  t->m_angle = 300.0f;
  t->m_power = 10.0f;
  WeaponDef* w = world.Weapon("Volley", {{WvSucNum, 3}, {WvSucSec, 10}});
  // One shot leaves at once and three more are queued, so WvSucNum counts only the later launches
  // and the weapon fires four in all.
  world.game->LaunchWeapon(t, w);
  EXPECT_EQ(t->m_shots, 1);
  ASSERT_EQ(t->m_volleys.Count(), 3);
  int launchedAt[3] = {0, 0, 0};
  int found = 0;
  // 700 steps of 0.05 make 35 units, enough for the last launch at 30.
  for (int step = 1; step <= 700 && found < 3; ++step) {
    const int before = t->m_shots;
    world.game->UpdateShots(0.05f);
    if (t->m_shots > before)
      launchedAt[found++] = step;
  }
  ASSERT_EQ(found, 3);
  // The tolerance is a little over one step, because a launch can only show at the end of the step
  // it falls in.
  EXPECT_NEAR(launchedAt[0] * 0.05f, 10.0f, 0.06f);
  EXPECT_NEAR(launchedAt[1] * 0.05f, 20.0f, 0.06f);
  EXPECT_NEAR(launchedAt[2] * 0.05f, 30.0f, 0.06f);
  EXPECT_EQ(t->m_volleys.Count(), 0);
}

// A volley launch puffs its muzzle smoke at speed 2, not at the weapon's own muzzle-smoke speed.
TEST(ShotUpdateTest, VolleyLaunchSmokeIsSlow) {
  World world;
  Game& g = *world.game;
  // Has to be on for the puffs to be made at all; the test counts them below.
  g.m_drawSmoke = 1;
  Tank* t = world.AddTank(1, 40.0f);
  t->m_angle = 300.0f;
  t->m_power = 10.0f;
  WeaponDef* w = world.Weapon("Volley", {{WvSucNum, 1}, {WvSucSec, 1}, {WvTrailType, 0}});
  g.LaunchWeapon(t, w);
  ASSERT_EQ(g.m_smoke.Count(), 0);                 // the weapon has no muzzle smoke of its own
  // Allows 2 units for a wait of 1 and stops as soon as the queue is empty, so the smoke is
  // examined right after the launch.
  for (int step = 0; step < 40 && t->m_volleys.Count() > 0; ++step)
    g.UpdateShots(0.05f);
  ASSERT_EQ(t->m_volleys.Count(), 0);
  ASSERT_EQ(g.m_smoke.Count(), 30);
  for (int i = 0; i < g.m_smoke.Count(); ++i) {
    // Puffs fly in different directions, so each part of the velocity is checked by size; at speed
    // 2 neither can exceed 2.
    EXPECT_LE(std::fabs(g.m_smoke.At(i).vx), 2.0f) << i;
    EXPECT_LE(std::fabs(g.m_smoke.At(i).vy), 2.0f) << i;
  }
}

}  // namespace
