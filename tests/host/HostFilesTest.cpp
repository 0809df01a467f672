// Program folder and path mapping: the safety rule for outside names, backslash mapping, atomic file writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "host/HostFiles.h"

// Checks how program paths, written with backslashes and relative to the program folder, become
// real paths, and what the file calls return when they succeed or fail. The first tests work on
// names alone. The later ones make their own folder, act on real files in it and remove it at the
// end, so their steps build on each other and must stay in order.
TEST(HostFiles, SafeNameTable) {
    // Two dots are refused when they form a whole path component, with either separator: "gui\\.."
    // fails while "a..b" passes. A leading separator, a drive letter, a line feed, an empty name
    // and null are refused too. A space inside a name is accepted.
    struct Case { const char* name; bool safe; } cases[] = {
        {"weapons.txt", true},   {"gui\\arrow.bmp", true}, {"music/Four Ages.it", true}, {"a..b", true},
        {"..", false},           {"..\\x", false},         {"gui\\..\\..\\x", false},    {"x/../y", false},
        {"/etc/passwd", false},  {"\\x", false},           {"C:\\x", false},             {"", false},
        {nullptr, false},        {"a\nb", false},          {"gui\\..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::IsSafeName(c.name), c.safe) << (c.name ? c.name : "null");
}

TEST(HostFiles, BackslashesBecomeSlashesAndLongPathsAreRefused) {
    char out[32];
    ASSERT_TRUE(host::MapPath("gui\\arrow.bmp", out, sizeof out));
    EXPECT_STREQ(out, "gui/arrow.bmp");
    // Forty characters do not fit in 32 bytes. The refusal also empties the buffer, so the
    // "gui/arrow.bmp" left by the call above cannot be mistaken for a result.
    EXPECT_FALSE(host::MapPath(std::string(40, 'x').c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(HostFiles, ProgramFolderAndProgramFilePath) {
    host::SetProgramFolder("/tmp/kabolter-home");
    // The folder was set without a final slash and comes back with one, so a file name can be
    // appended directly.
    EXPECT_STREQ(host::ProgramFolder(), "/tmp/kabolter-home/");
    char out[256];
    ASSERT_TRUE(host::ProgramFilePath("gui\\arrow.bmp", out, sizeof out));
    EXPECT_STREQ(out, "/tmp/kabolter-home/gui/arrow.bmp");
    EXPECT_FALSE(host::ProgramFilePath("..\\settings.dat", out, sizeof out));
    // Null goes back to the default folder, which the check below needs and which keeps this
    // test's folder from staying set for later tests.
    host::SetProgramFolder(nullptr);
    char exe[host::kMaxPath];
    ASSERT_TRUE(host::ExecutableFile(exe, sizeof exe));
    if (!getenv("KABOLTER_HOME")) {
        // The range ends one past the last slash, so the slash is kept: "/a/b/prog" gives "/a/b/",
        // the same form that ProgramFolder returns. With KABOLTER_HOME set the comparison is
        // skipped.
        std::string folder(exe, strrchr(exe, '/') + 1);
        EXPECT_EQ(folder, host::ProgramFolder());
    }
}

TEST(HostFiles, AtomicWriteReplacesAndAFailureKeepsTheOldFile) {
    std::string dir = std::string(testing::TempDir()) + "hostfiles_" + std::to_string(getpid());
    ASSERT_EQ(host::MakeDirectory(dir.c_str()), 0);
    // The result tells a new folder (0) from one that was already there (1).
    EXPECT_EQ(host::MakeDirectory(dir.c_str()), 1);
    std::string path = dir + "\\file.dat";  // a program path
    ASSERT_EQ(host::WriteFileAtomic(path.c_str(), "old", 3), 0);
    // The file was written through the backslash path and is measured through the slash path,
    // which shows that both name the same file.
    EXPECT_EQ(host::FileSize((dir + "/file.dat").c_str()), 3);
    ASSERT_EQ(host::WriteFileAtomic(path.c_str(), "newer", 5), 0);
    EXPECT_EQ(host::FileSize(path.c_str()), 5);
    // The missing parent folder is not created; the write fails with the same code as in the
    // read-only folder below.
    EXPECT_EQ(host::WriteFileAtomic((dir + "/missing/x.dat").c_str(), "x", 1), -11);

    chmod(dir.c_str(), 0555);   // a read-only folder: no temporary file can be made
    if (access(dir.c_str(), W_OK) != 0) {  // root writes anyway
        EXPECT_EQ(host::WriteFileAtomic(path.c_str(), "lost", 4), -11);
        EXPECT_EQ(host::FileSize(path.c_str()), 5);
    }
    // Deleting a file needs write permission on its folder, so this must come before RemoveFile.
    chmod(dir.c_str(), 0755);
    EXPECT_TRUE(host::FileExists(path.c_str()));
    EXPECT_TRUE(host::IsDirectory(dir.c_str()));
    EXPECT_TRUE(host::RemoveFile(path.c_str()));
    EXPECT_FALSE(host::FileExists(path.c_str()));
    EXPECT_EQ(host::FileSize(path.c_str()), -1);
    rmdir(dir.c_str());
}

// The temporary files of saves whose process is gone (or of this process) are removed; another file of the same
// name shape of a running writer, other names and folders are left alone.
TEST(HostFiles, StaleTemporaryFilesOfAKilledSaveAreRemoved) {
    char pattern[] = "/tmp/kabolter-stale-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = std::string(pattern) + "/";
    const std::string target = dir + "settings.dat";
    auto touch = [](const std::string& path) {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        fputs("password", f);
        fclose(f);
    };
    // This number is above the highest process id Linux gives out, so no running process can own
    // the file.
    const std::string gone = target + ".tmp999999999";
    const std::string mine = target + ".tmp" + std::to_string((long)getpid());
    const std::string running = target + ".tmp1";             // init always runs
    // The part after ".tmp" is not a plain number, so the name does not count as a temporary file
    // of a save.
    const std::string other = target + ".tmp12x";
    const std::string otherFile = dir + "controls.dat.tmp999999999";
    for (const std::string* p : {&gone, &mine, &running, &other, &otherFile})
        touch(*p);
    const std::string folderOfThatName = target + ".tmp999999998";
    ASSERT_EQ(mkdir(folderOfThatName.c_str(), 0700), 0);

    // The two removed are the file of the dead process and the one with this process's own id.
    EXPECT_EQ(host::RemoveStaleTemporaryFiles(target.c_str()), 2);
    struct stat st;
    EXPECT_NE(stat(gone.c_str(), &st), 0);
    EXPECT_NE(stat(mine.c_str(), &st), 0);
    EXPECT_EQ(stat(running.c_str(), &st), 0);
    EXPECT_EQ(stat(other.c_str(), &st), 0);
    EXPECT_EQ(stat(otherFile.c_str(), &st), 0);
    EXPECT_EQ(stat(folderOfThatName.c_str(), &st), 0);
    EXPECT_TRUE(host::CanCreateFiles(dir.c_str()));
    EXPECT_FALSE(host::CanCreateFiles(target.c_str()));    // no folder of that name
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(system(command.c_str()), 0);
}
