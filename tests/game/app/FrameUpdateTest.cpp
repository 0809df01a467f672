// The per-frame update on the virtual clock: the dt rules, the pacing decisions (netrate cap, Power Save) and the
// frame machinery of DrawFrame (deferred initialisation, quit, minimise, the compare-cache flag).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/LoadImage.h"
#include "engine/platform/DataFiles.h"
#include "game/app/Game.h"
#include "host/Clock.h"
#include "host/Host.h"

namespace {

// Drives Game::UpdateFrame and Game::DrawFrame on a headless host with a virtual clock, so the
// elapsed time is exact and no test waits for real. Frame moves the clock by the pretended work,
// runs one update and returns the dt that the game measured; when pacing adds a wait, the wait
// shows up in that dt. Timing tests usually spend one Frame(0.0) first, because the first update
// has a fixed dt. The clock is switched to virtual before the game is built and back after the
// game is gone, so its timers see one clock for their whole life.
class FrameUpdate : public ::testing::Test {
protected:
  void SetUp() override {
    host::SelectBackend(host::BackendKind::Headless);
    host::UseVirtualClock(true);
    game.reset(new Game);
    game->m_state = StateTerrain;   // a page that draws nothing
    game->m_drawingOff = 1;         // no display is open
  }
  void TearDown() override {
    game.reset();
    host::UseVirtualClock(false);
  }
  // One frame whose own work took workMs of clock time; the frame's dt.
  float Frame(double workMs) {
    // The clock counts microseconds: 33.0 ms becomes 33000.
    host::AdvanceVirtualClock((uint64_t)(workMs * 1000.0));
    game->UpdateFrame();
    return game->m_frameTime;
  }
  std::unique_ptr<Game> game;
};

TEST_F(FrameUpdate, FirstFrameTakesOneThirtiethWhateverPassed) {
  // Power Save is on in a new game, and its pacing could lengthen a frame and blur the dt under
  // test.
  game->m_powerSave = 0;
  EXPECT_FLOAT_EQ(Frame(300.0), 1.0f / 30.0f);
  EXPECT_EQ(game->m_frameCount, 1);
  // The first update must also restart the timer, or this frame would measure 340 ms instead of
  // 40.
  EXPECT_NEAR(Frame(40.0), 0.040f, 1e-5f);
}

// The half-second limit is inclusive, and a longer gap gives 0 rather than being clamped to 0.5.
// The cases share one game and so rely on the timer restarting at each frame: without that, the
// 500 ms case would measure 533 ms and give 0.
TEST_F(FrameUpdate, DtRules) {
  struct Case {
    const char* name;
    double workMs;
    float dt;
  } cases[] = {
      {"an ordinary frame", 33.0, 0.033f},
      {"exactly half a second", 500.0, 0.5f},
      {"longer than half a second", 501.0, 0.0f},
      {"a long stop", 4000.0, 0.0f},
  };
  game->m_powerSave = 0;
  Frame(0.0);
  for (const Case& c : cases) EXPECT_NEAR(Frame(c.workMs), c.dt, 1e-5f) << c.name;
}

TEST_F(FrameUpdate, TimerAheadOfTheClockGivesNoTime) {
  game->m_powerSave = 0;
  Frame(0.0);
  host::AdvanceVirtualClock(10000);
  game->m_frameTimer.Reset();
  // Pretend the last restart lies 2 s in the future.
  game->m_frameTimer.m_startCount += 2000000;
  // The timer keeps its start twice, in microseconds and in milliseconds, so both move by the same
  // 2 s. The next frame then sees 1 ms - 2 s = -1.999 s, which must become exactly 0 and never a
  // negative dt.
  game->m_frameTimer.m_startTick += 2000;
  EXPECT_EQ(Frame(1.0), 0.0f);
}

TEST_F(FrameUpdate, EnteringBattleRestartsTheFirstFrameRule) {
  game->m_powerSave = 0;
  Frame(0.0);
  Frame(20.0);
  game->SetState(StateBattle);
  EXPECT_EQ(game->m_frameCount, 0);
  // The field is written directly, so no entry actions run and the counter stays at the 0 that
  // entering the battle gave it. The 200 ms frame therefore counts as a first frame and takes 1/30
  // s.
  game->m_state = StateTerrain;
  EXPECT_FLOAT_EQ(Frame(200.0), 1.0f / 30.0f);
}

// A rate of 10 or more caps the frames at one more than its value: 10 gives 1/11 s, about 90.9 ms,
// so 5 ms of work is followed by a wait of about 85.9 ms. Below 10 the frame keeps its own 5 ms.
TEST_F(FrameUpdate, NetRateCap) {
  struct Case {
    const char* name;
    float netRate;
    float frameTime;   // of a frame whose work took 5 ms
  } cases[] = {
      {"no cap", 0.0f, 0.005f},
      {"below 10 is no cap", 9.9f, 0.005f},
      {"10 caps at 11 a second", 10.0f, 1.0f / 11.0f},
      {"29 caps at 30 a second", 29.0f, 1.0f / 30.0f},
  };
  game->m_powerSave = 0;
  Frame(0.0);
  for (const Case& c : cases) {
    game->m_netRate = c.netRate;
    float dt = Frame(5.0);
    EXPECT_GE(dt, c.frameTime - 1e-5f) << c.name;
    // A paced frame may run about a millisecond over its target but must not end early.
    EXPECT_LE(dt, c.frameTime + 0.0011f) << c.name;
    // The work time leaves the wait out: it stays at 5 ms even when dt is 90.9 ms.
    EXPECT_NEAR(game->m_frameWorkTime, 0.005f, 1e-5f) << c.name;
  }
}

TEST_F(FrameUpdate, LateFrameDoesNotSleepForItsOvershoot) {
  game->m_powerSave = 0;
  game->m_netRate = 29.0f;
  Frame(0.0);
  // The cap allows 33.3 ms and the work took 50, so the remaining time is negative and must not
  // turn into a wait.
  EXPECT_NEAR(Frame(50.0), 0.050f, 1e-5f);
}

// The rest time is looked at first: below one second the frame is unpaced, even with 3 s of idle
// time. Beyond that the idle time picks the step, 62.5 ms or 333 ms a frame. The main menu is
// exempt whatever the two times say.
TEST_F(FrameUpdate, PowerSaveSteps) {
  struct Case {
    const char* name;
    int state;
    float restTime, idleTime;
    float frameTime;   // of a frame whose work took 5 ms
  } cases[] = {
      {"recent input runs unpaced", StateTerrain, 0.5f, 0.0f, 0.005f},
      {"recent input forgets idleness", StateTerrain, 0.5f, 3.0f, 0.005f},
      {"a second at rest: 16 a second", StateTerrain, 1.5f, 0.0f, 1.0f / 16.0f},
      {"a further second: 3 a second", StateTerrain, 2.5f, 1.5f, 1.0f / 3.0f},
      {"the main menu never rests", StateMainMenu, 5.0f, 5.0f, 0.005f},
  };
  game->m_powerSave = 1;
  Frame(0.0);
  for (const Case& c : cases) {
    game->m_state = c.state;
    // An update may change both times, so every case sets them afresh.
    game->m_restTime = c.restTime;
    game->m_idleTime = c.idleTime;
    float dt = Frame(5.0);
    EXPECT_GE(dt, c.frameTime - 1e-5f) << c.name;
    EXPECT_LE(dt, c.frameTime + 0.0011f) << c.name;
  }
  // Power Save chooses its own cap; the console's netrate, which "settings.dat" keeps, is left alone.
  EXPECT_EQ(game->m_netRate, 0.0f);
}

TEST_F(FrameUpdate, InputEndsPowerSaveIdling) {
  game->m_powerSave = 1;
  Frame(0.0);
  game->m_restTime = 3.0f;
  game->m_idleTime = 3.0f;
  // With both times at 3 s the next frame would last a third of a second; the key press must bring
  // it back to the bare 5 ms.
  game->KeyDown(0x41, 0);
  EXPECT_NEAR(Frame(5.0), 0.005f, 1e-5f);
  EXPECT_LT(game->m_idleTime, 0.01f);
}

TEST_F(FrameUpdate, StatisticsOncePerSecond) {
  game->m_powerSave = 0;
  Frame(0.0);
  // Nine frames fill 0.9 s, just short of closing the statistics.
  for (int i = 0; i < 9; ++i) Frame(100.0);
  game->m_bytesReceived = 3000;
  Frame(100.0);   // the statistics second is full on this frame
  EXPECT_NEAR(game->m_fps, 10.0f, 0.01f);
  EXPECT_NEAR(g_netReceiveRate, 3000.0f, 1.0f);
  EXPECT_EQ(game->m_bytesReceived, 0);
  // Eleven updates have run: ten belong to the closed second and the closing frame counts into the
  // new one, hence 1 and not 0.
  EXPECT_EQ(game->m_framesThisSecond, 1);
}

// The log holds its lines in memory after the start-up; once a second they reach the file, so a crash loses at
// most that second.
TEST_F(FrameUpdate, HeldLogLinesReachTheFileOnceASecond) {
  // mkdtemp writes the final name into this array, so it must be writable and not a string
  // literal.
  char pattern[] = "/tmp/kabolter-frame-log-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/log.txt";
  g_log.SetPath(path.c_str());
  g_log.SetBuffering(true);
  g_log.Write("held line\n");
  game->m_powerSave = 0;
  Frame(0.0);
  Frame(500.0);
  FILE* f = fopen(path.c_str(), "rb");
  EXPECT_EQ(f, nullptr) << "written before the second was full";
  if (f) fclose(f);
  Frame(500.0);
  std::string text;
  f = fopen(path.c_str(), "rb");
  if (f) {
    char buffer[64] = {};
    text.assign(buffer, fread(buffer, 1, sizeof buffer - 1, f));
    fclose(f);
  }
  EXPECT_EQ(text, "held line\n");
  // The log is global and outlives this test, so its buffering and path are put back for the tests
  // that follow.
  g_log.SetBuffering(false);
  g_log.SetPath(nullptr);
  // The file goes first, because rmdir removes only an empty directory.
  remove(path.c_str());
  rmdir(pattern);
}

TEST_F(FrameUpdate, GameInitRunsOnceOnTheSecondFrame) {
  const std::string pak = std::string(KABOLTER_BIN_DIR) + "/data.pak";
  FILE* f = fopen(pak.c_str(), "rb");
  if (!f) GTEST_SKIP() << "no data.pak in " << KABOLTER_BIN_DIR;
  fclose(f);
  SetPakSourceEnabled(true);
  game->m_dataPath = pak.c_str();
  std::vector<uint16_t> buffer(240 * 320, 0);
  game->Params().logicalWidth = 240;
  game->Params().logicalHeight = 320;
  game->Params().backBuffer = buffer.data();
  game->OnFrameBufferReady();
  // Replaces the terrain state from SetUp, so that reaching the main menu below can only come from
  // the initialisation.
  game->m_state = StateNone;
  EXPECT_EQ(game->DrawFrame(), host::S_OK);
  EXPECT_EQ(game->m_initPending, 1);
  EXPECT_EQ(game->DrawFrame(), host::S_OK);
  EXPECT_EQ(game->m_initPending, 0);
  EXPECT_EQ(game->m_launchCount, 1);
  EXPECT_EQ(game->m_state, StateMainMenu);   // GameInit ends in StateReady, whose page enters the main menu
  EXPECT_EQ(game->DrawFrame(), host::S_OK);
  EXPECT_EQ(game->m_launchCount, 1);
  // The pixel buffer is a local that dies before TearDown destroys the game, so the game shuts
  // down while its back buffer still exists.
  game->Shutdown();
}

TEST_F(FrameUpdate, QuitAndExit) {
  // A new game has its initialisation pending, and DrawFrame would run it; clearing the flag
  // leaves a plain frame.
  game->m_initPending = 0;
  EXPECT_EQ(game->DrawFrame(), host::S_OK);
  game->SetState(StateExit);
  EXPECT_EQ(game->DrawFrame(), host::E_FAIL);
  EXPECT_EQ(game->m_quit, 1);
}

// One DrawFrame uses up the minimise request and still succeeds. The flag is the inverse of
// m_optimizedDrawing and follows it on each of the two frames, so it has to be cleared as well as
// set.
TEST_F(FrameUpdate, MinimiseRequestAndCompareCacheFlag) {
  game->m_initPending = 0;
  game->m_minimiseRequest = 1;
  game->m_optimizedDrawing = 0;
  EXPECT_EQ(game->DrawFrame(), host::S_OK);
  EXPECT_EQ(game->m_minimiseRequest, 0);
  EXPECT_NE(game->Params().flags & AppNoCompareCache, 0u);
  game->m_optimizedDrawing = 1;
  game->DrawFrame();
  EXPECT_EQ(game->Params().flags & AppNoCompareCache, 0u);
}

TEST_F(FrameUpdate, FrameRateLineOnlyWhenAsked) {
  std::string pak = std::string(KABOLTER_BIN_DIR) + "/data.pak";
  SetPakSourceEnabled(true);
  if (LoadImage("fonts\\UPF Silkscreen ReMix 8 outlined.bmp", &game->m_fonts[7], pak.c_str()) < 0)
    GTEST_SKIP() << "no font in " << pak;
  ASSERT_TRUE(game->m_fonts[7].BuildGlyphTable());
  std::vector<uint16_t> buffer(240 * 320, 0);
  game->Params().logicalWidth = 240;
  game->Params().logicalHeight = 320;
  game->Params().backBuffer = buffer.data();
  game->OnFrameBufferReady();
  game->m_powerSave = 0;
  struct Case {
    const char* name;
    uint8_t show;
    bool drawn;
  } cases[] = {{"off", 0, false}, {"on", 1, true}};
  for (const Case& c : cases) {
    // Pixels left by the previous case would count as drawn.
    std::fill(buffer.begin(), buffer.end(), 0);
    game->m_showFramerate = c.show;
    Frame(10.0);
    bool drawn = false;
    // Only the top 12 rows are searched, 240 * 12 = 2880 pixels, so the line has to appear there.
    for (int i = 0; i < 240 * 12; ++i) drawn = drawn || buffer[i] != 0;
    EXPECT_EQ(drawn, c.drawn) << c.name;
  }
  game->Shutdown();
}

}  // namespace
