// ParticleList: the records of one particle system in order, oldest first. Systems drop their oldest records
// every frame (a long battle's smoke drops dozens of puffs a frame from a few hundred), so the records live in a
// window of a larger block: dropping the oldest moves the window's start, and the window slides back to the
// block's start only once it reaches the block's end with at least as many free records before it as it holds, so
// each record is moved at most once for every record dropped.
#pragma once
#include <cstdint>
#include <cstring>
#include <new>

#include "game/world/Particle.h"

class ParticleList {
public:
              ParticleList() = default;
              ~ParticleList() { Free(); }

  int         Count() const { return m_count; }
  int         Capacity() const { return m_capacity; }
  Particle&   operator[](int i) { return m_first[i]; }
  const Particle& operator[](int i) const { return m_first[i]; }
  Particle*   begin() { return m_first; }
  Particle*   end() { return m_first + m_count; }
  const Particle* begin() const { return m_first; }
  const Particle* end() const { return m_first + m_count; }
  void        SetGrowStep(int step) { m_growStep = step > 0 ? step : 1; }

  int         Append(const Particle& p) {          // 0 without memory
                if (m_first + m_count == m_block + m_capacity)
                  return AppendAtEnd(p);
                m_first[m_count++] = p;
                return 1;
              }
  // A new last record for the caller to write whole in place; null without memory.
  Particle*   AppendSlot() {
                if (m_first + m_count == m_block + m_capacity && !MakeRoom())
                  return nullptr;
                return &m_first[m_count++];
              }
  int         RemoveRange(int first, int n);        // the records behind move down in order
  int         RemoveAtSwap(int& index);             // the last record fills the slot; index steps back
  void        Free();

private:
  int         AppendAtEnd(const Particle& p);
  bool        MakeRoom();                           // room for one more record after the window

  Particle*   m_block = nullptr;
  Particle*   m_first = nullptr;                    // the window's start in the block
  int32_t     m_count = 0;
  int32_t     m_capacity = 0;
  int32_t     m_growStep = 1;

              ParticleList(const ParticleList&) = delete;
  ParticleList& operator=(const ParticleList&) = delete;
};

inline void ParticleList::Free() {
  delete[] m_block;
  m_block = m_first = nullptr;
  m_count = m_capacity = 0;
}

inline int ParticleList::AppendAtEnd(const Particle& p) {
  const Particle copy = p;                          // p may live in the window about to move
  if (!MakeRoom())
    return 0;
  m_first[m_count++] = copy;
  return 1;
}

inline bool ParticleList::MakeRoom() {
  const int64_t before = m_first - m_block;
  if (before > 0 && before >= m_count) {
    memmove(m_block, m_first, sizeof(Particle) * (size_t)m_count);
    m_first = m_block;
    return true;
  }
  // Twice the records at least, so a list that drops as many as it adds soon has the room to slide.
  int64_t capacity = (int64_t)m_capacity + m_growStep;
  if (capacity < 2 * (int64_t)m_count)
    capacity = 2 * (int64_t)m_count;
  if (capacity > INT32_MAX / (int64_t)sizeof(Particle))
    return false;
  Particle* block = new (std::nothrow) Particle[capacity];
  if (!block)
    return false;
  if (m_count > 0)
    memcpy(block, m_first, sizeof(Particle) * (size_t)m_count);
  delete[] m_block;
  m_block = m_first = block;
  m_capacity = (int32_t)capacity;
  return true;
}

// A first index at or past the count removes nothing.
inline int ParticleList::RemoveRange(int first, int n) {
  if (!m_block || first < 0 || n < 0 || first >= m_count)
    return 0;
  if ((int64_t)first + n >= m_count) {
    m_count = first;
  } else if (first == 0) {
    m_first += n;
    m_count -= n;
  } else {
    memmove(m_first + first, m_first + first + n, sizeof(Particle) * (size_t)(m_count - first - n));
    m_count -= n;
  }
  if (m_count == 0)
    m_first = m_block;
  return 1;
}

inline int ParticleList::RemoveAtSwap(int& index) {
  if (!m_block || index < 0 || index >= m_count)
    return 0;
  if (index != m_count - 1)
    m_first[index] = m_first[m_count - 1];
  --m_count;
  --index;
  if (m_count == 0)
    m_first = m_block;
  return 1;
}
