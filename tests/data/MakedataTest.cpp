// makedata is deterministic: two runs give byte-identical files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs makedata twice on the same input, into directories a and b under a fresh temporary one, and
// compares the results with diff. Shell returns the command's output and adds an "exit" line when
// its status is not 0, so the text alone tells success from failure.
std::string Shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int rc = pclose(p);
    if (rc != 0) out += "\nexit " + std::to_string(rc);
    return out;
}

TEST(Makedata, TwoRunsGiveIdenticalFiles) {
    std::string bin = std::string(KABOLTER_BIN_DIR) + "/makedata";
    std::string src = KABOLTER_SOURCE_DIR;
    // A writable array, because mkdtemp replaces the X's in place.
    char dirTemplate[] = "/tmp/makedata-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(dirTemplate));
    std::string dir = dirTemplate;
    for (const char* run : {"a", "b"}) {
        std::string cmd = "'" + bin + "' --data '" + src + "/data' --manifest '" + src + "/tools/makedata/manifest.txt' --out '" +
                          dir + "/" + run + "' --music '" + dir + "/" + run + "/music' 2>&1";
        std::string out = Shell(cmd);
        ASSERT_EQ(out.find("exit"), std::string::npos) << out;
    }
    std::string diff = Shell("diff -r '" + dir + "/a' '" + dir + "/b' 2>&1");
    // Empty means diff found nothing and also ended with status 0.
    EXPECT_EQ(diff, "");
    Shell("rm -rf '" + dir + "'");
}

}  // namespace
