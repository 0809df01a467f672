// The game object as constructed: the defaults of the fields that no menu shows and of the menu-bound settings.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/Game.h"

namespace {

// Compares a newly constructed Game with tables of expected values. A row joins a label, a pointer
// to a Game member and the value expected there; a loop reads the member through that pointer and
// prints the label on a mismatch. Fields of different types need separate row types, since a
// pointer to member fits one member type only. Every test builds its own Game, so no test can see
// values changed by another.
struct FloatDefault {
  const char* name;
  float Game::*field;
  float expected;
};

// The field must be declared as exactly int32_t in Game; a member of another integer type will not
// compile in this table.
struct IntDefault {
  const char* name;
  int32_t Game::*field;
  int32_t expected;
};

// For the one-byte fields, which the tables below use as flags holding 0 or 1.
struct ByteDefault {
  const char* name;
  uint8_t Game::*field;
  uint8_t expected;
};

// A changed default in the constructor has to be changed here too. The rows are independent, so
// their order is free and one wrong value does not hide the others.
TEST(GameDefaults, FloatFields) {
  const FloatDefault table[] = {
      {"netRate", &Game::m_netRate, 0.0f},        {"shotTime", &Game::m_shotTime, 200.0f},
      {"statTime", &Game::m_statTime, 100.0f},    {"startDelay", &Game::m_startDelay, 3.0f},
      {"gravity", &Game::m_gravity, 4.9f},        {"speedScale", &Game::m_speedScale, 1.0f},
      {"blastScale", &Game::m_blastScale, 0.5f},  {"shotScale", &Game::m_shotScale, 1.0f},
      {"tankScale", &Game::m_tankScale, 1.0f},    {"savedUpdateScale", &Game::m_savedUpdateScale, 8.0f},
      {"aimRadius", &Game::m_aimRadius, 175.0f},  {"windSize", &Game::m_windSize, 8.0f},
      {"updateScale", &Game::m_updateScale, 8.0f}, {"powerScale", &Game::m_powerScale, 1.0f},
      {"creditStart", &Game::m_creditStart, 3000.0f}, {"creditRound", &Game::m_creditRound, 1000.0f},
      {"creditTurn", &Game::m_creditTurn, 0.0f},  {"creditKill", &Game::m_creditKill, 500.0f},
      {"creditDamage", &Game::m_creditDamage, 1.0f}, {"sellBackRate", &Game::m_sellBackRate, 50.0f},
  };
  // The object lives on the heap, as in the other Game tests, and is freed when the test ends.
  std::unique_ptr<Game> game(new Game);
  // The pointer is dereferenced first because unique_ptr offers no ->* operator. The comparison
  // tolerates a few units in the last place, so values such as 4.9 need no exact bit pattern.
  for (const FloatDefault& row : table) EXPECT_FLOAT_EQ((*game).*row.field, row.expected) << row.name;
}

// Several indices and selections start at -1 and not at 0, because 0 is a usable index: a current
// tank of 0 would name the first tank in the list, while -1 names none.
TEST(GameDefaults, IntFields) {
  // States, modes and game types are given by enumerator, so renumbering an enum does not break
  // these rows; plain numbers are compared as they stand.
  const IntDefault table[] = {
      {"state", &Game::m_state, StateNone},        {"maxMissedTurns", &Game::m_maxMissedTurns, 3},
      {"port", &Game::m_port, 24400},              {"maxHumans", &Game::m_maxHumans, 8},
      {"maxComputers", &Game::m_maxComputers, 8}, {"menuOffsetX", &Game::m_menuOffsetX, 60},
      {"shotMargin", &Game::m_shotMargin, 50},     {"currentTank", &Game::m_currentTank, -1},
      {"landSeed", &Game::m_landSeed, -1},         {"controlsAction", &Game::m_controlsAction, -1},
      {"lastListRow", &Game::m_lastListRow, -1},   {"depotSelection", &Game::m_depotSelection, -1},
      {"shotNumber", &Game::m_shotNumber, 1},      {"inputMode", &Game::m_inputMode, InputRepeat},
      {"frameCount", &Game::m_frameCount, 0},      {"gameType", &Game::m_gameType, GameDeathmatch},
      {"detail", &Game::m_detail, 2},              {"difficulty", &Game::m_difficulty, 4},
      {"screenMode", &Game::m_screenMode, ScreenPortrait}, {"humans", &Game::m_humans, 1},
      {"computers", &Game::m_computers, 1},        {"tanksPerTeam", &Game::m_tanksPerTeam, 1},
      {"landSize", &Game::m_landSize, 2},          {"landType", &Game::m_landType, 5},
      {"rounds", &Game::m_rounds, 10},             {"battles", &Game::m_battles, 2},
      {"kickback", &Game::m_kickback, 2},          {"playerSize", &Game::m_playerSize, 1},
      {"explosionSize", &Game::m_explosionSize, 1}, {"windChange", &Game::m_windChange, 3},
      {"demoMode", &Game::m_demoMode, 1},          {"playbackRate", &Game::m_playbackRate, 5},
      {"buyTime", &Game::m_buyTime, 3},            {"hitpoints", &Game::m_hitpoints, 1000},
      {"crates", &Game::m_crates, 30},             {"minPlayers", &Game::m_minPlayers, 2},
      {"maxPlayers", &Game::m_maxPlayers, 8},      {"soundVolume", &Game::m_soundVolume, 100},
      {"battlesPlayed", &Game::m_battlesPlayed, 0}, {"gamesWon", &Game::m_gamesWon, 0},
  };
  std::unique_ptr<Game> game(new Game);
  for (const IntDefault& row : table) EXPECT_EQ((*game).*row.field, row.expected) << row.name;
}

// Two of these defaults matter to other tests: initPending starts at 1, so a first DrawFrame has
// initialisation to do, and powerSave starts at 1, so frames may be paced. Tests that want neither
// must clear them.
TEST(GameDefaults, FlagFields) {
  const ByteDefault table[] = {
      {"initPending", &Game::m_initPending, 1}, {"quit", &Game::m_quit, 0},
      {"minimiseRequest", &Game::m_minimiseRequest, 0}, {"drawingOff", &Game::m_drawingOff, 0},
      {"fullRedraw", &Game::m_fullRedraw, 0},   {"logging", &Game::m_logging, 1},
      {"needKeyboard", &Game::m_needKeyboard, 0}, {"noTouch", &Game::m_noTouch, 0},
      {"hiRes", &Game::m_hiRes, 0},             {"showTips", &Game::m_showTips, 1},
      {"showDepotHelp", &Game::m_showDepotHelp, 1}, {"weatherOn", &Game::m_weatherOn, 1},
      {"debrisOn", &Game::m_debrisOn, 1},       {"trailsOn", &Game::m_trailsOn, 1},
      {"flaresOn", &Game::m_flaresOn, 1},       {"craterDebris", &Game::m_craterDebris, 1},
      {"craterCrackle", &Game::m_craterCrackle, 1}, {"explosionWaves", &Game::m_explosionWaves, 0},
      {"powerSave", &Game::m_powerSave, 1},     {"optimizedDrawing", &Game::m_optimizedDrawing, 1},
      {"showLastAim", &Game::m_showLastAim, 1}, {"settingsRead", &Game::m_settingsRead, 0},
  };
  std::unique_ptr<Game> game(new Game);
  for (const ByteDefault& row : table) EXPECT_EQ((*game).*row.field, row.expected) << row.name;
}

// Covers what the row tables cannot hold: arrays, lists and the data path.
TEST(GameDefaults, FactorTablesAndKeyRecord) {
  std::unique_ptr<Game> game(new Game);
  // The explosion table has four steps and the other two have three; in all three the entry at
  // index 1 is the neutral factor 1.0.
  const float explosion[4] = {0.75f, 1.0f, 1.25f, 1.5f};
  const float shot[3] = {0.65f, 1.0f, 1.25f};
  const float trail[3] = {0.75f, 1.0f, 1.2f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(game->m_explosionFactors[i], explosion[i]);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(game->m_shotSizeFactors[i], shot[i]);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(game->m_trailSizeFactors[i], trail[i]);
  EXPECT_FLOAT_EQ(game->m_netScale[0], 1.0f);
  EXPECT_FLOAT_EQ(game->m_netScale[1], 1.0f);
  // Only the first entry starts at -1; the six after it start at 0.
  EXPECT_EQ(game->m_keyRecord[0], -1);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(game->m_keyRecord[i], 0);
  // ASSERT stops at the first key that is not up and prints its index, where EXPECT could report
  // up to 256 failures.
  for (int key = 0; key < 256; ++key) ASSERT_EQ(game->m_keyDown[key], 0) << key;
  // No tanks, shots or data path exist until something adds them; tests that need the pak file set
  // the path themselves.
  EXPECT_EQ(game->m_tanks.Count(), 0);
  EXPECT_EQ(game->m_shots.Count(), 0);
  EXPECT_TRUE(game->m_dataPath.IsEmpty());
}

}  // namespace
