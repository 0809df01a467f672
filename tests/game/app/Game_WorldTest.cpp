// The rest tests the turn cycle and the frame pacing ask: everything at rest, tanks at rest, a computer's turn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/app/Game.h"
#include "game/world/LandRecords.h"
#include "game/world/Tank.h"
#include "host/Clock.h"
#include "host/Host.h"

namespace {

// Checks the questions the game asks about motion: whether the tanks are at rest, whether
// everything is, and whether the current turn is a computer's. AddTank builds a playing, living,
// motionless tank, and each case then disturbs one thing. Everything at rest asks for more than
// the tanks do, so a case can fail the first and pass the second. The last test carries the answer
// into UpdateFrame, where a computer's turn limits how far Power Save slows down.
class Rest : public ::testing::Test {
protected:
  void SetUp() override {
    host::SelectBackend(host::BackendKind::Headless);
    game.reset(new Game);
    AddTank(0);
    game->m_currentTank = 0;
  }
  void TearDown() override {
    // The tanks were made with new and handed to the game's list, so they are deleted while the
    // game still exists.
    game->DeleteWorldObjects();
    game.reset();
  }
  Tank* AddTank(int level) {
    Tank* tank = new Tank;
    tank->m_level = level;
    tank->m_state = TankPlaying;
    tank->m_dead = 0;
    tank->m_resting = 1;
    tank->m_driveTime = 0.0f;
    tank->m_jetFuel = 0.0f;
    game->m_tanks.Append(tank);
    return tank;
  }
  std::unique_ptr<Game> game;
};

TEST_F(Rest, EverythingAtRest) {
  struct Case {
    const char* name;
    std::function<void(Game&, Tank&)> change;
    bool atRest, tanksAtRest;
  } cases[] = {
      {"a quiet field", [](Game&, Tank&) {}, true, true},
      {"no current tank", [](Game& g, Tank&) { g.m_currentTank = -1; }, false, true},
      {"current tank past the list", [](Game& g, Tank&) { g.m_currentTank = 2; }, false, true},
      {"debris flying", [](Game& g, Tank&) { g.m_landscape.m_debris.Append(Debris{1, 2, 3, 4, 0}); }, false, true},
      {"the view scrolls", [](Game& g, Tank&) { g.m_autoScrolling = 1; }, false, true},
      {"the tank may still drive", [](Game& g, Tank&) { g.m_moveRange = 30.0f; }, false, true},
      {"the countdown runs", [](Game& g, Tank&) { g.m_startCountdown = 2.0f; }, false, true},
      {"a volley is queued", [](Game&, Tank& t) { t.m_volleys.Append(new VolleyEntry{nullptr, 1.0f}); }, false, true},
      {"a tank falls", [](Game&, Tank& t) { t.m_resting = 0; }, false, false},
      {"a tank drives", [](Game&, Tank& t) { t.m_driveTime = 0.5f; }, false, false},
      {"a tank flies", [](Game&, Tank& t) { t.m_jetFuel = 3.0f; }, false, false},
      {"a wreck falls", [](Game&, Tank& t) { t.m_resting = 0; t.m_dead = 1; }, true, true},
      {"a waiting tank falls", [](Game&, Tank& t) { t.m_resting = 0; t.m_state = TankWaiting; }, true, true},
  };
  for (const Case& c : cases) {
    // Undoes whatever the previous case changed: old tanks, debris, scrolling, move range,
    // countdown and current tank.
    game->DeleteWorldObjects();
    game->m_landscape.m_debris.Free();
    game->m_autoScrolling = 0;
    game->m_moveRange = 0.0f;
    game->m_startCountdown = 0.0f;
    game->m_currentTank = 0;
    AddTank(0);
    // This is tank 1 of two, while the turn belongs to tank 0. An index of 2 is thus the first one
    // past the list.
    Tank* other = AddTank(2);
    c.change(*game, *other);
    if (other->m_volleys.Count() > 0) {
      // the volley belongs to the tank whose turn it is
      game->m_tanks[0]->m_volleys.Append(other->m_volleys[0]);
      // Empties the second list so that only one tank holds the entry.
      other->m_volleys.Free();
    }
    EXPECT_EQ(game->AreTanksAtRest(), c.tanksAtRest) << c.name;
    EXPECT_EQ(game->IsEverythingAtRest(), c.atRest) << c.name;
  }
}

TEST_F(Rest, ComputerTurnNeverIdlesPowerSave) {
  host::UseVirtualClock(true);
  game->DeleteWorldObjects();
  // Level 5 makes this a computer's tank; the end of the test sets level 0, which makes it a
  // human's.
  AddTank(5);
  game->m_currentTank = 0;
  EXPECT_TRUE(game->IsComputerTurn());
  game->m_powerSave = 1;
  game->m_state = StateTerrain;
  game->m_drawingOff = 1;
  // Uses up the first frame with its fixed dt, so the loop sees only paced frames.
  game->UpdateFrame();
  game->m_restTime = 3.0f;
  // Three seconds without input: a human's turn would have dropped to 3 frames a second by now.
  for (int i = 0; i < 48; ++i) {
    host::AdvanceVirtualClock(5000);
    game->UpdateFrame();
    // Each frame lasts 62.5 ms, so 48 of them cover 3 s; none may stretch to a third of a second.
    ASSERT_NEAR(game->m_frameTime, 1.0f / 16.0f, 0.0011f) << i;
  }
  game->m_tanks[0]->m_level = 0;
  EXPECT_FALSE(game->IsComputerTurn());
  host::UseVirtualClock(false);
}

}  // namespace
