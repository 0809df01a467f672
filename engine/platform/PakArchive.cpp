// PakArchive: reads the directory of "data.pak", sorts it and finds entries by name (see PakArchive.h).
#include "engine/platform/PakArchive.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "host/HostFiles.h"

// Reads an archive's directory into memory, sorts it by name and serves lookups and raw reads from
// it. Open parses and checks the directory through one file handle, then opens a second that stays
// open for ReadAt; g_pakstatus keeps the outcome. A caller gets offset and size from FindEntry and
// passes them to ReadAt. Sorting and searching must agree on the order of names.
PakArchive g_pak;
int32_t g_pakstatus = 0;

static const uint32_t kHeaderSize = 5;
static const uint32_t kLeastEntrySize = 9;     // an empty name's 0 and the two numbers

// Shorter names come first and only equal lengths are compared by text, so "b.txt" sorts before
// "aa.txt". FindEntry repeats this order.
bool PakEntryLess(const PakEntry& a, const PakEntry& b) {
    if (a.name.Length() != b.name.Length())
        return a.name.Length() < b.name.Length();
    return strcmp(a.name.c_str(), b.name.c_str()) < 0;
}

PakArchive::PakArchive() : m_file(nullptr), m_complement(1), m_sorted(0) {}

PakArchive::~PakArchive() { Close(); }

void PakArchive::Close() {
    if (m_file)
        fclose(m_file);
    m_file = nullptr;
    m_entries.Free();
    m_path.Clear();
    m_sorted = 0;
}

// The number is stored low byte first with every bit inverted: the bytes FE FF FF FF give 1.
static bool ReadComplementedU32(FILE* f, uint32_t* value) {
    uint8_t b[4];
    if (fread(b, 1, 4, f) != 4)
        return false;
    *value = (uint32_t)(uint8_t)~b[0] | (uint32_t)(uint8_t)~b[1] << 8 | (uint32_t)(uint8_t)~b[2] << 16 |
             (uint32_t)(uint8_t)~b[3] << 24;
    return true;
}

// ================
// PakArchive::ReadDirectory
// Everything the directory claims is checked against the file's size: a count it cannot hold, a name that runs to
// the end of the file or data past the end make the archive damaged, before anything large is allocated.
// ================
int PakArchive::ReadDirectory(const char* path) {
    if (!path || !*path)
        return kPakNoPath;
    if (!strstr(path, ".pak") && !strstr(path, ".dat"))
        return kPakBadExtension;
    FILE* f = host::OpenFile(path, "rb");
    if (!f)
        return kPakCannotOpen;
    m_entries.Free();
    m_sorted = 0;

    int result = kPakDamaged;
    long fileSize = -1;
    uint8_t header[kHeaderSize];
    uint32_t count = 0;
    if (fseek(f, 0, SEEK_END) == 0)
        fileSize = ftell(f);
    if (fileSize >= (long)kHeaderSize && fseek(f, 0, SEEK_SET) == 0 && fread(header, 1, kHeaderSize, f) == kHeaderSize) {
        count = (uint32_t)header[0] | (uint32_t)header[1] << 8 | (uint32_t)header[2] << 16 | (uint32_t)header[3] << 24;
        m_complement = 1;   // the flag byte is read but entries are complemented in every case
        uint64_t room = (uint64_t)fileSize - kHeaderSize;
        // Ten entries need at least 90 bytes after the header, so a file of 94 bytes is damaged
        // and one of 95 passes. The product is taken in 64 bits and cannot wrap, and the first
        // limit keeps the count inside an int.
        if (count <= 0x7FFFFFFFu && (uint64_t)count * kLeastEntrySize <= room)
            result = kPakOk;
    }
    // Room for all entries is made at once, because the loop below fills them by index.
    if (result == kPakOk && !m_entries.SetCapacity((int)count, false))
        result = kPakNoMemory;
    GrowArray<char> name;
    name.SetGrowStep(1024);
    if (result == kPakOk && !name.SetCapacity(1024, false))
        result = kPakNoMemory;

    for (uint32_t i = 0; result == kPakOk && i < count; ++i) {
        name.m_count = 0;
        int c;
        // The closing 0 is stored plain and tested before inverting; a stored 0x9E becomes 'a'.
        while ((c = getc(f)) != EOF && c != 0) {
            if (!name.Append((char)~c)) {
                result = kPakNoMemory;
                break;
            }
        }
        if (result != kPakOk)
            break;
        PakEntry& e = m_entries[(int)i];
        // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
        // pass.
        if (c == EOF || !ReadComplementedU32(f, &e.size) || !ReadComplementedU32(f, &e.offset) ||
            (uint64_t)e.offset + e.size > (uint64_t)fileSize) {
            result = kPakDamaged;
            break;
        }
        e.name.Assign(name.Data(), name.Count());
        if (e.name.Length() != name.Count())
            result = kPakDamaged;   // a complemented 0xFF inside a name: the name would not match itself
        m_entries.m_count = (int)i + 1;
    }
    fclose(f);
    // A failure at any entry discards the whole directory, so no partial list is ever searched.
    if (result != kPakOk) {
        m_entries.Free();
        return result;
    }
    m_entries.m_count = (int)count;
    SortEntries();
    return kPakOk;
}

void PakArchive::SortEntries() {
    if (m_entries.Count() > 1)
        std::sort(m_entries.begin(), m_entries.end(), PakEntryLess);
    // Set for empty and single-entry lists too, which are in order as they stand.
    m_sorted = 1;
}

int PakArchive::Open(const char* path) {
    int r = ReadDirectory(path);
    g_pakstatus = r;
    if (r < 0)
        return 0;
    // Releases the handle of an archive opened earlier, which would otherwise leak.
    if (m_file)
        fclose(m_file);
    m_file = host::OpenFile(path, "rb");
    if (!m_file) {
        g_pakstatus = kPakCannotReopen;
        return 0;
    }
    m_path = path;
    return 1;
}

int PakArchive::FindEntry(const char* name, uint32_t* offset, uint32_t* size, int* index) const {
    if (!name)
        return 0;
    int found = -1;
    int len = (int)strlen(name);
    // The sorted search is case-sensitive, while the unsorted scan ignores case. Among duplicate
    // names the binary search may land on either.
    if (m_sorted) {
        int lo = 0, hi = m_entries.Count() - 1;
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            const String& n = m_entries[mid].name;
            // Must match PakEntryLess exactly, or the halving would turn the wrong way and miss
            // names that exist.
            int cmp = n.Length() != len ? (n.Length() < len ? -1 : 1) : strcmp(n.c_str(), name);
            if (cmp == 0) {
                found = mid;
                break;
            }
            if (cmp < 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    } else {
        for (int i = 0; i < m_entries.Count() && found < 0; ++i)
            if (m_entries[i].name.Length() == len && strcasecmp(m_entries[i].name.c_str(), name) == 0)
                found = i;
    }
    if (found < 0)
        return 0;
    // The outputs are optional and are left untouched when the name is not found.
    if (offset)
        *offset = m_entries[found].offset;
    if (size)
        *size = m_entries[found].size;
    if (index)
        *index = found;
    return 1;
}

// Seeks on every call, so reads may come in any order. A short read gives false but may have
// filled part of the buffer; size 0 succeeds without touching it once the seek has worked.
bool PakArchive::ReadAt(uint32_t offset, void* buffer, uint32_t size) {
    if (!m_file || fseek(m_file, (long)offset, SEEK_SET) != 0)
        return false;
    return size == 0 || fread(buffer, 1, size, m_file) == size;
}
