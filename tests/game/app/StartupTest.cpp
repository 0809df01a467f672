// The start-up before the window: the data stage and its failure paths, the log with its header, the low-memory
// question, and errors that reach the user once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/DataFiles.h"
#include "engine/platform/PakArchive.h"
#include "engine/platform/PakWriter.h"
#include "game/app/Game.h"
#include "game/app/HighScoreTable.h"
#include "host/HostFiles.h"
#include "host/Host.h"
#include "host/Window.h"

namespace {

// Runs the start-up stages of a Game in a temporary program folder and reads back what they leave:
// return values, error text, log file, display flags and recorded message boxes. Each test decides
// what lies in the folder first, because a missing, damaged or real data.pak selects the path that
// LoadGameData and PreCreateWindow take. The log, the open archive and the score tables are
// globals that outlive a game, so the log is reset in TearDown and the archive is closed by the
// test that changes data files.
std::string ReadAll(const std::string& path) {
  std::string text;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
  fclose(f);
  return text;
}

// The assertion returns from this helper only and does not stop the calling test; it also keeps
// the null file from being written to.
void WriteAll(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

class Startup : public ::testing::Test {
protected:
  // The start-up reads the game's real tables, so the data stage runs on the build's own archive.
  bool CopyDataPak() {
    std::string pak = ReadAll(std::string(KABOLTER_BIN_DIR) + "/data.pak");
    // An absent file and an empty one both read as an empty text, and either makes the caller skip
    // its test.
    if (pak.empty()) return false;
    WriteAll(folder + "data.pak", pak);
    return true;
  }
  void SetUp() override {
    host::SelectBackend(host::BackendKind::Headless);
    // mkdtemp writes the final name over the six X characters, so this has to be an array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/kabolter-startup-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = std::string(pattern) + "/";
    host::SetProgramFolder(folder.c_str());
    SetPakSourceEnabled(true);   // as the start-up does before the data stage
    game.reset(new Game);
  }
  void TearDown() override {
    // The game goes first, while the log and the folder it may use still exist. After that the log
    // gives up its buffer and path, and only then is the folder removed.
    game.reset();
    g_log.SetBuffering(false);
    g_log.SetPath(nullptr);
    host::SetProgramFolder(nullptr);
    std::string command = "rm -rf '" + folder + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }
  std::string folder;
  std::unique_ptr<Game> game;
};

TEST_F(Startup, MissingDataFileFailsWithItsMessage) {
  struct Case {
    const char* name;
    bool folderInItsPlace;
  } cases[] = {{"no file", false}, {"a folder named data.pak", true}};
  for (const Case& c : cases) {
    std::string path = folder + "data.pak";
    if (c.folderInItsPlace) {
      // The row order matters: the folder is made in the last row and stays there, so a row after
      // it could no longer test a missing file.
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    game->m_dataPath = path.c_str();
    EXPECT_FALSE(game->LoadGameData()) << c.name;
    std::string expected = "Data file not found, please re-install.\n" + path;
    // Compares the beginning only, since the error text may go on after the path.
    EXPECT_EQ(std::string(game->ErrorText()).compare(0, expected.size(), expected), 0) << game->ErrorText();
    // Nothing was read, so nothing may be written over the stored settings.
    EXPECT_EQ(game->m_settingsRead, 0) << c.name;
  }
}

// A data file that is there but damaged, or lacks the weapon table, is an error the user sees (and the run's exit
// status shows), not a silent end; the stored settings stay untouched.
TEST_F(Startup, DamagedDataFileFailsWithAnErrorText) {
  PakWriter noWeapons;
  noWeapons.Add("about.txt", "About", 5);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"cut short", std::string("\x05\x00\x00\x00\x01\x9e\x9d", 7)}, {"no weapon table", ""}};
  for (const Case& c : cases) {
    std::string path = folder + "data.pak";
    // An empty byte string marks the row whose archive is well formed but has no weapon table; it
    // is written by PakWriter instead of from raw bytes.
    if (c.bytes.empty()) {
      ASSERT_EQ(noWeapons.Write(path.c_str()), PakWriter::Ok);
    } else {
      WriteAll(path, c.bytes);
    }
    g_pak.Close();   // the loader keeps the first archive it opened
    game.reset(new Game);
    game->m_dataPath = path.c_str();
    EXPECT_FALSE(game->LoadGameData()) << c.name;
    // Both rows must end in the same message: an archive that cannot be read shows up when the
    // weapon table is asked for.
    EXPECT_NE(std::string(game->ErrorText()).find("Failed to load weapons definitions"), std::string::npos)
        << c.name << ": " << game->ErrorText();
    EXPECT_EQ(game->m_settingsRead, 0) << c.name;
  }
  g_pak.Close();
}

TEST_F(Startup, DataStageWithoutSettingsUsesTheDeviceDefaults) {
  if (!CopyDataPak()) GTEST_SKIP() << "no data.pak in " << KABOLTER_BIN_DIR;
  struct Case {
    const char* name;
    uint8_t noTouch;
    uint32_t modeFlags;
  } cases[] = {{"touch screen, portrait", 0, 0}, {"keypad device, landscape", 1, AppInitialMode32}};
  for (const Case& c : cases) {
    game.reset(new Game);
    game->m_noTouch = c.noTouch;
    game->m_dataPath = (folder + "data.pak").c_str();
    ASSERT_TRUE(game->LoadGameData()) << c.name;
    EXPECT_EQ(game->m_settingsRead, 1) << c.name;
    // The three mode flags are masked out together, so the check also fails if a second one is set
    // beside the expected one.
    EXPECT_EQ(game->Params().flags & (AppInitialMode32 | AppInitialMode64 | AppInitialMode128), c.modeFlags)
        << c.name;
    // (minute + 1) x (second + 1) + milliseconds
    EXPECT_GE(game->m_seed, 1u) << c.name;
    // The largest seed comes from minute 59, second 59 and 999 milliseconds: 60 x 60 + 999 = 4599.
    // The smallest is 1 x 1 + 0.
    EXPECT_LE(game->m_seed, 4599u) << c.name;
  }
}

TEST_F(Startup, ScreenSettingAsksForItsDisplayMode) {
  if (!CopyDataPak()) GTEST_SKIP() << "no data.pak in " << KABOLTER_BIN_DIR;
  // Indexed by the screen setting itself, so the order follows the enumerators. The 0 is the
  // setting that asks for no special mode.
  const uint32_t expected[4] = {AppInitialMode32, AppInitialMode64, 0, AppInitialMode128};
  for (int screen = ScreenLandscape1; screen <= ScreenInverted; ++screen) {
    game.reset(new Game);
    game->m_dataPath = (folder + "data.pak").c_str();
    // The device defaults apply only to keypad devices and known models, so the stored setting stands.
    game->m_screenMode = screen;
    ASSERT_TRUE(game->LoadGameData());
    EXPECT_EQ(game->Params().flags & (AppInitialMode32 | AppInitialMode64 | AppInitialMode128), expected[screen])
        << screen;
  }
}

TEST_F(Startup, FailedStartWritesTheLogAndLeavesTheSettingsAlone) {
  WriteAll(folder + "log.txt", "a log of an earlier run\n");
  WriteAll(folder + "settings.dat", "stored settings");
  // The folder has no data.pak, so the start fails in the data stage, before any settings were
  // read. Saving at that point would replace the user's file with defaults.
  EXPECT_EQ(game->PreCreateWindow(), host::E_FAIL);
  EXPECT_EQ(ReadAll(folder + "settings.dat"), "stored settings");
  std::string log = ReadAll(folder + "log.txt");
  // The earlier text must be gone: a log covers one run and is not appended to.
  EXPECT_EQ(log.find("a log of an earlier run"), std::string::npos) << log;
  EXPECT_EQ(log.compare(0, 15, "Kabolter v3.0\n\n"), 0) << log;
  const char* lines[] = {"Build ", "Timestamp ", "\nDate ", "Path: " , "Profile dir: ",
                         "Data file not found, please re-install."};
  for (const char* line : lines) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(game->m_dataPath, (folder + "data.pak").c_str());
}

TEST_F(Startup, StartWithDataFileGoesOn) {
  if (!CopyDataPak()) GTEST_SKIP() << "no data.pak in " << KABOLTER_BIN_DIR;
  // Two entries more than the tables may keep, so the start-up has to cut the list as well as set
  // the limit.
  for (int i = 0; i < 10; ++i) g_highScores.Insert("Rex", 100 - i);
  EXPECT_EQ(game->PreCreateWindow(), host::S_OK);
  EXPECT_EQ(game->Params().flags & AppUseGapi, (uint32_t)AppUseGapi);
  EXPECT_EQ(game->Params().gdiBitsPerPixel, 16u);
  EXPECT_EQ(game->Params().displayMode, (uint32_t)DisplayMode16);
  EXPECT_STREQ(game->Params().title, "Kabolter");
  EXPECT_TRUE(g_log.IsBuffering());   // held until the deferred initialisation ends
  EXPECT_EQ(g_highScores.m_maxCount, 8);
  EXPECT_EQ(g_highKills.m_maxCount, 8);
  EXPECT_EQ(g_highScores.Count(), 8);
  // Ends the buffering so that the held lines are in the file before it is read.
  g_log.SetBuffering(false);
  std::string log = ReadAll(folder + "log.txt");
  EXPECT_NE(log.find("Using default settings.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Using seed "), std::string::npos) << log;
}

TEST_F(Startup, LowMemoryQuestion) {
  struct Case {
    const char* name;
    double megabytes;
    int answer;        // queued for the first box; 0: no box expected
    bool goesOn;
    uint32_t boxes;
  } cases[] = {
      {"exactly enough", 5.0, 0, true, 0},
      {"plenty", 64.0, 0, true, 0},
      {"short, answered no", 4.99, host::IDNO, false, 1},
      {"short, answered yes", 4.99, host::IDYES, true, 2},
  };
  for (const Case& c : cases) {
    // Recorded boxes add up over the rows, so each row counts from the number before its call.
    uint32_t before = host::RecordedMessageBoxCount();
    // Only the first box gets a queued answer. The second one, shown after a yes, does not change
    // the outcome expected here.
    if (c.answer) host::QueueMessageBoxAnswer(c.answer);
    EXPECT_EQ(game->CheckFreeMemoryAmount(c.megabytes), c.goesOn) << c.name;
    // Has to be an assertion that stops the test, because the box at this index is dereferenced
    // below.
    ASSERT_EQ(host::RecordedMessageBoxCount() - before, c.boxes) << c.name;
    if (c.boxes >= 1) {
      const host::RecordedMessageBox* box = host::RecordedMessageBoxAt(before);
      // The limit is 5 MB and counts as enough; 4.99 is the first row to fall below it.
      EXPECT_STREQ(box->caption, "Low Memory Warning") << c.name;
      EXPECT_EQ(std::string(box->text).find("You only have 4.99 MB of available memory!"), 0u) << c.name;
    }
    if (c.boxes == 2) {
      EXPECT_STREQ(host::RecordedMessageBoxAt(before + 1)->caption, "Warning") << c.name;
    }
  }
}

TEST_F(Startup, ReportErrorReachesTheErrorBoxAndCanBeCleared) {
  game->ReportError("Could not load font file %s.", "fonts\\Arial 14.bmp");
  EXPECT_EQ(std::string(game->ErrorText()).find("Could not load font file fonts\\Arial 14.bmp."), 0u)
      << game->ErrorText();
  // Text from outside is never a format.
  game->ReportError("Failed to acquire resource %s.", "%s%n%x");
  EXPECT_EQ(std::string(game->ErrorText()).find("Failed to acquire resource %s%n%x."), 0u) << game->ErrorText();
  // A null format clears the stored error instead of being formatted.
  game->ReportError(nullptr);
  EXPECT_STREQ(game->ErrorText(), "");
}

TEST_F(Startup, LogPrintfDropsOverLongFormats) {
  std::string path = folder + "log.txt";
  g_log.SetPath(path.c_str());
  // One string serves both sides of the rule: as an argument its length does not matter, as a
  // format it is too long and the call is dropped.
  std::string longFormat(2001, 'x');
  game->LogPrintf("%s", longFormat.c_str());   // a long result is fine, it is cut to the line size
  game->LogPrintf(longFormat.c_str(), 0);
  game->m_logging = 0;
  game->LogPrintf("not logged\n");
  std::string log = ReadAll(path);
  // All 2001 bytes come from the first call. The second was dropped and the third came after
  // logging was switched off, so anything more would mean that one of them got through.
  EXPECT_EQ(log.size(), 2001u);
}

}  // namespace

namespace {

TEST_F(Startup, ImagesThatCannotBeHadAreReportedByTheirBareName) {
  struct Case {
    const char* path;
    const char* reported;
  } cases[] = {
      {"gui\\no such arrow.bmp", "Failed to acquire resource no such arrow."},
      {"panels\\no such title.jpg", "Failed to acquire resource no such title."},
      {"flares/99.bmp", "Failed to acquire resource 99."},
      {"\\plain", "Failed to acquire resource plain."},
  };
  // The path points at a file that was never put there, so no picture can come from an archive.
  game->m_dataPath = (folder + "data.pak").c_str();
  for (const Case& c : cases) {
    Surface* picture = nullptr;
    EXPECT_FALSE(game->AcquireImage(c.path, &picture)) << c.path;
    // The caller's pointer stays null on failure, so it can be tested without looking at the
    // result.
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(std::string(game->ErrorText()).find(c.reported), 0u) << game->ErrorText();
  }
  // Null arguments give a plain false, and the game keeps having no background.
  EXPECT_FALSE(game->AcquireImage(nullptr, nullptr));
  EXPECT_FALSE(game->LoadBackground(nullptr, false));
  EXPECT_EQ(game->m_background, nullptr);
}

}  // namespace
