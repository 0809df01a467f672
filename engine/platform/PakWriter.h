// PakWriter: builds a "data.pak" archive in the format PakArchive reads. Used by tools/makepak and by tests.
// Names are checked on the way in: not empty, no byte 0xFF (its complement would end the name), no duplicate;
// the directory is written in the reader's sorted order, so equal inputs give equal files.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"

class PakWriter {
public:
    enum Result { Ok = 0, EmptyName = -1, ByteFF = -2, Duplicate = -3, TooLarge = -4, NoMemory = -5,
                  CannotWrite = -6 };

    int             Add(const char* name, const void* data, uint32_t size);     // a Result
    int             Count() const { return m_names.Count(); }
    // The whole archive in memory; a Result.
    int             Build(GrowArray<uint8_t>* out) const;
    // Build, then replace the file in one step; a Result.
    int             Write(const char* path) const;
    static const char* ResultText(int result);

private:
    GrowArray<String>               m_names;
    GrowArray<GrowArray<uint8_t>>   m_data;
};
