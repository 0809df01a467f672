// WireReader: takes little-endian fields out of a received block. Every read is checked against what remains; a
// read past the end yields zeros and marks the reader failed, so a parser checks Ok() once before using anything.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

class WireReader {
public:
  WireReader(const uint8_t* in, size_t size) : m_in(in), m_size(in ? size : 0), m_pos(0), m_ok(true) {}

  bool Ok() const { return m_ok; }
  size_t Remaining() const { return m_size - m_pos; }
  void Fail() { m_ok = false; }

  uint32_t U8() { return Take(1) ? m_in[m_pos - 1] : 0; }
  uint32_t U16() {
    if (!Take(2))
      return 0;
    const uint8_t* p = m_in + m_pos - 2;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
  }
  uint32_t U32() {
    if (!Take(4))
      return 0;
    const uint8_t* p = m_in + m_pos - 4;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
  }
  // A float that is not finite fails the reader: no NaN or infinity from a peer reaches the game.
  float F32() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    if (!std::isfinite(f)) {
      m_ok = false;
      return 0.0f;
    }
    return f;
  }
  void Skip(size_t n) { Take(n); }
  // A fixed-size text field into out (fieldSize + 1 bytes). needsNul: the field must hold a NUL of its own.
  void Text(char* out, size_t fieldSize, bool needsNul) {
    out[0] = 0;
    if (!Take(fieldSize))
      return;
    const uint8_t* p = m_in + m_pos - fieldSize;
    size_t n = 0;
    while (n < fieldSize && p[n])
      ++n;
    if (needsNul && n == fieldSize) {
      m_ok = false;
      return;
    }
    std::memcpy(out, p, n);
    out[n] = 0;
  }
  const uint8_t* Bytes(size_t n) { return Take(n) ? m_in + m_pos - n : nullptr; }

private:
  bool Take(size_t n) {
    if (!m_ok || n > m_size - m_pos) {
      m_ok = false;
      return false;
    }
    m_pos += n;
    return true;
  }

  const uint8_t* m_in;
  size_t m_size;
  size_t m_pos;
  bool m_ok;
};
