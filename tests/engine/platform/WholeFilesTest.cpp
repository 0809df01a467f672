// Whole files: lengths, reading into a caller's buffer or a new terminated one, and the replacing write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/WholeFiles.h"

namespace {

// Builds a path private to this process, which the tests use to write, measure and read back small
// files. The success test follows one file through a write, two kinds of read and two
// replacements; the failure test expects -1 from each function and no leftovers.
std::string TempPath(const char* name) {
    return std::string(testing::TempDir()) + "wholefile_" + std::to_string(getpid()) + "_" + name;
}

} // namespace

TEST(WholeFiles, WriteThenReadBack) {
    const std::string path = TempPath("a.txt");
    const char text[] = "land\tseed\n";
    // The 10 counts 4 letters, a tab, 4 letters and a newline, without the zero that ends the
    // literal.
    ASSERT_EQ(WriteWholeFile(text, 10, path.c_str()), 0);
    EXPECT_EQ(FileLength(path.c_str()), 10);

    char into[16];
    // The filler makes a stray write behind the tenth byte visible.
    memset(into, '#', sizeof into);
    EXPECT_EQ(ReadFileInto(path.c_str(), into, sizeof into), 10);
    EXPECT_EQ(0, memcmp(into, text, 10));
    EXPECT_EQ(into[10], '#') << "nothing behind the data";
    EXPECT_EQ(ReadFileInto(path.c_str(), into, 10), 10) << "exactly the buffer's size fits";
    EXPECT_EQ(ReadFileInto(path.c_str(), into, 9), -1) << "larger than the buffer";

    char* whole = nullptr;
    ASSERT_EQ(ReadWholeFile(path.c_str(), &whole), 10);
    // The file holds no zero byte, so this comparison works only because ReadWholeFile adds one
    // behind the data.
    EXPECT_STREQ(whole, text);
    // The buffer belongs to the caller and is released with delete[], even when the file was
    // empty.
    delete[] whole;

    // A second write replaces the file whole; an empty buffer makes an empty file.
    ASSERT_EQ(WriteWholeFile("x", 1, path.c_str()), 0);
    EXPECT_EQ(FileLength(path.c_str()), 1);
    // A null buffer is accepted when the count is 0; with a count of 4 it is refused, as the
    // failure test shows.
    ASSERT_EQ(WriteWholeFile(nullptr, 0, path.c_str()), 0);
    ASSERT_EQ(ReadWholeFile(path.c_str(), &whole), 0);
    EXPECT_STREQ(whole, "");
    delete[] whole;
    unlink(path.c_str());
}

TEST(WholeFiles, FailureCodes) {
    const std::string missing = TempPath("missing.txt");
    const std::string folder = TempPath("folder");
    // A folder exists and can often be opened for reading, so it takes a different path to failure
    // than a missing file.
    mkdir(folder.c_str(), 0700);
    char buffer[4];
    // Starts as a non-null pointer, so the null seen after the first failed read must have been
    // stored by ReadWholeFile.
    char* whole = reinterpret_cast<char*>(buffer);
    struct Case {
        const char* name;
        std::string path;
    };
    const Case unreadable[] = {{"missing", missing}, {"a folder", folder}};
    for (const Case& c : unreadable) {
        EXPECT_EQ(FileLength(c.path.c_str()), -1) << c.name;
        EXPECT_EQ(ReadFileInto(c.path.c_str(), buffer, sizeof buffer), -1) << c.name;
        EXPECT_EQ(ReadWholeFile(c.path.c_str(), &whole), -1) << c.name;
        EXPECT_EQ(whole, nullptr) << c.name;
    }
    EXPECT_EQ(FileLength(nullptr), -1);
    EXPECT_EQ(WriteWholeFile("x", 1, (folder + "/none/x.txt").c_str()), -1) << "cannot open";
    EXPECT_EQ(WriteWholeFile(nullptr, 4, missing.c_str()), -1) << "no data for a count";
    EXPECT_FALSE(FileLength(missing.c_str()) >= 0) << "a failed write makes no file";
    rmdir(folder.c_str());
}
