// The "settings.dat" record: every setting, the statistics, the server settings, the roster, the two top lists and
// the enabled flags of landscapes and weapons, moved by one routine in both directions; and its save at shutdown.
#include <cstdlib>

#include "engine/platform/PlatformHelpers.h"
#include "game/app/Game.h"
#include "game/app/HighScoreTable.h"
#include "game/world/WeaponDef.h"
#include "host/HostFiles.h"

namespace {

const int32_t kSettingsVersion = 34;

// Clamps an int field to [low, high].
void ClampInt(int32_t& value, int32_t low, int32_t high) {
  if (value < low) value = low;
  if (value > high) value = high;
}

void ClampFloat(float& value, float low, float high) {
  if (!(value >= low)) value = low;   // NaN too
  if (value > high) value = high;
}

// A value that is no number at all falls back to its default instead of the lower end.
void ClampFinite(float& value, float low, float high, float fallback) {
  if (value != value) value = fallback;
  ClampFloat(value, low, high);
}

// The statistics only ever go up by one; a billion leaves them room to do that for as long as anyone plays.
const int32_t kCounterLimit = 999999999;
const float kLongestTime = 100000.0f;   // game-time units: far beyond any turn or countdown a menu offers

// Values that later code counts with, multiplies or steps are held to the ranges their menus offer (or, for the
// statistics, to a range they cannot run out of), whatever a damaged or edited file holds.
void ClampReadSettings(Game& g) {
  // Menu lists: their values index the value names.
  ClampInt(g.m_detail, 0, 3);
  ClampInt(g.m_difficulty, 1, 10);
  ClampInt(g.m_screenMode, ScreenLandscape1, ScreenInverted);
  ClampInt(g.m_playerSize, 0, 2);
  ClampInt(g.m_explosionSize, 0, 3);
  ClampInt(g.m_playbackRate, 0, 5);
  ClampInt(g.m_gameType, 0, 1);
  ClampInt(g.m_landSize, 0, 4);
  ClampInt(g.m_landType, 0, 5);
  ClampInt(g.m_kickback, 0, 3);
  ClampInt(g.m_windStrength, 0, 3);
  ClampInt(g.m_windChange, 0, 3);
  ClampInt(g.m_demoMode, 0, 2);
  ClampInt(g.m_buyTime, 0, 3);
  // Counts of players, tanks, rounds and battles, chances and volumes.
  ClampInt(g.m_humans, 0, g.m_maxHumans);
  ClampInt(g.m_computers, 0, g.m_maxComputers);
  ClampInt(g.m_tanksPerTeam, 1, 5);
  ClampInt(g.m_rounds, 1, 10);
  ClampInt(g.m_battles, 1, 3);
  ClampInt(g.m_crates, 0, 100);
  ClampInt(g.m_soundVolume, 0, 100);
  ClampInt(g.m_musicVolume, 0, 100);
  ClampInt(g.m_minPlayers, 0, 16);
  ClampInt(g.m_maxPlayers, 0, 16);
  ClampInt(g.m_maxMissedTurns, 1, 1000);
  if (g.m_port < 1 || g.m_port > 65535) g.m_port = 24400;
  // The statistics.
  ClampInt(g.m_battlesPlayed, 0, kCounterLimit);
  ClampInt(g.m_shotsFired, 0, kCounterLimit);
  ClampInt(g.m_launchCount, 0, kCounterLimit);
  ClampInt(g.m_gamesWon, 0, kCounterLimit);
  ClampInt(g.m_gamesLost, 0, kCounterLimit);
  // The economy: credits are multiplied by tank counts and damage and turned into whole numbers.
  ClampFinite(g.m_creditDamage, 0.0f, 100.0f, 1.0f);
  ClampFinite(g.m_creditKill, 0.0f, 10000.0f, 500.0f);
  ClampFinite(g.m_creditTurn, 0.0f, 10000.0f, 0.0f);
  ClampFinite(g.m_creditRound, 0.0f, 10000.0f, 1000.0f);
  ClampFinite(g.m_creditStart, 0.0f, 10000.0f, 3000.0f);
  ClampFinite(g.m_sellBackRate, 0.0f, 100.0f, 50.0f);
  // Times and the frame-rate cap.
  ClampFinite(g.m_netRate, 0.0f, 1000.0f, 0.0f);
  ClampFinite(g.m_startDelay, 0.0f, kLongestTime, 3.0f);
  ClampFinite(g.m_shotTime, 0.0f, kLongestTime, 200.0f);
  ClampFinite(g.m_statTime, 0.0f, kLongestTime, 100.0f);
}

// The fields in their stored order. Once one transfer fails the rest are skipped and the record fails.
class SettingsTransfer {
public:
  explicit SettingsTransfer(Stream& stream) : m_stream(stream) {}

  template <class T>
  void operator()(T& field) {
    if (m_ok && m_stream.TransferValue(field) < 0) m_ok = false;
  }
  void Record(Serializable& record) {
    if (m_ok && record.Serialize(m_stream) < 0) m_ok = false;
  }
  // A counted list of flag bytes. Read flags are applied only when the count fits the current table; otherwise
  // they are stepped over, so what follows is still read from its place.
  template <class GetFlag>
  void FlagList(int current, GetFlag flagAt) {
    int32_t count = current;
    (*this)(count);
    if (!m_ok) return;
    if (!m_stream.IsReading()) {
      for (int i = 0; i < current; ++i) (*this)(flagAt(i));
      return;
    }
    if (count < 0 || (uint32_t)count > m_stream.Remaining()) {
      m_ok = false;
      return;
    }
    const bool apply = count >= 1 && count <= current;
    for (int i = 0; i < count && m_ok; ++i) {
      uint8_t flag = 0;
      (*this)(flag);
      if (apply) flagAt(i) = flag;
    }
  }
  bool Ok() const { return m_ok; }

private:
  Stream& m_stream;
  bool m_ok = true;
};

int TransferSettings(Game& g, Stream& stream) {
  const uint32_t start = stream.Processed();
  int32_t version = kSettingsVersion;
  if (stream.TransferValue(version) < 0 || version != kSettingsVersion) return kSerializeOverflow;
  const bool reading = stream.IsReading();

  SettingsTransfer t(stream);
  t(g.m_detail);
  t(g.m_trailsOn);
  t(g.m_flaresOn);
  t(g.m_explosionWaves);
  t(g.m_craterDebris);
  t(g.m_craterCrackle);
  t(g.m_textStatic);
  t(g.m_difficulty);
  t(g.m_highContrast);
  t(g.m_tankPreset);
  t(g.m_screenMode);
  t(g.m_metricsSet);
  t(g.m_humans);
  t(g.m_computers);
  t(g.m_tanksPerTeam);
  t(g.m_autoScroll);
  t(g.m_relativeTurrets);
  t(g.m_gameType);
  t(g.m_landSize);
  t(g.m_landType);
  t(g.m_rounds);
  t(g.m_battles);
  t(g.m_kickback);
  t(g.m_playerSize);
  t(g.m_explosionSize);
  t(g.m_tracking);
  t(g.m_showTips);
  t(g.m_showTurn);
  t(g.m_showBlastCircles);
  t(g.m_showPoints);
  int32_t wind = g.m_windStrength, windChange = g.m_windChange;
  t(wind);
  t(windChange);
  if (reading && t.Ok()) {
    g.m_windStrength = wind;
    g.m_windChange = windChange;
  }
  t(g.m_reserved1);
  t(g.m_showFramerate);
  t(g.m_showAiStats);
  t(g.m_demoMode);
  t(g.m_buryTanks);
  t(g.m_battlesPlayed);
  t(g.m_shotsFired);
  t(g.m_launchCount);
  t(g.m_soundOn);
  t(g.m_musicOn);
  t(g.m_soundVolume);
  t(g.m_musicVolume);
  t(g.m_playbackRate);
  t(g.m_stereo);
  t(g.m_showTankStats);
  t(g.m_variance);
  t(g.m_utilityTurn);
  t(g.m_showLastAim);
  t(g.m_powerScale);
  t(g.m_netRate);
  for (int i = 0; i < 12; ++i) {
    int32_t reserved = 0;
    t(reserved);
  }
  t(g.m_buyTime);
  t(g.m_creditDamage);
  t(g.m_creditKill);
  t(g.m_creditTurn);
  t(g.m_creditRound);
  t(g.m_creditStart);
  t(g.m_sellBackRate);
  t(g.m_reserved2);
  t(g.m_hitpoints);
  t(g.m_showTeamColor);
  t(g.m_randomizeTurns);
  t(g.m_colorizeTeam);
  t(g.m_chatter);
  t(g.m_drawSmoke);
  t(g.m_optimizedDrawing);
  t(g.m_reserved3);
  t(g.m_serverPassword);
  t(g.m_serverName);
  t(g.m_startDelay);
  t(g.m_crates);
  t(g.m_smallBuyFonts);
  t(g.m_reserved4);
  t(g.m_updateScale);
  t(g.m_showDepotHelp);
  t(g.m_gamesWon);
  t(g.m_gamesLost);
  t(g.m_powerSave);
  t(g.m_showPower);
  t(g.m_resolution);
  t(g.m_reserved5);
  String owner = reading ? String() : GetOwnerName();   // kept for whoever reads the file; not used here
  t(owner);
  t(g.m_minPlayers);
  t(g.m_maxPlayers);
  t(g.m_reserved6);
  t(g.m_maxMissedTurns);
  t(g.m_shotTime);
  t(g.m_statTime);
  t(g.m_port);
  for (uint8_t& reserved : g.m_reserved7) t(reserved);
  t.Record(g.m_players);
  t.Record(g_highScores);
  t.Record(g_highKills);
  t.FlagList(g.m_landscapes.Count(), [&](int i) -> uint8_t& { return g.m_landscapes[i].enabled; });
  t.FlagList(g.m_weapons.Count(), [&](int i) -> uint8_t& { return g.m_weapons[i]->m_enabled; });
  if (!t.Ok()) return kSerializeOverflow;

  if (reading) {
    g.BuildEnabledWeaponList(g.m_weapons, &g.m_enabledWeapons);
    ClampReadSettings(g);
  }
  float hitpoints = (float)g.m_hitpoints;
  ClampFloat(hitpoints, 100.0f, 10000.0f);
  g.m_hitpoints = (int32_t)hitpoints;
  ClampFloat(g.m_powerScale, 0.1f, 10.0f);
  g.m_speedScale = g.m_powerScale;
  ClampFloat(g.m_updateScale, 1.0f, 20.0f);
  return (int)(stream.Processed() - start);
}

} // namespace

// ================
// Game::Serialize
// A record that fails part-way (short, damaged, a table of another version) leaves every setting as it was before
// the read: the current values are kept in a block of their own and read back over whatever the failed read
// changed.
// ================
int Game::Serialize(Stream& stream) {
  if (!stream.IsReading()) return TransferSettings(*this, stream);
  const uint32_t size = SerializedSize();
  uint8_t* backup = size ? (uint8_t*)malloc(size) : nullptr;
  if (!backup || TransferBuffer(backup, size, Stream::Write) < 0) {
    free(backup);
    return kSerializeOverflow;
  }
  int result = TransferSettings(*this, stream);
  if (result < 0) {
    Stream restore;
    restore.Attach(backup, size, Stream::Read);
    TransferSettings(*this, restore);
  } else {
    LogPrintf("Full settings read\n");
  }
  free(backup);
  return result;
}

// ================
// Game::SaveSettings
// The record holds the server password, so the file is kept readable by its owner alone.
// ================
void Game::SaveSettings() {
  String path;
  ProgramFilePath(path, "settings.dat");
  if (m_settingsDamaged) {
    // The damaged file the start-up found moves aside first; where it cannot, it is not written over either.
    String aside(path);
    aside += ".bad";
    if (host::FileExists(path.c_str()) && !host::RenameFile(path.c_str(), aside.c_str())) {
      LogPrintf("Error setting the damaged settings file aside; settings not saved.\n");
      return;
    }
    m_settingsDamaged = 0;
  }
  int result = SaveFile(path.c_str(), true);
  if (result < 1)
    LogPrintf("Error %d saving settings.\n", result);
  else
    LogPrintf("Saved settings %d.\n", result);
}
