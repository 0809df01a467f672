// "settings.dat": every field survives a round trip at its place, only version 34 is read, table indices, the
// three scales and every value later code multiplies or steps are clamped, a short or damaged record leaves the settings as they were, and the file is kept
// readable by its owner alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "game/app/Game.h"
#include "game/app/HighScoreTable.h"
#include "game/world/WeaponDef.h"
#include "tests/host/HeadlessTestHost.h"

namespace {

// Writes a game's settings into a byte record, reads the record into a second game and compares
// the two, either field by field or by recording the second game again. Record and Read are the
// two directions of TransferBuffer, and the Put and Get helpers patch or inspect single values at
// fixed offsets between them. The high score and kill tables are globals that belong to the record
// too, so they are emptied around each test, and inside a test wherever old entries could pass for
// read ones.
typedef std::vector<uint8_t> Bytes;

// The buffer is sized by SerializedSize, and the write must report exactly that many bytes, so a
// size that disagrees with the writer shows up in each test that makes a record.
Bytes Record(Game& game) {
  Bytes bytes(game.SerializedSize());
  EXPECT_EQ(game.TransferBuffer(bytes.data(), (uint32_t)bytes.size(), Stream::Write), (int)bytes.size());
  return bytes;
}

// Takes the bytes by value: TransferBuffer works on a writable pointer in both directions, and the
// caller's record has to stay as it was for later comparisons.
int Read(Game& game, Bytes bytes) {
  return game.TransferBuffer(bytes.data(), (uint32_t)bytes.size(), Stream::Read);
}

// Lowest byte first, whatever the host's own order: 34 becomes 22 00 00 00 in hex. The cast to
// unsigned keeps the shift well defined for negative values.
void PutInt(Bytes& bytes, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
}

// Copies the bit pattern with memcpy, since reading a float through an int pointer is undefined in
// C++.
void PutFloat(Bytes& bytes, size_t at, float f) {
  int32_t v;
  memcpy(&v, &f, 4);
  PutInt(bytes, at, v);
}

// Collects the bytes in an unsigned value because shifting a set top bit into a signed int could
// overflow; the sign comes back with the last cast.
int32_t GetInt(const Bytes& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= (uint32_t)bytes[at + i] << (8 * i);
  return (int32_t)v;
}

class SettingsFile : public HeadlessTestHost {
protected:
  void SetUp() override {
    HeadlessTestHost::SetUp();
    ClearTables();
  }
  void TearDown() override {
    ClearTables();
    HeadlessTestHost::TearDown();
  }
  // Names and values are parallel lists, so both are freed together; freeing one alone would leave
  // entries without their other half.
  static void ClearTables() {
    g_highScores.m_names.Free();
    g_highScores.m_values.Free();
    g_highKills.m_names.Free();
    g_highKills.m_values.Free();
  }
  // A game with the given numbers of landscape entries and weapons, as the data stage leaves them.
  static std::unique_ptr<Game> MakeGame(int landscapes, int weapons) {
    std::unique_ptr<Game> game(new Game);
    for (int i = 0; i < landscapes; ++i) game->m_landscapes.Append(LandscapeEntry{nullptr, 1, i});
    for (int i = 0; i < weapons; ++i) game->m_weapons.Append(new WeaponDef);
    return game;
  }
  // Every stored field away from its default (the table indices within their ranges).
  static void ChangeEveryField(Game& g) {
    // Each within the range a reader holds it to, and none at its default.
    const struct {
      int32_t Game::*field;
      int32_t value;
    } ints[] = {
        {&Game::m_highContrast, 1001}, {&Game::m_tankPreset, 1002},   {&Game::m_humans, 3},
        {&Game::m_computers, 4},       {&Game::m_tanksPerTeam, 5},    {&Game::m_gameType, 0},
        {&Game::m_landSize, 4},        {&Game::m_landType, 1},        {&Game::m_rounds, 7},
        {&Game::m_battles, 3},         {&Game::m_kickback, 1},        {&Game::m_windStrength, 2},
        {&Game::m_windChange, 1},      {&Game::m_reserved1, 1013},    {&Game::m_demoMode, 2},
        {&Game::m_battlesPlayed, 1015}, {&Game::m_shotsFired, 1016},  {&Game::m_launchCount, 1017},
        {&Game::m_soundVolume, 40},    {&Game::m_musicVolume, 60},    {&Game::m_buyTime, 1},
        {&Game::m_reserved2, 1021},    {&Game::m_crates, 70},         {&Game::m_gamesWon, 1023},
        {&Game::m_gamesLost, 1024},    {&Game::m_reserved5, 1025},    {&Game::m_minPlayers, 5},
        {&Game::m_maxPlayers, 12},     {&Game::m_reserved6, 1028},    {&Game::m_maxMissedTurns, 9},
        {&Game::m_port, 1030}};
    // The fields are reached through member pointers, so a new stored field is covered by one more
    // table row. A field left out keeps its default, and a reader that skips it would then go
    // unnoticed.
    for (const auto& i : ints) g.*i.field = i.value;
    uint8_t Game::*bytes[] = {
        &Game::m_trailsOn,      &Game::m_flaresOn,       &Game::m_explosionWaves, &Game::m_craterDebris,
        &Game::m_craterCrackle, &Game::m_textStatic,     &Game::m_metricsSet,     &Game::m_autoScroll,
        &Game::m_relativeTurrets, &Game::m_tracking,     &Game::m_showTips,       &Game::m_showTurn,
        &Game::m_showBlastCircles, &Game::m_showPoints,  &Game::m_showFramerate,  &Game::m_showAiStats,
        &Game::m_buryTanks,     &Game::m_soundOn,        &Game::m_musicOn,        &Game::m_stereo,
        &Game::m_showTankStats, &Game::m_variance,       &Game::m_utilityTurn,    &Game::m_showLastAim,
        &Game::m_showTeamColor, &Game::m_randomizeTurns, &Game::m_colorizeTeam,   &Game::m_chatter,
        &Game::m_drawSmoke,     &Game::m_optimizedDrawing, &Game::m_reserved3,    &Game::m_smallBuyFonts,
        &Game::m_reserved4,     &Game::m_showDepotHelp,  &Game::m_powerSave,      &Game::m_showPower};
    // Counts up from 100 to 135 over the 36 flags. As no two are equal, a flag read into its
    // neighbour's place changes the second record.
    uint8_t b = 100;
    for (auto field : bytes) g.*field = b++;
    float Game::*floats[] = {&Game::m_netRate,     &Game::m_creditDamage, &Game::m_creditKill, &Game::m_creditTurn,
                             &Game::m_creditRound, &Game::m_creditStart,  &Game::m_sellBackRate,
                             &Game::m_startDelay,  &Game::m_shotTime,     &Game::m_statTime};
    // The step is added before the value is stored, so the fields get 1.75, 3.25 and so on up to
    // 15.25. These are exact in binary, so they can be compared without a tolerance.
    float f = 0.25f;
    for (auto field : floats) g.*field = (f += 1.5f);
    g.m_detail = 3;
    g.m_difficulty = 9;
    g.m_screenMode = ScreenLandscape2;
    g.m_playerSize = 2;
    g.m_explosionSize = 0;
    g.m_playbackRate = 1;
    g.m_hitpoints = 2500;
    g.m_powerScale = 3.5f;
    g.m_updateScale = 12.0f;
    for (int i = 0; i < 6; ++i) g.m_reserved7[i] = (uint8_t)(i + 1);
    g.m_serverPassword = "hunter2";
    g.m_serverName = "Hill fort";
    g.m_resolution = "640x480";
    g.m_players.Set("Ann", "Red", 3, 8);
    g.m_players.Set("Bob", "Blue", 4, 8);
    g_highScores.Insert("Ann", 700);
    g_highKills.Insert("Bob", 12);
    // Landscapes lose the even entries and weapons the odd ones, so that the two flag lists cannot
    // be mistaken for each other.
    for (int i = 0; i < g.m_landscapes.Count(); i += 2) g.m_landscapes[i].enabled = 0;
    for (int i = 1; i < g.m_weapons.Count(); i += 2) g.m_weapons[i]->m_enabled = 0;
  }
};

TEST_F(SettingsFile, EveryFieldSurvivesTheRoundTripAtItsPlace) {
  // Different list lengths, 5 and 7, make a swapped count visible as well.
  std::unique_ptr<Game> a = MakeGame(5, 7);
  ChangeEveryField(*a);
  Bytes stored = Record(*a);
  // The fixed part of the record, up to the first text.
  EXPECT_EQ(GetInt(stored, 0), 34);
  EXPECT_EQ(GetInt(stored, 4), 3);         // Detail
  // The offsets below are part of the file format: a field inserted before them moves everything
  // behind it and makes stored files unreadable, even though a round trip with the same code would
  // still succeed.
  EXPECT_EQ(GetInt(stored, 188), a->m_buyTime);
  EXPECT_EQ(GetInt(stored, 220), 2500);    // Hitpoints
  // Both texts end in a zero byte and follow each other without padding: 8 bytes for the password
  // and 10 for the server name.
  EXPECT_EQ(memcmp(&stored[231], "hunter2\0Hill fort\0", 18), 0);

  // The tables still hold what ChangeEveryField put in. Without this the count of 1 further down
  // would hold even if the reader skipped them.
  ClearTables();
  std::unique_ptr<Game> b = MakeGame(5, 7);
  ASSERT_EQ(Read(*b, stored), (int)stored.size());
  EXPECT_EQ(Record(*b), stored);           // byte for byte: nothing was dropped or misplaced
  EXPECT_EQ(b->m_windStrength, a->m_windStrength);
  EXPECT_STREQ(b->m_serverPassword.c_str(), "hunter2");
  EXPECT_EQ(b->m_players.Count(), 2);
  EXPECT_EQ(g_highScores.Count(), 1);
  EXPECT_EQ(b->m_landscapes[0].enabled, 0);
  EXPECT_EQ(b->m_weapons[1]->m_enabled, 0);
  // Of 7 weapons, numbers 1, 3 and 5 were switched off, which leaves 4.
  EXPECT_EQ(b->m_enabledWeapons.Count(), 4);   // the sorted list is rebuilt from the flags read
  EXPECT_FLOAT_EQ(b->m_speedScale, 3.5f);
}

TEST_F(SettingsFile, OnlyVersion34IsRead) {
  std::unique_ptr<Game> a = MakeGame(2, 2);
  ChangeEveryField(*a);
  Bytes stored = Record(*a);
  for (int32_t version : {0, 33, 35, -34}) {
    Bytes other = stored;
    PutInt(other, 0, version);
    std::unique_ptr<Game> b = MakeGame(2, 2);
    EXPECT_EQ(Read(*b, other), -1) << version;
    // 2 is the default and the record holds 3, so this shows that the rejected record did not
    // reach the game.
    EXPECT_EQ(b->m_detail, 2) << version;
    EXPECT_STREQ(b->m_serverPassword.c_str(), "") << version;
  }
}

TEST_F(SettingsFile, ReadingClampsTableIndicesAndScales) {
  // The smallest int is written as a difference because 2147483648 does not fit an int as a
  // literal.
  const int32_t kMax = 2147483647, kMin = -2147483647 - 1;
  struct Case {
    int32_t Game::*field;
    int32_t stored;
    int32_t expected;
  } cases[] = {
      {&Game::m_detail, 9, 3},          {&Game::m_detail, -1, 0},       {&Game::m_difficulty, 0, 1},
      {&Game::m_difficulty, 11, 10},    {&Game::m_screenMode, -5, 0},   {&Game::m_screenMode, 4, 3},
      {&Game::m_playerSize, 3, 2},      {&Game::m_explosionSize, 4, 3}, {&Game::m_explosionSize, -2, 0},
      {&Game::m_playbackRate, 99, 5},   {&Game::m_playbackRate, -1, 0}, {&Game::m_rounds, -7, 1},
      // Values later code multiplies, counts with or steps up: volumes scale to the mixer's 0..255, the
      // statistics go up by one, players and tanks are made by the count.
      {&Game::m_soundVolume, 10000000, 100}, {&Game::m_musicVolume, kMin, 0},
      {&Game::m_launchCount, kMax, 999999999}, {&Game::m_battlesPlayed, kMax, 999999999},
      {&Game::m_shotsFired, -5, 0},     {&Game::m_gamesWon, kMax, 999999999}, {&Game::m_gamesLost, kMin, 0},
      {&Game::m_humans, kMax, 8},       {&Game::m_computers, -1, 0},    {&Game::m_tanksPerTeam, kMax, 5},
      {&Game::m_rounds, kMax, 10},      {&Game::m_battles, 0, 1},       {&Game::m_crates, kMax, 100},
      {&Game::m_landType, 6, 5},        {&Game::m_landSize, kMin, 0},   {&Game::m_windStrength, 4, 3},
      {&Game::m_maxMissedTurns, 0, 1},  {&Game::m_port, 70000, 24400},  {&Game::m_port, 24401, 24401},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Game> a = MakeGame(0, 0);
    // The extreme value enters the record through the game's own writer, so the table needs no
    // offset for each field. The get() is needed because unique_ptr has no ->* operator.
    a.get()->*c.field = c.stored;
    Bytes stored = Record(*a);
    PutInt(stored, 220, 50);          // Hitpoints below the floor
    PutFloat(stored, 132, 12.5f);     // Power Scale above the ceiling, though the menu stops at 5
    std::unique_ptr<Game> b = MakeGame(0, 0);
    ASSERT_EQ(Read(*b, stored), (int)stored.size());
    // Most rows end at the nearest limit, such as 11 to 10 for the difficulty. The port does not:
    // 70000 becomes 24400 and not 65535, while 24401 passes unchanged.
    EXPECT_EQ(b.get()->*c.field, c.expected) << c.stored;
    EXPECT_EQ(b->m_hitpoints, 100);
    EXPECT_FLOAT_EQ(b->m_powerScale, 10.0f);
    // The speed scale is not patched here; it has to follow the power scale after the limit of 10
    // was applied, not the stored 12.5.
    EXPECT_FLOAT_EQ(b->m_speedScale, 10.0f);
  }
}

TEST_F(SettingsFile, ReadingHoldsTheEconomyAndTimesToFiniteRanges) {
  // An infinity goes to the end of the range on its side, but a NaN has no side, so each field
  // needs a value of its own for it: 1 for the damage credit, 200 for the shot time.
  const float kInf = std::numeric_limits<float>::infinity(), kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float Game::*field;
    float stored;
    float expected;
  } cases[] = {
      {&Game::m_creditStart, 3.4e38f, 10000.0f}, {&Game::m_creditKill, -kInf, 0.0f},
      {&Game::m_creditDamage, kNaN, 1.0f},       {&Game::m_sellBackRate, 1e9f, 100.0f},
      {&Game::m_netRate, kInf, 1000.0f},         {&Game::m_shotTime, kNaN, 200.0f},
      {&Game::m_statTime, -1.0f, 0.0f},          {&Game::m_startDelay, 2.5f, 2.5f},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Game> a = MakeGame(0, 0);
    a.get()->*c.field = c.stored;
    Bytes stored = Record(*a);
    std::unique_ptr<Game> b = MakeGame(0, 0);
    ASSERT_EQ(Read(*b, stored), (int)stored.size());
    // An exact comparison also catches a NaN that got through, since a NaN equals nothing.
    EXPECT_EQ(b.get()->*c.field, c.expected) << c.stored;
  }
}

TEST_F(SettingsFile, ShortOrDamagedRecordsLeaveTheSettings) {
  std::unique_ptr<Game> a = MakeGame(3, 3);
  ChangeEveryField(*a);
  Bytes stored = Record(*a);
  // Each list is a 4 byte count followed by one byte per entry, here 3 landscapes and 3 weapons,
  // 14 bytes together.
  const size_t flagLists = (4 + 3) + (4 + 3);
  // Texts and names make the front of the record vary in length, so the positions are counted back
  // from the end. The table sizes are asked for before ClearTables, while the tables still hold
  // what was stored.
  const size_t killsAt = stored.size() - flagLists - g_highKills.SerializedSize();
  const size_t scoresAt = killsAt - g_highScores.SerializedSize();
  ClearTables();
  std::unique_ptr<Game> fresh = MakeGame(3, 3);
  const Bytes defaults = Record(*fresh);

  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"version only", Bytes(stored.begin(), stored.begin() + 4)},
      {"cut in the fixed part", Bytes(stored.begin(), stored.begin() + 100)},
      {"cut in the password", Bytes(stored.begin(), stored.begin() + 234)},
      {"last flag missing", Bytes(stored.begin(), stored.end() - 1)},
      {"top list of another version", stored},
      {"negative weapon count", stored},
  };
  // Replaces the first number of the score table, which the reader must refuse although the fields
  // before it are intact.
  PutInt(cases[4].bytes, scoresAt, 2);
  // The weapon list takes the last 7 bytes, so its count starts there. A negative count must not
  // be used as a length.
  PutInt(cases[5].bytes, stored.size() - 7, -1);
  for (const Case& c : cases) {
    std::unique_ptr<Game> b = MakeGame(3, 3);
    EXPECT_LT(Read(*b, c.bytes), 0) << c.name;
    // Comparing whole records shows that reading is all or nothing: even with just the last byte
    // missing, none of the good fields before it may have been applied, nor the global tables
    // filled.
    EXPECT_EQ(Record(*b), defaults) << c.name;
  }
}

TEST_F(SettingsFile, ListLongerThanTheTableIsSteppedOver) {
  std::unique_ptr<Game> a = MakeGame(6, 3);
  ChangeEveryField(*a);
  Bytes stored = Record(*a);
  std::unique_ptr<Game> b = MakeGame(4, 3);   // fewer landscapes than stored
  ASSERT_EQ(Read(*b, stored), (int)stored.size());
  // The stored flags of landscapes 0 and 2 are off, yet both stay on: a list that does not fit is
  // ignored as a whole, not applied to the first four entries.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b->m_landscapes[i].enabled, 1) << i;
  // The weapon list behind it is still read from its place.
  EXPECT_EQ(b->m_weapons[0]->m_enabled, 1);
  EXPECT_EQ(b->m_weapons[1]->m_enabled, 0);
  EXPECT_EQ(b->m_port, a->m_port);
}

TEST_F(SettingsFile, SavedFileIsOwnerOnlyAndLoadsBack) {
  // Saving over an existing file is the harder case, because opening a file for writing keeps the
  // permissions it already has. With a new file the mode could come from its creation alone.
  WriteText("settings.dat", "old");
  ASSERT_EQ(chmod(Path("settings.dat").c_str(), 0644), 0);
  std::unique_ptr<Game> a = MakeGame(1, 1);
  ChangeEveryField(*a);
  a->SaveSettings();
  struct stat info;
  ASSERT_EQ(stat(Path("settings.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::unique_ptr<Game> b = MakeGame(1, 1);
  // LoadFile returns the number of bytes taken, so equality with the file size also shows that
  // nothing was left over at the end.
  EXPECT_EQ(b->LoadFile(Path("settings.dat").c_str()), (int)info.st_size);
  EXPECT_EQ(b->m_gamesWon, a->m_gamesWon);
}

} // namespace
