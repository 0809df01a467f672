// PakArchive and PakWriter: round trips, lookup rules, and hostile archives that must fail the open cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/platform/PakArchive.h"
#include "engine/platform/PakWriter.h"

namespace {

// The name must end in ".pak" because Open refuses other extensions. The process id keeps parallel
// runs apart.
std::string TempPak(const char* name) {
    return std::string(testing::TempDir()) + "pak_" + std::to_string(getpid()) + "_" + name + ".pak";
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    // ASSERT_NE returns from the enclosing function, which therefore has to be void. It ends this
    // helper but not the test that called it.
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::vector<uint8_t> Build(PakWriter& w) {
    GrowArray<uint8_t> out;
    EXPECT_EQ(w.Build(&out), PakWriter::Ok);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// One directory entry as the format stores it.
void PutEntry(std::vector<uint8_t>& v, const char* name, uint32_t size, uint32_t offset) {
    // Name bytes are stored complemented, 'a' (0x61) as 0x9E, while the closing 0 is stored as it
    // is. A name byte of 0xFF would turn into 0 and end the name early, which is why PakWriter
    // refuses it.
    for (const char* p = name; *p; ++p)
        v.push_back((uint8_t)~*p);
    v.push_back(0);
    // Size comes before offset, each as four complemented bytes with the lowest first: a size of 2
    // becomes FD FF FF FF.
    for (uint32_t x : {size, offset})
        for (int i = 0; i < 4; ++i)
            v.push_back((uint8_t)~(x >> (8 * i)));
}

std::vector<uint8_t> Header(uint32_t count, uint8_t flag) {
    // The count is not complemented. A count of 1000 with flag 1 gives the five bytes E8 03 00 00
    // 01.
    return {(uint8_t)count, (uint8_t)(count >> 8), (uint8_t)(count >> 16), (uint8_t)(count >> 24), flag};
}

} // namespace

TEST(PakArchive, WriterAndReaderRoundTrip) {
    PakWriter w;
    ASSERT_EQ(w.Add("weapons.txt", "ammo", 4), PakWriter::Ok);
    ASSERT_EQ(w.Add("gui\\arrow.bmp", "BM..", 4), PakWriter::Ok);
    // An entry without data is valid and is found later with size 0.
    ASSERT_EQ(w.Add("empty", "", 0), PakWriter::Ok);
    std::string path = TempPak("roundtrip");
    ASSERT_EQ(w.Write(path.c_str()), PakWriter::Ok);

    PakArchive pak;
    ASSERT_EQ(pak.Open(path.c_str()), 1);
    EXPECT_EQ(g_pakstatus, kPakOk);
    EXPECT_EQ(pak.EntryCount(), 3);
    uint32_t offset = 0, size = 0;
    ASSERT_EQ(pak.FindEntry("gui\\arrow.bmp", &offset, &size, nullptr), 1);
    char bytes[4];
    // The offset counts from the start of the archive file, so it goes to ReadAt unchanged.
    ASSERT_TRUE(pak.ReadAt(offset, bytes, size));
    EXPECT_EQ(std::string(bytes, 4), "BM..");
    ASSERT_EQ(pak.FindEntry("empty", &offset, &size, nullptr), 1);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(pak.FindEntry("Weapons.txt", nullptr, nullptr, nullptr), 0);    // case counts
    // The name has to match byte for byte; a slash does not stand for the stored backslash. The
    // null outputs show that a caller may ask just whether an entry exists.
    EXPECT_EQ(pak.FindEntry("gui/arrow.bmp", nullptr, nullptr, nullptr), 0);
    pak.Close();
    EXPECT_FALSE(pak.IsOpen());
    unlink(path.c_str());
}

TEST(PakArchive, EntriesSortByLengthFirst) {
    PakWriter w;
    // The lengths are 5, 6 and 1. A purely alphabetical order would put "aaaaaa" first, but here
    // it comes last.
    w.Add("zzzzz", "1", 1);
    w.Add("aaaaaa", "2", 1);
    w.Add("b", "3", 1);
    std::string path = TempPak("order");
    ASSERT_EQ(w.Write(path.c_str()), PakWriter::Ok);
    PakArchive pak;
    ASSERT_EQ(pak.Open(path.c_str()), 1);
    EXPECT_TRUE(pak.Entry(0).name == "b");
    EXPECT_TRUE(pak.Entry(1).name == "zzzzz");
    EXPECT_TRUE(pak.Entry(2).name == "aaaaaa");
    unlink(path.c_str());
}

TEST(PakWriter, RefusesBadNamesAndBuildsTheSameBytesForAnyOrder) {
    PakWriter w;
    EXPECT_EQ(w.Add("", "x", 1), PakWriter::EmptyName);
    EXPECT_EQ(w.Add(nullptr, "x", 1), PakWriter::EmptyName);
    EXPECT_EQ(w.Add("bad\xFFname", "x", 1), PakWriter::ByteFF);
    EXPECT_EQ(w.Add("a", "x", 1), PakWriter::Ok);
    EXPECT_EQ(w.Add("a", "y", 1), PakWriter::Duplicate);
    // Neither the refused names nor the duplicate left an entry behind.
    EXPECT_EQ(w.Count(), 1);

    PakWriter one, two;
    one.Add("land.txt", "L", 1);
    one.Add("about.txt", "A", 1);
    two.Add("about.txt", "A", 1);
    two.Add("land.txt", "L", 1);
    // land.txt has 8 characters and about.txt 9, so both writers put land.txt first whatever the
    // order of the Add calls.
    EXPECT_EQ(Build(one), Build(two));
}

TEST(PakArchive, FlagByteZeroIsStillReadComplemented) {
    std::vector<uint8_t> v = Header(1, 0);
    // The data starts behind 5 header bytes, 6 for the name with its 0 and 8 for size and offset,
    // which is the 19 expected below.
    PutEntry(v, "a.txt", 2, 5 + 6 + 8);
    v.push_back('h');
    v.push_back('i');
    std::string path = TempPak("flag0");
    WriteBytes(path, v);
    PakArchive pak;
    ASSERT_EQ(pak.Open(path.c_str()), 1);
    uint32_t offset = 0, size = 0;
    EXPECT_EQ(pak.FindEntry("a.txt", &offset, &size, nullptr), 1);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(offset, 19u);
    unlink(path.c_str());
}

TEST(PakArchive, OpenStatusTable) {
    std::string missing = TempPak("missing");
    // Extensions are compared with case, so "DATA.PAK" is refused. The extension is checked before
    // the file is opened: "data.zip" reports its extension, not a failed open.
    struct Case { const char* path; int status; } cases[] = {
        {nullptr, kPakNoPath}, {"", kPakNoPath}, {"data.zip", kPakBadExtension}, {"DATA.PAK", kPakBadExtension},
        {missing.c_str(), kPakCannotOpen},
    };
    for (const Case& c : cases) {
        PakArchive pak;
        EXPECT_EQ(pak.Open(c.path), 0) << (c.path ? c.path : "null");
        EXPECT_EQ(g_pakstatus, c.status) << (c.path ? c.path : "null");
    }
}

// Each of these must fail the open with kPakDamaged at once: no huge allocation, no endless read.
TEST(PakArchive, HostileArchivesFailCleanly) {
    PakWriter w;
    w.Add("first.txt", "12345678", 8);
    w.Add("second.txt", "abc", 3);
    std::vector<uint8_t> good = Build(w);

    // The first entry is first.txt, the shorter name, so the cut after 6 of its bytes leaves
    // "first." without an end.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 5 + 6);     // cut inside the first entry
    std::vector<uint8_t> hugeCount = Header(0xFFFFFFFFu, 1);
    // The header promises 1000 entries, but one entry of 10 bytes follows.
    std::vector<uint8_t> bigCount = Header(1000, 1);
    PutEntry(bigCount, "x", 0, 0);
    // 64 bytes without a 0, so a reader looking for the end of the name reaches the end of the
    // file.
    std::vector<uint8_t> endlessName = Header(1, 1);
    for (int i = 0; i < 64; ++i)
        endlessName.push_back('A');
    // The file has 5 + 10 = 15 bytes, while the entry claims 100 bytes from offset 14, up to 114.
    std::vector<uint8_t> pastEnd = Header(1, 1);
    PutEntry(pastEnd, "x", 100, 14);
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, less than the offset itself, so the range check
    // must not rely on that sum.
    std::vector<uint8_t> wrapping = Header(1, 1);
    PutEntry(wrapping, "x", 0xFFFFFFF0u, 0x20);
    // Two bytes are fewer than the 5 of the header.
    std::vector<uint8_t> tiny = {1, 0};

    struct Case { const char* name; const std::vector<uint8_t>* bytes; } cases[] = {
        {"truncated", &truncated}, {"hugecount", &hugeCount}, {"bigcount", &bigCount},
        {"endlessname", &endlessName}, {"pastend", &pastEnd}, {"wrapping", &wrapping}, {"tiny", &tiny},
    };
    for (const Case& c : cases) {
        std::string path = TempPak(c.name);
        WriteBytes(path, *c.bytes);
        PakArchive pak;
        EXPECT_EQ(pak.Open(path.c_str()), 0) << c.name;
        EXPECT_EQ(g_pakstatus, kPakDamaged) << c.name;
        // A failed open must leave no half-read directory behind, even where some entries were
        // read before the damage showed.
        EXPECT_EQ(pak.EntryCount(), 0) << c.name;
        EXPECT_FALSE(pak.IsOpen()) << c.name;
        unlink(path.c_str());
    }
}
