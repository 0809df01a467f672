// Stream: the cursor over a memory block through which every record is stored and loaded. One Serialize routine
// per class moves each field through it; the stream's mode decides the direction, and a count-only stream just
// measures. Numbers move little-endian byte by byte, whatever the machine.
#pragma once
#include <cstdint>

#include "engine/core/String.h"

class Stream {
public:
    enum Mode : uint8_t { Write = 0, Read = 1 };    // write: fields into the block; read: block into fields

                Stream();

    void        Attach(void* block, uint32_t size, uint8_t mode);
    void        SetCountOnly();                     // nothing is copied, only bytes are counted

    bool        IsReading() const { return m_mode == Read && !m_countOnly; }
    bool        IsCountOnly() const { return m_countOnly != 0; }
    uint8_t     GetMode() const { return m_mode; }
    uint32_t    Remaining() const { return m_remaining; }
    uint32_t    Processed() const { return m_processed; }

    int         Transfer(void* pointer, uint32_t n);    // n, or -1 when n exceeds the bytes left (nothing moved)
    int         TransferString(String& text);           // characters and a 0 byte

    // Fixed-size fields, little-endian; each returns its byte count or -1.
    int         TransferValue(int8_t& v);
    int         TransferValue(uint8_t& v);
    int         TransferValue(int16_t& v);
    int         TransferValue(uint16_t& v);
    int         TransferValue(int32_t& v);
    int         TransferValue(uint32_t& v);
    int         TransferValue(int64_t& v);
    int         TransferValue(uint64_t& v);
    int         TransferValue(float& v);
    int         TransferValue(double& v);
    int         TransferValue(bool& v);                 // one byte, 0 or 1
    int         TransferValue(String& v) { return TransferString(v); }

private:
    int         TransferLittleEndian(uint64_t& bits, uint32_t n);
    template <class U, class T>
    int         TransferBits(T& v);

    uint8_t     m_mode;
    uint8_t     m_countOnly;
    uint8_t*    m_start;
    uint8_t*    m_cursor;
    uint32_t    m_remaining;
    uint32_t    m_processed;
};
