// The data-file loader: source order, buffer growth, the retry rule and the loose-file safety check.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/platform/DataFiles.h"
#include "engine/platform/PakArchive.h"
#include "engine/platform/PakWriter.h"
#include "engine/platform/TextLoader.h"
#include "host/Clock.h"
#include "host/HostFiles.h"

namespace {

// Each test gets its own folder with a pak of two entries. The loader keeps its open archive, data
// buffer and source switches in globals, so SetUp puts them into a known state and TearDown undoes
// it; a test that flips a switch need not restore it.
class DataFilesTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart. Tests in one process share the name,
        // which works because TearDown deletes the folder.
        folder = std::string(testing::TempDir()) + "datafiles_" + std::to_string(getpid()) + "/";
        mkdir(folder.c_str(), 0777);
        host::SetProgramFolder(folder.c_str());
        // g_pak keeps the first archive it opened, so one left open would answer in place of the
        // pak written below.
        g_pak.Close();
        FreeDataBuffer();
        SetPakSourceEnabled(true);
        SetLooseFileSourceEnabled(false);

        big.resize(50000);
        // The bytes run through all 256 values before repeating (36 gives 252, 37 gives 259 - 256
        // = 3), so a shifted or cut copy compares unequal.
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = (uint8_t)(i * 7);
        PakWriter w;
        w.Add("big.bin", big.data(), (uint32_t)big.size());
        w.Add("small.txt", std::string(4000, 's').data(), 4000);
        pak = folder + "data.pak";
        ASSERT_EQ(w.Write(pak.c_str()), PakWriter::Ok);
    }
    void TearDown() override {
        g_pak.Close();
        FreeDataBuffer();
        SetPakSourceEnabled(false);
        SetLooseFileSourceEnabled(false);
        host::SetProgramFolder(nullptr);
        // The clock switch is global too; left virtual, it would carry over into later tests.
        host::UseVirtualClock(false);
        std::string cmd = "rm -rf '" + folder + "'";
        (void)system(cmd.c_str());
    }
    // Writes exactly the bytes of the text, with no terminating 0.
    void WriteLoose(const char* name, const std::string& text) {
        FILE* f = fopen((folder + name).c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }

    std::string folder, pak;
    std::vector<uint8_t> big;
};

} // namespace

TEST_F(DataFilesTest, BufferGrowsToExactlyTheLargeEntryAndIsReused) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(LoadDataFile("big.bin", pak.c_str(), &data, &size), host::S_OK);
    EXPECT_EQ(size, 50000u);
    EXPECT_EQ(DataBufferSize(), 50000u);
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), big);
    ASSERT_EQ(LoadDataFile("small.txt", pak.c_str(), &data, &size), host::S_OK);
    EXPECT_EQ(size, 4000u);
    // The smaller entry reuses the larger buffer, so the length of the data is size, not
    // DataBufferSize().
    EXPECT_EQ(DataBufferSize(), 50000u);
    EXPECT_EQ(g_loaderstatus, kLoaderFound);
}

TEST_F(DataFilesTest, MissingEntryIsRetriedThreeTimesAndReportsTheLookup) {
    // The retry waits are measured on the virtual clock, which is what makes an exact 60 possible;
    // on a real clock the difference would vary.
    host::UseVirtualClock(true);
    uint32_t before = host::GetTickCount();
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(LoadDataFile("none.txt", pak.c_str(), &data, &size), host::E_FAIL);
    EXPECT_EQ(host::GetTickCount() - before, 60u);     // waits of 10, 20 and 30 ms
    EXPECT_EQ(g_loaderstatus, kLoaderNoEntry);
}

TEST_F(DataFilesTest, LooseFileSourceAfterThePakWithoutATerminator) {
    WriteLoose("chat taunt.txt", "Take that!");
    SetLooseFileSourceEnabled(true);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // This load also prepares the check below: it leaves 4000 's' bytes in the shared buffer, and
    // the 10 bytes of "Take that!" overwrite only the first ten, so data[10] is still 's'.
    ASSERT_EQ(LoadDataFile("small.txt", pak.c_str(), &data, &size), host::S_OK);   // the pak first
    ASSERT_EQ(LoadDataFile("chat taunt.txt", pak.c_str(), &data, &size), host::S_OK);
    EXPECT_EQ(std::string((const char*)data, size), "Take that!");
    EXPECT_EQ(data[size], 's');  // the loader puts no 0 behind the data; the old bytes are still there
    // The setter returns the previous state. With the source off the file still lies in the folder
    // but is no longer found, as the pak has no such entry.
    EXPECT_EQ(SetLooseFileSourceEnabled(false), true);
    EXPECT_EQ(LoadDataFile("chat taunt.txt", pak.c_str(), &data, &size), host::E_FAIL);
}

TEST_F(DataFilesTest, LooseFileNamesMustStayInTheProgramFolder) {
    SetLooseFileSourceEnabled(true);
    SetPakSourceEnabled(false);
    // The file really exists one level above the program folder, so the failures below come from
    // the name and not from a missing file.
    std::string outside = folder + "../datafiles_outside_" + std::to_string(getpid()) + ".txt";
    FILE* f = fopen(outside.c_str(), "wb");
    fputs("secret", f);
    fclose(f);
    uint8_t buffer[64];
    // 64 bytes are ample for the 6 bytes of text, which rules out lack of room as the cause.
    uint32_t size = sizeof buffer;
    std::string name = "..\\datafiles_outside_" + std::to_string(getpid()) + ".txt";
    EXPECT_EQ(LoadFromLooseFile(name.c_str(), nullptr, buffer, &size), host::E_FAIL);
    EXPECT_EQ(LoadFromLooseFile(outside.c_str(), nullptr, buffer, &size), host::E_FAIL);
    unlink(outside.c_str());
}

TEST_F(DataFilesTest, TheFirstArchiveStaysOpen) {
    PakWriter other;
    other.Add("other.txt", "o", 1);
    std::string second = folder + "other.pak";
    ASSERT_EQ(other.Write(second.c_str()), PakWriter::Ok);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(LoadDataFile("small.txt", pak.c_str(), &data, &size), host::S_OK);
    // The path of the second archive is ignored while data.pak is open: other.txt is looked up in
    // data.pak and fails, while small.txt is found although other.pak has no such entry.
    EXPECT_EQ(LoadDataFile("other.txt", second.c_str(), &data, &size), host::E_FAIL);
    EXPECT_EQ(LoadDataFile("small.txt", second.c_str(), &data, &size), host::S_OK);
}

TEST_F(DataFilesTest, SourceStatusTable) {
    uint8_t buffer[16];
    // size goes in as the room in the buffer and comes back as the size of the entry, even when
    // the entry does not fit: 16 in, 4000 out.
    uint32_t size = sizeof buffer;
    EXPECT_EQ(LoadFromPak("small.txt", nullptr, buffer, &size), host::E_INVALIDARG);
    EXPECT_EQ(g_loaderstatus, kLoaderNoPakPath);
    // This must come before the load from data.pak, because an archive that is already open is
    // used whatever path is given.
    EXPECT_EQ(LoadFromPak("small.txt", (folder + "nothing.pak").c_str(), buffer, &size), host::E_FAIL);
    EXPECT_EQ(g_loaderstatus, kLoaderCannotOpen);
    EXPECT_EQ(LoadFromPak("small.txt", pak.c_str(), buffer, &size), host::E_OUTOFMEMORY);
    EXPECT_EQ(g_loaderstatus, kLoaderTooLarge);
    EXPECT_EQ(size, 4000u);
    EXPECT_EQ(LoadFromSources(nullptr, pak.c_str(), buffer, &size), host::E_INVALIDARG);
}

TEST_F(DataFilesTest, LoadTextFileTerminatesACopy) {
    char* text = nullptr;
    ASSERT_EQ(LoadTextFile("small.txt", &text, pak.c_str()), host::S_OK);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(strlen(text), 4000u);
    // The text is the caller's own new[] copy with a 0 behind it, separate from the shared data
    // buffer.
    delete[] text;
    EXPECT_EQ(LoadTextFile("absent.txt", &text, pak.c_str()), host::E_FAIL);
    // text still held the deleted pointer before this call, so null here shows that a failed load
    // clears it.
    EXPECT_EQ(text, nullptr);
}

TEST_F(DataFilesTest, DefaultSizeAndTheBuiltInSource) {
    EXPECT_EQ(SetDefaultDataBufferSize(6000), kDefaultDataBufferSize);
    // A refused value still returns the current setting, which stays 6000.
    EXPECT_EQ(SetDefaultDataBufferSize(0), 6000u) << "0 is refused";
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(LoadDataFile("small.txt", pak.c_str(), &data, &size), host::S_OK);
    // 4000 bytes fit into the default size, so the buffer is allocated at 6000 and not at the size
    // of the entry.
    EXPECT_EQ(DataBufferSize(), 6000u);
    // The default size is global and SetUp does not reset it, so the test has to put it back.
    EXPECT_EQ(SetDefaultDataBufferSize(kDefaultDataBufferSize), 6000u);

    // The built-in source has nothing; with it on the pak still answers.
    uint8_t buffer[16];
    uint32_t room = sizeof buffer;
    EXPECT_EQ(LoadFromResources("small.txt", pak.c_str(), buffer, &room), host::E_FAIL);
    EXPECT_FALSE(SetResourceSourceEnabled(true));
    ASSERT_EQ(LoadDataFile("small.txt", pak.c_str(), &data, &size), host::S_OK);
    EXPECT_EQ(size, 4000u);
    EXPECT_TRUE(SetResourceSourceEnabled(false));
}
