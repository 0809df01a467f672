// ReadFileToBuffer: reads a whole file into a caller's buffer. Shared by the game's loose-file data source and the
// sign-up tool. Paths are program paths (either separator).
#pragma once
#include <cstdint>

#include "host/HostTypes.h"

// A text: the file's bytes and a 0 behind them, so the buffer always holds a terminated text (an empty one on
// every failure). E_OUTOFMEMORY when the file and its 0 do not fit the capacity; E_INVALIDARG for null
// arguments; E_FAIL when the file cannot be opened or read. outSize (may be null) gets the file's size.
host::HRESULT ReadFileToBuffer(const char* path, void* buffer, uint32_t capacity, uint32_t* outSize = nullptr);

// The same read for binary data: exactly the file's bytes, nothing behind them; a file of exactly the capacity
// fits.
host::HRESULT ReadFileBytes(const char* path, void* buffer, uint32_t capacity, uint32_t* outSize = nullptr);

extern int g_readFileError;     // errno of the last failed open or read, kept for diagnosis
