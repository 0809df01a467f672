// Build-then-read round trips of every game message: records of every message type are made from a block of bytes
// (so a fuzzer can steer them), each within what a sound peer sends, built into a message, read back by the reader
// of its type and compared field by field. Shared by the unit test and the message fuzz target.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/net/NetMessages.h"
#include "game/world/Crate.h"
#include "game/world/WeaponDef.h"

namespace roundtrip {

// Takes values from a byte block, starting over at its end (so a short block still reaches every message and
// field); an empty block gives 0 for everything. Small ranges take few bytes.
class ByteSource {
public:
  ByteSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint32_t U8() {
    if (m_size == 0) return 0;
    if (m_at == m_size) m_at = 0;
    return m_data[m_at++];
  }
  uint32_t U16() { return U8() | U8() << 8; }
  uint32_t U32() { return U16() | U16() << 16; }
  // Any value in [low, high].
  uint32_t Range(uint32_t low, uint32_t high) {
    if (high <= low) return low;
    const uint64_t span = (uint64_t)high - low + 1;
    const uint32_t v = span <= 256 ? U8() : span <= 65536 ? U16() : U32();
    return low + (uint32_t)(v % span);
  }
  // Any finite float, the extremes included; what cannot be one becomes a plain number.
  float Finite() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return std::isfinite(f) ? f : (float)(int32_t)bits;
  }
  float Power() { return (float)Range(0, 100000) / 100.0f; }   // 0 to 1000
  // Text of 0..longest characters without a NUL inside.
  std::string Text(size_t longest) {
    std::string t(Range(0, (uint32_t)longest), 'a');
    for (char& c : t) c = (char)Range(1, 255);
    return t;
  }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

// Records what differs, message by message.
struct Check {
  std::string failures;
  const char* message = "";
  void That(bool ok, const char* what) {
    if (!ok) failures += std::string(message) + ": " + what + "\n";
  }
  bool Same(float a, float b) { return std::memcmp(&a, &b, 4) == 0; }   // -0 and 0 apart
};

inline bool Read(const GrowArray<uint8_t>& buffer, int length, std::vector<uint8_t>* out) {
  if (length <= 0) return false;
  out->assign(buffer.Data(), buffer.Data() + length);
  return true;
}

// Every message type a peer sends, built from the bytes and read back. Returns "" when every field came back.
inline std::string RoundTripEveryMessage(const uint8_t* data, size_t size) {
  ByteSource in(data, size);
  Check c;
  const NetLimits limits = {(int)in.Range(1, 255), (int)in.Range(1, 2000)};
  GrowArray<uint8_t> buffer;
  std::vector<uint8_t> m;

  // Tank commands: 15 and 101 to 107 (102 also travels without a body, below).
  const int commandTypes[] = {PacketFireShot, ServerLeave, ServerReady, ServerFire, ServerMove, ServerBuy,
                              ServerSell, ServerAutobuy};
  for (int type : commandTypes) {
    c.message = "tank command";
    TankCommandRecord sent = {};
    sent.type = (uint16_t)type;
    sent.tankId = (uint16_t)in.U16();
    sent.power = in.Power();
    sent.angle = in.Finite();
    if (type == ServerMove) {
      const float fraction = in.Finite();
      std::memcpy(&sent.argument, &fraction, 4);
    } else {
      sent.argument = in.U32();
    }
    sent.weaponIndex = (uint16_t)in.Range(0, (uint32_t)limits.weaponCount);
    TankCommandRecord got = {};
    const bool ok = Read(buffer, BuildTankCommand(&buffer, sent), &m) &&
                    ReadTankCommand(m.data(), m.size(), limits, &got);
    c.That(ok, "refused");
    if (!ok) continue;
    c.That(got.type == sent.type, "type");
    c.That(got.tankId == sent.tankId, "tank id");
    c.That(c.Same(got.power, sent.power), "power");
    c.That(c.Same(got.angle, sent.angle), "angle");
    c.That(got.argument == sent.argument, "argument");
    c.That(got.weaponIndex == sent.weaponIndex, "weapon index");
  }

  // Tank records: 3, 9 and 12, with a 132-byte block whose state and death flag are in range.
  for (int type : {PacketInitPlayer, PacketUpdatePlayer, PacketDeletePlayer}) {
    c.message = "tank record";
    TankRecordMessage sent = {};
    sent.type = (uint16_t)type;
    const std::string name = in.Text(31), model = in.Text(31);
    std::memcpy(sent.name, name.c_str(), name.size() + 1);
    std::memcpy(sent.model, model.c_str(), model.size() + 1);
    sent.team = (uint16_t)in.U16();
    sent.tankId = (uint16_t)in.U16();
    sent.argument = (uint16_t)in.U16();
    for (int i = 0; i < kTankWireSize / 4; ++i) {
      uint32_t v = in.U32();
      if (i == 10) v %= 3;          // state
      if (i == 11) v %= 2;          // dead
      if (i >= 12) {
        const float f = in.Finite();
        std::memcpy(&v, &f, 4);
      }
      for (int b = 0; b < 4; ++b) sent.wire[i * 4 + b] = (uint8_t)(v >> (8 * b));
    }
    TankRecordMessage got = {};
    const bool ok = Read(buffer, BuildTankRecord(&buffer, sent), &m) && ReadTankRecord(m.data(), m.size(), &got);
    c.That(ok, "refused");
    if (!ok) continue;
    c.That(got.type == sent.type, "type");
    c.That(std::strcmp(got.name, sent.name) == 0, "name");
    c.That(std::strcmp(got.model, sent.model) == 0, "model");
    c.That(got.team == sent.team, "team");
    c.That(got.tankId == sent.tankId, "tank id");
    c.That(got.argument == sent.argument, "argument");
    c.That(std::memcmp(got.wire, sent.wire, kTankWireSize) == 0, "tank block");
  }

  // The join request (100): the model and password may fill their 16 bytes.
  {
    c.message = "join request";
    const std::string name = in.Text(31), model = in.Text(16), password = in.Text(16);
    JoinRequestRecord got = {};
    const bool ok = Read(buffer, BuildJoinRequest(&buffer, name.c_str(), model.c_str(), password.c_str()), &m) &&
                    ReadJoinRequest(m.data(), m.size(), &got);
    c.That(ok, "refused");
    if (ok) {
      c.That(name == got.name, "name");
      c.That(model == got.model, "model");
      c.That(password == got.password, "password");
    }
  }

  // The jet-flight update (108).
  {
    c.message = "tank update";
    TankUpdateRecord sent = {};
    sent.tankId = (uint16_t)in.U16();
    sent.jetKeys = (uint16_t)in.Range(0, 7);
    sent.power = in.Power();
    sent.angle = in.Finite();
    sent.x = in.Finite();
    sent.y = in.Finite();
    sent.vx = in.Finite();
    sent.vy = in.Finite();
    TankUpdateRecord got = {};
    const bool ok = Read(buffer, BuildTankUpdate(&buffer, sent), &m) && ReadTankUpdate(m.data(), m.size(), &got);
    c.That(ok, "refused");
    if (ok) {
      c.That(got.tankId == sent.tankId, "tank id");
      c.That(got.jetKeys == sent.jetKeys, "jet keys");
      const float* a = &sent.power;
      const float* b = &got.power;
      const char* names[6] = {"power", "angle", "x", "y", "vx", "vy"};
      for (int i = 0; i < 6; ++i) c.That(c.Same(a[i], b[i]), names[i]);
    }
  }

  // The weapons list (10): a tank's inventory as the low bytes of its weapon indices.
  {
    c.message = "weapons";
    std::vector<WeaponDef> table((size_t)limits.weaponCount);
    for (size_t i = 0; i < table.size(); ++i) table[i].m_index = (uint16_t)(i + 1);
    Tank tank;
    tank.m_id = (int32_t)in.U16();
    const int n = (int)in.Range(0, 300);
    for (int i = 0; i < n; ++i) tank.m_inventory.Append(&table[in.Range(0, (uint32_t)table.size() - 1)]);
    WeaponsRecord got;
    const bool ok = Read(buffer, BuildTankWeapons(&buffer, tank), &m) &&
                    ReadTankWeapons(m.data(), m.size(), limits, &got);
    c.That(ok, "refused");
    if (ok) {
      c.That(got.tankId == (uint16_t)tank.m_id, "tank id");
      c.That(got.weapons.Count() == n, "count");
      for (int i = 0; i < n && i < got.weapons.Count(); ++i)
        if (got.weapons[i] != (tank.m_inventory[i]->m_index & 0xFF)) {
          c.That(false, "weapon index");
          break;
        }
    }
  }

  // The match values (11).
  {
    c.message = "match settings";
    MatchSettings sent = {};
    int32_t* ints[] = {&sent.currentTankId, &sent.roundNumber, &sent.battleNumber, &sent.shotNumber, &sent.kickback};
    for (int32_t* v : ints) *v = (int32_t)in.U32();
    sent.battleOver = (int32_t)in.Range(0, 1);
    sent.movedThisTurn = (int32_t)in.Range(0, 1);
    sent.gameType = (int32_t)in.Range(0, 1);
    sent.shotPhase = (int32_t)in.Range(0, 2);
    sent.matchMinPlayers = (int32_t)in.Range(0, 0x7FFFFFFF);
    sent.matchMaxPlayers = (int32_t)in.Range(0, 0x7FFFFFFF);
    sent.rounds = (int32_t)in.Range(0, 0x7FFFFFFF);
    sent.battles = (int32_t)in.Range(0, 0x7FFFFFFF);
    float* floats[] = {&sent.turnTimer,  &sent.shotTime,   &sent.statTime,   &sent.moveRange, &sent.startCountdown,
                       &sent.blastScale, &sent.shotScale,  &sent.trailScale, &sent.speedScale, &sent.tankScale,
                       &sent.gravity,    &sent.updateScale};
    for (float* f : floats) *f = in.Finite();
    MatchSettings got = {};
    const bool ok = Read(buffer, BuildMatchSettings(&buffer, sent), &m) &&
                    ReadMatchSettings(m.data(), m.size(), &got);
    c.That(ok, "refused");
    if (ok) c.That(std::memcmp(&got, &sent, sizeof sent) == 0, "a value");
  }

  // The land: all columns of a new land (2), a run of columns of the current one (8).
  for (int type : {PacketInitLandscape, PacketUpdateLandscape}) {
    c.message = type == PacketInitLandscape ? "new land" : "land update";
    LandscapeRecord sent = {};
    sent.type = (uint16_t)type;
    sent.width = (uint16_t)(type == PacketInitLandscape ? in.Range(1, 2000) : (uint32_t)limits.landWidth);
    sent.height = (uint16_t)in.Range(1, 65535);
    sent.topLimit = (uint16_t)in.Range(0, sent.height);
    sent.background = (uint16_t)in.U16();
    if (type == PacketUpdateLandscape) {
      sent.first = (uint16_t)in.Range(0, sent.width - 1u);
      sent.last = (uint16_t)in.Range(sent.first, sent.width - 1u);
    }
    const int count = type == PacketInitLandscape ? sent.width : sent.last - sent.first + 1;
    const uint32_t tallest = sent.height < 32767 ? sent.height : 32767;
    std::vector<int16_t> heights((size_t)count);
    for (int16_t& h : heights) h = (int16_t)in.Range(0, tallest);
    LandscapeRecord got = {};
    const bool ok = Read(buffer, BuildLandscape(&buffer, sent, heights.data(), count), &m) &&
                    ReadLandscape(m.data(), m.size(), limits, &got);
    c.That(ok, "refused");
    if (!ok) continue;
    c.That(got.type == sent.type, "type");
    c.That(got.width == sent.width && got.height == sent.height, "size");
    c.That(got.first == sent.first && got.last == sent.last, "columns");
    c.That(got.topLimit == sent.topLimit, "top limit");
    c.That(got.background == sent.background, "background");
    c.That(got.heights.Count() == count &&
               (count == 0 || std::memcmp(got.heights.Data(), heights.data(), (size_t)count * 2) == 0),
           "heights");
  }

  // A crate event (17): weapon crates and mines name a weapon of the table.
  {
    c.message = "crate event";
    CrateEventRecord sent = {};
    sent.operation = (uint16_t)in.Range(1, 2);
    sent.kind = (uint16_t)in.Range(CrateCredits, CrateMine);
    sent.value = (uint16_t)(sent.kind == CrateWeapon || sent.kind == CrateMine ? in.Range(1, limits.weaponCount)
                                                                                 : in.U16());
    sent.crateId = (uint16_t)in.U16();
    sent.x = in.Finite();
    sent.y = in.Finite();
    CrateEventRecord got = {};
    const bool ok = Read(buffer, BuildCrateEvent(&buffer, sent), &m) &&
                    ReadCrateEvent(m.data(), m.size(), limits, &got);
    c.That(ok, "refused");
    if (ok) c.That(std::memcmp(&got, &sent, sizeof sent) == 0, "a field");
  }

  // A chat line (109).
  {
    c.message = "chat";
    const uint16_t sender = (uint16_t)in.U16();
    const std::string text = in.Text(kMaxChatText);
    ChatRecord got = {};
    const bool ok = Read(buffer, BuildChat(&buffer, sender, text.c_str()), &m) && ReadChat(m.data(), m.size(), &got);
    c.That(ok, "refused");
    if (ok) {
      c.That(got.senderId == sender, "sender");
      c.That(text == got.text, "text");
    }
  }

  // The messages without a body: 6, 7, 13 and 102.
  for (int type : {PacketStartGame, PacketStartPreGame, PacketServerQuit, ServerReady}) {
    c.message = "empty message";
    int got = 0;
    const bool ok = Read(buffer, BuildEmptyMessage(&buffer, type), &m) && ReadEmptyMessage(m.data(), m.size(), &got);
    c.That(ok && got == type, "type");
  }
  return c.failures;
}

}  // namespace roundtrip
