// WireWriter: puts little-endian integers, floats and fixed-size text fields into a message, field by field.
// The caller sizes the buffer first; every message length is known before any byte is written.
#pragma once
#include <cstdint>
#include <cstring>

class WireWriter {
public:
  explicit WireWriter(uint8_t* out) : m_out(out), m_pos(0) {}

  void U8(uint32_t v) { m_out[m_pos++] = (uint8_t)v; }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  void Zeros(int n) {
    for (int i = 0; i < n; ++i)
      U8(0);
  }
  // At most `limit` characters of text, the rest of the field NUL.
  void Text(const char* text, int fieldSize, int limit) {
    int n = 0;
    if (text)
      while (n < limit && text[n])
        ++n;
    for (int i = 0; i < fieldSize; ++i)
      U8(i < n ? (uint8_t)text[i] : 0);
  }
  void Bytes(const uint8_t* bytes, int n) {
    std::memcpy(m_out + m_pos, bytes, (size_t)n);
    m_pos += n;
  }
  int Position() const { return m_pos; }

private:
  uint8_t* m_out;
  int m_pos;
};
