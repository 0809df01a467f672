// The data-file loader: the shared buffer, its growth and retry rules, and the pak and loose-file sources.
#include "engine/platform/DataFiles.h"

#include <string>

#include "COMMON/ReadFileToBuffer.h"
#include "engine/platform/PakArchive.h"
#include "engine/platform/PlatformHelpers.h"
#include "host/Clock.h"
#include "host/HostFiles.h"

GrowArray<uint8_t>   g_dataBuffer;
std::recursive_mutex g_dataLock;
int32_t              g_loaderstatus = 0;

static bool s_pakSource = false;
static bool s_looseFileSource = false;
static bool s_resourceSource = false;
static uint32_t s_defaultBufferSize = kDefaultDataBufferSize;

bool SetPakSourceEnabled(bool on) {
    bool old = s_pakSource;
    s_pakSource = on;
    return old;
}

bool SetLooseFileSourceEnabled(bool on) {
    bool old = s_looseFileSource;
    s_looseFileSource = on;
    return old;
}

bool SetResourceSourceEnabled(bool on) {
    bool old = s_resourceSource;
    s_resourceSource = on;
    return old;
}

// The buffer's count always equals its capacity: the whole block is usable.
static bool SizeBuffer(uint32_t size) {
    if (size > 0x7FFFFFFFu || !g_dataBuffer.SetCapacity((int)size, false))
        return false;
    g_dataBuffer.m_count = g_dataBuffer.m_capacity;
    return true;
}

// ================
// LoadDataFile
// A file that does not fit grows the buffer to exactly its size and is asked for again at once; other failures
// get three more tries after 10, 20 and 30 ms.
// ================
host::HRESULT LoadDataFile(const char* name, const char* pakPath, const uint8_t** data, uint32_t* size) {
    std::lock_guard<std::recursive_mutex> hold(g_dataLock);
    if (g_dataBuffer.Capacity() == 0 && !SizeBuffer(s_defaultBufferSize))
        return host::E_OUTOFMEMORY;
    uint32_t got = (uint32_t)g_dataBuffer.Capacity();
    host::HRESULT r = LoadFromSources(name, pakPath, g_dataBuffer.Data(), &got);
    if (r == host::E_OUTOFMEMORY && got > (uint32_t)g_dataBuffer.Capacity()) {
        uint32_t old = (uint32_t)g_dataBuffer.Capacity();
        if (!SizeBuffer(got)) {
            SizeBuffer(old);    // keep a usable buffer of the old size for later loads
            return host::E_OUTOFMEMORY;
        }
        r = LoadFromSources(name, pakPath, g_dataBuffer.Data(), &got);
    }
    static const uint32_t waits[3] = {10, 20, 30};
    for (int i = 0; i < 3 && host::Failed(r); ++i) {
        host::Sleep(waits[i]);
        got = (uint32_t)g_dataBuffer.Capacity();
        r = LoadFromSources(name, pakPath, g_dataBuffer.Data(), &got);
    }
    if (host::Failed(r))
        return r;
    if (data)
        *data = g_dataBuffer.Data();
    if (size)
        *size = got;
    return host::S_OK;
}

host::HRESULT LoadFromSources(const char* name, const char* pakPath, uint8_t* buffer, uint32_t* size) {
    if (!name || !buffer || !size)
        return host::E_INVALIDARG;
    host::HRESULT r = host::E_FAIL;
    if (s_resourceSource)
        r = LoadFromResources(name, pakPath, buffer, size);
    if (s_pakSource && host::Failed(r) && r != host::E_OUTOFMEMORY)
        r = LoadFromPak(name, pakPath, buffer, size);
    if (s_looseFileSource && host::Failed(r) && r != host::E_OUTOFMEMORY)
        r = LoadFromLooseFile(name, pakPath, buffer, size);
    return r;
}

host::HRESULT LoadFromResources(const char*, const char*, uint8_t*, uint32_t*) { return host::E_FAIL; }

host::HRESULT LoadFromPak(const char* name, const char* pakPath, uint8_t* buffer, uint32_t* size) {
    if (!pakPath) {
        g_loaderstatus = kLoaderNoPakPath;
        return host::E_INVALIDARG;
    }
    // Once open, the archive stays open for the run; later pak paths are not looked at.
    if (!g_pak.IsOpen() && !g_pak.Open(pakPath)) {
        g_loaderstatus = kLoaderCannotOpen;
        return host::E_FAIL;
    }
    uint32_t offset = 0, entrySize = 0;
    if (!g_pak.FindEntry(name, &offset, &entrySize, nullptr)) {
        g_loaderstatus = kLoaderNoEntry;
        return host::E_FAIL;
    }
    if (entrySize > *size) {
        g_loaderstatus = kLoaderTooLarge;
        *size = entrySize;
        return host::E_OUTOFMEMORY;
    }
    if (!g_pak.ReadAt(offset, buffer, entrySize)) {
        g_loaderstatus = kLoaderReadFailed;
        return host::E_FAIL;
    }
    g_loaderstatus = kLoaderFound;
    *size = entrySize;
    return host::S_OK;
}

host::HRESULT LoadFromLooseFile(const char* name, const char*, uint8_t* buffer, uint32_t* size) {
    if (!host::IsSafeName(name))
        return host::E_FAIL;
    String path = GetExecutableFolder() + name;
    int64_t fileSize = FileSizeOf(path.c_str());
    if (fileSize < 0)
        return host::E_FAIL;
    if ((uint64_t)fileSize > *size) {
        *size = fileSize > 0xFFFFFFFFll ? 0xFFFFFFFFu : (uint32_t)fileSize;
        return host::E_OUTOFMEMORY;
    }
    // The binary read: no 0 goes behind the data, and a file of exactly the buffer's size fits.
    uint32_t got = 0;
    host::HRESULT r = ReadFileBytes(path.c_str(), buffer, (uint32_t)fileSize, &got);
    if (host::Failed(r))
        return r;
    *size = got;
    return host::S_OK;
}

int64_t FileSizeOf(const char* path) { return path ? host::FileSize(path) : -1; }

void FreeDataBuffer() {
    std::lock_guard<std::recursive_mutex> hold(g_dataLock);
    g_dataBuffer.Free();
}

uint32_t DataBufferSize() {
    std::lock_guard<std::recursive_mutex> hold(g_dataLock);
    return (uint32_t)g_dataBuffer.Capacity();
}

uint32_t SetDefaultDataBufferSize(uint32_t size) {
    std::lock_guard<std::recursive_mutex> hold(g_dataLock);
    uint32_t old = s_defaultBufferSize;
    if (size > 0)
        s_defaultBufferSize = size;
    return old;
}
