// Match messages: builders and validating readers of the match values, land heights, crate events and chat.
#include "game/net/MatchMessages.h"

#include <cstring>

#include "game/net/WireReader.h"
#include "game/net/WireWriter.h"
#include "game/world/Crate.h"
#include "game/world/ShotPhase.h"

namespace {

// One walk over the 25 values serves the builder and the reader, so their order cannot drift apart.
template <class Visit>
void VisitMatchSettings(MatchSettings& s, Visit&& v) {
  // This order is the wire order, and each value takes four bytes: 25 * 4 = 100 =
  // kMatchSettingsSize. Adding or dropping a value means changing that size too, or the builder
  // and reader no longer match their own body size.
  v.Int(s.currentTankId);
  v.Int(s.battleOver);
  v.Int(s.roundNumber);
  v.Int(s.battleNumber);
  v.Int(s.shotNumber);
  v.Int(s.movedThisTurn);
  v.Float(s.turnTimer);
  v.Float(s.shotTime);
  v.Float(s.statTime);
  v.Int(s.gameType);
  v.Int(s.shotPhase);
  v.Int(s.kickback);
  v.Float(s.moveRange);
  v.Int(s.matchMinPlayers);
  v.Int(s.matchMaxPlayers);
  v.Int(s.rounds);
  v.Int(s.battles);
  v.Float(s.startCountdown);
  v.Float(s.blastScale);
  v.Float(s.shotScale);
  v.Float(s.trailScale);
  v.Float(s.speedScale);
  v.Float(s.tankScale);
  v.Float(s.gravity);
  v.Float(s.updateScale);
}

// Takes its values by non-const reference only so that it fits the same walk as SettingsReader.
// The cast keeps the bits of a negative number: -1 travels as 0xFFFFFFFF and the reader's cast
// turns it back into -1.
struct SettingsWriter {
  WireWriter& w;
  void Int(int32_t& v) { w.U32((uint32_t)v); }
  void Float(float& f) { w.F32(f); }
};

// Doesn't report a failed read itself; ReadMatchSettings asks the WireReader once, after the whole
// walk.
struct SettingsReader {
  WireReader& r;
  void Int(int32_t& v) { v = (int32_t)r.U32(); }
  void Float(float& f) { f = r.F32(); }
};

bool IsLandType(int type) { return type == PacketInitLandscape || type == PacketUpdateLandscape; }

}  // namespace

int BuildMatchSettings(GrowArray<uint8_t>* buffer, const MatchSettings& settings) {
  uint8_t* body = BeginMessage(buffer, PacketUpdateSettings, kMatchSettingsSize);
  if (!body)
    return 0;
  WireWriter w(body);
  // The walk needs a non-const object, so it runs over a copy and the caller's settings stay
  // const.
  MatchSettings copy = settings;
  VisitMatchSettings(copy, SettingsWriter{w});
  return kPacketHeaderSize + kMatchSettingsSize;
}

bool ReadMatchSettings(const uint8_t* message, size_t length, MatchSettings* out) {
  PacketHeader h;
  // The body size must match exactly, so a shorter or longer settings message is refused before
  // any value is read.
  if (!ReadPacketHeader(message, length, &h) || h.type != PacketUpdateSettings || h.bodySize != kMatchSettingsSize)
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  // Decoded into a local first, so a refused message leaves *out as it was.
  MatchSettings s = {};
  VisitMatchSettings(s, SettingsReader{r});
  // Ok() covers the whole walk at once. The two flags must be exactly 0 or 1, shotPhase must lie
  // within the ShotPhase range, and the four limits may be zero but not negative.
  if (!r.Ok() || (s.battleOver != 0 && s.battleOver != 1) || (s.movedThisTurn != 0 && s.movedThisTurn != 1) ||
      s.gameType < 0 || s.gameType > 1 || s.shotPhase < PhaseAiming || s.shotPhase > PhaseResolving ||
      s.matchMinPlayers < 0 || s.matchMaxPlayers < 0 || s.rounds < 0 || s.battles < 0)
    return false;
  *out = s;
  return true;
}

int BuildLandscape(GrowArray<uint8_t>* buffer, const LandscapeRecord& head, const int16_t* heights, int count) {
  // These checks come before the size is computed: the bound on count keeps 2 * count within
  // kMaxPacketLength, so the sum below can't overflow. A null heights pointer is accepted only
  // with a count of 0.
  if (!IsLandType(head.type) || count < 0 || (count > 0 && !heights) || count > kMaxPacketLength / 2)
    return 0;
  // Two bytes per column after the head: 3 columns give 20 + 6 = 26.
  const int bodySize = kLandscapeHeadSize + 2 * count;
  uint8_t* body = BeginMessage(buffer, head.type, bodySize);
  if (!body)
    return 0;
  WireWriter w(body);
  // The head opens with its own size, which ReadLandscape compares. Seven 16-bit fields make 14
  // bytes and the six zeros below fill it up to 20.
  w.U16(kLandscapeHeadSize);
  w.U16(head.width);
  w.U16(head.height);
  // A whole land carries 0 for both ends whatever the caller's head holds, because ReadLandscape
  // refuses other values for that type.
  w.U16(head.type == PacketInitLandscape ? 0 : head.first);
  w.U16(head.type == PacketInitLandscape ? 0 : head.last);
  w.U16(head.topLimit);
  w.U16(head.background);
  w.Zeros(6);
  for (int i = 0; i < count; ++i)
    w.U16((uint16_t)heights[i]);
  return kPacketHeaderSize + bodySize;
}

bool ReadLandscape(const uint8_t* message, size_t length, const NetLimits& limits, LandscapeRecord* out) {
  PacketHeader h;
  if (!ReadPacketHeader(message, length, &h) || !IsLandType(h.type))
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  const uint32_t size = r.U16();
  const uint16_t width = (uint16_t)r.U16();
  const uint16_t height = (uint16_t)r.U16();
  const uint16_t first = (uint16_t)r.U16();
  const uint16_t last = (uint16_t)r.U16();
  const uint16_t topLimit = (uint16_t)r.U16();
  const uint16_t background = (uint16_t)r.U16();
  r.Skip(6);
  // Nothing read above is used until Ok() has confirmed that the head was complete.
  if (!r.Ok() || size != kLandscapeHeadSize || width == 0 || height == 0 || topLimit > height)
    return false;
  uint32_t n;
  if (h.type == PacketInitLandscape) {
    if (first != 0 || last != 0)   // a new land: any width
      return false;
    n = width;
  } else {
    // An update belongs to the land the receiver already has.
    if (width != limits.landWidth || first > last || last >= width)
      return false;
    // Both ends are included: columns 10 to 14 give n = 5. The check above guarantees first <=
    // last, so the difference can't go negative.
    n = (uint32_t)(last - first + 1);
  }
  // The rest of the body must be the heights and nothing else: n = 5 needs exactly 10 bytes.
  // Checking before the allocation also ties the capacity asked for to bytes that really arrived.
  if (r.Remaining() != 2 * (size_t)n)
    return false;
  // Collected in a local array, so a bad height halfway through leaves the caller's record
  // untouched.
  GrowArray<int16_t> heights;
  if (!heights.SetCapacity((int)n, false))
    return false;
  for (uint32_t i = 0; i < n; ++i) {
    // A wire value above 32767 turns negative here and is refused by the next check; a height
    // equal to the land's height is still allowed.
    const int16_t v = (int16_t)r.U16();
    if (v < 0 || v > height)
      return false;
    heights.Append(v);
  }
  out->type = h.type;
  out->width = width;
  out->height = height;
  out->first = first;
  out->last = last;
  out->topLimit = topLimit;
  out->background = background;
  // The cast does what std::move would: it offers the local array's storage to the record, since
  // the local is finished with.
  out->heights = static_cast<GrowArray<int16_t>&&>(heights);
  return true;
}

int BuildCrateEvent(GrowArray<uint8_t>* buffer, const CrateEventRecord& record) {
  uint8_t* body = BeginMessage(buffer, PacketCreateItem, kCrateEventBodySize);
  if (!body)
    return 0;
  WireWriter w(body);
  // Six 16-bit fields, the last a zero filler, make 12 bytes; the two floats bring the body to 20.
  w.U16(kCrateEventBodySize);
  w.U16(record.operation);
  w.U16(record.kind);
  w.U16(record.value);
  w.U16(record.crateId);
  w.U16(0);
  w.F32(record.x);
  w.F32(record.y);
  return kPacketHeaderSize + kCrateEventBodySize;
}

bool ReadCrateEvent(const uint8_t* message, size_t length, const NetLimits& limits, CrateEventRecord* out) {
  PacketHeader h;
  if (!ReadPacketHeader(message, length, &h) || h.type != PacketCreateItem || h.bodySize != kCrateEventBodySize)
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  CrateEventRecord c = {};
  const uint32_t size = r.U16();
  c.operation = (uint16_t)r.U16();
  c.kind = (uint16_t)r.U16();
  c.value = (uint16_t)r.U16();
  c.crateId = (uint16_t)r.U16();
  r.Skip(2);
  c.x = r.F32();
  c.y = r.F32();
  // kind is unsigned, so an upper bound alone is enough to keep it within the crate kinds.
  if (!r.Ok() || size != kCrateEventBodySize || (c.operation != 1 && c.operation != 2) || c.kind > CrateMine)
    return false;
  // Weapon crates and mines name a weapon by its index.
  if ((c.kind == CrateWeapon || c.kind == CrateMine) && (c.value == 0 || c.value > limits.weaponCount))
    return false;
  *out = c;
  return true;
}

int BuildChat(GrowArray<uint8_t>* buffer, uint16_t senderId, const char* text) {
  // Counts at most kMaxChatText characters and never looks past them; null text counts as empty.
  // For "hi", n is 2 and the body is 8 + 2 + 1 = 11 bytes.
  int n = 0;
  if (text)
    while (n < kMaxChatText && text[n])
      ++n;
  uint8_t* body = BeginMessage(buffer, ServerChat, kChatHeadSize + n + 1);
  if (!body)
    return 0;
  WireWriter w(body);
  w.U16(kChatHeadSize);
  w.U16(senderId);
  w.U32(0);
  // The field is one byte longer than the text, for the closing NUL that ReadChat insists on.
  w.Text(text, n + 1, n);
  return kPacketHeaderSize + kChatHeadSize + n + 1;
}

bool ReadChat(const uint8_t* message, size_t length, ChatRecord* out) {
  PacketHeader h;
  if (!ReadPacketHeader(message, length, &h) || h.type != ServerChat)
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  const uint32_t size = r.U16();
  const uint16_t sender = (uint16_t)r.U16();
  r.Skip(4);
  // At least one byte must remain, or the subtraction below would wrap around; at most 256 may,
  // which is the size of ChatRecord::text.
  if (!r.Ok() || size != kChatHeadSize || r.Remaining() < 1 || r.Remaining() > kMaxChatText + 1)
    return false;
  // The text ends at the block's last byte, its only NUL.
  const size_t n = r.Remaining() - 1;
  const uint8_t* text = r.Bytes(n + 1);
  if (text[n] != 0 || std::memchr(text, 0, n))
    return false;
  out->senderId = sender;
  // Copies the NUL along with the text, so out->text is always terminated, even at the full 255
  // characters.
  std::memcpy(out->text, text, n + 1);
  return true;
}
