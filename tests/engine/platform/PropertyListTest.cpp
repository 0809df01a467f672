// PropertyList: the oldest triple goes when full, known keys keep their value, the record's layout, and a record
// of another version refused without moving anything.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/PropertyList.h"

namespace {

// Exercises an ordered list of key, value and integer triples, both in memory and as a byte block.
// Write and Read each attach a new Stream to the caller's block and run the same Serialize; the
// mode given to Attach decides the direction. The result is the number of bytes moved or an error
// code, so the tests can check the layout byte by byte and cut blocks short at chosen places.
int Write(PropertyList& list, uint8_t* block, uint32_t size) {
    Stream s;
    s.Attach(block, size, Stream::Write);
    return list.Serialize(s);
}

// The const is cast away because Attach takes the same pointer type for both directions.
int Read(PropertyList& list, const uint8_t* block, uint32_t size) {
    Stream s;
    s.Attach(const_cast<uint8_t*>(block), size, Stream::Read);
    return list.Serialize(s);
}

}  // namespace

TEST(PropertyListTest, NewKeyAtMaxCountDropsTheOldest) {
    PropertyList list;
    list.Set("a", "1", 1, 3);
    list.Set("b", "2", 2, 3);
    list.Set("c", "3", 3, 3);
    list.Set("d", "4", 4, 3);
    ASSERT_EQ(list.Count(), 3);
    const char* keys[] = {"b", "c", "d"};
    // "a" is gone and the rest moved up in order, so entry i holds the integer i + 2.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(list.KeyAt(i) == keys[i]) << i;
        EXPECT_EQ(list.IntAt(i), i + 2);
    }
}

TEST(PropertyListTest, KnownKeyTakesOnlyTheInteger) {
    PropertyList list;
    list.Set("Anna", "Green", 1, 10);
    // The key is matched alone: 7 replaces 1, while "Red" is dropped and "Green" stays.
    list.Set("Anna", "Red", 7, 10);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.ValueAt(0) == "Green");
    EXPECT_EQ(list.IntAt(0), 7);
}

TEST(PropertyListTest, OutOfRangeIndicesAreIgnored) {
    PropertyList list;
    list.Set("k", "v", 5, 4);
    // One index below the range, one just past the single entry, and one far beyond it.
    for (int index : {-1, 1, 100}) {
        list.SetKeyAt(index, "x");
        list.SetValueAt(index, "x");
        list.SetIntAt(index, 9);
        EXPECT_TRUE(list.KeyAt(index).IsEmpty());
        EXPECT_TRUE(list.ValueAt(index).IsEmpty());
        EXPECT_EQ(list.IntAt(index), 0);
    }
    EXPECT_TRUE(list.KeyAt(0) == "k");
    EXPECT_EQ(list.IntAt(0), 5);
    list.SetAt(2, "z", "w", 3, 3);      // fills up to three copies, then sets entry 2
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.KeyAt(1) == "z");
    EXPECT_TRUE(list.KeyAt(2) == "z");
    EXPECT_EQ(list.IntAt(2), 3);
}

TEST(PropertyListTest, EmptyListIsSixteenBytes) {
    PropertyList list;
    uint8_t block[64];
    ASSERT_EQ(Write(list, block, sizeof block), 16);
    // The version 2 with its low byte first, then three zero counts of four bytes each, for keys,
    // values and integers.
    const uint8_t expect[16] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(block, expect, 16), 0);
}

TEST(PropertyListTest, RoundTripKeepsTheTriples) {
    PropertyList list;
    list.Set("Anna", "Green", -3, 8);
    // An empty value still takes its terminator, and 70000 does not fit in 16 bits, so a narrower
    // integer field would show up.
    list.Set("Bo", "", 70000, 8);
    uint8_t block[128];
    const int n = Write(list, block, sizeof block);
    // version, 2 + "Anna\0" "Bo\0", 2 + "Green\0" "\0", 2 + two ints
    ASSERT_EQ(n, 4 + 4 + 8 + 4 + 7 + 4 + 8);
    PropertyList back;
    // Reading has to use up exactly the 39 bytes that were written.
    ASSERT_EQ(Read(back, block, (uint32_t)n), n);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_TRUE(back.KeyAt(1) == "Bo");
    EXPECT_TRUE(back.ValueAt(0) == "Green");
    EXPECT_EQ(back.IntAt(0), -3);
    EXPECT_EQ(back.IntAt(1), 70000);
}

// A caller reading a larger file stops at a failure instead of reading on from the wrong place.
TEST(PropertyListTest, OtherVersionFailsAndKeepsTheList) {
    PropertyList list;
    list.Set("keep", "me", 1, 8);
    uint8_t block[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The stream is made here and not in Read, because its position is needed after the call.
    Stream s;
    s.Attach(block, sizeof block, Stream::Read);
    EXPECT_EQ(list.Serialize(s), kSerializeOverflow);
    EXPECT_EQ(s.Processed(), 4u);              // only the version was read
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.KeyAt(0) == "keep");
}

TEST(PropertyListTest, ShortReadFailsAndKeepsWholeTriples) {
    PropertyList list;
    list.Set("a", "x", 1, 8);
    list.Set("b", "y", 2, 8);
    uint8_t block[128];
    const int n = Write(list, block, sizeof block);
    // The whole block is 4 + 8 + 8 + 12 = 32 bytes. The cuts end inside the version, right after
    // the key count, before the last integer and one byte short of the end.
    for (int cut : {2, 8, n - 4, n - 1}) {
        PropertyList back;
        EXPECT_EQ(Read(back, block, (uint32_t)cut), kSerializeOverflow) << cut;
        // Whatever a failed read leaves in the list must not include blank filler entries.
        for (int i = 0; i < back.Count(); ++i)
            EXPECT_FALSE(back.KeyAt(i).IsEmpty() && back.ValueAt(i).IsEmpty() && back.IntAt(i) == 0) << cut;
    }
    // Eight bytes hold the version and the key count but no key, so writing fails as well.
    uint8_t small[8];
    EXPECT_EQ(Write(list, small, sizeof small), kSerializeOverflow);
}
