// ServerEntry: one server of the server list, as its answer to a Refresh described it.
#pragma once
#include <cstdint>

#include "engine/core/String.h"

struct ServerEntry {
  String name;
  String address;                              // host name or dotted address, resolved when connecting
  int32_t maxPlayers;
  int32_t players;
  uint16_t port;
  int32_t state;                               // the server's GameState; StateNetworkLobby waits for players
};
