// Serializable: a record that one Serialize routine both stores and loads through a Stream, and its whole-file
// forms. Results: a byte count (0 or more) for success, or one of the codes below.
#pragma once
#include <cstdint>

#include "engine/core/Stream.h"

const int kSerializeOverflow    = -1;   // the stream ran out (or a record rejected its version)
const int kSerializeCannotOpen  = -11;  // the file cannot be opened
const int kSerializeIncomplete  = -12;  // the file was not read or written completely
const int kSerializeCannotMap   = -13;  // kept for callers that test it; files are never mapped here

class Serializable {
public:
    virtual         ~Serializable() {}
    virtual int     Serialize(Stream& stream);                  // bytes moved, or a negative code; base: -1

    uint32_t        SerializedSize();                           // bytes a write takes; 0 when Serialize fails
    int             TransferBuffer(void* block, uint32_t size, uint8_t mode);
    int             LoadFile(const char* path) { return TransferFile(path, true); }
    // The record is built in memory first, then replaces the file in one step; a failure keeps the old file.
    // ownerOnly: the file is readable by its owner alone (records that hold a password).
    int             SaveFile(const char* path, bool ownerOnly = false) { return TransferFile(path, false, ownerOnly); }
    int             TransferFile(const char* path, bool read, bool ownerOnly = false);
};
