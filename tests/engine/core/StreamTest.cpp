// Stream and counted arrays: bounds of the block, byte order, strings, partial and hostile reads.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/Stream.h"
#include "engine/core/StringArray.h"

TEST(Stream, TransferBeyondTheBlockMovesNothing) {
    uint8_t block[4] = {1, 2, 3, 4};
    // The nines show whether a failed transfer touched the target.
    uint8_t out[5] = {9, 9, 9, 9, 9};
    Stream s;
    s.Attach(block, 4, Stream::Read);
    // A transfer is all or nothing: five bytes from a block of four fail without moving the
    // position, so the full read of four afterwards still works.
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
    int32_t v = 0x01020304;
    String empty;
    EXPECT_EQ(s.TransferValue(v), 4);
    EXPECT_EQ(s.TransferString(empty), 1);
    // 0x01020304 is stored as 4 3 2 1, and the empty string adds just its closing zero at index 4,
    // which makes the five bytes read back below.
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(block[3], 1);
    EXPECT_EQ(block[4], 0);
    block[4] = 0;
    Stream r;
    r.Attach(block, 5, Stream::Read);
    int32_t back = 0;
    // Starts with text so that reading an empty string is seen to clear the old content.
    String text("old");
    EXPECT_EQ(r.TransferValue(back), 4);
    EXPECT_EQ(r.TransferString(text), 1);
    EXPECT_EQ(back, v);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(Stream, StringWithoutItsZeroFails) {
    char block[3] = {'a', 'b', 'c'};
    Stream s;
    // The block has no zero, so only the attached length can stop the search for the end of the
    // string.
    s.Attach(block, 3, Stream::Read);
    String text;
    EXPECT_LT(s.TransferString(text), 0);
}

TEST(GrowArraySerialize, ReadStoppingPartWayKeepsWhatWasRead) {
    // count 5, then only two elements
    uint8_t block[] = {5, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5};
    GrowArray<int32_t> a;
    Stream s;
    // Twelve bytes are the 4-byte count and two 4-byte elements; the rest of the array lies
    // outside the attached block and must not be read.
    s.Attach(block, 12, Stream::Read);
    // two of five elements are there: both are kept and the read fails
    EXPECT_EQ(a.Serialize(s), -1);
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
    EXPECT_LE(a.Capacity(), 2) << "storage only for what the stream could hold";

    StringArray lines;
    uint8_t text[] = {5, 0, 0, 0, 'a', 0, 'b', 0, 'c', 'd', 'e'};
    s.Attach(text, sizeof text, Stream::Read);
    // The third string, c d e, runs into the end of the block without a zero, so the read fails
    // but the two complete strings stay.
    EXPECT_LT(lines.Serialize(s), 0);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_TRUE(lines[1] == "b");
}

TEST(GrowArraySerialize, HugeOrNegativeCountsAllocateNothing) {
    uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4};
    uint8_t negative[] = {0xFF, 0xFF, 0xFF, 0xFF};
    GrowArray<float> a;
    Stream s;
    // The count says 2147483647 elements, but only four bytes follow it. Storage must be sized by
    // what remains in the stream, which is one float.
    s.Attach(huge, sizeof huge, Stream::Read);
    EXPECT_EQ(a.Serialize(s), -1);
    EXPECT_EQ(a.Capacity(), 1) << "storage for the one element the stream holds, not for the count";
    EXPECT_EQ(a.Count(), 1);
    s.Attach(negative, sizeof negative, Stream::Read);
    // A negative count is read as an empty array, not as an error: only the 4 count bytes are
    // used, and the element left from the read before is dropped.
    EXPECT_EQ(a.Serialize(s), 4);
    EXPECT_EQ(a.Count(), 0);
}
