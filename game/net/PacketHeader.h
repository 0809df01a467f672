// PacketHeader: the 12 bytes in front of every game message, the message type numbers, and the two steps every
// builder and reader shares: opening a message in the send buffer and checking a received header.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/GrowArray.h"

enum PacketType {
  PacketConnect = 1,
  PacketInitLandscape = 2,
  PacketInitPlayer = 3,
  PacketInitSettings = 4,
  PacketInitDone = 5,
  PacketStartGame = 6,
  PacketStartPreGame = 7,
  PacketUpdateLandscape = 8,
  PacketUpdatePlayer = 9,
  PacketUpdatePlayerWeapons = 10,
  PacketUpdateSettings = 11,
  PacketDeletePlayer = 12,
  PacketServerQuit = 13,
  PacketChat = 14,
  PacketFireShot = 15,
  PacketServerKick = 16,
  PacketCreateItem = 17,
  ServerJoin = 100,
  ServerLeave = 101,
  ServerReady = 102,
  ServerFire = 103,
  ServerMove = 104,
  ServerBuy = 105,
  ServerSell = 106,
  ServerAutobuy = 107,
  ServerUpdate = 108,
  ServerChat = 109
};

const uint16_t kPacketMagic = 0x5F0A;
const int kPacketHeaderSize = 12;
const int kMaxPacketLength = 65535;   // lengths travel in 16 bits; anything longer is refused, not cut

struct PacketHeader {
  uint16_t magic;
  uint16_t type;
  uint16_t headerSize;
  uint16_t bodySize;
  uint32_t reserved;
};

// True for the numbers of the table, the never-built ones included.
bool IsKnownPacketType(int type);

// Raises the buffer's capacity to 12 + bodySize when smaller (it never shrinks), writes the header at offset 0 and
// returns where the body goes, or null when the length exceeds kMaxPacketLength or memory runs out.
uint8_t* BeginMessage(GrowArray<uint8_t>* buffer, int type, int bodySize);

// Checks a received message: at least 12 bytes, the magic, a known type, header size 12 and a body size equal to
// what follows the header. Fills *out only when every check passes.
bool ReadPacketHeader(const uint8_t* message, size_t length, PacketHeader* out);
