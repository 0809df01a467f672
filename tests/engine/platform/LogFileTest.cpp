// LogFile: dropped writes without a path, buffering as one block in order, the flush on destruction, timestamps.
#include <dirent.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/platform/LogFile.h"

namespace {

// The log appends to an existing file, so a leftover from an earlier run has to go first.
std::string TempLog(const char* name) {
    std::string path = std::string(testing::TempDir()) + "log_" + std::to_string(getpid()) + "_" + name + ".txt";
    unlink(path.c_str());
    return path;
}

std::string Contents(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return "<none>";
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, n);
    fclose(f);
    return text;
}

// The text against a pattern in which '#' stands for any digit and every other character for itself.
bool MatchesDigitPattern(const std::string& text, const char* pattern) {
    // Equal lengths are checked first because the loop indexes the pattern by the text's length.
    if (text.size() != strlen(pattern))
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '#' ? !isdigit((unsigned char)text[i]) : text[i] != pattern[i])
            return false;
    return true;
}

} // namespace

TEST(LogFile, WithoutAPathEveryWriteIsDropped) {
    // The Application's own log has no path: nothing may land in the working folder under an empty name.
    std::string dir = testing::TempDir() + "kb_log_nopath/";
    // A new working folder makes a file under any relative name visible: it would be the one entry
    // in it.
    mkdir(dir.c_str(), 0700);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    LogFile log;
    log.Write("text\n");
    log.Printf("%d\n", 1);
    // The buffered route is tried as well: ending the buffering writes out held text, and that too
    // must go nowhere without a path.
    log.SetBuffering(true);
    log.Write("held\n");
    log.SetBuffering(false);
    EXPECT_STREQ(log.Path(), "");
    DIR* d = opendir(".");
    int entries = 0;
    while (dirent* e = d ? readdir(d) : nullptr)
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            ++entries;
    if (d)
        closedir(d);
    EXPECT_EQ(entries, 0);
    // The working folder belongs to the whole process, so it is restored for the later tests
    // before the temporary folder is removed.
    ASSERT_EQ(chdir(old), 0);
    rmdir(dir.c_str());
}

TEST(LogFile, PlainWritesAppendAndNullIsIgnored) {
    std::string path = TempLog("plain");
    LogFile log;
    log.SetPath(path.c_str());
    log.Write(nullptr);
    log.Printf(nullptr);
    // The file does not even exist, so a null text returns before anything is opened for writing.
    EXPECT_EQ(Contents(path), "<none>");
    log.Write("one\n");
    log.Printf("%s %d\n", "two", 2);
    EXPECT_EQ(Contents(path), "one\ntwo 2\n");
    unlink(path.c_str());
}

TEST(LogFile, BufferedTextAppearsAsOneBlockWhenBufferingEnds) {
    std::string path = TempLog("buffered");
    LogFile log;
    log.SetPath(path.c_str());
    log.Write("before\n");
    log.SetBuffering(true);
    log.Write("a\n");
    log.Printf("b%d\n", 2);
    // The two buffered writes have not reached the file yet.
    EXPECT_EQ(Contents(path), "before\n");
    log.Flush();    // written out, still buffering
    EXPECT_EQ(Contents(path), "before\na\nb2\n");
    log.Write("c\n");
    EXPECT_TRUE(log.IsBuffering());
    log.SetBuffering(false);
    log.Write("d\n");
    // Once buffering has ended, d goes straight to the file, behind the held c.
    EXPECT_EQ(Contents(path), "before\na\nb2\nc\nd\n");
    unlink(path.c_str());
}

TEST(LogFile, DestroyingABufferingLogWritesItsText) {
    std::string path = TempLog("destroy");
    {
        // The inner block ends the log's life before the file is read, so the text can have
        // arrived through the destructor alone.
        LogFile log;
        log.SetPath(path.c_str());
        log.SetBuffering(true);
        log.Write("kept\n");
    }
    EXPECT_EQ(Contents(path), "kept\n");
    unlink(path.c_str());
}

TEST(LogFile, LongBufferedSessionsReachTheFileInOrder) {
    std::string path = TempLog("long");
    std::string expected;
    LogFile log;
    log.SetPath(path.c_str());
    log.SetBuffering(true);
    // The lines are 22 to 25 bytes long, 98890 bytes in all, which is more than the log holds back
    // at once.
    for (int i = 0; i < 4000; ++i) {
        char line[64];
        snprintf(line, sizeof line, "line %d of the session\n", i);
        log.Write(line);
        expected += line;
    }
    EXPECT_GT(Contents(path).size(), 0u);    // past the limit the held text went out already
    log.SetBuffering(false);
    // The early write and the final one must join without a gap, a repeat or a change of order.
    EXPECT_EQ(Contents(path), expected);
    unlink(path.c_str());
}

TEST(LogFile, TimestampPrefix) {
    std::string path = TempLog("stamp");
    LogFile log;
    log.SetPath(path.c_str());
    // The prefix is the time with milliseconds, then the date, then two spaces. The pattern has a
    // fixed length, so small numbers must be padded with zeros, such as 09 for 9.
    log.m_timestamp = 1;
    log.Write("x\n");
    EXPECT_TRUE(MatchesDigitPattern(Contents(path), "##:##:##:### ##.##.####  x\n"))
        << Contents(path);
    unlink(path.c_str());
}

TEST(LogFile, LongPathIsKeptWhole) {
    // A cut path would name some other file.
    std::string dir = testing::TempDir() + std::string(200, 'd') + "/";
    mkdir(dir.c_str(), 0700);
    // The folder name has 200 characters and the file name 124. Each stays below the usual limit
    // of 255 for one name, while the whole path is longer than 324.
    std::string path = dir + std::string(120, 'p') + ".txt";
    LogFile log;
    log.SetPath(path.c_str());
    EXPECT_STREQ(log.Path(), path.c_str());
    log.Write("whole\n");
    EXPECT_EQ(Contents(path), "whole\n");
    unlink(path.c_str());
    rmdir(dir.c_str());
}
