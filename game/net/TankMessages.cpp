// Tank messages: builders and validating readers of the tank command, tank record, join request, jet-flight
// update and weapons list.
#include "game/net/TankMessages.h"

#include <cstring>

#include "game/net/WireReader.h"
#include "game/net/WireWriter.h"
#include "game/world/WeaponDef.h"

namespace {

const int kNameField = 32;
const int kJoinTextField = 16;
const int kWireIntCount = 12;    // the id and eleven counters come before the floats of the block
const int kWireStateIndex = 10;  // m_state among the 32-bit fields
const int kWireDeadIndex = 11;

// The header, then a reader over exactly the body, when the message is of one of the accepted types.
bool OpenBody(const uint8_t* message, size_t length, bool (*accepts)(int), PacketHeader* header) {
  // The type is looked at only once the header has been read successfully; body sizes are left to
  // each reader.
  return ReadPacketHeader(message, length, header) && accepts(header->type);
}

bool IsJoin(int type) { return type == ServerJoin; }
bool IsUpdate(int type) { return type == ServerUpdate; }
bool IsWeapons(int type) { return type == PacketUpdatePlayerWeapons; }
bool IsEmpty(int type) {
  return type == PacketStartGame || type == PacketStartPreGame || type == PacketServerQuit || type == ServerReady;
}

// A NaN fails both comparisons, so it is refused without a test of its own.
bool PowerInRange(float power) { return power >= 0.0f && power <= kMaxTankPower; }

// Index 0 stands for no weapon and passes only where the caller allows it. With a weaponCount of
// 40, indices 1 to 40 pass and 41 is refused.
bool ValidWeaponIndex(uint32_t index, const NetLimits& limits, bool noneAllowed) {
  return index == 0 ? noneAllowed : (int)index <= limits.weaponCount;
}

}  // namespace

// Relies on the command types from ServerLeave to ServerAutobuy being numbered without foreign
// types between them.
bool IsTankCommandType(int type) { return type == PacketFireShot || (type >= ServerLeave && type <= ServerAutobuy); }

bool IsTankRecordType(int type) {
  return type == PacketInitPlayer || type == PacketUpdatePlayer || type == PacketDeletePlayer;
}

uint16_t CommandWeaponIndex(const Tank& tank, int weaponIndex) {
  if (weaponIndex != 0)
    return (uint16_t)weaponIndex;
  const int selected = tank.m_selected;
  // An empty inventory slot counts as no selection and falls through to 0.
  if (selected >= 0 && selected < tank.m_inventory.Count() && tank.m_inventory[selected])
    return tank.m_inventory[selected]->m_index;
  return 0;
}

TankCommandRecord MakeTankCommand(const Tank& tank, int type, int weaponIndex, uint32_t argument) {
  TankCommandRecord r = {};
  r.type = (uint16_t)type;
  r.tankId = (uint16_t)tank.m_id;
  r.power = tank.m_power;
  r.angle = tank.m_angle;
  // Only a move carries an argument; for other types whatever the caller passed is replaced by 0.
  r.argument = type == ServerMove ? argument : 0;
  r.weaponIndex = CommandWeaponIndex(tank, weaponIndex);
  return r;
}

TankRecordMessage MakeTankRecord(const Tank& tank, int type, int argument) {
  TankRecordMessage r = {};
  r.type = (uint16_t)type;
  // At most 31 characters are copied into the zeroed record, so a longer name is cut and still
  // ends in a NUL.
  std::strncpy(r.name, tank.m_name.c_str(), kNameField - 1);
  std::strncpy(r.model, tank.m_model.c_str(), kNameField - 1);
  r.team = (uint16_t)tank.m_team;
  r.tankId = (uint16_t)tank.m_id;
  r.argument = (uint16_t)argument;
  tank.WriteWire(r.wire);
  return r;
}

TankUpdateRecord MakeTankUpdate(const Tank& tank, uint16_t jetKeys) {
  TankUpdateRecord r = {};
  r.tankId = (uint16_t)tank.m_id;
  r.jetKeys = jetKeys;
  r.power = tank.m_power;
  r.angle = tank.m_angle;
  r.x = tank.m_pos.x;
  r.y = tank.m_pos.y;
  r.vx = tank.m_vel.x;
  r.vy = tank.m_vel.y;
  return r;
}

int BuildEmptyMessage(GrowArray<uint8_t>* buffer, int type) {
  // The type is tested first, so the buffer is not touched for a type that carries a body. Success
  // gives the bare header length.
  return IsEmpty(type) && BeginMessage(buffer, type, 0) ? kPacketHeaderSize : 0;
}

int BuildTankCommand(GrowArray<uint8_t>* buffer, const TankCommandRecord& record) {
  // An unsuitable type or a failed BeginMessage both leave a null body, and the caller gets 0 as
  // the length.
  uint8_t* body = IsTankCommandType(record.type) ? BeginMessage(buffer, record.type, kTankCommandBodySize) : nullptr;
  if (!body)
    return 0;
  WireWriter w(body);
  // The body opens with its own size, which ReadTankCommand compares with the same constant. The
  // fields add up to 2 + 2 + 4 + 4 + 4 + 2 + 2 = 20, the last two being filler.
  w.U16(kTankCommandBodySize);
  w.U16(record.tankId);
  w.F32(record.power);
  w.F32(record.angle);
  w.U32(record.argument);
  w.U16(record.weaponIndex);
  w.U16(0);
  return kPacketHeaderSize + kTankCommandBodySize;
}

int BuildTankRecord(GrowArray<uint8_t>* buffer, const TankRecordMessage& record) {
  uint8_t* body = IsTankRecordType(record.type) ? BeginMessage(buffer, record.type, kTankRecordBodySize) : nullptr;
  if (!body)
    return 0;
  WireWriter w(body);
  w.U16(kTankRecordBodySize);
  w.Text(record.name, kNameField, kNameField - 1);
  w.Text(record.model, kNameField, kNameField - 1);
  w.U16(record.team);
  w.U16(record.tankId);
  w.U16(record.argument);
  // ReadTankRecord refuses the message unless this field is 1.
  w.U16(1);
  // The fields before the block take 2 + 32 + 32 + 4 * 2 = 74 bytes, which leaves 132 of the 206
  // for it.
  w.Bytes(record.wire, kTankWireSize);
  return kPacketHeaderSize + kTankRecordBodySize;
}

// Has the size of a tank record but divides it differently: the model field is halved to make room
// for the password, and the wire block goes out as zeros.
int BuildJoinRequest(GrowArray<uint8_t>* buffer, const char* name, const char* model, const char* password) {
  uint8_t* body = BeginMessage(buffer, ServerJoin, kTankRecordBodySize);
  if (!body)
    return 0;
  WireWriter w(body);
  w.U16(kTankRecordBodySize);
  w.Text(name, kNameField, kNameField - 1);
  // The join request's model and password fields may be filled to the last byte, with no NUL.
  w.Text(model, kJoinTextField, kJoinTextField);
  w.Text(password, kJoinTextField, kJoinTextField);
  // Takes the place of the team, tank id and argument of a tank record, so the constant 1 lands at
  // the same offset.
  w.Zeros(6);
  w.U16(1);
  w.Zeros(kTankWireSize);
  return kPacketHeaderSize + kTankRecordBodySize;
}

int BuildTankUpdate(GrowArray<uint8_t>* buffer, const TankUpdateRecord& record) {
  uint8_t* body = BeginMessage(buffer, ServerUpdate, kTankUpdateBodySize);
  if (!body)
    return 0;
  WireWriter w(body);
  w.U16(kTankUpdateBodySize);
  w.U16(record.tankId);
  w.U16(record.jetKeys);
  w.U16(0);
  // ReadTankUpdate takes the floats in this same order, so both must change together. Four 16-bit
  // fields and six floats make 32 bytes.
  const float floats[6] = {record.power, record.angle, record.x, record.y, record.vx, record.vy};
  for (float f : floats)
    w.F32(f);
  return kPacketHeaderSize + kTankUpdateBodySize;
}

int BuildTankWeapons(GrowArray<uint8_t>* buffer, const Tank& tank) {
  const int n = tank.m_inventory.Count();
  // The count is bounded before the head size is added, so the sum cannot overflow.
  uint8_t* body = n <= kMaxPacketLength ? BeginMessage(buffer, PacketUpdatePlayerWeapons, kWeaponsHeadSize + n)
                                        : nullptr;
  if (!body)
    return 0;
  WireWriter w(body);
  // Unlike the other messages, this size covers only the fixed head; the weapon bytes are counted
  // by the third field.
  w.U16(kWeaponsHeadSize);
  w.U16((uint16_t)tank.m_id);
  w.U16((uint32_t)n);
  for (const WeaponDef* weapon : tank.m_inventory)
    w.U8(weapon ? weapon->m_index & 0xFF : 0);
  return kPacketHeaderSize + kWeaponsHeadSize + n;
}

bool ReadEmptyMessage(const uint8_t* message, size_t length, int* type) {
  PacketHeader h;
  // A known type with bytes behind its header is refused, and the caller's type stays as it was.
  if (!OpenBody(message, length, IsEmpty, &h) || h.bodySize != 0)
    return false;
  *type = h.type;
  return true;
}

bool ReadTankCommand(const uint8_t* message, size_t length, const NetLimits& limits, TankCommandRecord* out) {
  PacketHeader h;
  if (!OpenBody(message, length, IsTankCommandType, &h))
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  // The fields are gathered in a local record and copied out only after the checks, so a refused
  // message leaves the caller's record untouched.
  TankCommandRecord c = {};
  c.type = h.type;
  const uint32_t size = r.U16();
  c.tankId = (uint16_t)r.U16();
  c.power = r.F32();
  c.angle = r.F32();
  c.argument = r.U32();
  c.weaponIndex = (uint16_t)r.U16();
  r.Skip(2);
  // One test after the reads covers a body that ended early. Both the size in the header and the
  // one inside the body must match. Index 0 is allowed, as a command may name no weapon.
  if (!r.Ok() || size != kTankCommandBodySize || h.bodySize != kTankCommandBodySize || !PowerInRange(c.power) ||
      !ValidWeaponIndex(c.weaponIndex, limits, true))
    return false;
  // Only for a move are these 32 bits a float. The bytes are copied because reading them through a
  // float pointer would break the aliasing rules; infinities and NaN are refused.
  if (c.type == ServerMove) {
    float fraction;
    std::memcpy(&fraction, &c.argument, 4);
    if (!std::isfinite(fraction))
      return false;
  }
  *out = c;
  return true;
}

bool ReadTankRecord(const uint8_t* message, size_t length, TankRecordMessage* out) {
  PacketHeader h;
  if (!OpenBody(message, length, IsTankRecordType, &h) || h.bodySize != kTankRecordBodySize)
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  TankRecordMessage t = {};
  t.type = h.type;
  const uint32_t size = r.U16();
  r.Text(t.name, kNameField, true);
  r.Text(t.model, kNameField, true);
  t.team = (uint16_t)r.U16();
  t.tankId = (uint16_t)r.U16();
  t.argument = (uint16_t)r.U16();
  const uint32_t one = r.U16();
  // The block's floats must be finite and its state and death flag in range before Tank::ReadWire may take it.
  WireReader block(r.Bytes(kTankWireSize), kTankWireSize);
  if (!r.Ok() || size != kTankRecordBodySize || one != 1)
    return false;
  // The block is the tail of the body, so its start is found by counting back from the end.
  std::memcpy(t.wire, message + kPacketHeaderSize + kTankRecordBodySize - kTankWireSize, kTankWireSize);
  // These integers must be read in order to reach the floats behind them; only the state and the
  // death flag have a range to keep.
  for (int i = 0; i < kWireIntCount; ++i) {
    const uint32_t v = block.U32();
    if ((i == kWireStateIndex && v > TankWaiting) || (i == kWireDeadIndex && v > 1))
      return false;
  }
  // The values are dropped: reading them serves only to let the reader's Ok() report a bad one.
  while (block.Ok() && block.Remaining() > 0)
    block.F32();
  if (!block.Ok())
    return false;
  *out = t;
  return true;
}

bool ReadJoinRequest(const uint8_t* message, size_t length, JoinRequestRecord* out) {
  PacketHeader h;
  if (!OpenBody(message, length, IsJoin, &h) || h.bodySize != kTankRecordBodySize)
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  JoinRequestRecord j = {};
  const uint32_t size = r.U16();
  r.Text(j.name, kNameField, true);
  // These two fields may use all 16 bytes, and the record's 17th, zeroed beforehand, keeps the
  // text terminated.
  r.Text(j.model, kJoinTextField, false);
  r.Text(j.password, kJoinTextField, false);
  r.Skip(6);
  const uint32_t one = r.U16();
  if (!r.Ok() || size != kTankRecordBodySize || one != 1)
    return false;
  *out = j;
  return true;
}

bool ReadTankUpdate(const uint8_t* message, size_t length, TankUpdateRecord* out) {
  PacketHeader h;
  if (!OpenBody(message, length, IsUpdate, &h) || h.bodySize != kTankUpdateBodySize)
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  TankUpdateRecord u = {};
  const uint32_t size = r.U16();
  u.tankId = (uint16_t)r.U16();
  u.jetKeys = (uint16_t)r.U16();
  r.Skip(2);
  u.power = r.F32();
  u.angle = r.F32();
  u.x = r.F32();
  u.y = r.F32();
  u.vx = r.F32();
  u.vy = r.F32();
  // Only the three lowest key bits may be set: 5, thrust with right, passes, while 8 is refused.
  if (!r.Ok() || size != kTankUpdateBodySize || (u.jetKeys & ~7u) != 0 || !PowerInRange(u.power))
    return false;
  *out = u;
  return true;
}

bool ReadTankWeapons(const uint8_t* message, size_t length, const NetLimits& limits, WeaponsRecord* out) {
  PacketHeader h;
  if (!OpenBody(message, length, IsWeapons, &h))
    return false;
  WireReader r(message + kPacketHeaderSize, h.bodySize);
  const uint32_t size = r.U16();
  const uint16_t tankId = (uint16_t)r.U16();
  const uint32_t n = r.U16();
  // The count must equal the bytes that are left, so a list of 5 weapons needs a body of exactly
  // 11. A shorter or longer one is refused.
  if (!r.Ok() || size != kWeaponsHeadSize || n != r.Remaining())
    return false;
  const uint8_t* bytes = r.Bytes(n);
  for (uint32_t i = 0; i < n; ++i)
    if (!ValidWeaponIndex(bytes[i], limits, false))
      return false;
  // Built aside, so a failed allocation leaves the caller's record as it was. An empty list asks
  // for no memory and is valid.
  GrowArray<uint8_t> weapons;
  if (n > 0 && !weapons.SetCapacity((int)n, false))
    return false;
  for (uint32_t i = 0; i < n; ++i)
    weapons.Append(bytes[i]);
  out->tankId = tankId;
  out->weapons = static_cast<GrowArray<uint8_t>&&>(weapons);
  return true;
}
