// Whole-file helpers of the text tables: a file's length, reading a file whole into a caller's buffer or a new
// one, and writing one whole. Paths are program paths (either separator).
#pragma once
#include <cstdint>

int64_t FileLength(const char* path);                               // bytes, or -1 when it cannot be opened
// The byte count, or -1 when the file is missing, unreadable or larger than the buffer.
int64_t ReadFileInto(const char* path, void* buffer, uint32_t size);
// A new buffer (delete[] it) with the file's bytes and a 0 behind them; the byte count, or -1 (*out null).
int64_t ReadWholeFile(const char* path, char** out);
// Replaces the file in one step, so a reader never sees half of it and a failed write keeps the old file.
// 0, -1 cannot open, -2 short write (a failed close or rename counts as one).
int     WriteWholeFile(const void* buffer, uint32_t n, const char* path);
