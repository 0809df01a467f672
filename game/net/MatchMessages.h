// Match messages: the 25 match values (MatchSettings), the land heights, crate events and chat lines; their plain
// records, builders into the send buffer and validating readers. A builder returns the message length (0 when it
// cannot be built); a reader fills its record only when the whole message is sound.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "game/net/PacketHeader.h"
#include "game/net/TankMessages.h"

const int kMatchSettingsSize = 100;
const int kLandscapeHeadSize = 20;
const int kCrateEventBodySize = 20;
const int kChatHeadSize = 8;
const int kMaxChatText = 255;

// The match values a server sends unchanged, in wire order.
struct MatchSettings {
  int32_t currentTankId;
  int32_t battleOver;      // 0 or 1
  int32_t roundNumber;
  int32_t battleNumber;
  int32_t shotNumber;
  int32_t movedThisTurn;
  float turnTimer;
  float shotTime;
  float statTime;
  int32_t gameType;        // GameType
  int32_t shotPhase;       // ShotPhase
  int32_t kickback;
  float moveRange;
  int32_t matchMinPlayers;
  int32_t matchMaxPlayers;
  int32_t rounds;
  int32_t battles;
  float startCountdown;
  float blastScale;
  float shotScale;
  float trailScale;
  float speedScale;
  float tankScale;
  float gravity;
  float updateScale;
};

// Types 2 and 8: the head and the heights of columns first..last (all W columns for type 2).
struct LandscapeRecord {
  uint16_t type;
  uint16_t width;
  uint16_t height;
  uint16_t first;
  uint16_t last;
  uint16_t topLimit;
  uint16_t background;
  GrowArray<int16_t> heights;
};

// Type 17.
struct CrateEventRecord {
  uint16_t operation;   // 1 placed, 2 removed
  uint16_t kind;        // CrateKind
  uint16_t value;
  uint16_t crateId;
  float x, y;
};

// Type 109.
struct ChatRecord {
  uint16_t senderId;    // 0: no tank
  char text[kMaxChatText + 1];
};

int BuildMatchSettings(GrowArray<uint8_t>* buffer, const MatchSettings& settings);
// heights holds the carried columns only (all W of them for type 2, last - first + 1 for type 8).
int BuildLandscape(GrowArray<uint8_t>* buffer, const LandscapeRecord& head, const int16_t* heights, int count);
int BuildCrateEvent(GrowArray<uint8_t>* buffer, const CrateEventRecord& record);
// Text longer than 255 characters is carried as its first 255.
int BuildChat(GrowArray<uint8_t>* buffer, uint16_t senderId, const char* text);

bool ReadMatchSettings(const uint8_t* message, size_t length, MatchSettings* out);
bool ReadLandscape(const uint8_t* message, size_t length, const NetLimits& limits, LandscapeRecord* out);
bool ReadCrateEvent(const uint8_t* message, size_t length, const NetLimits& limits, CrateEventRecord* out);
bool ReadChat(const uint8_t* message, size_t length, ChatRecord* out);
