// The game's sound services: effects from "sound\" in the data file with a repeat guard, music from "music\"
// beside the program, and the battle world's sound hooks.
#include <cstdio>

#include "game/app/Game.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/HighResTimer.h"
#include "engine/platform/PlatformHelpers.h"
#include "engine/platform/SoundGuard.h"
#include "engine/platform/SoundManager.h"
#include "host/HostFiles.h"
#include "host/SoundLibrary.h"

namespace {

const uint32_t kRepeatGapMs = 75;
const int kSoundOutOfMemory = 21001;
const char kOutOfMemory[] = "Out of memory.\r\nError code 0x%05d.";
const int32_t kPlaybackRates[6] = {8000, 11025, 16000, 22050, 32000, 44100};

} // namespace

// Game::PlaySound: an effect by its bare name; preloading only fills the cache and leaves the repeat guard alone.
void Game::PlaySound(const char* name, bool preloadOnly, bool loop) {
  if (!name || !m_soundOn) return;
  String path("sound\\");
  path += name;
  host::HRESULT r = host::S_OK;
  if (preloadOnly)
    r = g_soundManager.PreloadEffect(path.c_str(), m_dataPath.c_str());
  else if (SoundRepeatGuard(name))
    r = g_soundManager.PlayEffect(path.c_str(), m_dataPath.c_str(), loop, 0, 100);
  if (r == host::E_OUTOFMEMORY) {
    ReportError(kOutOfMemory, kSoundOutOfMemory);
    m_quit = 1;
  }
}

// Game::SoundRepeatGuard: the same effect does not start twice within 75 ms.
bool Game::SoundRepeatGuard(const char* name) {
  const int i = m_soundNames.IndexOf(name);
  if (i < 0) {
    if (m_soundNames.Append(String(name))) {
      if (!m_soundTimers.Append(HighResTimer())) m_soundNames.RemoveRange(m_soundNames.Count() - 1, 1);
    }
    return true;
  }
  if (i >= m_soundTimers.Count() || m_soundTimers[i].ElapsedMs() <= kRepeatGapMs) return false;
  m_soundTimers[i].Reset();
  return true;
}

// Game::PlayMusic: a file in "music\" beside the program, opened by the sound library itself.
bool Game::PlayMusic(const char* name, bool loop) {
  if (!m_musicOn || !name) return false;
  String relative("music\\");
  relative += name;
  if (!host::IsSafeName(relative.c_str())) return false;
  String path;
  ExecutablePath(path, relative.c_str());
  const bool wasOn = SetLooseFileSourceEnabled(true);
  const host::HRESULT r = g_soundManager.PlayMusic(path.c_str(), nullptr, loop, false);
  SetLooseFileSourceEnabled(wasOn);
  return host::Succeeded(r);
}

// Game::RestartSound: stops everything, then starts the library again at the Playback Rate unless Sound and Music
// are both off. A library that does not start leaves the game silent.
void Game::RestartSound() {
  g_soundManager.Shutdown();
  if (!m_soundOn && !m_musicOn) return;
  HighResTimer timer;
  const int32_t rate = kPlaybackRates[m_playbackRate < 0 ? 0 : m_playbackRate > 5 ? 5 : m_playbackRate];
  if (!g_soundManager.IsInitialised()) {
    if (host::Failed(g_soundManager.Init(true, rate, m_stereo != 0))) {
      g_log.Printf("Sound init failed.  Freq %d  Stereo %d\n", rate, m_stereo);
      // The player hears nothing, so the terminal says why, once however often the sound restarts.
      static bool s_silenceReported = false;
      if (!s_silenceReported) {
        s_silenceReported = true;
        fprintf(stderr, "Kabolter: no sound device could be opened; the game plays without sound.\n");
      }
      return;
    }
  }
  const int driver = GuardedSoundCall(-1, [] { return host::FSOUND_GetDriver(); });
  const char* driverName = GuardedSoundCall((const char*)"", [driver] { return host::FSOUND_GetDriverName(driver); });
  const int outputRate = GuardedSoundCall(0, [] { return host::FSOUND_GetOutputRate(); });
  const int channels = GuardedSoundCall(0, [] { return host::FSOUND_GetMaxChannels(); });
  g_log.Printf("FMOD %.2f\nDriver: %s\nFreq: %d Hz Samples: %d Channels: %d\n",
               (double)GuardedSoundCall(0.0f, [] { return host::FSOUND_GetVersion(); }), driverName, outputRate,
               GuardedSoundCall(0, [] { return host::FSOUND_GetMaxSamples(); }), channels);
  g_soundManager.SetEffectsVolume(m_soundVolume);
  g_soundManager.SetMusicVolume(m_musicVolume);
  g_log.Printf("Sound %dhz %dch [%s]\n", outputRate, channels, driverName);
  g_log.Printf("Initialized sound system %.2fs.\n", (double)timer.ElapsedSeconds());
}

// ---- the battle world's sound hooks
void Game::WorldSound(const char* name, bool loop) { PlaySound(name, false, loop); }
void Game::PreloadWorldSound(const char* name) { PlaySound(name, true, false); }
void Game::StopWorldSound(const char* name) { g_soundManager.StopEffect(name); }
