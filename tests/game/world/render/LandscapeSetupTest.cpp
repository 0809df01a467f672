// Landscape set-up with the game's own "land.txt" and pictures: the background draw among enabled landscapes, the
// land type choice, the rebuild from a kept seed, the client's land width and the weather warm-up.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/PakArchive.h"
#include "engine/platform/PakWriter.h"
#include "game/app/Game.h"

namespace {

std::unique_ptr<Game> MakeGame(int w, int h) {
  std::unique_ptr<Game> g(new Game);
  g->m_dataPath = KABOLTER_BIN_DIR "/data.pak";
  SetPakSourceEnabled(true);
  InitMathTables();
  g->InitLandscapeTable();
  g->m_screenWidth = w;
  g->m_screenHeight = h;
  g->m_hudHeight = 20;
  g->m_landSize = 0;
  return g;
}

}  // namespace

TEST(LandscapeSetupTest, TableHoldsThreeEnabledLandscapes) {
  std::unique_ptr<Game> g = MakeGame(240, 320);
  ASSERT_EQ(g->m_landscapes.Count(), 3);
  const int numbers[] = {8, 18, 20};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g->m_landscapes[i].background, numbers[i]);
    EXPECT_EQ(g->m_landscapes[i].enabled, 1);
  }
  // At exit the table goes with the thumbnails its entries own (a leak shows under the sanitizer build).
  Surface* thumbnail = new Surface;
  ASSERT_TRUE(thumbnail->Create(8, 6));
  g->m_landscapes[1].thumbnail = thumbnail;
  g->FreeLandscapeTable();
  EXPECT_EQ(g->m_landscapes.Count(), 0);
  EXPECT_TRUE(g->InitLandscapeTable());
  EXPECT_EQ(g->m_landscapes.Count(), 3);
}

TEST(LandscapeSetupTest, AllDisabledTakesTheLastOf1001DrawsAndAnEmptyTableTakes15) {
  std::unique_ptr<Game> g = MakeGame(240, 320);
  for (LandscapeEntry& e : g->m_landscapes)
    e.enabled = 0;
  g->m_landSeed = 777;
  SRand(777);
  int last = 0;
  for (int i = 0; i < 1001; ++i)
    last = Rand() % 3;
  ASSERT_TRUE(g->SetupLandscape(-1, true));
  EXPECT_EQ(g->m_landscape.m_backgroundNumber, g->m_landscapes[last].background);

  g->m_landscapes.Free();
  ASSERT_TRUE(g->SetupLandscape(-1, true));
  EXPECT_EQ(g->m_landscape.m_backgroundNumber, 15);
}

TEST(LandscapeSetupTest, SizeAndBoundsFollowTheScreen) {
  std::unique_ptr<Game> g = MakeGame(240, 320);
  g->m_landSize = 2;
  ASSERT_TRUE(g->SetupLandscape(-1, false));
  EXPECT_FLOAT_EQ(g->m_landScale, 3.0f);
  EXPECT_EQ(g->m_landWidth, 720);
  EXPECT_EQ(g->m_landscape.LandWidth(), 720);
  EXPECT_EQ(g->m_landscape.LandHeight(), 300);
  EXPECT_EQ(g->m_trails.m_x1, 730);
  EXPECT_EQ(g->m_trails.m_y0, -160);
  EXPECT_EQ(g->m_flares.m_y1, 500);
  EXPECT_EQ(g->m_landscape.m_walkStep, 15);
  // A client whose server has not announced its land yet sizes the land as a server would, without dividing by 0.
  g->m_networkGame = 1;
  ASSERT_TRUE(g->SetupLandscape(-1, false));
  EXPECT_EQ(g->m_landWidth, 720);
  g->m_serverLandWidth = 1000;
  g->m_serverLandHeight = 600;
  ASSERT_TRUE(g->SetupLandscape(-1, false));
  EXPECT_EQ(g->m_landWidth, 500);
  g->m_networkGame = 0;
}

TEST(LandscapeSetupTest, RandomLandTypeIsTheRandomWalkAboutHalfTheTime) {
  std::unique_ptr<Game> g = MakeGame(240, 320);
  g->m_landType = 5;
  SRand(2024);
  int counts[6] = {0, 0, 0, 0, 0, 0};
  const int n = 300;
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(g->SetupLandscape(-1, false));
    counts[g->m_landscape.m_landType]++;
  }
  EXPECT_NEAR(counts[5], n / 2, n / 8);
  for (int t = 0; t < 5; ++t)
    EXPECT_NEAR(counts[t], n / 10, n / 12) << t;
  g->m_landType = 3;
  ASSERT_TRUE(g->SetupLandscape(-1, false));
  EXPECT_EQ(g->m_landscape.m_landType, 3);
}

TEST(LandscapeSetupTest, KeptSeedRebuildsTheSameLand) {
  std::unique_ptr<Game> g = MakeGame(240, 320);
  SRand(31);
  ASSERT_TRUE(g->SetupLandscape(-1, false));
  g->ShapeTitleLand();
  g->SetupWeatherParticles();
  const int background = g->m_landscape.m_backgroundNumber, type = g->m_landscape.m_landType;
  std::vector<int16_t> heights(g->m_landscape.m_heights.begin(), g->m_landscape.m_heights.end());
  Rand();
  Rand();
  ASSERT_TRUE(g->SetupLandscape(-1, true));
  g->ShapeTitleLand();
  EXPECT_EQ(g->m_landscape.m_backgroundNumber, background);
  EXPECT_EQ(g->m_landscape.m_landType, type);
  EXPECT_EQ(std::vector<int16_t>(g->m_landscape.m_heights.begin(), g->m_landscape.m_heights.end()), heights);
  EXPECT_GT(g->m_landscape.m_layers.Count(), 0);
  g->SetupWeatherParticles();
  EXPECT_EQ(g->m_landscape.m_layers.Count(), 0);   // released once the land was built
}

TEST(LandscapeSetupTest, WeatherIsWarmedUpOverTheWholeSky) {
  std::unique_ptr<Game> g = MakeGame(240, 320);
  for (uint32_t seed = 1; seed < 200; ++seed) {
    SRand(seed);
    ASSERT_TRUE(g->SetupLandscape(-1, false));
    if (!(g->m_weatherRain || g->m_weatherSnow))
      continue;
    g->ShapeTitleLand();
    g->SetupWeatherParticles();
    const int a = (int)(g->ScreenScaleFactor() * 100.0f);
    EXPECT_EQ(g->m_weather.m_kind, g->m_weatherRain ? WeatherRain : WeatherSnow);
    EXPECT_EQ(g->m_weather.m_amount, g->m_weatherRain ? a : (int)(g->ScreenScaleFactor() * 100.0f * 1.5f));
    EXPECT_GT(g->m_weather.Count(), g->m_weather.m_amount / 2);
    float lowest = 0.0f;
    for (int i = 0; i < g->m_weather.Count(); ++i)
      lowest = g->m_weather.At(i).y > lowest ? g->m_weather.At(i).y : lowest;
    EXPECT_GT(lowest, 100.0f);
    return;
  }
  FAIL() << "no seed gave weather";
}

namespace {

// An archive holding the game's bg\08.jpg and land\grass.bmp beside a "land.txt" of the test's own (none when the
// text is null). The loader keeps the first archive it opened, so it is closed on the way in and out.
struct OwnPak {
  OwnPak(const char* landText, const char* fileName) {
    SetPakSourceEnabled(true);   // each test may run alone, before any game switched the pak source on
    PakWriter pak;
    const char* copied[] = {"bg\\08.jpg", "land\\grass.bmp"};
    for (const char* name : copied) {
      const uint8_t* data = nullptr;
      uint32_t size = 0;
      // The data lies in the loader's shared buffer, copied by Add before the next load.
      EXPECT_EQ(LoadDataFile(name, KABOLTER_BIN_DIR "/data.pak", &data, &size), 0) << name;
      EXPECT_EQ(pak.Add(name, data, size), PakWriter::Ok);
    }
    if (landText) {
      EXPECT_EQ(pak.Add("land.txt", landText, (uint32_t)strlen(landText)), PakWriter::Ok);
    }
    path = ::testing::TempDir() + fileName;
    EXPECT_EQ(pak.Write(path.c_str()), PakWriter::Ok);
    g_pak.Close();
  }
  ~OwnPak() { g_pak.Close(); }

  // A game on this archive with only landscape 8 enabled.
  std::unique_ptr<Game> MakeGameOnIt() const {
    std::unique_ptr<Game> g = MakeGame(240, 320);
    g->m_dataPath = path.c_str();
    g->m_landscapes[1].enabled = 0;
    g->m_landscapes[2].enabled = 0;
    return g;
  }

  std::string path;
};

}  // namespace

// A weather line needs exactly three fields and the kind "rain" or "snow"; each such line draws once, and percent 0
// still rains once in a hundred battles. A table without layers is a land all the same.
TEST(LandscapeSetupTest, WeatherLinesOfTheLandTable) {
  struct Case {
    const char* lines;
    int battles, minRain, maxRain, snowy;
  } cases[] = {
      {"grass.bmp\t12\r\nweather\tsnow\r\nweather\tfog\t100\r\nweather\tsnow\t100\tx\r\n", 30, 0, 0, 0},
      {"weather\train\t0\r\n", 300, 1, 9, 0},
      {"grass.bmp\t12\r\nweather\tsnow\t100\r\nweather\train\t49\r\n", 60, 18, 42, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string text = std::string("bg\\08.jpg\r\n{\r\n") + c.lines + "}\r\n";
    OwnPak pak(text.c_str(), "weather-lines.pak");
    std::unique_ptr<Game> g = pak.MakeGameOnIt();
    SRand(5);
    int rainy = 0, snowy = 0;
    for (int i = 0; i < c.battles; ++i) {
      ASSERT_TRUE(g->SetupLandscape(-1, false));
      rainy += g->m_weatherRain;
      snowy += g->m_weatherSnow;
    }
    EXPECT_GE(rainy, c.minRain);
    EXPECT_LE(rainy, c.maxRain);
    EXPECT_EQ(snowy, c.snowy);
    EXPECT_EQ(g->m_quit, 0);
  }
}

// Rain wins over snow when a battle has both.
TEST(LandscapeSetupTest, RainAndSnowTogetherRain) {
  OwnPak pak("bg\\08.jpg\r\n{\r\ngrass.bmp\t12\r\nweather\tsnow\t100\r\nweather\train\t100\r\n}\r\n", "both.pak");
  std::unique_ptr<Game> g = pak.MakeGameOnIt();
  ASSERT_TRUE(g->SetupLandscape(-1, false));
  ASSERT_TRUE(g->m_weatherRain && g->m_weatherSnow);
  g->ShapeTitleLand();
  g->SetupWeatherParticles();
  EXPECT_EQ(g->m_weather.m_kind, WeatherRain);
}

// Each failure returns false; those no loader reports are reported here and end the program after the frame.
TEST(LandscapeSetupTest, FailuresReportAndQuit) {
  struct Case {
    const char* text;          // "land.txt", or none
    const char* error;
    bool quits;
  } cases[] = {
      {nullptr, "Failed to load config file for land.", true},
      {"bg\\18.jpg\r\n{\r\ngrass.bmp\t12\r\n}\r\n", "Failed to find land configuration.", true},
      {"bg\\08.jpg\r\n{\r\nmissing.bmp\t12\r\n}\r\n", "Failed to acquire resource missing.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    OwnPak pak(c.text, "failures.pak");
    std::unique_ptr<Game> g = pak.MakeGameOnIt();
    EXPECT_FALSE(g->SetupLandscape(-1, false));
    EXPECT_EQ(std::string(g->ErrorText()).rfind(c.error, 0), 0u) << g->ErrorText();
    EXPECT_EQ(g->m_quit != 0, c.quits);
  }
}
