// The weapon table: derived values, the reading rules of a row, and loading "weapons.txt" with its bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/TextTable.h"
#include "engine/platform/LogFile.h"
#include "game/world/ParticleEffect.h"
#include "WorldTestKit.h"

using worldtest::MakeWeapon;

namespace {

// Binary mode keeps the fixture's line endings as they are stored, so the parser sees the same
// bytes on every platform. A file that can't be opened is not reported here: the result is just an
// empty string.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(KABOLTER_FIXTURES) + "/world/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Cuts a literal at its tabs, so the tests below can write a header and its row as two plain
// strings and pass them to WeaponDef::Read.
StringArray Split(const char* text) {
  StringArray a;
  SplitString(text, "\t", &a);
  return a;
}

// One weapon: the values set on top of the defaults, and the multiplicity and total damage
// expected from them.
struct DerivedCase {
  const char* name;
  std::initializer_list<std::pair<int, float>> values;
  const char* type;
  float multiplicity;
  float total;
};

// The total is normally the default damage of 10 times the multiplicity. A cluster raises cluNum
// to the power of cluRecurse, so 2 and 3 give 8 and a total of 80. With cluNum 1 the recurse value
// itself counts, so 3 is expected and the spawn of 5 is ignored. Fallout is added after the
// product: 10 + 200 = 210. A Utility item ignores the multiplicity, so 300 stays 300 despite a
// spawn of 4.
TEST(WeaponDefTest, DerivedValues) {
  const DerivedCase cases[] = {
      {"defaults", {}, "Shell", 1.0f, 10.0f},
      {"spawn 3", {{WvSpawn, 3}}, "Shell", 3.0f, 30.0f},
      {"spawn 0 counts as one", {{WvSpawn, 0}}, "Shell", 1.0f, 10.0f},
      {"bomblets", {{WvBatSec, 2}}, "Shell", 6.0f, 60.0f},
      {"volley", {{WvSucNum, 3}}, "Shell", 4.0f, 40.0f},
      {"cluNum 1 replaces the product", {{WvCluNum, 1}, {WvCluRecurse, 3}, {WvSpawn, 5}}, "Shell", 3.0f, 30.0f},
      {"cluNum 2 recurse 3", {{WvCluNum, 2}, {WvCluRecurse, 3}}, "Shell", 8.0f, 80.0f},
      {"recurse below 1 counts as 1", {{WvCluNum, 4}, {WvCluRecurse, 0}}, "Shell", 4.0f, 40.0f},
      {"fallout adds 200", {{WvIradiate, 0.5f}}, "Shell", 1.0f, 210.0f},
      {"an item's total is its damage", {{WvSpawn, 4}, {WvDamage, 300}}, "Utility", 4.0f, 300.0f},
      {"huge cluster power saturates", {{WvCluNum, 50}, {WvCluRecurse, 20}}, "Shell", 2147483647.0f,
       21474836480.0f},
  };
  for (const DerivedCase& c : cases) {
    WeaponDef* w = MakeWeapon(c.name, c.values, c.type);
    // 50 to the power 20 must stop at the largest 32-bit integer. A float can't hold 2147483647
    // exactly and rounds it to 2147483648, so the total becomes ten times that, 21474836480.
    EXPECT_FLOAT_EQ(w->Multiplicity(), c.multiplicity) << c.name;
    EXPECT_FLOAT_EQ(w->Value(WvTotalDamage), c.total) << c.name;
    EXPECT_FLOAT_EQ(w->Value(WvOwnedCount), 0.0f) << c.name;
    delete w;
  }
}

TEST(WeaponDefTest, RowWithOnlyANameKeepsEveryDefault) {
  WeaponDef w;
  w.Read(Split("name"), Split("Pea"));
  EXPECT_TRUE(w.m_name == "Pea");
  EXPECT_FLOAT_EQ(w.Value(WvRadius), 20.0f);
  EXPECT_FLOAT_EQ(w.Value(WvDamage), 10.0f);
  EXPECT_FLOAT_EQ(w.Value(WvSize), 1.0f);
  EXPECT_FLOAT_EQ(w.Value(WvSpawn), 1.0f);
  EXPECT_FLOAT_EQ(w.Value(WvCluEnd), 360.0f);
  EXPECT_FLOAT_EQ(w.Value(WvSucSec), 10.0f);
  EXPECT_EQ(w.m_enabled, 1);
  EXPECT_FLOAT_EQ(w.Value(WvTotalDamage), 10.0f);
  // Damage times 10000 over the squared radius times 6.28. The default radius of 20 gives the 400,
  // so the result is about 39.8.
  EXPECT_FLOAT_EQ(w.Value(WvDensity), 10.0f * 10000.0f / (400.0f * 1.0f * 6.28f));
}

TEST(WeaponDefTest, ColumnsByNameInAnyOrder) {
  WeaponDef w;
  // Cells pair with headers by position. A bare file name gains the folder of its column, weapons
  // or flares, while the expBitmap cell is expected back exactly as written.
  w.Read(Split("cost\tbitmap\tflareBmp\texpBitmap\tname\tdummy\tvariance\tunknown"),
         Split("250\tnuke.bmp\t03.bmp\tbursts\\big.bmp\tNuke\t77\t4\tx"));
  EXPECT_TRUE(w.m_name == "Nuke");
  EXPECT_FLOAT_EQ(w.Value(WvCost), 250.0f);
  EXPECT_TRUE(w.m_bitmapPaths[WbBitmap] == "weapons\\nuke.bmp");
  EXPECT_TRUE(w.m_bitmapPaths[WbFlareBmp] == "flares\\03.bmp");
  EXPECT_TRUE(w.m_bitmapPaths[WbExpBitmap] == "bursts\\big.bmp");
  EXPECT_FLOAT_EQ(w.Value(WvOwnedCount), 0.0f);     // the "dummy" read is overwritten
  EXPECT_FLOAT_EQ(w.Value(WvVarianceCopy), 4.0f);
}

TEST(WeaponDefTest, ExtTypeOutsideTheTableIsPlain) {
  WeaponDef w;
  // Code 42 has no entry and falls back to ExtPlain. The second read, into the same object, shows
  // that a valid code replaces that fallback.
  w.Read(Split("extType"), Split("42"));
  EXPECT_EQ(w.Ext(), ExtPlain);
  w.Read(Split("extType"), Split("18"));
  EXPECT_EQ(w.Ext(), ExtSentry);
}

// Gives each test a fresh game, so the weapon and effect lists start empty.
class WeaponLoadTest : public ::testing::Test {
protected:
  worldtest::World world;
  int Parse(const char* fixture) {
    // The parser takes a non-const pointer, so it gets a private, writable copy of the fixture.
    text = ReadFixture(fixture);
    return world.game->ParseWeaponDefinitions(&text[0]);
  }
  std::string text;
};

TEST_F(WeaponLoadTest, RulesOfTheTable) {
  ASSERT_EQ(Parse("weapons_rules.txt"), 0);
  Game& g = *world.game;
  ASSERT_EQ(g.m_particleEffects.Count(), 1);
  EXPECT_TRUE(g.m_particleEffects[0]->m_name == "spark");
  EXPECT_FLOAT_EQ(g.m_particleEffects[0]->m_density, 12.0f);
  // The empty line between the header and the rows disappears; five rows.
  ASSERT_EQ(g.m_weapons.Count(), 5);
  // Sorted by name; indices follow the file's row order.
  const char* names[5] = {"Bad", "Grain", "Mirv", "Shell", "Short"};
  // Indices start at 1 and are given before sorting: Shell is the first row and gets 1, yet stands
  // fourth by name. Code that holds an index must therefore look it up with FindWeaponByIndex and
  // not use it as a list position.
  const int indices[5] = {4, 5, 2, 1, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(g.m_weapons[i]->m_name == names[i]) << i;
    EXPECT_EQ(g.m_weapons[i]->m_index, indices[i]) << names[i];
  }
  WeaponDef* shortRow = g.FindWeaponByName("Short");
  ASSERT_NE(shortRow, nullptr);
  EXPECT_FLOAT_EQ(shortRow->Value(WvDamage), 10.0f);
  EXPECT_FLOAT_EQ(shortRow->Value(WvRadius), 20.0f);
  WeaponDef* bad = g.FindWeaponByName("Bad");
  EXPECT_FLOAT_EQ(bad->Value(WvDamage), 10.0f);      // nothing converted: the default stays
  EXPECT_FLOAT_EQ(bad->Value(WvRadius), 12.0f);      // the number in front is taken
  EXPECT_FLOAT_EQ(bad->Value(WvCost), 1.0f);
  EXPECT_TRUE(g.FindWeaponByName("Shell")->m_bitmapPaths[WbBitmap] == "weapons\\shell.bmp");
  EXPECT_EQ(g.FindWeaponByIndex(2), g.FindWeaponByName("Mirv"));
  EXPECT_EQ(g.FindWeaponByIndex(9), nullptr);
  // "Organic" starts disabled and is missing from the enabled list, which is sorted by cost.
  EXPECT_EQ(g.FindWeaponByName("Grain")->m_enabled, 0);
  // Stops the test here on a wrong count, because the loop below reads entries 0 to 3 directly.
  ASSERT_EQ(g.m_enabledWeapons.Count(), 4);
  for (int i = 1; i < 4; ++i)
    EXPECT_LE(g.m_enabledWeapons[i - 1]->Value(WvCost), g.m_enabledWeapons[i]->Value(WvCost));
  // Grain is still found in the full table above. Only the enabled list leaves it out.
  EXPECT_EQ(FindWeapon(g.m_enabledWeapons, nullptr, "Grain", nullptr, 0), nullptr);
}

TEST_F(WeaponLoadTest, WithoutAnEffectTableTheWeaponsStillLoad) {
  ASSERT_EQ(Parse("weapons_noeffects.txt"), 0);
  EXPECT_EQ(world.game->m_particleEffects.Count(), 0);
  ASSERT_EQ(world.game->m_weapons.Count(), 2);
  // Equal costs keep the name order (a stable sort).
  EXPECT_TRUE(world.game->m_enabledWeapons[0]->m_name == "A");
}

// The two tables load independently: the effect is kept and the result is still 0, with both
// weapon lists empty.
TEST_F(WeaponLoadTest, AMissingWeaponTableIsNoFailure) {
  ASSERT_EQ(Parse("weapons_noweapons.txt"), 0);
  EXPECT_EQ(world.game->m_particleEffects.Count(), 1);
  EXPECT_EQ(world.game->m_weapons.Count(), 0);
  EXPECT_EQ(world.game->m_enabledWeapons.Count(), 0);
}

TEST_F(WeaponLoadTest, AMissingFileIsAClearErrorInTheLog) {
  const std::string logPath = std::string(testing::TempDir()) + "world_weapons_log.txt";
  // Removes the log of an earlier run, whose lines could otherwise satisfy the searches below.
  std::remove(logPath.c_str());
  // The log is a global shared with the other tests, so its path and buffering are saved here and
  // put back below. The checks in between are EXPECT, not ASSERT, because an early return would
  // leave the log redirected.
  const bool buffering = g_log.IsBuffering();
  const std::string oldPath = g_log.Path();
  // Without buffering the messages are in the file by the time it is read back.
  g_log.SetBuffering(false);
  g_log.SetPath(logPath.c_str());
  world.game->m_dataPath = (std::string(testing::TempDir()) + "no-such-folder/data.pak").c_str();
  EXPECT_EQ(world.game->LoadWeaponDefinitions(), -1);
  EXPECT_EQ(world.game->m_weapons.Count(), 0);
  g_log.SetPath(oldPath.c_str());
  g_log.SetBuffering(buffering);
  std::ifstream in(logPath);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string log = ss.str();
  EXPECT_NE(log.find("LoadTextFile returned: "), std::string::npos) << log;
  EXPECT_NE(log.find("g_loaderstatus: "), std::string::npos) << log;
  EXPECT_NE(log.find("g_pakstatus: "), std::string::npos) << log;
  EXPECT_NE(log.find("file: "), std::string::npos) << log;
}

}  // namespace

namespace {

// The game's own arsenal loads by the same rules and uses every behaviour code.
TEST(WeaponDataTest, TheRealWeaponTableLoads) {
  std::ifstream in(std::string(KABOLTER_SOURCE_DIR) + "/data/weapons.txt", std::ios::binary);
  if (!in)
    GTEST_SKIP() << "no data/weapons.txt";
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  worldtest::World world;
  ASSERT_EQ(world.game->ParseWeaponDefinitions(&text[0]), 0);
  Game& g = *world.game;
  EXPECT_GT(g.m_particleEffects.Count(), 0);
  ASSERT_GT(g.m_weapons.Count(), 0);
  WeaponDef* shell = g.FindWeaponByName("Shell");
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(shell->m_type == "Shell");
  // Indexing by Ext() stays in range because codes outside the table read as ExtPlain. For the
  // same reason a mistyped code in the data counts as plain here and is not reported.
  bool used[ExtTypeCount] = {};
  for (int i = 0; i < g.m_weapons.Count(); ++i) {
    const WeaponDef* w = g.m_weapons[i];
    used[w->Ext()] = true;
    EXPECT_FALSE(w->m_name.IsEmpty()) << i;
    EXPECT_TRUE(std::isfinite(w->Value(WvTotalDamage))) << w->m_name.c_str();
    // The density divides by the squared radius, so a row with radius 0 is the kind of data this
    // check can catch.
    EXPECT_TRUE(std::isfinite(w->Value(WvDensity))) << w->m_name.c_str();
    EXPECT_NE(g.FindWeaponByIndex(w->m_index), nullptr);
  }
  // A behaviour code added to the enum without a weapon that uses it fails here.
  for (int e = 0; e < ExtTypeCount; ++e)
    EXPECT_TRUE(used[e]) << "behaviour code " << e << " is not used by any weapon";
}

}  // namespace
