// ReadFileToBuffer and ReadFileBytes: whole-file reads into a caller's buffer (see ReadFileToBuffer.h).
#include "COMMON/ReadFileToBuffer.h"

#include <cerrno>
#include <cstdio>

#include "host/HostFiles.h"

int g_readFileError = 0;

host::HRESULT ReadFileBytes(const char* path, void* buffer, uint32_t capacity, uint32_t* outSize) {
    if (!path || !buffer)
        return host::E_INVALIDARG;
    FILE* f = host::OpenFile(path, "rb");
    if (!f) {
        g_readFileError = host::LastFileError();
        return host::E_FAIL;
    }
    host::HRESULT hr = host::S_OK;
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0)
        size = ftell(f);
    if (size < 0 || fseek(f, 0, SEEK_SET) != 0) {
        g_readFileError = errno;
        hr = host::E_FAIL;
    } else if ((unsigned long)size > capacity) {
        hr = host::E_OUTOFMEMORY;
    } else if (fread(buffer, 1, (size_t)size, f) != (size_t)size) {
        g_readFileError = ferror(f) ? errno : EIO;
        hr = host::E_FAIL;
    }
    if (outSize && size >= 0)
        *outSize = (uint32_t)size;
    fclose(f);
    return hr;
}

// ================
// ReadFileToBuffer
// The text is terminated on every path, a file that fills the buffer completely included: it does not fit.
// ================
host::HRESULT ReadFileToBuffer(const char* path, void* buffer, uint32_t capacity, uint32_t* outSize) {
    if (!path || !buffer || capacity == 0)
        return host::E_INVALIDARG;
    char* text = (char*)buffer;
    uint32_t size = 0;
    host::HRESULT hr = ReadFileBytes(path, buffer, capacity - 1, &size);
    text[host::Succeeded(hr) ? size : 0] = 0;
    if (outSize)
        *outSize = size;
    return hr;
}
