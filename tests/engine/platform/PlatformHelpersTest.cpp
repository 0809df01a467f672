// Platform helpers and the timer: numbered free names, path cutting, program-folder paths, timer readings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/HighResTimer.h"
#include "engine/platform/PlatformHelpers.h"
#include "host/Clock.h"
#include "host/HostFiles.h"
#include "host/Registry.h"

// Runs the helpers against real folders made under the test temp directory, and the timer against
// a virtual clock that moves when told to. Each folder name carries the process id, so test
// processes running side by side do not share one. The program folder, the virtual clock and the
// owner variable outlive a single test, so a test that changes one of them puts it back before it
// ends.
TEST(PlatformHelpers, FindFreeNumberedNameSkipsTakenNumbers) {
    std::string dir = std::string(testing::TempDir()) + "numbered_" + std::to_string(getpid()) + "/";
    mkdir(dir.c_str(), 0777);
    fclose(fopen((dir + "shot0000.jpg").c_str(), "wb"));
    fclose(fopen((dir + "shot0001.jpg").c_str(), "wb"));
    String out;
    // Numbers 0 and 1 are taken, so with four digits the first free name ends in 0002; the result
    // 1 says a name was found.
    ASSERT_EQ(FindFreeNumberedName((dir + "shot").c_str(), "", ".jpg", 4, out), 1);
    EXPECT_EQ(std::string(out.c_str()), dir + "shot0002.jpg");
    for (int i = 0; i < 10; ++i)
        fclose(fopen((dir + "d" + std::to_string(i)).c_str(), "wb"));
    // One digit allows d0 to d9, and all ten exist now, so the search runs out and gives 0.
    EXPECT_EQ(FindFreeNumberedName(dir.c_str(), "d", "", 1, out), 0);
    std::string cmd = "rm -rf '" + dir + "'";
    (void)system(cmd.c_str());
}

TEST(PlatformHelpers, PathCutting) {
    char out[260];
    FileNamePart("a\\b\\c.bmp", out);
    EXPECT_STREQ(out, "\\c.bmp");
    FileNamePart("a/b.bmp", out);
    // The separator stays at the front of the part, which is why StripLeadingSlash exists as a
    // separate step.
    EXPECT_STREQ(out, "/b.bmp");
    FileNamePart("plain.bmp", out);
    EXPECT_STREQ(out, "plain.bmp");
    char text[] = "\\shot.0001.jpg";
    StripLeadingSlash(text);
    // Only the last extension goes: ".jpg" is cut and ".0001" stays.
    StripExtension(text);
    EXPECT_STREQ(text, "shot.0001");
}

TEST(PlatformHelpers, ProgramFolderPaths) {
    std::string dir = std::string(testing::TempDir()) + "profile_" + std::to_string(getpid()) + "/";
    mkdir(dir.c_str(), 0777);
    host::SetProgramFolder(dir.c_str());
    String path;
    ExecutablePath(path, "log.txt");
    EXPECT_EQ(std::string(path.c_str()), dir + "log.txt");
    // With true as the third argument the name is taken as given, without the folder in front.
    ExecutablePath(path, "as is", true);
    EXPECT_TRUE(path == "as is");
    EXPECT_EQ(std::string(GetProfileDirectory()), dir);
    const char* made = GetProfileDirectory("saves\\slot1");
    ASSERT_NE(made, nullptr);
    // Both levels are created in one call, and the returned path ends in a backslash, ready for a
    // file name.
    EXPECT_EQ(std::string(made), dir + "saves\\slot1\\");
    EXPECT_TRUE(host::IsDirectory((dir + "saves/slot1").c_str()));
    // A path that climbs out of the program folder is refused with null.
    EXPECT_EQ(GetProfileDirectory("..\\outside"), nullptr);
    // A folder counts as existing too, not just a file.
    EXPECT_EQ(FileExists((dir + "saves").c_str()), 1);
    EXPECT_EQ(FileExists(nullptr), 0);
    host::SetProgramFolder(nullptr);
    std::string cmd = "rm -rf '" + dir + "'";
    (void)system(cmd.c_str());
}

TEST(HighResTimer, ReadsTheElapsedTimeOfTheClock) {
    host::UseVirtualClock(true);
    HighResTimer timer;
    host::AdvanceVirtualClock(2000000);
    EXPECT_NEAR(timer.ElapsedSeconds(), 2.0f, 0.002f);
    // The clock advances in microseconds: 2000000 of them are 2 seconds or 2000 ms.
    EXPECT_EQ(timer.ElapsedMs(), 2000u);
    HighResTimer copy = timer;  // timers are plain values
    timer.Reset();
    EXPECT_EQ(timer.ElapsedMs(), 0u);
    EXPECT_EQ(copy.ElapsedMs(), 2000u);
    host::UseVirtualClock(false);
}

TEST(HighResTimer, TheTickCountWinsWhenTheCounterDrifts) {
    host::UseVirtualClock(true);
    HighResTimer timer;
    timer.m_startCount += 1000000;  // the counter now reads one second short
    host::AdvanceVirtualClock(3000000);
    // By the counter only 2 of the 3 seconds have passed, so a reading near 3.0 must come from the
    // tick count.
    EXPECT_NEAR(timer.ElapsedSeconds(), 3.0f, 0.002f);
    host::UseVirtualClock(false);
}

TEST(PlatformHelpers, OwnerNameComesFromTheDeviceAndIsEmptyWithoutOne) {
    std::string dir = std::string(testing::TempDir()) + "owner_" + std::to_string(getpid()) + "/";
    mkdir(dir.c_str(), 0777);
    host::SetProgramFolder(dir.c_str());
    host::ReloadRegistry();
    setenv("KABOLTER_OWNER", "Ann Example", 1);
    EXPECT_TRUE(GetOwnerName() == "Ann Example");
    // A variable that is set but empty gives the same empty name as no owner.
    setenv("KABOLTER_OWNER", "", 1);
    EXPECT_TRUE(GetOwnerName().IsEmpty());
    unsetenv("KABOLTER_OWNER");
    host::SetProgramFolder(nullptr);
    host::ReloadRegistry();
    std::string cmd = "rm -rf '" + dir + "'";
    (void)system(cmd.c_str());
}
