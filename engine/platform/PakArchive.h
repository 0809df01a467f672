// PakArchive: the game's read-only data archive "data.pak". The directory is read once and sorted for binary
// search; the file stays open so a load costs one seek and one read.
// Format (little-endian): uint32 count, uint8 flag, then per entry the name's bytes complemented and a plain 0,
// uint32 size and uint32 offset with every byte complemented; the entries' data is stored plain.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"

struct PakEntry {
    String      name;
    uint32_t    size;
    uint32_t    offset;

                PakEntry() : size(0), offset(0) {}
};

// The entry order: the shorter name first, names of equal length by strcmp.
bool PakEntryLess(const PakEntry& a, const PakEntry& b);

// g_pakstatus: the outcome of the last PakArchive::Open.
const int kPakOk            = 1;
const int kPakNoPath        = -1;
const int kPakBadExtension  = -2;   // neither ".pak" nor ".dat" in the path
const int kPakCannotOpen    = -3;
const int kPakNoMemory      = -4;
const int kPakCannotReopen  = -5;
const int kPakDamaged       = -6;   // a count, a name or an entry that the file cannot hold

class PakArchive {
public:
                PakArchive();
                ~PakArchive();

    int         Open(const char* path);     // 1, or 0 with the reason in g_pakstatus
    void        Close();
    bool        IsOpen() const { return m_file != nullptr; }
    // 1 found, 0 not; every out pointer may be null. Names match exactly, case included.
    int         FindEntry(const char* name, uint32_t* offset, uint32_t* size, int* index) const;
    // The entry's bytes from the open file; false when it is not open or the read comes up short.
    bool        ReadAt(uint32_t offset, void* buffer, uint32_t size);
    int         ReadDirectory(const char* path);    // 1 or a g_pakstatus code
    void        SortEntries();

    int                 EntryCount() const { return m_entries.Count(); }
    const PakEntry&     Entry(int i) const { return m_entries[i]; }
    const String&       Path() const { return m_path; }

private:
    FILE*               m_file;
    GrowArray<PakEntry> m_entries;
    uint8_t             m_complement;
    uint8_t             m_sorted;
    String              m_path;
};

extern PakArchive g_pak;
extern int32_t g_pakstatus;
