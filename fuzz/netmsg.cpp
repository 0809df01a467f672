// Fuzz target of the game-message readers: any bytes from a peer go through the reader of the type they claim, and
// the same bytes steer records of every message type through a build-then-read round trip, so a reader that takes a
// message but reads a field wrong stops the run as surely as a bad memory access.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/net/NetMessages.h"
#include "tests/game/net/MessageRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string mismatch = roundtrip::RoundTripEveryMessage(data, size);
  if (!mismatch.empty()) {
    fprintf(stderr, "a message did not read back as it was built:\n%s", mismatch.c_str());
    abort();
  }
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
