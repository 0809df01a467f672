// Game::SetState: the leave actions of the old state and the entry actions of the new one, and the states whose
// frame moves on by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "engine/platform/DataFiles.h"
#include "game/app/Game.h"
#include "host/Host.h"

namespace {

// Checks what Game::SetState does beyond storing the new state: it runs the leave actions of the
// old state and then leaves the entry actions of the new one visible in the game's fields. Tests
// set those fields to values the transition must change, call SetState and read them back.
// UpdateFrame is called only where a state is expected to move on during its frame. SetUp clears
// the pending initialisation and turns drawing off, so that a transition is seen by itself.
class GameStates : public ::testing::Test {
protected:
  void SetUp() override {
    host::SelectBackend(host::BackendKind::Headless);
    game.reset(new Game);
    game->m_initPending = 0;
    game->m_drawingOff = 1;
  }
  std::unique_ptr<Game> game;
};

TEST_F(GameStates, EnteringBattleResetsTheFrameCountersAndKeepsTheUpdateScale) {
  // The counters start away from zero, so that a reset can be told from a field that was never
  // touched.
  game->m_frameCount = 57;
  game->m_framesThisSecond = 9;
  game->m_loadStep = 3;
  game->m_updateScale = 12.0f;
  game->m_soundNames.Append(String("boom.wav"));
  // The sound names and sound timers are separate lists, and both must be emptied.
  game->m_soundTimers.Append(HighResTimer());
  game->SetState(StateBattle);
  EXPECT_EQ(game->m_state, StateBattle);
  EXPECT_EQ(game->m_frameCount, 0);
  EXPECT_EQ(game->m_framesThisSecond, 0);
  EXPECT_EQ(game->m_loadStep, 0);
  // The scale in use is saved on entry; the main menu can later restore it from this field.
  EXPECT_FLOAT_EQ(game->m_savedUpdateScale, 12.0f);
  EXPECT_EQ(game->m_soundNames.Count(), 0);
  EXPECT_EQ(game->m_soundTimers.Count(), 0);
  EXPECT_EQ(game->m_fullRedraw, 1);
}

TEST_F(GameStates, MainMenuRestoresTheUpdateScaleOnlyOffline) {
  struct Case {
    const char* name;
    uint8_t networkGame;
    float updateScale;
  } cases[] = {{"offline", 0, 8.0f}, {"network game", 1, 100.0f}};
  for (const Case& c : cases) {
    game->m_savedUpdateScale = 8.0f;
    game->m_updateScale = 100.0f;
    // Set in each case because entering the main menu clears it. The entry action therefore has to
    // look at the flag before clearing it, or the network case would also fall back from 100 to 8.
    game->m_networkGame = c.networkGame;
    game->SetState(StateMainMenu);
    EXPECT_FLOAT_EQ(game->m_updateScale, c.updateScale) << c.name;
  }
}

// The saved seats are, in order, humans, computers, tanks per team and game type. They are used
// only while m_seatsSaved is set, and restoring clears it, so old seats cannot overwrite later
// choices. The second pass enters the menu from the menu itself.
TEST_F(GameStates, MainMenuGivesBackBorrowedSeatsEachTimeItIsEntered) {
  for (int pass = 0; pass < 2; ++pass) {
    game->m_humans = 7;
    game->m_seatsSaved = 1;
    game->m_savedSeats[0] = 2;
    game->m_savedSeats[1] = 3;
    game->m_savedSeats[2] = 4;
    game->m_savedSeats[3] = GameRounds;
    game->SetState(StateMainMenu);   // entering the current state again runs its entry actions again
    EXPECT_EQ(game->m_humans, 2) << pass;
    EXPECT_EQ(game->m_computers, 3) << pass;
    EXPECT_EQ(game->m_tanksPerTeam, 4) << pass;
    EXPECT_EQ(game->m_gameType, GameRounds) << pass;
    EXPECT_EQ(game->m_seatsSaved, 0) << pass;
  }
}

TEST_F(GameStates, MainMenuEndsTheNetworkRoleAndStopsTheMovingSound) {
  game->m_networkGame = 1;
  game->m_isServer = 1;
  game->m_movingSound = 1;
  game->SetState(StateMainMenu);
  EXPECT_EQ(game->m_networkGame, 0);
  EXPECT_EQ(game->m_isServer, 0);
  EXPECT_EQ(game->m_movingSound, 0);
  EXPECT_EQ(game->m_fullRedraw, 1);
}

TEST_F(GameStates, LeavingAboutFreesItsText) {
  game->SetState(StateAbout);
  EXPECT_EQ(game->m_aboutPage, 0);
  // The page and text are filled after entry, since entering About sets the page back to 0.
  game->m_aboutPage = 3;
  game->m_aboutLines.Append(String("page one"));
  game->SetState(StateMainMenu);
  EXPECT_EQ(game->m_aboutLines.Count(), 0);
}

// The pictures only the About page and the player settings draw go back to the image cache when those pages end.
TEST_F(GameStates, LeavingAPageReleasesItsOwnPictures) {
  const std::string pak = std::string(KABOLTER_BIN_DIR) + "/data.pak";
  FILE* f = fopen(pak.c_str(), "rb");
  if (!f) GTEST_SKIP() << "no data.pak in " << KABOLTER_BIN_DIR;
  fclose(f);
  SetPakSourceEnabled(true);
  struct Case {
    int page;
    std::vector<const char*> pictures;
  } cases[] = {
      {StateAbout, {"gui\\controls.bmp", "gui\\quarn engine.bmp", "gui\\lumenfrass.bmp"}},
      {StatePlayerSettings, {"gui\\lc keyboard.bmp", "gui\\uc keyboard.bmp"}},
  };
  // The test acquires the pictures in place of the page and never releases them, so an empty
  // lookup afterwards shows that leaving the page gave them up.
  for (const Case& c : cases) {
    game->SetState(c.page);
    for (const char* name : c.pictures) {
      void* handle = nullptr;
      ASSERT_GE(g_imageCache.Acquire(name, &handle, pak.c_str()), 0) << name;
    }
    game->SetState(StateHighScores);
    for (const char* name : c.pictures) EXPECT_EQ(g_imageCache.Find(name), nullptr) << name;
  }
}

TEST_F(GameStates, LobbyEntry) {
  game->m_needKeyboard = 1;
  // Left-over times from an earlier lobby or turn must not carry over into this one.
  game->m_lobbyTime = 12.0f;
  game->m_turnTimer = 40.0f;
  game->SetState(StateNetworkLobby);
  EXPECT_EQ(game->m_chatOpen, 1);
  EXPECT_EQ(game->m_lobbyTime, 0.0f);
  EXPECT_EQ(game->m_turnTimer, 0.0f);
  EXPECT_EQ(game->m_state, StateNetworkLobby);
}

TEST_F(GameStates, ReadyMovesOnToTheMainMenuAndExitQuits) {
  struct Case {
    const char* name;
    int state;
    int next;
    uint8_t quit;
  } cases[] = {
      {"ready", StateReady, StateMainMenu, 0},
      {"start-up waits", StateStartup, StateStartup, 0},
      {"terrain stays", StateTerrain, StateTerrain, 0},
      {"exit", StateExit, StateExit, 1},
  };
  for (const Case& c : cases) {
    // The cases share one game, so the quit flag is cleared before each.
    game->m_quit = 0;
    game->SetState(c.state);
    // SetState only enters the state; the move from ready to the main menu, and the quit, are
    // checked after one update.
    game->UpdateFrame();
    EXPECT_EQ(game->m_state, c.next) << c.name;
    EXPECT_EQ(game->m_quit, c.quit) << c.name;
  }
}

TEST_F(GameStates, GameMenuForcesARedraw) {
  game->m_fullRedraw = 0;
  game->SetState(StateGameMenu);
  EXPECT_EQ(game->m_fullRedraw, 1);
  EXPECT_EQ(game->m_state, StateGameMenu);
}

TEST_F(GameStates, LosingTheFocusTurnsABattleIntoTheGameMenu) {
  game->SetState(StateBattle);
  game->OnDeactivate();
  EXPECT_EQ(game->m_state, StateGameMenu);
  // The same event outside a battle must leave the state alone.
  game->SetState(StateMainMenu);
  game->OnDeactivate();
  EXPECT_EQ(game->m_state, StateMainMenu);
}

}  // namespace
