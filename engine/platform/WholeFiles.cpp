// Whole-file reading and writing over the host's files.
#include "engine/platform/WholeFiles.h"

#include <new>

#include "COMMON/ReadFileToBuffer.h"
#include "host/HostFiles.h"

int64_t FileLength(const char* path) { return path ? host::FileSize(path) : -1; }

int64_t ReadFileInto(const char* path, void* buffer, uint32_t size) {
    uint32_t got = 0;
    if (!path || !buffer || host::Failed(ReadFileBytes(path, buffer, size, &got)))
        return -1;
    return got;
}

int64_t ReadWholeFile(const char* path, char** out) {
    if (!out)
        return -1;
    *out = nullptr;
    const int64_t size = FileLength(path);
    if (size < 0 || size >= 0x7FFFFFFF)
        return -1;
    char* buffer = new (std::nothrow) char[(size_t)size + 1];
    if (!buffer)
        return -1;
    // The text reader puts the 0 behind the data and refuses a file that grew since it was measured.
    uint32_t got = 0;
    if (host::Failed(ReadFileToBuffer(path, buffer, (uint32_t)size + 1, &got))) {
        delete[] buffer;
        return -1;
    }
    *out = buffer;
    return got;
}

int WriteWholeFile(const void* buffer, uint32_t n, const char* path) {
    if (!path || (!buffer && n > 0))
        return -1;
    const int r = host::WriteFileAtomic(path, buffer, n);
    return r == 0 ? 0 : r == -11 ? -1 : -2;
}
