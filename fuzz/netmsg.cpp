// Fuzz target of the game-message readers: any bytes from a peer go through the reader of the type they claim.
#include <cstddef>
#include <cstdint>

#include "game/net/NetMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const NetLimits limits = {40, 480};
  PacketHeader h;
  if (!ReadPacketHeader(data, size, &h))
    return 0;
  TankCommandRecord command;
  TankRecordMessage record;
  JoinRequestRecord join;
  TankUpdateRecord update;
  WeaponsRecord weapons;
  MatchSettings settings;
  LandscapeRecord land;
  CrateEventRecord crate;
  ChatRecord chat;
  int type;
  ReadTankCommand(data, size, limits, &command);
  ReadTankRecord(data, size, &record);
  ReadJoinRequest(data, size, &join);
  ReadTankUpdate(data, size, &update);
  ReadTankWeapons(data, size, limits, &weapons);
  ReadMatchSettings(data, size, &settings);
  ReadLandscape(data, size, limits, &land);
  ReadCrateEvent(data, size, limits, &crate);
  ReadChat(data, size, &chat);
  ReadEmptyMessage(data, size, &type);
  return 0;
}
