// The start-up log blocks: each fact or its failure line, the system block in one write, the clock lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/platform/SystemInfo.h"
#include "host/Clock.h"

namespace {

std::string LogTo(void (*fill)(LogFile&)) {
    std::string path = std::string(testing::TempDir()) + "sysinfo_" + std::to_string(getpid()) + ".txt";
    unlink(path.c_str());
    {
        LogFile log;
        log.SetPath(path.c_str());
        fill(log);
    }
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
            text.append(chunk, n);
        fclose(f);
    }
    unlink(path.c_str());
    return text;
}

} // namespace

TEST(SystemInfo, SystemBlockHasEveryFactOrItsFailureLine) {
    std::string text = LogTo([](LogFile& log) { LogSystemInfo(log); });
    EXPECT_EQ(text.rfind("OEM: ", 0), 0u) << text;
    for (const char* line : {"\nProcessor: ", "\nPlatform: ", "\nMem load: ", "\nMem phys total: ",
                             "\nMem virt avail: "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_TRUE(text.find("\nVersion: ") != std::string::npos || text.find("Could not get version info.") != std::string::npos);
    EXPECT_TRUE(text.find("\nFree disk: ") != std::string::npos || text.find("Could not get disk info.") != std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST(SystemInfo, TimerBlockAndNoDisplay) {
    host::UseVirtualClock(true);
    std::string text = LogTo([](LogFile& log) {
        LogTimerInfo(log);
        EXPECT_EQ(LogDisplayInfo(log, nullptr), 1);
    });
    host::UseVirtualClock(false);
    EXPECT_EQ(text.rfind("QPF: 0 1000000\nQPC: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nGTC: "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    EXPECT_EQ(text.find("GAPI"), std::string::npos);
}
