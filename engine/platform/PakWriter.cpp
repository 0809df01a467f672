// PakWriter: the archive writer behind tools/makepak (see PakWriter.h).
#include "engine/platform/PakWriter.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/PakArchive.h"
#include "host/HostFiles.h"

// Collects named byte blocks and lays them out as one archive image. Add checks and copies each
// block into two parallel arrays, where a name and its data share an index. Build sorts a
// directory over those arrays without changing them and fills the caller's buffer, and Write
// passes that image on to be stored. Failures come back as result codes, and no file is touched
// unless Build returned Ok.
int PakWriter::Add(const char* name, const void* data, uint32_t size) {
    if (!name || !*name)
        return EmptyName;
    if (strchr(name, '\xFF'))
        return ByteFF;
    for (const String& n : m_names)
        if (n == name)
            return Duplicate;
    if (size > 0x7FFFFFFFu)
        return TooLarge;
    GrowArray<uint8_t> bytes;
    if (size) {
        if (!data || !bytes.SetCapacity((int)size, false))
            return NoMemory;
        memcpy(bytes.Data(), data, size);
        bytes.m_count = (int)size;
    }
    if (!m_names.Append(String(name)) || !m_data.Append(bytes))
        return NoMemory;
    return Ok;
}

// Shifts the bytes out lowest first, so the result does not depend on the host's byte order. With
// complement set, 5 is stored as FA FF FF FF.
static void PutU32(uint8_t* p, uint32_t v, bool complement) {
    for (int i = 0; i < 4; ++i) {
        uint8_t b = (uint8_t)(v >> (8 * i));
        p[i] = complement ? (uint8_t)~b : b;
    }
}

// ================
// PakWriter::Build
// The directory goes out in the reader's sorted order and the data in the same order behind it.
// ================
int PakWriter::Build(GrowArray<uint8_t>* out) const {
    if (!out)
        return NoMemory;
    int n = m_names.Count();
    GrowArray<PakEntry> order;
    if (n && !order.SetCapacity(n, false))
        return NoMemory;
    order.m_count = n;
    for (int i = 0; i < n; ++i) {
        order[i].name = m_names[i];
        order[i].offset = (uint32_t)i;  // the index of the data until the real offsets are known
    }
    std::sort(order.begin(), order.end(), PakEntryLess);

    // 5 bytes hold the count and the flag; an entry takes its name plus 9, for the closing 0 and
    // two 4-byte numbers. One entry "a.txt" with 10 data bytes gives 5 + 14 + 10 = 29. The sum is
    // 64-bit so that it cannot wrap before the limit is tested.
    uint64_t total = 5;
    for (int i = 0; i < n; ++i)
        total += (uint64_t)order[i].name.Length() + 9;
    for (int i = 0; i < n; ++i)
        total += (uint64_t)m_data[i].Count();
    if (total > 0x7FFFFFFFu)
        return TooLarge;
    if (!out->SetCapacity((int)total, false))
        return NoMemory;
    out->m_count = (int)total;
    uint8_t* p = out->Data();
    PutU32(p, (uint32_t)n, false);
    p[4] = 1;
    p += 5;
    // The first data byte follows the whole directory, at 19 in the example above; offsets count
    // from the start of the archive.
    uint32_t dataOffset = 5;
    for (int i = 0; i < n; ++i)
        dataOffset += (uint32_t)order[i].name.Length() + 9;
    for (int i = 0; i < n; ++i) {
        const String& name = order[i].name;
        // After sorting, offset still holds the index from Add, which is what ties the entry to
        // its data.
        const GrowArray<uint8_t>& bytes = m_data[(int)order[i].offset];
        for (int k = 0; k < name.Length(); ++k)
            *p++ = (uint8_t)~(uint8_t)name[k];
        *p++ = 0;
        PutU32(p, (uint32_t)bytes.Count(), true);
        PutU32(p + 4, dataOffset, true);
        p += 8;
        if (bytes.Count())
            memcpy(out->Data() + dataOffset, bytes.Data(), (size_t)bytes.Count());
        dataOffset += (uint32_t)bytes.Count();
    }
    return Ok;
}

int PakWriter::Write(const char* path) const {
    GrowArray<uint8_t> archive;
    int r = Build(&archive);
    if (r != Ok)
        return r;
    return host::WriteFileAtomic(path, archive.Data(), (size_t)archive.Count()) == 0 ? Ok : CannotWrite;
}

const char* PakWriter::ResultText(int result) {
    switch (result) {
    case Ok: return "ok";
    case EmptyName: return "empty name";
    case ByteFF: return "name contains the byte 0xFF";
    case Duplicate: return "duplicate name";
    case TooLarge: return "archive larger than 2 GB";
    case NoMemory: return "out of memory";
    case CannotWrite: return "cannot write the archive";
    }
    return "unknown error";
}
