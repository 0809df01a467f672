// PacketHeader: opening a message in the send buffer and checking the header of a received one.
#include "game/net/PacketHeader.h"

#include "game/net/WireReader.h"
#include "game/net/WireWriter.h"

// Frames messages for both directions: BeginMessage writes the header a builder's body follows,
// and ReadPacketHeader demands the same fields back, with IsKnownPacketType accepting 1 to 17 and
// 100 to 109.
bool IsKnownPacketType(int type) {
  return (type >= PacketConnect && type <= PacketCreateItem) || (type >= ServerJoin && type <= ServerChat);
}

uint8_t* BeginMessage(GrowArray<uint8_t>* buffer, int type, int bodySize) {
  // The longest body is 65535 - 12 = 65523 bytes, so its size fits the 16-bit field.
  if (!buffer || bodySize < 0 || bodySize > kMaxPacketLength - kPacketHeaderSize)
    return nullptr;
  const int length = kPacketHeaderSize + bodySize;
  if (buffer->Capacity() < length && !buffer->SetCapacity(length, false))
    return nullptr;
  WireWriter w(buffer->Data());
  w.U16(kPacketMagic);
  w.U16((uint32_t)type);
  w.U16(kPacketHeaderSize);
  w.U16((uint32_t)bodySize);
  w.U32(0);
  return buffer->Data() + kPacketHeaderSize;
}

bool ReadPacketHeader(const uint8_t* message, size_t length, PacketHeader* out) {
  WireReader r(message, length);
  PacketHeader h;
  h.magic = (uint16_t)r.U16();
  h.type = (uint16_t)r.U16();
  h.headerSize = (uint16_t)r.U16();
  h.bodySize = (uint16_t)r.U16();
  h.reserved = r.U32();
  // A 20-byte message has 8 bytes left here and must state a body of 8, so cut and padded ones
  // both fail.
  if (!r.Ok() || h.magic != kPacketMagic || !IsKnownPacketType(h.type) || h.headerSize != kPacketHeaderSize ||
      (size_t)h.bodySize != r.Remaining())
    return false;
  *out = h;
  return true;
}
