// Screenshots: numbered JPEG files in the program folder, the first free number (a gap is reused), never an existing
// file overwritten, and a folder that cannot be written leaves nothing and the game going.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/app/Game.h"
#include "host/HostFiles.h"

namespace {

class Screenshots : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kb-shots-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    host::SetProgramFolder(dir.c_str());
    pixels.assign(64 * 48, 0x07E0);
    g_screen.Attach(pixels.data(), 64, 48);
    game.reset(new Game);
  }
  void TearDown() override {
    game.reset();
    g_screen.Detach();
    host::SetProgramFolder(nullptr);
    chmod(dir.c_str(), 0700);
    std::string cmd = "rm -rf '" + dir + "'";
    (void)!system(cmd.c_str());
  }
  bool Exists(const char* name) const {
    struct stat st;
    return stat((dir + "/" + name).c_str(), &st) == 0 && st.st_size > 0;
  }
  void Touch(const char* name) const {
    FILE* f = fopen((dir + "/" + name).c_str(), "wb");
    fputs("keep", f);
    fclose(f);
  }
  std::string dir;
  std::vector<uint16_t> pixels;
  std::unique_ptr<Game> game;
};

TEST_F(Screenshots, NumberedFromZeroAndAGapIsReused) {
  game->TakeScreenshot();
  EXPECT_TRUE(Exists("shot0000.jpg"));
  Touch("shot0001.jpg");
  Touch("shot0002.jpg");
  Touch("shot0004.jpg");
  game->TakeScreenshot();
  EXPECT_TRUE(Exists("shot0003.jpg")) << "the first free number";
  game->TakeScreenshot();
  EXPECT_TRUE(Exists("shot0005.jpg"));
  FILE* f = fopen((dir + "/shot0004.jpg").c_str(), "rb");
  char text[8] = {};
  ASSERT_TRUE(f);
  EXPECT_EQ(fread(text, 1, 4, f), 4u);
  fclose(f);
  EXPECT_STREQ(text, "keep") << "an existing file is never written over";
}

TEST_F(Screenshots, AFolderThatCannotBeWrittenLeavesNoFile) {
  // Root writes into a folder without write permission, but not into /proc.
  const bool root = geteuid() == 0;
  if (root)
    host::SetProgramFolder("/proc/");
  else
    chmod(dir.c_str(), 0500);
  game->TakeScreenshot();
  chmod(dir.c_str(), 0700);
  host::SetProgramFolder(dir.c_str());
  EXPECT_FALSE(Exists("shot0000.jpg"));
  struct stat st;
  EXPECT_NE(stat("/proc/shot0000.jpg", &st), 0);
  EXPECT_GT(game->m_shotNoticeTime, 0.0f) << "the player is told";
  EXPECT_STREQ(game->m_shotNotice.c_str(), "Screen shot not saved");
  game->TakeScreenshot();   // the game goes on: the next one works
  EXPECT_TRUE(Exists("shot0000.jpg"));
}

}  // namespace
