// Camera: what the view heads for, how fast it gets there, narrow lands and the shot it follows.
#include "WorldTestKit.h"

using worldtest::World;

namespace {

// A land five screens of 200 pixels wide, scrolling on its own.
struct CameraWorld : World {
  // AddTank comes after this, so the tests place tanks on a land whose views run from 0 to 800:
  // the land's 1000 less one 200-pixel screen.
  CameraWorld() : World(1000, 200, 150) {
    game->m_screenWidth = 200;
    game->m_landWidth = 1000;
    game->m_autoScroll = 1;
  }
};

}  // namespace

TEST(CameraTest, ApproachesAtScrollSpeedAndSnapsWhenClose) {
  CameraWorld w;
  // The view heads for the tank's x less half a screen, which puts the tank in the middle: 700 -
  // 100 = 600.
  w.AddTank(1, 700.0f);
  w.game->m_currentTank = 0;
  w.game->UpdateCamera(2.0f);                     // target 600: 100 pixels per call at 50 per second
  EXPECT_FLOAT_EQ(w.game->m_viewTargetX, 600.0f);
  EXPECT_FLOAT_EQ(w.game->m_viewX, 100.0f);
  EXPECT_EQ(w.game->m_autoScrolling, 1);
  // Four more steps of 100 bring the view from 100 to 500, so the next call starts exactly one
  // step short of the target.
  for (int i = 0; i < 4; ++i)
    w.game->UpdateCamera(2.0f);
  EXPECT_FLOAT_EQ(w.game->m_viewX, 500.0f);
  w.game->UpdateCamera(2.0f);                     // 100 left: exactly one step away, snaps
  EXPECT_FLOAT_EQ(w.game->m_viewX, 600.0f);
  EXPECT_EQ(w.game->m_autoScrolling, 0);
}

TEST(CameraTest, TargetIsClampedToTheLand) {
  CameraWorld w;
  Tank* t = w.AddTank(1, 980.0f);
  w.game->m_currentTank = 0;
  // At 50 pixels per second this allows a 5000-pixel step, so one call arrives. The tank asks for
  // 980 - 100 = 880, which is cut to 800.
  w.game->UpdateCamera(100.0f);
  EXPECT_FLOAT_EQ(w.game->m_viewX, 800.0f);
  // The other end: 30 - 100 = -70 is raised to 0.
  t->m_pos.x = 30.0f;
  w.game->UpdateCamera(100.0f);
  EXPECT_FLOAT_EQ(w.game->m_viewX, 0.0f);
}

TEST(CameraTest, TargetsByPriority) {
  CameraWorld w;
  Tank* a = w.AddTank(1, 300.0f);
  Tank* b = w.AddTank(2, 500.0f);
  Tank* c = w.AddTank(2, 700.0f);
  w.game->m_currentTank = 0;
  // The steps run in order on one world and nothing is undone, so each new state must outrank
  // those set before it. Reordering the rows changes the expected targets.
  struct Step { const char* name; void (*apply)(CameraWorld&, Tank*, Tank*, Tank*); float target; } steps[] = {
      {"current tank", [](CameraWorld&, Tank*, Tank*, Tank*) {}, 200.0f},
      {"shot in flight", [](CameraWorld& w, Tank*, Tank*, Tank*) {
         w.game->m_shotPhase = 2;
         w.game->m_cameraFollow = Vector2(450.0f, 10.0f);
       }, 350.0f},
      {"winner", [](CameraWorld& w, Tank*, Tank* b, Tank*) { w.game->m_winner = b; }, 400.0f},
      {"recently dead, last wins", [](CameraWorld&, Tank* a, Tank*, Tank* c) {
         // Both tanks count as recently dead here; c comes later in the list, so its 700 - 100 =
         // 600 wins. In the last step c reaches 20 and drops out, and the 200 expected there is
         // a's wreck at 300, still ahead of the winner.
         a->m_dead = 1;
         a->m_deathTime = 5.0f;
         c->m_dead = 1;
         c->m_deathTime = 19.9f;
       }, 600.0f},
      {"dead too long", [](CameraWorld&, Tank*, Tank*, Tank* c) { c->m_deathTime = 20.0f; }, 200.0f},
  };
  for (const Step& s : steps) {
    s.apply(w, a, b, c);
    // No time passes, so the target is worked out without the view moving towards it.
    w.game->UpdateCamera(0.0f);
    EXPECT_FLOAT_EQ(w.game->m_viewTargetX, s.target) << s.name;
  }
}

TEST(CameraTest, NarrowOrExactLandAndManualControl) {
  CameraWorld w;
  Tank* t = w.AddTank(1, 150.0f);
  w.game->m_currentTank = 0;
  w.game->m_landWidth = 200;                      // exactly one screen
  w.game->UpdateCamera(5.0f);
  EXPECT_FLOAT_EQ(w.game->m_viewX, 0.0f);
  w.game->m_landWidth = 150;                      // narrower: centred, never scrolling
  for (int i = 0; i < 3; ++i) {
    w.game->UpdateCamera(5.0f);
    // Half the difference: (150 - 200) / 2.
    EXPECT_FLOAT_EQ(w.game->m_viewX, -25.0f);
    EXPECT_EQ(w.game->m_autoScrolling, 0);
  }
  w.game->m_landWidth = 1000;
  t->m_pos.x = 900.0f;
  // The tank at 900 would pull the view to 800, so staying at 10 shows that either switch alone
  // holds it.
  w.game->m_viewX = 10.0f;
  w.game->m_autoScroll = 0;
  w.game->UpdateCamera(5.0f);
  EXPECT_FLOAT_EQ(w.game->m_viewX, 10.0f);
  w.game->m_autoScroll = 1;
  w.game->m_manualScroll = 1;
  w.game->UpdateCamera(5.0f);
  EXPECT_FLOAT_EQ(w.game->m_viewX, 10.0f);
}

TEST(CameraTest, FollowsTheShotNearestThePredictedImpact) {
  CameraWorld w;
  const float xs[] = {100.0f, 620.0f, 580.0f};
  for (float x : xs) {
    Shot* s = new Shot;
    s->m_pos = Vector2(x, 50.0f);
    w.game->m_shots.Append(s);
  }
  w.game->m_predictedImpact = Vector2(600.0f, 50.0f);
  w.game->FollowShots();
  EXPECT_FLOAT_EQ(w.game->m_cameraFollow.x, 620.0f);   // the first of two equally near shots
  w.game->m_shots[1]->m_pos.x = 900.0f;
  w.game->m_shots[2]->m_pos.x = 520.0f;
  // The call above, made before this was set, kept the shot's own 620 although it was 20 from the
  // prediction.
  w.game->m_impactSeen = 1;
  w.game->FollowShots();
  EXPECT_FLOAT_EQ(w.game->m_cameraFollow.x, 600.0f);   // 80 pixels away: snapped onto the prediction
  // Still the nearest of the three: the others are 300 and 500 away.
  w.game->m_shots[2]->m_pos.x = 400.0f;
  w.game->FollowShots();
  EXPECT_FLOAT_EQ(w.game->m_cameraFollow.x, 400.0f);   // 200 pixels away: kept
}
