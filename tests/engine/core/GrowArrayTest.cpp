// GrowArray and StringArray: growth by the step, removal rules, copies of class elements.
#include <gtest/gtest.h>

#include "engine/core/GrowArray.h"
#include "engine/core/StringArray.h"

// Element i holds i * 10, so a value tells where it stood before a removal: Numbers(4) is 0 10 20
// 30.
static GrowArray<int> Numbers(int n) {
    GrowArray<int> a;
    for (int i = 0; i < n; ++i)
        a.Append(i * 10);
    return a;
}

TEST(GrowArray, GrowsByTheStepAndFreeKeepsIt) {
    GrowArray<int> a;
    a.SetGrowStep(16);
    // Forty appends at step 16 grow the storage at the 1st, 17th and 33rd append, which fills the
    // three entries with 16, 32 and 48.
    int seen[3] = {0, 0, 0}, k = 0;
    for (int i = 0; i < 40; ++i) {
        int before = a.Capacity();
        ASSERT_EQ(a.Append(i), 1);
        if (a.Capacity() != before)
            seen[k++] = a.Capacity();
    }
    EXPECT_EQ(seen[0], 16);
    EXPECT_EQ(seen[1], 32);
    EXPECT_EQ(seen[2], 48);
    // Free gives up elements and storage but not the step, so a refilled array grows by 16 again.
    a.Free();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.GrowStep(), 16);

    GrowArray<int> b;
    b.Append(1);
    b.Append(2);
    EXPECT_EQ(b.Capacity(), 2);     // step 1: one more slot per append

    // A slot appended to fill in place grows the storage like Append, full or not.
    GrowArray<int> c;
    c.SetGrowStep(2);
    for (int i = 0; i < 5; ++i) {
        // The slot is written before the next append, because growing can move the storage and
        // leave an older pointer dangling.
        int* slot = c.AppendSlot();
        ASSERT_NE(slot, nullptr);
        *slot = 10 + i;
        EXPECT_EQ(c.Count(), i + 1);
    }
    // Five slots at step 2 take the capacity through 2, 4 and 6.
    EXPECT_EQ(c.Capacity(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c[i], 10 + i);
}

TEST(GrowArray, RemoveRangeTable) {
    // The result is 1 when something was removed and 0 when first is out of range. In the first
    // row only elements 2 and 3 exist, so asking for five removes two and leaves two.
    struct Case { int size, first, n, result, count; } cases[] = {
        {4, 2, 5, 1, 2},    // the tail is cut
        {3, 0, 1, 1, 2},
        {4, 1, 2, 1, 2},
        {4, 4, 1, 0, 4},    // first at the count: nothing, and never more elements
        {4, 9, 1, 0, 4},
        {4, -1, 1, 0, 4},
        {0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        GrowArray<int> a = Numbers(c.size);
        EXPECT_EQ(a.RemoveRange(c.first, c.n), c.result) << c.size << " " << c.first << " " << c.n;
        EXPECT_EQ(a.Count(), c.count) << c.size << " " << c.first << " " << c.n;
    }
    // Counts alone would not show which elements went: taking out 10 and 20 must move 30 down to
    // index 1.
    GrowArray<int> a = Numbers(4);
    a.RemoveRange(1, 2);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 30);
}

TEST(GrowArray, SetCapacityNeverLeavesCountAboveCapacity) {
    GrowArray<int> a = Numbers(10);
    // With true the elements that still fit survive, so ten cut to four end in 30. With false the
    // test asks only that the count stays within the new capacity.
    EXPECT_EQ(a.SetCapacity(a.Capacity(), false), 1);
    EXPECT_EQ(a.Count(), 10);
    EXPECT_EQ(a.SetCapacity(4, true), 1);
    EXPECT_EQ(a.Count(), 4);
    EXPECT_EQ(a[3], 30);
    GrowArray<int> b = Numbers(10);
    EXPECT_EQ(b.SetCapacity(3, false), 1);
    EXPECT_LE(b.Count(), b.Capacity());
    EXPECT_EQ(b.SetCapacity(0, true), 1);
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.Count(), 0);
}

TEST(GrowArray, RemoveAtSwapRevisitsTheSlot) {
    GrowArray<int> a = Numbers(5);  // 0 10 20 30 40
    int visited = 0;
    // RemoveAtSwap fills the hole with the last element and steps the caller's index back, so the
    // loop's ++i lands on the same slot. At i = 1, 10 goes and 40 moves in; 40 goes and 30 moves
    // in; then 30 and 20 are visited. That makes five visits, with none of the moved elements
    // skipped.
    for (int i = 0; i < a.Count(); ++i) {
        ++visited;
        if (a[i] == 10 || a[i] == 40)
            a.RemoveAtSwap(i);
    }
    EXPECT_EQ(visited, 5);
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 30);
    EXPECT_EQ(a[2], 20);
    // Three elements are left, so index 3 is one past the end and the call must refuse it.
    int bad = 3;
    EXPECT_EQ(a.RemoveAtSwap(bad), 0);
}

TEST(GrowArray, FindRemoveInsertAndAppendingOwnElement) {
    GrowArray<int> a = Numbers(3);
    EXPECT_EQ(a.Find(20), 2);
    EXPECT_EQ(a.Find(7), -1);
    EXPECT_EQ(a.Remove(10), 1);
    EXPECT_EQ(a.Remove(10), 0);
    // The value comes first and the index second: 0 20 becomes 0 5 20.
    a.InsertAt(5, 1);
    EXPECT_EQ(a[1], 5);
    EXPECT_EQ(a[2], 20);
    StringArray s;
    s.Append("first");
    for (int i = 0; i < 5; ++i)
        s.Append(s[0]);     // the argument lives in the storage that moves
    EXPECT_TRUE(s[5] == "first");
}

TEST(StringArray, CopiesAreDeepAndIndexOfUsesStringEquality) {
    StringArray a;
    a.SetGrowStep(4);
    a.Append("one");
    a.Append(String());
    a.Append("three");
    StringArray b;
    // Assignment must copy the strings and the grow step; with shared storage the change to a[0]
    // below would show up in b.
    b = a;
    a[0] = "changed";
    EXPECT_TRUE(b[0] == "one");
    EXPECT_EQ(b.GrowStep(), 4);
    EXPECT_EQ(b.IndexOf("three"), 2);
    EXPECT_EQ(b.IndexOf(String()), 1);
    EXPECT_EQ(b.IndexOf("none"), -1);
    StringArray empty;
    // Assigning an empty array must also release what b held, hence the null data pointer.
    b = empty;
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.Data(), nullptr);
}
