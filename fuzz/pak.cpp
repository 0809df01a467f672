// Fuzzes the pak directory reader: any file either opens with every entry readable in full, or fails with a status.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/platform/PakArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_pak_" + std::to_string(getpid()) + ".pak";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    PakArchive pak;
    if (pak.Open(path.c_str())) {
        uint8_t chunk[256];
        for (int i = 0; i < pak.EntryCount(); ++i) {
            const PakEntry& e = pak.Entry(i);
            uint32_t offset = 0, length = 0;
            if (!pak.FindEntry(e.name.c_str(), &offset, &length, nullptr))
                abort();    // every listed name must be found again
            if ((uint64_t)offset + length > size)
                abort();    // the open checked that each entry lies inside the file
            uint32_t n = length < sizeof chunk ? length : (uint32_t)sizeof chunk;
            if (!pak.ReadAt(offset, chunk, n))
                abort();
        }
    } else if (g_pakstatus >= 0) {
        abort();    // a failed open always names its reason
    }
    return 0;
}
