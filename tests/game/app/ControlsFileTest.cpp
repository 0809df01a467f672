// The default controls come from the device's key list, "controls.dat" brings back the user's keys, and a missing
// or damaged file leaves the defaults.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/Game.h"
#include "tests/host/HeadlessTestHost.h"

namespace {

// Builds games on a made-up device key list and moves their controls through SetDefaultControls
// and LoadSaveControls, where true saves and false loads. The controls are three parallel arrays
// for names, keys and flags, so entry i of each describes the same action. Each load goes into a
// newly made game that already has its defaults, which shows whether a failed load left them
// untouched.
class ControlsFile : public HeadlessTestHost {
protected:
  // A device whose key list gives the same code for keys A and B.
  static std::unique_ptr<Game> MakeGame() {
    std::unique_ptr<Game> game(new Game);
    host::GXKeyList& k = game->Gapi().m_keys;
    k.up.vk = 0x26;
    k.down.vk = 0x28;
    k.left.vk = 0x25;
    k.right.vk = 0x27;
    k.a.vk = 0xC1;
    k.b.vk = 0xC1;
    k.c.vk = 0xC3;
    k.start.vk = 0x86;
    game->SetDefaultControls();
    return game;
  }
  // The key -1 stands for an action without a key. Two actions may share one code, as Exit and
  // Show tutorial do with 0xC1. The full screen key does not come from the device list and carries
  // the fixed flag.
  static void ExpectDefaults(const Game& game, const char* what) {
    struct Row {
      const char* name;
      int32_t key;
      int32_t flags;
    } const rows[] = {
        {"Fire cannon", 0x86, 0}, {"Previous weapon", -1, 0}, {"Next weapon", 0xC3, 0},
        {"Left", 0x25, 0},        {"Up", 0x26, 0},            {"Right", 0x27, 0},
        {"Down", 0x28, 0},        {"Exit", 0xC1, 0},          {"Minimize", -1, 0},
        {"Screen shot", -1, 0},   {"Show tutorial", 0xC1, 0}, {"Toggle full screen", 122, kControlFixed},
        {"Chat Taunt", -1, 0},
    };
    const ControlMap& c = game.m_controls;
    // The counts are asserted first because the loop indexes all three arrays with the same i.
    ASSERT_EQ(c.m_actionNames.Count(), 13) << what;
    ASSERT_EQ(c.m_actionKeys.Count(), 13) << what;
    ASSERT_EQ(c.m_actionFlags.Count(), 13) << what;
    for (int i = 0; i < 13; ++i) {
      EXPECT_STREQ(c.m_actionNames[i].c_str(), rows[i].name) << what << " " << i;
      EXPECT_EQ(c.m_actionKeys[i], rows[i].key) << what << " " << rows[i].name;
      EXPECT_EQ(c.m_actionFlags[i], rows[i].flags) << what << " " << rows[i].name;
    }
  }
};

TEST_F(ControlsFile, DefaultsFollowTheDeviceKeyList) {
  std::unique_ptr<Game> game = MakeGame();
  ExpectDefaults(*game, "defaults");
  game->SetDefaultControls();   // setting them again replaces, never appends
  ExpectDefaults(*game, "twice");
}

TEST_F(ControlsFile, StoredKeysComeBackAndDeletingTheFileRestoresTheDefaults) {
  std::unique_ptr<Game> a = MakeGame();
  // Changes the first and the last action, the latter having no key by default, so both ends of
  // the stored list are checked.
  a->m_controls.m_actionKeys[0] = 0x20;
  a->m_controls.m_actionKeys[12] = 0x0D;
  ASSERT_TRUE(a->LoadSaveControls(true));

  std::unique_ptr<Game> b = MakeGame();
  ASSERT_TRUE(b->LoadSaveControls(false));
  EXPECT_EQ(b->m_controls.m_actionKeys[0], 0x20);
  EXPECT_EQ(b->m_controls.m_actionKeys[12], 0x0D);
  // An action the user did not change must come back with its default key.
  EXPECT_EQ(b->m_controls.m_actionKeys[3], 0x25);
  EXPECT_EQ(b->m_controls.m_actionFlags[11], kControlFixed);

  ASSERT_EQ(remove(Path("controls.dat").c_str()), 0);
  // Needs a new game: the earlier ones already hold changed keys and could not show that the
  // defaults remain.
  std::unique_ptr<Game> c = MakeGame();
  EXPECT_FALSE(c->LoadSaveControls(false));
  ExpectDefaults(*c, "no file");
}

TEST_F(ControlsFile, DamagedFileKeepsTheDefaults) {
  std::unique_ptr<Game> a = MakeGame();
  ASSERT_TRUE(a->LoadSaveControls(true));
  const std::string good = ReadText("controls.dat");
  ASSERT_GT(good.size(), 8u);
  std::string otherVersion = good;
  // The file begins with the low byte of its version number; changing only that leaves the rest
  // well formed, so the refusal must come from the version.
  otherVersion[0] = 2;
  // The cases are an empty file, a cut inside the first number, a loss of just the last byte,
  // another version, and a count of 0x7FFFFFFF with no data behind it. The cut at the last byte
  // matters most for the defaults, as nearly everything has been read by then. The explicit length
  // 8 is needed because the literal contains zeros and would otherwise end after one byte.
  const std::string cases[] = {"", good.substr(0, 3), good.substr(0, good.size() - 1), otherVersion,
                               std::string("\x01\0\0\0\xff\xff\xff\x7f", 8)};
  for (const std::string& bytes : cases) {
    WriteText("controls.dat", bytes);
    std::unique_ptr<Game> b = MakeGame();
    EXPECT_FALSE(b->LoadSaveControls(false)) << bytes.size();
    ExpectDefaults(*b, "damaged");
  }
}

} // namespace
