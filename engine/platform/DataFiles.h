// The data-file loader: fetches a named data file into one shared buffer, from the enabled sources in order (the
// pak archive, then a loose file in the program folder). The buffer grows to the largest file loaded and never
// shrinks; a handed-out pointer stays valid until the next load. Every load runs under g_dataLock (taken after a
// cache's own lock, never before).
#pragma once
#include <cstdint>
#include <mutex>

#include "engine/core/GrowArray.h"
#include "host/HostTypes.h"

const uint32_t kDefaultDataBufferSize = 10240;

// g_loaderstatus: where the last pak-source lookup stopped.
const int kLoaderFound      = 0;
const int kLoaderNoPakPath  = -1;
const int kLoaderCannotOpen = -2;
const int kLoaderNoEntry    = -3;
const int kLoaderTooLarge   = -4;
const int kLoaderReadFailed = -5;   // not open, the seek failed or the read came up short

extern GrowArray<uint8_t>   g_dataBuffer;
extern std::recursive_mutex g_dataLock;
extern int32_t              g_loaderstatus;

// 0 with the data (not terminated) and its size; a negative code otherwise. A file that does not fit grows the
// buffer to exactly its size; other failures are retried three times after 10, 20 and 30 ms.
host::HRESULT LoadDataFile(const char* name, const char* pakPath, const uint8_t** data, uint32_t* size);

bool SetPakSourceEnabled(bool on);          // previous value
bool SetLooseFileSourceEnabled(bool on);    // previous value
// The source of data files built into the program, tried before the pak. The program carries none, so it always
// fails; its switch stays off.
bool SetResourceSourceEnabled(bool on);     // previous value

// One pass over the enabled sources. size: in the buffer's size, out the file's size (also when it did not fit).
host::HRESULT LoadFromSources(const char* name, const char* pakPath, uint8_t* buffer, uint32_t* size);
host::HRESULT LoadFromResources(const char* name, const char* pakPath, uint8_t* buffer, uint32_t* size);
host::HRESULT LoadFromPak(const char* name, const char* pakPath, uint8_t* buffer, uint32_t* size);
// Names from data must be safe relative names (no absolute path, no ".." part); others fail.
host::HRESULT LoadFromLooseFile(const char* name, const char* pakPath, uint8_t* buffer, uint32_t* size);

int64_t  FileSizeOf(const char* path);      // -1 when it cannot be opened
void     FreeDataBuffer();                  // under the lock
uint32_t DataBufferSize();
// The size the buffer first gets (kDefaultDataBufferSize until set); 0 is refused. Returns the previous size.
uint32_t SetDefaultDataBufferSize(uint32_t size);
