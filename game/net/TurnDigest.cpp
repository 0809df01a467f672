// Per-turn digests of the land and the tanks, written to "log.txt" by the server when it sends a turn's update and
// by a client once it has taken that update, so that two logs show whether both sides ended the turn alike.
#include "game/app/Game.h"
#include "game/world/Tank.h"

namespace {

const uint32_t kFnvOffset = 2166136261u;
const uint32_t kFnvPrime = 16777619u;

uint32_t Mix(uint32_t hash, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i)
    hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

}  // namespace

// Every column's surface row, in column order.
uint32_t Game::LandDigest() const {
  uint32_t hash = kFnvOffset;
  const GrowArray<int16_t>& h = m_landscape.m_heights;
  for (int x = 0; x < h.Count(); ++x) {
    const uint8_t b[2] = {(uint8_t)(h[x] & 0xFF), (uint8_t)((uint16_t)h[x] >> 8)};
    hash = Mix(hash, b, 2);
  }
  return hash;
}

// Every tank by rising id (the sides keep their lists in different orders): name, team and the wire block.
uint32_t Game::TankDigest() const {
  uint32_t hash = kFnvOffset;
  uint32_t last = 0;
  for (;;) {
    const Tank* next = nullptr;
    for (int i = 0; i < m_tanks.Count(); ++i)
      if (m_tanks[i]->m_id > last && (!next || m_tanks[i]->m_id < next->m_id))
        next = m_tanks[i];
    if (!next)
      break;
    last = next->m_id;
    hash = Mix(hash, (const uint8_t*)next->m_name.c_str(), (size_t)next->m_name.Length() + 1);
    const uint8_t team[2] = {(uint8_t)(next->m_team & 0xFF), (uint8_t)((next->m_team >> 8) & 0xFF)};
    hash = Mix(hash, team, 2);
    uint8_t wire[kTankWireSize];
    next->WriteWire(wire);
    hash = Mix(hash, wire, sizeof(wire));
  }
  return hash;
}

void Game::WriteTurnDigest(int shot) {
  m_lastDigest[0] = (uint32_t)shot;
  m_lastDigest[1] = LandDigest();
  m_lastDigest[2] = TankDigest();
  g_log.Printf("Turn digest battle %d shot %d: land %08x tanks %08x (%d tanks)\n", (int)m_battleNumber, shot,
               m_lastDigest[1], m_lastDigest[2], m_tanks.Count());
}
