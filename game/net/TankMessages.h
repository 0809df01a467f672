// Tank messages: the plain records of the tank command, the tank record, the join request, the jet-flight update
// and the weapons list, their builders into the send buffer and their validating readers. A builder returns the
// message length (0 when it cannot be built); a reader fills its record only when the whole message is sound.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "game/net/PacketHeader.h"
#include "game/world/Tank.h"

const int kTankCommandBodySize = 20;
const int kTankRecordBodySize = 206;
const int kTankUpdateBodySize = 32;
const int kWeaponsHeadSize = 6;
const float kMaxTankPower = 1000.0f;

// What a reader needs to know of the receiving game to judge indices.
struct NetLimits {
  int weaponCount;   // weapon indices run 1..weaponCount (0: none)
  int landWidth;     // columns of the current land, which a land update must match
};

// Types 15, 101 to 107.
struct TankCommandRecord {
  uint16_t type;
  uint16_t tankId;
  float power;
  float angle;
  uint32_t argument;      // ServerMove: the float32 bits of the move distance as a fraction of the land width
  uint16_t weaponIndex;
};

// Types 3, 9, 12.
struct TankRecordMessage {
  uint16_t type;
  char name[32];
  char model[32];
  uint16_t team;
  uint16_t tankId;
  uint16_t argument;
  uint8_t wire[kTankWireSize];   // Tank::ReadWire takes it once the message is applied
};

// Type 100.
struct JoinRequestRecord {
  char name[32];
  char model[17];
  char password[17];
};

// Type 108.
struct TankUpdateRecord {
  uint16_t tankId;
  uint16_t jetKeys;       // bit 0 thrust, bit 1 left, bit 2 right
  float power;
  float angle;
  float x, y;
  float vx, vy;
};

// Type 10.
struct WeaponsRecord {
  uint16_t tankId;
  GrowArray<uint8_t> weapons;   // the low 8 bits of each inventory entry's weapon index
};

bool IsTankCommandType(int type);
bool IsTankRecordType(int type);

// The weapon index rule of a command: the given one when not 0, else the tank's selected inventory weapon when the
// selection lies within the inventory, else 0.
uint16_t CommandWeaponIndex(const Tank& tank, int weaponIndex);
TankCommandRecord MakeTankCommand(const Tank& tank, int type, int weaponIndex, uint32_t argument);
TankRecordMessage MakeTankRecord(const Tank& tank, int type, int argument);
TankUpdateRecord MakeTankUpdate(const Tank& tank, uint16_t jetKeys);

int BuildTankCommand(GrowArray<uint8_t>* buffer, const TankCommandRecord& record);
int BuildTankRecord(GrowArray<uint8_t>* buffer, const TankRecordMessage& record);
int BuildJoinRequest(GrowArray<uint8_t>* buffer, const char* name, const char* model, const char* password);
int BuildTankUpdate(GrowArray<uint8_t>* buffer, const TankUpdateRecord& record);
int BuildTankWeapons(GrowArray<uint8_t>* buffer, const Tank& tank);
int BuildEmptyMessage(GrowArray<uint8_t>* buffer, int type);

bool ReadTankCommand(const uint8_t* message, size_t length, const NetLimits& limits, TankCommandRecord* out);
bool ReadTankRecord(const uint8_t* message, size_t length, TankRecordMessage* out);
bool ReadJoinRequest(const uint8_t* message, size_t length, JoinRequestRecord* out);
bool ReadTankUpdate(const uint8_t* message, size_t length, TankUpdateRecord* out);
bool ReadTankWeapons(const uint8_t* message, size_t length, const NetLimits& limits, WeaponsRecord* out);
// Types 6, 7, 13, 102: a header with nothing behind it.
bool ReadEmptyMessage(const uint8_t* message, size_t length, int* type);
