// ReadFileToBuffer leaves a terminated text on every path; ReadFileBytes reads exactly the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "COMMON/ReadFileToBuffer.h"

namespace {

// Puts four known bytes into a temporary file and reads them back through both functions with
// buffers of different capacity, checking result, content and reported size. The buffers are
// filled with 'z' beforehand, so a byte that was written, or left alone, shows. The process id in
// the path keeps parallel runs apart, and each test removes its file at the end.
std::string WriteTemp(const char* name, const std::string& text) {
    std::string path = std::string(testing::TempDir()) + "rftb_" + std::to_string(getpid()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return path;
}

} // namespace

TEST(ReadFileToBuffer, TextIsAlwaysTerminated) {
    std::string path = WriteTemp("four", "abcd");
    struct Case { uint32_t capacity; host::HRESULT result; const char* text; } cases[] = {
        {16, host::S_OK, "abcd"},
        {5, host::S_OK, "abcd"},                // the 0 just fits
        {4, host::E_OUTOFMEMORY, ""},           // it would fill the buffer with no room for the 0
        {2, host::E_OUTOFMEMORY, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        // With no 0 in the fill, the string comparison can only stop at a terminator that
        // ReadFileToBuffer wrote.
        memset(buffer, 'z', sizeof buffer);
        uint32_t size = 0;
        EXPECT_EQ(ReadFileToBuffer(path.c_str(), buffer, c.capacity, &size), c.result) << c.capacity;
        EXPECT_STREQ(buffer, c.text) << c.capacity;
        // The size is the file's length even when the read is refused: capacity 2 still reports 4.
        EXPECT_EQ(size, 4u);
    }
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(ReadFileToBuffer((path + ".missing").c_str(), buffer, sizeof buffer), host::E_FAIL);
    EXPECT_STREQ(buffer, "");
    EXPECT_NE(g_readFileError, 0);
    EXPECT_EQ(ReadFileToBuffer(nullptr, buffer, sizeof buffer), host::E_INVALIDARG);
    EXPECT_EQ(ReadFileToBuffer(path.c_str(), nullptr, 8), host::E_INVALIDARG);
    unlink(path.c_str());
}

TEST(ReadFileBytes, AFileOfExactlyTheCapacityFitsWithNothingBehind) {
    std::string path = WriteTemp("bytes", "abcd");
    char buffer[6] = "zzzzz";
    uint32_t size = 0;
    EXPECT_EQ(ReadFileBytes(path.c_str(), buffer, 4, &size), host::S_OK);
    EXPECT_EQ(size, 4u);
    // The fifth byte is still 'z', so nothing was written past the four bytes allowed.
    EXPECT_EQ(std::string(buffer, 5), "abcdz");
    EXPECT_EQ(ReadFileBytes(path.c_str(), buffer, 3, &size), host::E_OUTOFMEMORY);
    unlink(path.c_str());
}
