// The start-up log blocks: each fact or its failure line, the system block in one write, the clock lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/platform/GapiDisplay.h"
#include "engine/platform/LogFile.h"
#include "engine/platform/SystemInfo.h"
#include "host/Clock.h"

namespace {

// Runs one logging function against a new LogFile and returns everything it wrote as a string. The
// tests pass it a small lambda around LogSystemInfo, LogTimerInfo or LogDisplayInfo and then
// search the text for expected lines. Values that depend on the machine are checked by their
// labels alone, while the clock and display tests set up known values first.
std::string LogTo(void (*fill)(LogFile&)) {
    std::string path = std::string(testing::TempDir()) + "sysinfo_" + std::to_string(getpid()) + ".txt";
    unlink(path.c_str());
    {
        // The inner scope destroys the log before the file is opened for reading below.
        LogFile log;
        log.SetPath(path.c_str());
        fill(log);
    }
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        // Each chunk is appended by its length, so zero bytes in the log would not cut the text
        // short.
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
    // With a start position of 0, rfind can match only at the very beginning, which makes it a
    // prefix test.
    EXPECT_EQ(text.rfind("OEM: ", 0), 0u) << text;
    for (const char* line : {"\nProcessor: ", "\nPlatform: ", "\nMem load: ", "\nMem phys total: ",
                             "\nMem virt avail: "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Version and disk space may be unavailable on the machine running the test, so either the
    // fact or its failure line will do.
    EXPECT_TRUE(text.find("\nVersion: ") != std::string::npos || text.find("Could not get version info.") != std::string::npos);
    EXPECT_TRUE(text.find("\nFree disk: ") != std::string::npos || text.find("Could not get disk info.") != std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST(SystemInfo, TimerBlockAndNoDisplay) {
    // The virtual clock makes the frequency a fixed 1000000. The switch outlives this test's
    // objects, so it is turned back below; the checks in between are EXPECTs, which do not leave
    // the test early.
    host::UseVirtualClock(true);
    std::string text = LogTo([](LogFile& log) {
        LogTimerInfo(log);
        // Without a display the call returns 1, and the last check shows that no GAPI lines were
        // added.
        EXPECT_EQ(LogDisplayInfo(log, nullptr), 1);
    });
    host::UseVirtualClock(false);
    EXPECT_EQ(text.rfind("QPF: 0 1000000\nQPC: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nGTC: "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    EXPECT_EQ(text.find("GAPI"), std::string::npos);
}

TEST(SystemInfo, DisplayBlockFromTheDisplayAndTheRawFrameBuffer) {
    std::string text = LogTo([](LogFile& log) {
        GapiDisplay display;
        // The two format flags appear in the log twice, combined as 0x000000a0 and as one readable
        // line each. A row of 240 pixels at 2 bytes gives the pitch of 480.
        display.m_properties = {240, 320, 2, 480, 16, host::kfDirect | host::kfDirect565};
        display.m_dramBuffer = true;
        display.m_keys.up.vk = 38;
        display.m_keys.start.vk = 13;
        EXPECT_EQ(LogDisplayInfo(log, &display), 0);
    });
    const char* lines[] = {"GAPI properties:\n", "width:240 height:320\nxpitch:2 ypitch:480\nffFormat:0x000000a0\n",
                           "format flags:\nPixel values contain actual level information.\n565\nDRAM Buffer: 1\n",
                           "vkUp:    38\n", "vkStart: 13\n\nGETRAWFRAMEBUFFER info\nExtEscape returned "};
    for (const char* line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    // The frame buffer fields are expected only when ExtEscape returned something other than 0,
    // which depends on the machine.
    if (text.find("ExtEscape returned 0\n") == std::string::npos) {
        for (const char* line : {"\nHDC ", "\ncxPixels:", "\ncxStride:", "\npFramePointer: ", "\nwBPP: 16\n", "\nwFormat: "})
            EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    }
    EXPECT_EQ(text.find("DLL path"), std::string::npos) << "no library loaded";
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}
