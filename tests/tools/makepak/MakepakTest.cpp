// makepak: a folder packed by the tool reads back through the engine's reader exactly, and bad inputs are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/PakArchive.h"

namespace {

// Packs small folders with the real makepak program, run through the shell, and reads the result
// back through PakArchive. Each test fills the folder "in" under a root named after the process
// id, so parallel runs stay apart, and writes its archives beside that folder, so a second pack
// never picks up the first one. The last test instead opens the data.pak of the build and compares
// one entry with its source file.
class Makepak : public testing::Test {
protected:
    void SetUp() override {
        root = std::string(testing::TempDir()) + "makepak_" + std::to_string(getpid());
        Run("rm -rf '" + root + "' && mkdir -p '" + root + "/in/gui/Icons'");
    }
    void TearDown() override { Run("rm -rf '" + root + "'"); }
    static int Run(const std::string& command) { return system(command.c_str()); }
    // The folder of rel must already exist, which is why SetUp makes in/gui/Icons. The temporary
    // stream closes at the end of the statement, so the bytes are on disk before Pack starts the
    // tool.
    void Put(const std::string& rel, const std::string& bytes) {
        std::ofstream(root + "/in/" + rel, std::ios::binary) << bytes;
    }
    int Pack(const std::string& out) {
        return Run("'" KABOLTER_BIN_DIR "/makepak' '" + root + "/in' '" + out + "' >/dev/null 2>&1");
    }
    // Failures come back as marker texts, so one string comparison tells a missing entry, a failed
    // read and wrong contents apart.
    std::string ReadEntry(PakArchive& pak, const char* name) {
        uint32_t offset = 0, size = 0;
        if (!pak.FindEntry(name, &offset, &size, nullptr))
            return "<missing>";
        std::string bytes(size, '\0');
        if (!pak.ReadAt(offset, &bytes[0], size))
            return "<short>";
        return bytes;
    }
    std::string root;
};

} // namespace

TEST_F(Makepak, PacksRelativeBackslashNamesWithExactCaseAndContents) {
    // The length 4 is needed: the first byte is zero, and without it the string would end up
    // empty.
    std::string binary("\x00\x01\xFF\xFE", 4);
    Put("weapons.txt", "WeaponTable {}");
    Put("gui/Arrow.bmp", binary);
    Put("gui/Icons/shield.tga", "T");
    Put("empty.txt", "");
    std::string out = root + "/data.pak";
    ASSERT_EQ(Pack(out), 0);
    PakArchive pak;
    ASSERT_EQ(pak.Open(out.c_str()), 1);
    // Four files went in; the folders gui and gui\Icons get no entries of their own.
    EXPECT_EQ(pak.EntryCount(), 4);
    EXPECT_EQ(ReadEntry(pak, "weapons.txt"), "WeaponTable {}");
    EXPECT_EQ(ReadEntry(pak, "gui\\Arrow.bmp"), binary);
    EXPECT_EQ(ReadEntry(pak, "gui\\Icons\\shield.tga"), "T");
    EXPECT_EQ(ReadEntry(pak, "empty.txt"), "");
    EXPECT_EQ(ReadEntry(pak, "gui\\arrow.bmp"), "<missing>");
}

TEST_F(Makepak, OutputIsDeterministic) {
    // Files are written out of name order and partly in a subfolder; both runs must still give the
    // same bytes.
    Put("b.txt", "2");
    Put("a.txt", "1");
    Put("gui/c.bmp", "3");
    ASSERT_EQ(Pack(root + "/one.pak"), 0);
    ASSERT_EQ(Pack(root + "/two.pak"), 0);
    EXPECT_EQ(Run("cmp -s '" + root + "/one.pak' '" + root + "/two.pak'"), 0);
}

TEST_F(Makepak, RefusesANameWithTheByteFFAndAMissingFolder) {
    Put("bad\xFFname.txt", "x");
    EXPECT_NE(Pack(root + "/bad.pak"), 0);
    struct stat st;
    EXPECT_NE(stat((root + "/bad.pak").c_str(), &st), 0);   // nothing half-written is left behind
    EXPECT_NE(Run("'" KABOLTER_BIN_DIR "/makepak' '" + root + "/nowhere' '" + root + "/x.pak' >/dev/null 2>&1"), 0);
}

TEST_F(Makepak, ThePackedGameDataReadsBack) {
    std::string pakPath = KABOLTER_BIN_DIR "/data.pak";
    PakArchive pak;
    // A build without the packed game data skips this test and does not fail it.
    if (!pak.Open(pakPath.c_str()))
        GTEST_SKIP() << "no data.pak in this build";
    EXPECT_NE(ReadEntry(pak, "weapons.txt"), "<missing>");
    std::ifstream source(KABOLTER_SOURCE_DIR "/data/weapons.txt", std::ios::binary);
    std::stringstream text;
    text << source.rdbuf();
    EXPECT_EQ(ReadEntry(pak, "weapons.txt"), text.str());
}
