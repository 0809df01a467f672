// Stream, Serializable and counted arrays: round trips, measuring, overflow, hostile counts, safe saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/GrowArray.h"
#include "engine/core/StringArray.h"
#include "engine/platform/Serializable.h"

namespace {

// Puts Stream, Serializable and the counted arrays to work on memory blocks and temporary files.
// Record holds one field of each kind the stream can carry, and Sample fills it with known values.
// One Serialize override serves measuring, writing and reading alike, because the mode of the
// attached Stream decides what a transfer does. The other tests attach a Stream to a hand-made
// block and look at the results, where zero or more is a byte count and a negative number is a
// failure.
struct Record : Serializable {
    int32_t number = 0;
    uint8_t flag = 0;
    int16_t small = 0;
    float ratio = 0;
    String name;
    GrowArray<int32_t> values;
    StringArray lines;
    bool fail = false;

    int Serialize(Stream& s) override {
        if (fail)
            return -1;
        // A braced list is evaluated from left to right, so this order is the byte order of the
        // record. All transfers run even when an early one fails; the loop below then returns the
        // first negative result. For Sample the sizes are 4 + 1 + 2 + 4, then 5 for "Tank" with
        // its zero, 12 for the count and two values, and 7 for the lines, 35 in all.
        int parts[] = {s.TransferValue(number), s.TransferValue(flag), s.TransferValue(small),
                       s.TransferValue(ratio),  s.TransferString(name), values.Serialize(s), lines.Serialize(s)};
        int total = 0;
        for (int r : parts) {
            if (r < 0)
                return r;
            total += r;
        }
        return total;
    }
};

Record Sample() {
    Record r;
    r.number = -123456;
    r.flag = 200;
    r.small = -2;
    r.ratio = 0.25f;
    r.name = "Tank";
    r.values.Append(7);
    r.values.Append(-1);
    r.lines.Append("a");
    // An empty string must survive as an entry of its own: it adds one zero byte, and the count
    // still says two.
    r.lines.Append(String());
    return r;
}

std::string TempPath(const char* name) {
    // The process id keeps test runs that share the temporary directory from using each other's
    // files.
    return std::string(testing::TempDir()) + "stream_" + std::to_string(getpid()) + "_" + name;
}

} // namespace

TEST(Stream, TransferBeyondTheBlockMovesNothing) {
    uint8_t block[4] = {1, 2, 3, 4};
    uint8_t out[5] = {9, 9, 9, 9, 9};
    Stream s;
    s.Attach(block, 4, Stream::Read);
    // A transfer is all or nothing: asking for 5 of 4 bytes leaves both the target and the
    // position alone, so the 4-byte transfer below still succeeds.
    EXPECT_EQ(s.Transfer(out, 5), -1);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(s.Remaining(), 4u);
    EXPECT_EQ(s.Transfer(out, 4), 4);
    EXPECT_EQ(s.Processed(), 4u);
}

TEST(Stream, NumbersAreLittleEndianAndEmptyStringIsOneZero) {
    uint8_t block[16] = {};
    Stream s;
    s.Attach(block, sizeof block, Stream::Write);
    // Four different bytes show the order: the lowest, 04, lands in block[0] and the highest, 01,
    // in block[3].
    int32_t v = 0x01020304;
    String empty;
    EXPECT_EQ(s.TransferValue(v), 4);
    EXPECT_EQ(s.TransferString(empty), 1);
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(block[3], 1);
    EXPECT_EQ(block[4], 0);
    block[4] = 0;
    Stream r;
    r.Attach(block, 5, Stream::Read);
    int32_t back = 0;
    // Starts with text in it, so the read has to clear the string and cannot pass by leaving it
    // alone.
    String text("old");
    EXPECT_EQ(r.TransferValue(back), 4);
    EXPECT_EQ(r.TransferString(text), 1);
    EXPECT_EQ(back, v);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(Stream, StringWithoutItsZeroFails) {
    // No zero lies within the three bytes, so the read has to stop at the end of the block and
    // report failure.
    char block[3] = {'a', 'b', 'c'};
    Stream s;
    s.Attach(block, 3, Stream::Read);
    String text;
    EXPECT_LT(s.TransferString(text), 0);
}

TEST(Serializable, RoundTripAndCountOnlyMatchesTheWrite) {
    Record a = Sample();
    uint32_t size = a.SerializedSize();
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> block(size);
    EXPECT_EQ(a.TransferBuffer(block.data(), size, Stream::Write), (int)size);
    Record b;
    EXPECT_EQ(b.TransferBuffer(block.data(), size, Stream::Read), (int)size);
    EXPECT_EQ(b.number, a.number);
    EXPECT_EQ(b.flag, a.flag);
    EXPECT_EQ(b.small, a.small);
    EXPECT_EQ(b.ratio, a.ratio);
    EXPECT_TRUE(b.name == "Tank");
    ASSERT_EQ(b.values.Count(), 2);
    EXPECT_EQ(b.values[1], -1);
    ASSERT_EQ(b.lines.Count(), 2);
    EXPECT_TRUE(b.lines[0] == "a");
    EXPECT_TRUE(b.lines[1].IsEmpty());
    // The missing byte is the lone zero of the last, empty line, so the failure comes at the very
    // end and must still outweigh the bytes already read.
    EXPECT_EQ(b.TransferBuffer(block.data(), size - 1, Stream::Read), -1);
}

TEST(GrowArraySerialize, ReadStoppingPartWayKeepsWhatWasRead) {
    // count 5, then only two elements
    uint8_t block[] = {5, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5};
    GrowArray<int32_t> a;
    Stream s;
    // Attaches only 12 bytes: 4 for the count and 8 of data, while five elements would need 20.
    s.Attach(block, 12, Stream::Read);
    // the count is bounded by the bytes left: 5 elements cannot fit in 8 bytes
    EXPECT_EQ(a.Serialize(s), -1);
    EXPECT_EQ(a.Count(), 0);

    StringArray lines;
    uint8_t text[] = {5, 0, 0, 0, 'a', 0, 'b', 0, 'c', 'd', 'e'};
    // Two strings are complete, but "cde" reaches the end without a zero. Here the entries read
    // before the failure stay in the array.
    s.Attach(text, sizeof text, Stream::Read);
    EXPECT_LT(lines.Serialize(s), 0);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_TRUE(lines[1] == "b");
}

TEST(GrowArraySerialize, HugeOrNegativeCountsAllocateNothing) {
    // The low byte comes first, so this count is 0x7FFFFFFF, with room behind it for just one
    // float.
    uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4};
    uint8_t negative[] = {0xFF, 0xFF, 0xFF, 0xFF};
    GrowArray<float> a;
    Stream s;
    s.Attach(huge, sizeof huge, Stream::Read);
    EXPECT_EQ(a.Serialize(s), -1);
    EXPECT_EQ(a.Data(), nullptr);
    s.Attach(negative, sizeof negative, Stream::Read);
    // A count of -1 is taken as an empty array, not as an error; the 4 bytes returned are the
    // count itself.
    EXPECT_EQ(a.Serialize(s), 4);
    EXPECT_EQ(a.Count(), 0);
}

TEST(Serializable, FilesRoundTripAndAFailedSaveKeepsTheOldFile) {
    std::string path = TempPath("record.dat");
    Record a = Sample();
    ASSERT_GT(a.SaveFile(path.c_str()), 0);
    Record b;
    EXPECT_EQ(b.LoadFile(path.c_str()), (int)a.SerializedSize());
    EXPECT_TRUE(b.name == "Tank");

    Record broken = Sample();
    // Serialize now returns -1 before any transfer, so the save has nothing valid to put in place
    // of the good file.
    broken.fail = true;
    EXPECT_EQ(broken.SaveFile(path.c_str()), -1);
    Record c;
    EXPECT_GT(c.LoadFile(path.c_str()), 0);     // still the first record
    EXPECT_EQ(c.number, a.number);
    unlink(path.c_str());
}

TEST(Serializable, LoadCodes) {
    Record r;
    EXPECT_EQ(r.LoadFile(TempPath("missing.dat").c_str()), kSerializeCannotOpen);
    std::string empty = TempPath("empty.dat");
    // Opening for writing and closing at once leaves a file of zero bytes.
    fclose(fopen(empty.c_str(), "wb"));
    EXPECT_EQ(r.LoadFile(empty.c_str()), kSerializeIncomplete);
    unlink(empty.c_str());
    EXPECT_EQ(r.SaveFile((TempPath("no_such_dir") + "/x.dat").c_str()), kSerializeCannotOpen);
    // The base class without an override measures as zero bytes.
    Serializable base;
    EXPECT_EQ(base.SerializedSize(), 0u);
}
