// Stream: memory-block transfers for Serializable records (see Stream.h).
#include "engine/core/Stream.h"

#include <cstring>

// Moves fields between a caller's memory block and the program's variables, in the direction the
// mode gives. Numbers pass through TransferBits and TransferLittleEndian into Transfer, which
// checks the room and steps the cursor; a string is written the same way, but a string read scans
// the block itself. Attach must come before any real transfer, since a fresh stream has no bytes
// left. The block stays the caller's: nothing here frees it.
Stream::Stream() : m_mode(Write), m_countOnly(0), m_start(nullptr), m_cursor(nullptr), m_remaining(0), m_processed(0) {}

void Stream::Attach(void* block, uint32_t size, uint8_t mode) {
    m_mode = mode;
    m_countOnly = 0;
    m_start = m_cursor = (uint8_t*)block;
    // A null block gets no room, so a later transfer of one byte or more fails before the pointer
    // is used.
    m_remaining = block ? size : 0;
    m_processed = 0;
}

void Stream::SetCountOnly() {
    // The mode stays, but IsReading answers false while counting, so a Serialize routine takes its
    // writing branch. Attach ends the counting.
    m_countOnly = 1;
    m_processed = 0;
}

int Stream::Transfer(void* pointer, uint32_t n) {
    if (m_countOnly) {
        m_processed += n;
        return (int)n;
    }
    // The second test keeps the result a positive int, so a negative answer can only mean failure.
    if (n > m_remaining || n > 0x7FFFFFFFu)
        return -1;
    if (n) {
        if (m_mode == Write)
            memcpy(m_cursor, pointer, n);
        else
            memcpy(pointer, m_cursor, n);
    }
    m_cursor += n;
    m_remaining -= n;
    m_processed += n;
    return (int)n;
}

// ================
// Stream::TransferString
// Reading scans for the 0 in the block instead of growing the string byte by byte; a text without its 0 keeps
// what was there and fails.
// ================
int Stream::TransferString(String& text) {
    if (m_countOnly || m_mode == Write) {
        // An empty text may have no buffer to copy from, so its 0 comes from a local byte.
        if (text.IsEmpty()) {
            char zero = 0;
            return Transfer(&zero, 1);
        }
        return Transfer(text.Data(), (uint32_t)text.Length() + 1);
    }
    text.Clear();
    const uint8_t* end = (const uint8_t*)memchr(m_cursor, 0, m_remaining);
    uint32_t n = end ? (uint32_t)(end - m_cursor) : m_remaining;
    text.Assign((const char*)m_cursor, (int)n);
    // The unterminated tail counts as consumed, so later fields fail too.
    if (!end) {
        m_cursor += n;
        m_processed += n;
        m_remaining = 0;
        return -1;
    }
    m_cursor += n + 1;
    m_remaining -= n + 1;
    m_processed += n + 1;
    return (int)n + 1;
}

int Stream::TransferLittleEndian(uint64_t& bits, uint32_t n) {
    uint8_t bytes[8] = {};   // an optimised build cannot tell that only the n bytes written are read
    if (IsReading()) {
        int r = Transfer(bytes, n);
        if (r < 0)
            return r;
        bits = 0;
        for (uint32_t i = 0; i < n; ++i)
            bits |= (uint64_t)bytes[i] << (8 * i);
        return r;
    }
    // Lowest byte first: 0x1234 in two bytes goes out as 0x34, 0x12.
    for (uint32_t i = 0; i < n; ++i)
        bytes[i] = (uint8_t)(bits >> (8 * i));
    return Transfer(bytes, n);
}

// One body per width; the signed and float forms go through the unsigned bits of the same size.
template <class U, class T>
int Stream::TransferBits(T& v) {
    static_assert(sizeof(U) == sizeof(T), "same width");
    U u;
    // The bits are copied, not converted: 1.0f travels as 0x3F800000.
    memcpy(&u, &v, sizeof u);
    uint64_t bits = u;
    int r = TransferLittleEndian(bits, sizeof(U));
    // A failed read leaves the field as it was.
    if (r >= 0 && IsReading()) {
        u = (U)bits;
        memcpy(&v, &u, sizeof u);
    }
    return r;
}

int Stream::TransferValue(int8_t& v) { return TransferBits<uint8_t>(v); }
int Stream::TransferValue(uint8_t& v) { return TransferBits<uint8_t>(v); }
int Stream::TransferValue(int16_t& v) { return TransferBits<uint16_t>(v); }
int Stream::TransferValue(uint16_t& v) { return TransferBits<uint16_t>(v); }
int Stream::TransferValue(int32_t& v) { return TransferBits<uint32_t>(v); }
int Stream::TransferValue(uint32_t& v) { return TransferBits<uint32_t>(v); }
int Stream::TransferValue(int64_t& v) { return TransferBits<uint64_t>(v); }
int Stream::TransferValue(uint64_t& v) { return TransferBits<uint64_t>(v); }
int Stream::TransferValue(float& v) { return TransferBits<uint32_t>(v); }
int Stream::TransferValue(double& v) { return TransferBits<uint64_t>(v); }

int Stream::TransferValue(bool& v) {
    uint8_t b = v ? 1 : 0;
    int r = TransferValue(b);
    if (r >= 0 && IsReading())
        v = b != 0;
    return r;
}
