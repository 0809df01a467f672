// Serializable: round trips through a block and through files, measuring, safe saving and the load codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/GrowArray.h"
#include "engine/core/StringArray.h"
#include "engine/platform/Serializable.h"

namespace {

// Puts a record with one field of each transferable kind through the stream code. Serialize lists
// the fields once, and the stream decides whether they are written, read or only measured, so the
// three cannot disagree about the layout. Sample fills the record with values that would expose a
// wrong width or sign. The tests then pass it through memory blocks and temporary files and check
// the byte counts and error codes.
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
        // Elements of a braced list are evaluated from left to right, and that order is the
        // layout. All transfers run even if one fails; the loop below then returns the first
        // negative result.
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
    // Above 127, so it would come back negative if the byte were treated as signed.
    r.flag = 200;
    r.small = -2;
    r.ratio = 0.25f;
    r.name = "Tank";
    r.values.Append(7);
    r.values.Append(-1);
    r.lines.Append("a");
    // An empty line must survive as a line of its own and not vanish.
    r.lines.Append(String());
    return r;
}

std::string TempPath(const char* name) {
    return std::string(testing::TempDir()) + "stream_" + std::to_string(getpid()) + "_" + name;
}

} // namespace

TEST(Serializable, RoundTripAndCountOnlyMatchesTheWrite) {
    Record a = Sample();
    // Measuring needs no block, so the buffer can be sized before the real write.
    uint32_t size = a.SerializedSize();
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> block(size);
    EXPECT_EQ(a.TransferBuffer(block.data(), size, Stream::Write), (int)size);
    Record b;
    EXPECT_EQ(b.TransferBuffer(block.data(), size, Stream::Read), (int)size);
    EXPECT_EQ(b.number, a.number);
    EXPECT_EQ(b.flag, a.flag);
    EXPECT_EQ(b.small, a.small);
    // 0.25 has an exact binary form, and the bytes are copied, so plain equality holds.
    EXPECT_EQ(b.ratio, a.ratio);
    EXPECT_TRUE(b.name == "Tank");
    ASSERT_EQ(b.values.Count(), 2);
    EXPECT_EQ(b.values[1], -1);
    ASSERT_EQ(b.lines.Count(), 2);
    EXPECT_TRUE(b.lines[0] == "a");
    EXPECT_TRUE(b.lines[1].IsEmpty());
    // One missing byte cuts into the last field, and the whole read reports -1.
    EXPECT_EQ(b.TransferBuffer(block.data(), size - 1, Stream::Read), -1);
}

TEST(Serializable, FilesRoundTripAndAFailedSaveKeepsTheOldFile) {
    std::string path = TempPath("record.dat");
    Record a = Sample();
    ASSERT_GT(a.SaveFile(path.c_str()), 0);
    Record b;
    EXPECT_EQ(b.LoadFile(path.c_str()), (int)a.SerializedSize());
    EXPECT_TRUE(b.name == "Tank");

    Record broken = Sample();
    broken.fail = true;
    // The error from Serialize comes back unchanged, and the file saved before must still be
    // there.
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
    fclose(fopen(empty.c_str(), "wb"));
    // An empty file opens but ends too early, which gives a different code from a file that is
    // absent.
    EXPECT_EQ(r.LoadFile(empty.c_str()), kSerializeIncomplete);
    unlink(empty.c_str());
    EXPECT_EQ(r.SaveFile((TempPath("no_such_dir") + "/x.dat").c_str()), kSerializeCannotOpen);
    Serializable base;
    // The base class transfers nothing, so its size is 0.
    EXPECT_EQ(base.SerializedSize(), 0u);
}
