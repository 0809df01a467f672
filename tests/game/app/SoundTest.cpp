// The game's sound services: the 75 ms repeat guard, preloading that leaves the guard alone, and the switches
// that silence effects and music.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/SoundManager.h"
#include "game/app/Game.h"
#include "host/Clock.h"
#include "host/Host.h"
#include "host/SoundLibrary.h"

namespace {

// Drives the game's sound calls on the headless backend, with a virtual clock in place of real
// waiting. Names that were let through stay with their times in two parallel lists of the game,
// and the tests read the length of those lists to see whether a call reached the guard. Recording
// starts after the game is made, so construction leaves no calls in it.
class GameSound : public ::testing::Test {
protected:
  void SetUp() override {
    host::SelectBackend(host::BackendKind::Headless);
    host::UseVirtualClock(true);
    game.reset(new Game);
    host::RecordSoundCalls(true);
  }
  void TearDown() override {
    host::RecordSoundCalls(false);
    host::UseVirtualClock(false);
  }
  std::unique_ptr<Game> game;
};

TEST_F(GameSound, SameEffectWithin75MsPlaysOnce) {
  EXPECT_TRUE(game->SoundRepeatGuard("boom.wav"));
  // The clock counts in microseconds: two steps of 40000 make 80 ms.
  host::AdvanceVirtualClock(40000);
  EXPECT_FALSE(game->SoundRepeatGuard("boom.wav"));
  EXPECT_TRUE(game->SoundRepeatGuard("click.wav"));
  host::AdvanceVirtualClock(40000);
  // The refused call at 40 ms must not have restarted the wait, or only 40 ms would have passed
  // here and this call would be refused too.
  EXPECT_TRUE(game->SoundRepeatGuard("boom.wav"));    // 80 ms after the first
  EXPECT_FALSE(game->SoundRepeatGuard("boom.wav"));
  EXPECT_EQ(game->m_soundNames.Count(), 2);
  EXPECT_EQ(game->m_soundTimers.Count(), 2);
}

TEST_F(GameSound, PreloadNeverTouchesTheRepeatGuard) {
  // The second argument asks for preloading only.
  game->PlaySound("boom.wav", true, false);
  EXPECT_EQ(game->m_soundNames.Count(), 0);
  game->PlaySound("boom.wav", false, false);
  EXPECT_EQ(game->m_soundNames.Count(), 1);
}

TEST_F(GameSound, SwitchedOffSoundAndMusicDoNothing) {
  game->m_soundOn = 0;
  game->m_musicOn = 0;
  game->PlaySound("boom.wav", false, false);
  game->PlaySound("boom.wav", true, false);
  EXPECT_FALSE(game->PlayMusic("Four Ages.it", true));
  EXPECT_EQ(game->m_soundNames.Count(), 0);
  EXPECT_TRUE(host::RecordedSoundCalls().empty());
  game->m_musicOn = 1;
  EXPECT_FALSE(game->PlayMusic(nullptr, true));
  // A name that climbs out of the music folder is refused even with music on.
  EXPECT_FALSE(game->PlayMusic("..\\..\\etc\\passwd", true));
}

TEST_F(GameSound, RestartStartsTheLibraryWithTheSettingsUnlessBothAreOff) {
  struct Case {
    uint8_t soundOn, musicOn;
    bool running;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
  for (const Case& c : cases) {
    game->m_soundOn = c.soundOn;
    game->m_musicOn = c.musicOn;
    game->m_playbackRate = 1;
    game->m_soundVolume = 40;
    game->m_musicVolume = 60;
    game->RestartSound();
    EXPECT_EQ(g_soundManager.IsInitialised(), c.running) << int(c.soundOn) << int(c.musicOn);
    if (c.running) {
      EXPECT_EQ(g_soundManager.EffectsVolume(), 40);
      EXPECT_EQ(g_soundManager.MusicVolume(), 60);
    }
  }
  // The manager is global and the last row leaves it running, so it is stopped here for the tests
  // that follow.
  g_soundManager.Shutdown();
}

} // namespace
