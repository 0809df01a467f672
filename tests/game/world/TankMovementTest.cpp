// Tank movement: driving by a bought distance, refusals of buried tanks, and the jet's limits and keys.
#include "WorldTestKit.h"

using worldtest::World;

namespace {

// Windows virtual-key codes of the arrow keys. They serve both as the bindings in AddActions and
// as indices into m_keyDown, so the two uses must agree.
const int kKeyUp = 0x26, kKeyLeft = 0x25, kKeyRight = 0x27;

// The control map of the game's actions, with the arrows on Left, Up and Right.
void AddActions(Game& game) {
  // Each name is bound to the key at the same index, so both arrays must keep the same order and
  // length.
  const char* names[] = {"Fire cannon", "Previous weapon", "Next weapon", "Left", "Up", "Right", "Down"};
  const int keys[] = {32, 0x21, 0x22, kKeyLeft, kKeyUp, kKeyRight, 0x28};
  for (int i = 0; i < 7; ++i)
    game.m_controls.AddAction(names[i], keys[i], 0);
}

}  // namespace

TEST(TankMovementTest, DrivingTakesAQuarterUnitPerPixel) {
  World w;
  Tank* t = w.AddTank(1, 200.0f);
  w.game->m_moveRange = 120.0f;
  // 100 pixels at speed 4 take 25 units. The whole range of 120 is used up, with no 20 left over.
  EXPECT_EQ(w.game->MoveTank(t, -100.0f), 1);
  EXPECT_FLOAT_EQ(t->m_driveVel.x, -4.0f);
  EXPECT_FLOAT_EQ(t->m_driveTime, 25.0f);
  EXPECT_FLOAT_EQ(w.game->m_moveRange, 0.0f);
  EXPECT_EQ(w.game->m_movedThisTurn, 1);
  for (int i = 0; i < 520; ++i)                  // 26 game-time units in twentieths
    t->Update(w.game->m_landscape, true, 0.05f, 0.0f, 0.0f, w.game->m_gravity);
  // 200 - 4 x 25 = 100. The tolerance is just over one step of travel, 4 x 0.05 = 0.2.
  EXPECT_NEAR(t->m_pos.x, 100.0f, 0.25f);
  EXPECT_FLOAT_EQ(t->m_driveTime, 0.0f);
  EXPECT_NEAR(t->m_pos.y, 150.0f, 0.01f);
}

TEST(TankMovementTest, BuriedTankCannotDriveButLosesTheRange) {
  World w;
  Tank* t = w.AddTank(1, 200.0f);
  t->m_pos.y = 160.0f;                            // ten rows under the surface
  w.game->m_moveRange = 50.0f;
  // 40 is within the range of 50, so only the burial can be the reason for the refusal.
  w.game->MoveTank(t, 40.0f);
  EXPECT_FLOAT_EQ(t->m_driveTime, 0.0f);
  EXPECT_FLOAT_EQ(w.game->m_moveRange, 0.0f);
}

TEST(TankMovementTest, JetKeysAndLimits) {
  World w;
  AddActions(*w.game);
  Tank* t = w.AddTank(1, 200.0f);
  t->m_jetFuel = 10.0f;
  const float g = w.game->m_gravity;
  // Accelerations are multiples of gravity, with up negative. Sideways keys alone push the tank
  // but do not count as jetting.
  struct Case { const char* name; std::initializer_list<int> held; float ax, ay; bool jetting; } cases[] = {
      {"no key", {}, 0.0f, 0.0f, false},
      {"up", {kKeyUp}, 0.0f, -1.2f * g, true},
      {"left", {kKeyLeft}, -0.1f * g, 0.0f, false},
      {"left and right: right wins", {kKeyLeft, kKeyRight}, 0.1f * g, 0.0f, false},
      {"up and right", {kKeyUp, kKeyRight}, 0.1f * g, -1.2f * g, true},
  };
  for (const Case& c : cases) {
    // Releases the keys held by the previous case.
    for (uint8_t& k : w.game->m_keyDown)
      k = 0;
    for (int key : c.held)
      w.game->m_keyDown[key] = 1;
    Vector2 a;
    // Starts as true so that JetFlight has to write false itself in the cases without Up.
    bool jetting = true;
    w.game->JetFlight(1.0f, t, &a, &jetting);
    EXPECT_FLOAT_EQ(a.x, c.ax) << c.name;
    EXPECT_FLOAT_EQ(a.y, c.ay) << c.name;
    EXPECT_EQ(jetting, c.jetting) << c.name;
  }
  // The fuel is not refilled between cases, so 5 is what the five calls of one unit used together.
  EXPECT_FLOAT_EQ(t->m_jetFuel, 5.0f);
  EXPECT_FLOAT_EQ(w.game->m_cameraFollow.x, 200.0f);
  t->m_pos.y = 3.0f;
  t->m_vel.y = -7.0f;
  Vector2 a;
  bool jetting;
  // The keys of the last case, Up and Right, are still held here.
  w.game->JetFlight(0.1f, t, &a, &jetting);
  EXPECT_FLOAT_EQ(t->m_pos.y, 8.0f);
  EXPECT_FLOAT_EQ(t->m_vel.y, 0.0f);
  t->m_pos.y = 500.0f;
  w.game->JetFlight(0.1f, t, &a, &jetting);
  // The lower limit is row 200, the bottom of the land.
  EXPECT_FLOAT_EQ(t->m_pos.y, 200.0f);
}

TEST(TankMovementTest, OtherTanksKeepTheirJetBitsOnTheNetwork) {
  World w;
  AddActions(*w.game);
  Tank* mine = w.AddTank(1, 100.0f);
  Tank* theirs = w.AddTank(2, 300.0f);
  w.game->m_networkGame = 1;
  w.game->m_localTank = mine;
  w.game->m_jetKeys = 1;                           // received for the other tank
  Vector2 a;
  bool jetting;
  w.game->JetFlight(0.1f, theirs, &a, &jetting);
  EXPECT_TRUE(jetting);
  // For the local tank the received bit is not used: its jet follows the keyboard, so the same
  // m_jetKeys that lifted the other tank does not lift this one.
  w.game->JetFlight(0.1f, mine, &a, &jetting);   // no key held here
  EXPECT_FALSE(jetting);
  w.game->m_networkGame = 0;
  w.game->m_localTank = nullptr;
}
