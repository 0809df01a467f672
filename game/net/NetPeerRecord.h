// NetPeerRecord: what a server knows of one connected client beyond ENet's peer: its traffic over the current
// second, the messages it had refused, and whether it joined and is ready for the next battle.
#pragma once
#include <cstdint>

struct _ENetPeer;

struct NetPeerRecord {
  _ENetPeer* peer;
  uint32_t windowStart;                        // ENet time (ms) of the start of the current second
  uint32_t messages;                           // received in the current second
  uint32_t bytes;
  uint32_t refused;                            // refused in a row; an accepted message starts again at 0
  uint8_t joined;
  uint8_t ready;
};

// What a client may send before it is cut off as a flood or a hostile peer.
const uint32_t kPeerMessagesPerSecond = 120;
const uint32_t kPeerBytesPerSecond = 16384;
const uint32_t kPeerRefusedInARow = 32;
