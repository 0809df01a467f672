// Game messages: byte layouts of every built message for known records, round trips through the readers, and
// hostile messages the readers must refuse whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/net/NetMessages.h"
#include "game/world/Crate.h"
#include "game/world/WeaponDef.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Ten weapons and land 300 columns wide. The edge values below follow from these: weapon 10 is
// accepted and 11 refused, and a land update of width 301 is refused.
const NetLimits kLimits = {10, 300};

// Copies the message out, so the same buffer can serve the next build. The buffer has to be taken
// by reference: calls have the form Message(buf, Build...(&buf, ...)), and its bytes may be read
// only after the build has run. A refused build, length 0, gives an empty block.
Bytes Message(const GrowArray<uint8_t>& buffer, int length) {
  return length > 0 ? Bytes(buffer.Data(), buffer.Data() + length) : Bytes();
}

// Reads low byte first whatever the host's byte order. Nothing checks the offset, so the caller
// must know that four bytes follow it.
uint32_t U32At(const Bytes& b, int o) {
  return (uint32_t)b[o] | (uint32_t)b[o + 1] << 8 | (uint32_t)b[o + 2] << 16 | (uint32_t)b[o + 3] << 24;
}
// Keeps only the low 16 bits of v and overwrites both bytes at the offset.
void PutU16At(Bytes& b, int o, uint32_t v) {
  b[o] = (uint8_t)v;
  b[o + 1] = (uint8_t)(v >> 8);
}
void PutU32At(Bytes& b, int o, uint32_t v) {
  PutU16At(b, o, v);
  PutU16At(b, o + 2, v >> 16);
}
void PutF32At(Bytes& b, int o, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutU32At(b, o, bits);
}
// Gives a float's bit pattern, for move commands, whose 32-bit argument carries a float, and for
// comparing floats exactly. 0.25f gives 0x3E800000, on the wire 0, 0, 0x80, 0x3E.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// A small arsenal: weapons with table indices 3 and 0x105 (the wire carries its low byte, 5).
struct Arsenal {
  // A tank's inventory holds pointers to these two, so the Arsenal has to outlive each tank filled
  // from it; the tests declare it first.
  WeaponDef a, b;
  Arsenal() {
    a.m_index = 3;
    b.m_index = 0x105;
  }
};

void MakeTank(Tank* t, Arsenal* arsenal) {
  t->m_name = "A player with a name of forty chars!!!!!";   // 40 characters
  t->m_model = "Heavy";
  // Team and id need more than 16 bits, so cutting shows: the 16-bit fields of a message carry 2
  // and 7, while the tank block of a record keeps the whole id as the bytes 7, 0, 7, 0.
  t->m_team = 0x10002;
  t->m_id = 0x70007;
  t->m_power = 500.0f;
  t->m_angle = 45.0f;
  t->m_pos.x = 1.0f;
  t->m_pos.y = 2.0f;
  t->m_vel.x = 3.0f;
  t->m_vel.y = 4.0f;
  t->m_state = TankPlaying;
  t->m_inventory.Append(&arsenal->a);
  t->m_inventory.Append(&arsenal->b);
  // Selects the first weapon, so a command built with weapon index 0 carries table index 3.
  t->m_selected = 0;
}

// Any message through the reader of its type; what the game's receive step will do.
bool ReadAny(const Bytes& m) {
  // Only the verdict is of use: the records are locals that are thrown away. The header is read
  // first because its type chooses the reader.
  PacketHeader h;
  if (!ReadPacketHeader(m.data(), m.size(), &h))
    return false;
  TankCommandRecord c;
  TankRecordMessage t;
  JoinRequestRecord j;
  TankUpdateRecord u;
  WeaponsRecord w;
  MatchSettings s;
  LandscapeRecord l;
  CrateEventRecord k;
  ChatRecord chat;
  int type;
  const uint8_t* p = m.data();
  const size_t n = m.size();
  switch (h.type) {
    case PacketInitLandscape:
    case PacketUpdateLandscape: return ReadLandscape(p, n, kLimits, &l);
    case PacketInitPlayer:
    case PacketUpdatePlayer:
    case PacketDeletePlayer: return ReadTankRecord(p, n, &t);
    case PacketUpdatePlayerWeapons: return ReadTankWeapons(p, n, kLimits, &w);
    case PacketUpdateSettings: return ReadMatchSettings(p, n, &s);
    case PacketCreateItem: return ReadCrateEvent(p, n, kLimits, &k);
    case ServerJoin: return ReadJoinRequest(p, n, &j);
    case ServerUpdate: return ReadTankUpdate(p, n, &u);
    case ServerChat: return ReadChat(p, n, &chat);
    // All tank commands share one reader. Whatever is left goes to the reader of empty messages,
    // so a type nobody knows must be refused there if the header reader let it pass.
    default: return IsTankCommandType(h.type) ? ReadTankCommand(p, n, kLimits, &c) : ReadEmptyMessage(p, n, &type);
  }
}

MatchSettings SampleSettings() {
  // Clearing the whole record first gives the fields not set below a known 0, which the
  // byte-by-byte comparison after a round trip relies on. The values set are ones the reader
  // accepts; 2 is the highest shot phase.
  MatchSettings s = {};
  s.currentTankId = 7;
  s.battleOver = 1;
  s.roundNumber = 3;
  s.shotPhase = 2;
  s.gameType = 1;
  s.turnTimer = 1.5f;
  s.gravity = 4.9f;
  s.updateScale = 8.0f;
  return s;
}

// One built message of every kind, for the checks every reader shares.
std::vector<Bytes> EveryMessage() {
  // HostileBodiesAreRefused and ARefusedMessageLeavesTheRecordAlone pick messages by their place
  // in this list, so a new one belongs at the end. Their damage also relies on the sizes and
  // values chosen here.
  Arsenal arsenal;
  Tank tank;
  MakeTank(&tank, &arsenal);
  GrowArray<uint8_t> buf;
  std::vector<Bytes> all;
  all.push_back(Message(buf, BuildEmptyMessage(&buf, PacketStartGame)));
  all.push_back(Message(buf, BuildTankCommand(&buf, MakeTankCommand(tank, ServerFire, 0, 0))));
  all.push_back(Message(buf, BuildTankRecord(&buf, MakeTankRecord(tank, PacketUpdatePlayer, 0))));
  all.push_back(Message(buf, BuildJoinRequest(&buf, "name", "model", "secret")));
  all.push_back(Message(buf, BuildTankUpdate(&buf, MakeTankUpdate(tank, 1))));
  all.push_back(Message(buf, BuildTankWeapons(&buf, tank)));
  all.push_back(Message(buf, BuildMatchSettings(&buf, SampleSettings())));
  // One height for each of columns 4 to 6. They lie at offsets 32, 34 and 36 of the message, where
  // later tests overwrite them.
  const int16_t heights[3] = {10, 20, 30};
  LandscapeRecord land = {};
  land.type = PacketUpdateLandscape;
  land.width = 300;
  land.height = 200;
  land.first = 4;
  land.last = 6;
  all.push_back(Message(buf, BuildLandscape(&buf, land, heights, 3)));
  all.push_back(Message(buf, BuildCrateEvent(&buf, CrateEventRecord{1, CrateWeapon, 3, 9, 1.0f, 2.0f})));
  all.push_back(Message(buf, BuildChat(&buf, 2, "hello")));
  return all;
}

}  // namespace

TEST(NetMessagesTest, HeaderOfAnEmptyMessage) {
  GrowArray<uint8_t> buf;
  const Bytes m = Message(buf, BuildEmptyMessage(&buf, ServerReady));
  // Two magic bytes, then 16-bit values with the low byte first: type 102, header size 12 and body
  // size 0. The last four bytes are zero.
  EXPECT_EQ(m, (Bytes{0x0A, 0x5F, 102, 0, 12, 0, 0, 0, 0, 0, 0, 0}));
  int type = 0;
  ASSERT_TRUE(ReadEmptyMessage(m.data(), m.size(), &type));
  EXPECT_EQ(type, ServerReady);
  // Types with a body are not empty messages.
  EXPECT_EQ(BuildEmptyMessage(&buf, ServerFire), 0);
}

TEST(NetMessagesTest, ByteLayoutOfEveryMessage) {
  Arsenal arsenal;
  Tank tank;
  MakeTank(&tank, &arsenal);
  // Both are too long for their fields: the name is cut to 31 characters and a NUL, the model to
  // 16 characters with no NUL.
  const std::string forty(40, 'x'), twenty = "ABCDEFGHIJKLMNOPQRST";
  LandscapeRecord one = {};
  one.type = PacketUpdateLandscape;
  one.width = 300;
  one.height = 200;
  one.first = 5;
  one.last = 5;
  one.topLimit = 20;
  one.background = 3;
  // The copy keeps first and last at 5, yet the expected bytes hold 0 for both: the builder
  // ignores the range for an initial land.
  LandscapeRecord init = one;
  init.type = PacketInitLandscape;
  init.width = 3;
  init.height = 300;
  // 0x102 has two different bytes, so a swapped byte order would show; as 258 it still lies within
  // the initial land's height of 300.
  const int16_t h150[1] = {150}, h123[3] = {1, 2, 0x102};
  Tank empty;

  // The offset counts from the first byte of the message, header included. Only the bytes listed
  // in a span are compared, so a gap between spans goes unchecked.
  struct Span {
    int offset;
    Bytes bytes;
  };
  struct Case {
    const char* name;
    std::function<int(GrowArray<uint8_t>*)> build;
    int length;
    std::vector<Span> spans;
  };
  const Bytes z6(6, 0), z132(132, 0);
  // In the move command the header ends at 12. Then come the body's size 20, id 7 at 14, power 500
  // at 16 (0, 0, 0xFA, 0x43), angle 45 at 20, the argument 0.25 at 24 and the weapon index at 28,
  // which makes 32 bytes. HostileBodiesAreRefused damages fields at these same offsets.
  const std::vector<Case> cases = {
      {"move command",
       [&](GrowArray<uint8_t>* b) { return BuildTankCommand(b, MakeTankCommand(tank, ServerMove, 7, Bits(0.25f))); },
       32,
       {{0, {0x0A, 0x5F, 104, 0, 12, 0, 20, 0, 0, 0, 0, 0}},
        {12, {20, 0, 0x07, 0, 0, 0, 0xFA, 0x43, 0, 0, 0x34, 0x42, 0, 0, 0x80, 0x3E, 7, 0, 0, 0}}}},
      {"fire shot: argument only for a move, selected weapon's index",
       [&](GrowArray<uint8_t>* b) { return BuildTankCommand(b, MakeTankCommand(tank, PacketFireShot, 0, 99)); },
       32,
       {{2, {15, 0}}, {24, {0, 0, 0, 0, 3, 0, 0, 0}}}},
      {"jet update",
       [&](GrowArray<uint8_t>* b) { return BuildTankUpdate(b, MakeTankUpdate(tank, 5)); },
       44,
       {{2, {108, 0, 12, 0, 32, 0}},
        {12, {32, 0, 7, 0, 5, 0, 0, 0, 0, 0, 0xFA, 0x43, 0, 0, 0x34, 0x42, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40,
              0, 0, 0x40, 0x40, 0, 0, 0x80, 0x40}}}},
      {"crate event",
       [&](GrowArray<uint8_t>* b) {
         // Value 9 names a weapon within the table of ten, as the reader demands of a weapon crate
         // when the loop below reads the message back. The id 0x0102 appears as 2, 1.
         return BuildCrateEvent(b, CrateEventRecord{1, CrateWeapon, 9, 0x0102, 10.0f, -2.0f});
       },
       32,
       {{2, {17, 0, 12, 0, 20, 0}},
        {12, {20, 0, 1, 0, 1, 0, 9, 0, 2, 1, 0, 0, 0, 0, 0x20, 0x41, 0, 0, 0, 0xC0}}}},
      {"land update of one column",
       [&](GrowArray<uint8_t>* b) { return BuildLandscape(b, one, h150, 1); },
       34,
       {{2, {8, 0, 12, 0, 22, 0}}, {12, {20, 0, 0x2C, 1, 200, 0, 5, 0, 5, 0, 20, 0, 3, 0}}, {26, z6}, {32, {150, 0}}}},
      {"initial land: all columns, first and last 0",
       [&](GrowArray<uint8_t>* b) { return BuildLandscape(b, init, h123, 3); },
       38,
       {{2, {2, 0, 12, 0, 26, 0}}, {12, {20, 0, 3, 0, 0x2C, 1, 0, 0, 0, 0}}, {32, {1, 0, 2, 0, 2, 1}}}},
      {"weapons as low bytes of their indices",
       [&](GrowArray<uint8_t>* b) { return BuildTankWeapons(b, tank); },
       20,
       {{2, {10, 0, 12, 0, 8, 0}}, {12, {6, 0, 7, 0, 2, 0, 3, 5}}}},
      {"weapons of an empty inventory",
       [&](GrowArray<uint8_t>* b) { return BuildTankWeapons(b, empty); },
       18,
       {{12, {6, 0, 0, 0, 0, 0}}}},
      {"chat", [&](GrowArray<uint8_t>* b) { return BuildChat(b, 2, "hi"); }, 23,
       {{2, {109, 0, 12, 0, 11, 0}}, {12, {8, 0, 2, 0, 0, 0, 0, 0, 'h', 'i', 0}}}},
      {"empty chat", [&](GrowArray<uint8_t>* b) { return BuildChat(b, 0, ""); }, 21, {{20, {0}}}},
      {"chat of 300 characters carries 255", [&](GrowArray<uint8_t>* b) {
         // 255 characters and a NUL follow the 20 bytes before the text, so the last character is
         // at 274 and the NUL at 275.
         return BuildChat(b, 1, std::string(300, 'c').c_str()); }, 12 + 8 + 256, {{275, {0}}, {274, {'c'}}}},
      {"join request: 31-character name, 16-character model with no NUL",
       [&](GrowArray<uint8_t>* b) { return BuildJoinRequest(b, forty.c_str(), twenty.c_str(), "pw"); },
       218,
       {{2, {100, 0, 12, 0, 206, 0}},
        {12, {206, 0}},
        {14, Bytes(31, 'x')},
        {45, {0}},
        {46, Bytes(twenty.begin(), twenty.begin() + 16)},
        {62, {'p', 'w', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {78, z6},
        {84, {1, 0}},
        {86, z132}}},
      {"tank record",
       [&](GrowArray<uint8_t>* b) { return BuildTankRecord(b, MakeTankRecord(tank, PacketUpdatePlayer, 0)); },
       218,
       {{2, {9, 0, 12, 0, 206, 0}},
        {12, {206, 0}},
        {14, Bytes(tank.m_name.c_str(), tank.m_name.c_str() + 31)},
        {45, {0}},
        {46, {'H', 'e', 'a', 'v', 'y', 0}},
        {77, {0}},
        {78, {2, 0, 7, 0, 0, 0, 1, 0}},
        {86, {7, 0, 7, 0}},                               // the block: id
        {86 + 40, {1, 0, 0, 0}},                          // state
        {86 + 48, {0, 0, 0x34, 0x42, 0, 0, 0xFA, 0x43}},  // angle, power
        {86 + 108, {0, 0, 0x80, 0x3F}}}},                 // position x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new buffer for each case, so bytes left by an earlier build cannot pass for this one's.
    GrowArray<uint8_t> buf;
    const int length = c.build(&buf);
    // This must stop the case on a wrong length, because the spans below are cut out of the
    // message without a check of its end.
    ASSERT_EQ(length, c.length);
    const Bytes m = Message(buf, length);
    for (const Span& s : c.spans)
      EXPECT_EQ(Bytes(m.begin() + s.offset, m.begin() + s.offset + (int)s.bytes.size()), s.bytes) << s.offset;
    EXPECT_TRUE(ReadAny(m));
  }
}

TEST(NetMessagesTest, MatchSettingsFieldOffsets) {
  // Every value holds its own offset, so a field at the wrong place shows at once.
  MatchSettings s = {};
  // Each pointer goes with the offset at the same place in intOffsets, and the float arrays below
  // pair up likewise, so the order must change in both or in neither.
  int32_t* ints[] = {&s.currentTankId, &s.battleOver, &s.roundNumber, &s.battleNumber, &s.shotNumber,
                     &s.movedThisTurn, &s.gameType, &s.shotPhase, &s.kickback, &s.matchMinPlayers,
                     &s.matchMaxPlayers, &s.rounds, &s.battles};
  const int intOffsets[] = {0, 4, 8, 12, 16, 20, 36, 40, 44, 52, 56, 60, 64};
  float* floats[] = {&s.turnTimer, &s.shotTime, &s.statTime, &s.moveRange, &s.startCountdown, &s.blastScale,
                     &s.shotScale, &s.trailScale, &s.speedScale, &s.tankScale, &s.gravity, &s.updateScale};
  // Together the 13 integers and 12 floats take each multiple of 4 from 0 to 96 once, which fills
  // the body of 100 bytes without a gap.
  const int floatOffsets[] = {24, 28, 32, 48, 68, 72, 76, 80, 84, 88, 92, 96};
  for (int i = 0; i < 13; ++i)
    *ints[i] = intOffsets[i];
  // The added half gives each float a fraction, so a value that went through an integer on its way
  // would show.
  for (int i = 0; i < 12; ++i)
    *floats[i] = (float)floatOffsets[i] + 0.5f;
  GrowArray<uint8_t> buf;
  // This message is checked by its bytes alone. Its values break the reader's ranges, for instance
  // battleOver is 4, so the read-back below uses SampleSettings.
  const Bytes m = Message(buf, BuildMatchSettings(&buf, s));
  ASSERT_EQ(m.size(), 112u);
  EXPECT_EQ(Bytes(m.begin(), m.begin() + 8), (Bytes{0x0A, 0x5F, 11, 0, 12, 0, 100, 0}));
  for (int i = 0; i < 13; ++i)
    EXPECT_EQ(U32At(m, 12 + intOffsets[i]), (uint32_t)intOffsets[i]);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(U32At(m, 12 + floatOffsets[i]), Bits((float)floatOffsets[i] + 0.5f));
  // The readable settings of a real match come back unchanged.
  const MatchSettings sample = SampleSettings();
  const Bytes good = Message(buf, BuildMatchSettings(&buf, sample));
  MatchSettings back;
  ASSERT_TRUE(ReadMatchSettings(good.data(), good.size(), &back));
  EXPECT_EQ(std::memcmp(&back, &sample, sizeof back), 0);
}

TEST(NetMessagesTest, RoundTripsThroughTheReaders) {
  Arsenal arsenal;
  Tank tank;
  MakeTank(&tank, &arsenal);
  GrowArray<uint8_t> buf;

  // A weapon index other than 0 is sent as given, so 2 arrives and not the 3 of the selected
  // weapon.
  const TankCommandRecord cmd = MakeTankCommand(tank, ServerMove, 2, Bits(-0.125f));
  Bytes m = Message(buf, BuildTankCommand(&buf, cmd));
  TankCommandRecord cmdBack;
  ASSERT_TRUE(ReadTankCommand(m.data(), m.size(), kLimits, &cmdBack));
  EXPECT_EQ(cmdBack.type, ServerMove);
  EXPECT_EQ(cmdBack.tankId, 7);
  EXPECT_EQ(cmdBack.power, 500.0f);
  EXPECT_EQ(cmdBack.argument, Bits(-0.125f));
  EXPECT_EQ(cmdBack.weaponIndex, 2);

  m = Message(buf, BuildTankRecord(&buf, MakeTankRecord(tank, PacketInitPlayer, 0)));
  TankRecordMessage rec;
  ASSERT_TRUE(ReadTankRecord(m.data(), m.size(), &rec));
  EXPECT_EQ(rec.type, PacketInitPlayer);
  EXPECT_EQ(std::string(rec.name), std::string(tank.m_name.c_str()).substr(0, 31));
  EXPECT_STREQ(rec.model, "Heavy");
  EXPECT_EQ(rec.team, 2);
  Tank copy;
  copy.ReadWire(rec.wire);
  // The whole id 0x70007 comes back, because it is taken from the tank block and not from the
  // record's 16-bit id.
  EXPECT_EQ(copy.m_id, tank.m_id);
  EXPECT_EQ(copy.m_pos.y, 2.0f);
  EXPECT_EQ(copy.m_state, TankPlaying);

  // The model is cut to 16 characters and the password has exactly 16. Neither leaves room for a
  // NUL on the wire, so the reader has to end both strings itself.
  m = Message(buf, BuildJoinRequest(&buf, "Ann", "ABCDEFGHIJKLMNOPQRST", "0123456789abcdef"));
  JoinRequestRecord join;
  ASSERT_TRUE(ReadJoinRequest(m.data(), m.size(), &join));
  EXPECT_STREQ(join.name, "Ann");
  EXPECT_STREQ(join.model, "ABCDEFGHIJKLMNOP");
  EXPECT_STREQ(join.password, "0123456789abcdef");

  m = Message(buf, BuildTankUpdate(&buf, MakeTankUpdate(tank, 6)));
  TankUpdateRecord up;
  ASSERT_TRUE(ReadTankUpdate(m.data(), m.size(), &up));
  EXPECT_EQ(up.jetKeys, 6);
  EXPECT_EQ(up.vx, 3.0f);
  EXPECT_EQ(up.vy, 4.0f);

  m = Message(buf, BuildTankWeapons(&buf, tank));
  WeaponsRecord weapons;
  ASSERT_TRUE(ReadTankWeapons(m.data(), m.size(), kLimits, &weapons));
  ASSERT_EQ(weapons.weapons.Count(), 2);
  EXPECT_EQ(weapons.weapons[0], 3);
  // The weapon with index 0x105 arrives as 5, as the list has one byte for each weapon.
  EXPECT_EQ(weapons.weapons[1], 5);

  LandscapeRecord land = {};
  land.type = PacketUpdateLandscape;
  land.width = 300;
  land.height = 200;
  // The last three columns of the land, 299 being the highest valid one. Their heights include
  // both ends of the accepted range, 0 and the land's height of 200.
  land.first = 297;
  land.last = 299;
  land.topLimit = 11;
  const int16_t heights[3] = {0, 200, 77};
  m = Message(buf, BuildLandscape(&buf, land, heights, 3));
  LandscapeRecord landBack;
  ASSERT_TRUE(ReadLandscape(m.data(), m.size(), kLimits, &landBack));
  EXPECT_EQ(landBack.first, 297);
  EXPECT_EQ(landBack.last, 299);
  EXPECT_EQ(landBack.topLimit, 11);
  ASSERT_EQ(landBack.heights.Count(), 3);
  EXPECT_EQ(landBack.heights[1], 200);

  // Values at their limits: weapon 10 is the last in the table and 65535 the largest id that 16
  // bits hold.
  const CrateEventRecord crate = {2, CrateMine, 10, 65535, -5.5f, 100.25f};
  m = Message(buf, BuildCrateEvent(&buf, crate));
  CrateEventRecord crateBack;
  ASSERT_TRUE(ReadCrateEvent(m.data(), m.size(), kLimits, &crateBack));
  EXPECT_EQ(std::memcmp(&crateBack, &crate, sizeof crate), 0);

  m = Message(buf, BuildChat(&buf, 3, "gg \xe9"));
  ChatRecord chat;
  ASSERT_TRUE(ReadChat(m.data(), m.size(), &chat));
  EXPECT_EQ(chat.senderId, 3);
  // The byte 0xE9 comes back as it was sent: building and reading a chat line do not sanitize it.
  EXPECT_STREQ(chat.text, "gg \xe9");
}

TEST(NetMessagesTest, CommandWeaponIndexRule) {
  Arsenal arsenal;
  Tank tank;
  MakeTank(&tank, &arsenal);
  EXPECT_EQ(CommandWeaponIndex(tank, 9), 9);          // given
  EXPECT_EQ(CommandWeaponIndex(tank, 0), 3);          // the selected weapon's table index
  tank.m_selected = 1;
  // A command has 16 bits for the index, unlike the weapons list, which would carry only 5.
  EXPECT_EQ(CommandWeaponIndex(tank, 0), 0x105);      // all 16 bits of it
  // The tank has two weapons, so 2 is the first index past them. Without a valid selection the
  // result is 0, which is no weapon's table index.
  const int noSelection[] = {-1, 2, 100};
  for (int s : noSelection) {
    tank.m_selected = s;
    EXPECT_EQ(CommandWeaponIndex(tank, 0), 0) << s;
  }
}

TEST(NetMessagesTest, SendBufferGrowsButNeverShrinks) {
  GrowArray<uint8_t> buf;
  const std::string text(200, 't');
  // 12 bytes of header, 8 of fixed fields, 200 characters and the NUL.
  ASSERT_EQ(BuildChat(&buf, 1, text.c_str()), 221);
  const int capacity = buf.Capacity();
  EXPECT_GE(capacity, 221);
  ASSERT_EQ(BuildEmptyMessage(&buf, PacketServerQuit), 12);
  EXPECT_EQ(buf.Capacity(), capacity);
  // A length that does not fit 16 bits is refused, not cut short.
  LandscapeRecord land = {};
  land.type = PacketInitLandscape;
  land.width = 40000;
  land.height = 100;
  // The width of 40000 fits its 16-bit field, but the heights alone take 80000 bytes, more than
  // the 65535 a 16-bit body size can state.
  std::vector<int16_t> heights(40000, 5);
  EXPECT_EQ(BuildLandscape(&buf, land, heights.data(), 40000), 0);
}

TEST(NetMessagesTest, DamagedHeadersAreRefusedByEveryReader) {
  for (const Bytes& good : EveryMessage()) {
    SCOPED_TRACE((int)good[2]);
    ASSERT_GE(good.size(), 12u);
    // The undamaged message must pass first, otherwise the refusals below would prove nothing
    // about the damage.
    ASSERT_TRUE(ReadAny(good));
    std::vector<Bytes> bad;
    bad.push_back(Bytes(good.begin(), good.end() - 1));    // short by one byte
    bad.push_back(Bytes(good.begin(), good.begin() + 11)); // not even a header
    Bytes b = good;
    b.push_back(0);                                         // a byte more than the body size says
    bad.push_back(b);
    b = good;
    b[0] ^= 1;                                              // magic
    bad.push_back(b);
    // Each kind of damage starts again from the good message, so a refusal can come only from the
    // one change made to it.
    b = good;
    PutU16At(b, 2, 50);                                     // unknown type
    bad.push_back(b);
    b = good;
    PutU16At(b, 4, 13);                                     // header size
    bad.push_back(b);
    b = good;
    PutU16At(b, 6, (uint32_t)(good.size() - 12 + 1));       // body size beyond the block
    bad.push_back(b);
    // An empty message ends at byte 12 and has no such field either. In the settings these bytes
    // are part of the current tank id, where another value is just as valid.
    if (good.size() > 12 && good[2] != PacketUpdateSettings) {   // the settings have no size field
      b = good;
      // Reading the low byte alone is enough, since the largest of these size fields is 206.
      PutU16At(b, 12, b[12] + 1u);                          // the body's own size field
      bad.push_back(b);
    }
    for (size_t i = 0; i < bad.size(); ++i)
      EXPECT_FALSE(ReadAny(bad[i])) << "damage " << i;
  }
}

TEST(NetMessagesTest, HostileBodiesAreRefused) {
  const std::vector<Bytes> all = EveryMessage();
  // The numbers are places in the list EveryMessage returns; index 0, the empty message, has no
  // body to damage.
  const Bytes& command = all[1];
  const Bytes& record = all[2];
  const Bytes& join = all[3];
  const Bytes& update = all[4];
  const Bytes& weapons = all[5];
  const Bytes& settings = all[6];
  const Bytes& land = all[7];
  const Bytes& crate = all[8];
  const Bytes& chat = all[9];
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

  struct Case {
    const char* name;
    // Refers into the list above, which therefore has to live as long as the cases do.
    const Bytes& base;
    std::function<void(Bytes&)> damage;
  };
  // Most values lie just past a limit, so that a check off by one would fail here: power 1000.5
  // where 1000 is allowed, weapon 11 of 10, jet keys 8 where 7 is the highest, height 201 on land
  // 200 high. In a tank record the block starts at 86, with the state at 40 and the dead flag at
  // 44 inside it. Its floats start at 48, and 4 * 20 beyond that is the last of them.
  const std::vector<Case> cases = {
      {"command power NaN", command, [&](Bytes& b) { PutF32At(b, 16, nan); }},
      {"command angle infinite", command, [&](Bytes& b) { PutF32At(b, 20, -inf); }},
      {"command power above 1000", command, [&](Bytes& b) { PutF32At(b, 16, 1000.5f); }},
      {"command weapon beyond the table", command, [&](Bytes& b) { PutU16At(b, 28, 11); }},
      {"move distance NaN", command, [&](Bytes& b) { PutU16At(b, 2, ServerMove); PutF32At(b, 24, nan); }},
      {"record float infinite", record, [&](Bytes& b) { PutF32At(b, 86 + 48 + 4 * 20, inf); }},
      {"record name with no NUL", record, [&](Bytes& b) { std::memset(&b[14], 'n', 32); }},
      {"record model with no NUL", record, [&](Bytes& b) { std::memset(&b[46], 'm', 32); }},
      {"record state unknown", record, [&](Bytes& b) { PutU32At(b, 86 + 40, 7); }},
      {"record dead flag 2", record, [&](Bytes& b) { PutU32At(b, 86 + 44, 2); }},
      {"record marker not 1", record, [&](Bytes& b) { PutU16At(b, 84, 0); }},
      {"join name with no NUL", join, [&](Bytes& b) { std::memset(&b[14], 'n', 32); }},
      {"update jet keys beyond the three", update, [&](Bytes& b) { PutU16At(b, 16, 8); }},
      {"update velocity NaN", update, [&](Bytes& b) { PutF32At(b, 40, nan); }},
      {"weapons count beyond the block", weapons, [&](Bytes& b) { PutU16At(b, 16, 3); }},
      {"weapons count short of the block", weapons, [&](Bytes& b) { PutU16At(b, 16, 1); }},
      {"weapon byte beyond the table", weapons, [&](Bytes& b) { b[19] = 11; }},
      {"weapon byte 0", weapons, [&](Bytes& b) { b[18] = 0; }},
      {"settings float NaN", settings, [&](Bytes& b) { PutF32At(b, 12 + 92, nan); }},
      {"settings battle over 2", settings, [&](Bytes& b) { PutU32At(b, 12 + 4, 2); }},
      {"settings shot phase 3", settings, [&](Bytes& b) { PutU32At(b, 12 + 40, 3); }},
      {"settings game type -1", settings, [&](Bytes& b) { PutU32At(b, 12 + 36, 0xFFFFFFFFu); }},
      {"land update of another width", land, [&](Bytes& b) { PutU16At(b, 14, 301); }},
      {"land first after last", land, [&](Bytes& b) { PutU16At(b, 18, 7); }},
      {"land last beyond the width", land, [&](Bytes& b) { PutU16At(b, 18, 302); PutU16At(b, 20, 300); }},
      {"land range longer than the heights", land, [&](Bytes& b) { PutU16At(b, 20, 7); }},
      {"land height below the ground", land, [&](Bytes& b) { PutU16At(b, 34, 201); }},
      {"land height negative", land, [&](Bytes& b) { PutU16At(b, 32, 0xFFFF); }},
      {"land of width 0", land, [&](Bytes& b) { PutU16At(b, 14, 0); }},
      {"initial land with a range", land, [&](Bytes& b) { PutU16At(b, 2, PacketInitLandscape); }},
      {"crate operation 3", crate, [&](Bytes& b) { PutU16At(b, 14, 3); }},
      {"crate kind unknown", crate, [&](Bytes& b) { PutU16At(b, 16, CrateMine + 1); }},
      {"weapon crate beyond the table", crate, [&](Bytes& b) { PutU16At(b, 18, 11); }},
      {"crate x NaN", crate, [&](Bytes& b) { PutF32At(b, 24, nan); }},
      {"chat with no NUL", chat, [&](Bytes& b) { b.back() = '!'; }},
      {"chat with a NUL inside", chat, [&](Bytes& b) { b[21] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ReadAny(c.base));
    // Damage is done to a copy, since several cases share one base message.
    Bytes b = c.base;
    c.damage(b);
    EXPECT_FALSE(ReadAny(b));
  }

  // A chat line of 255 characters is the longest there is.
  GrowArray<uint8_t> buf;
  Bytes longChat = Message(buf, BuildChat(&buf, 1, std::string(255, 'c').c_str()));
  EXPECT_TRUE(ReadAny(longChat));
  // Goes in before the NUL, so the text stays well formed and is merely 256 characters long.
  longChat.insert(longChat.end() - 1, 'c');
  // The header's body size is brought in line, 8 fixed bytes, 256 characters and a NUL, so that
  // the length of the text is the only thing left to refuse. The body's own size field stays
  // right, because its 8 leaves out the text.
  PutU16At(longChat, 6, 8 + 257);
  EXPECT_FALSE(ReadAny(longChat));
}

TEST(NetMessagesTest, ARefusedMessageLeavesTheRecordAlone) {
  const std::vector<Bytes> all = EveryMessage();
  Bytes weapons = all[5];
  // The byte at 18, the first weapon, is still valid. A reader that stored weapons while checking
  // them would have put that one in the list already.
  weapons[19] = 200;   // the last weapon is out of range: nothing of the list may arrive
  WeaponsRecord out;
  // A value the message does not hold (its tank id is 7), so any write to the record would show.
  out.tankId = 99;
  ASSERT_FALSE(ReadTankWeapons(weapons.data(), weapons.size(), kLimits, &out));
  EXPECT_EQ(out.tankId, 99);
  EXPECT_EQ(out.weapons.Count(), 0);

  Bytes land = all[7];
  // Offset 36 is the last of the three heights, and 500 is above the land's height of 200. The two
  // before it are valid, so the refusal comes only at the end of the list.
  PutU16At(land, 36, 500);
  LandscapeRecord l = {};
  l.width = 42;
  ASSERT_FALSE(ReadLandscape(land.data(), land.size(), kLimits, &l));
  EXPECT_EQ(l.width, 42);
  EXPECT_EQ(l.heights.Count(), 0);
}
