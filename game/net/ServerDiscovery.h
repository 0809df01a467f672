// How servers are found for the server list: a client's Refresh sends a small query to the local network's broadcast
// address and to every address listed in "servers.txt" (one host[:port] a line); a server answers on its own port
// with its name, players, maximum players, port and state. Answers are checked whole like every other message.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"

class Game;
struct _ENetHost;
struct _ENetEvent;

const int kServerQuerySize = 4;
const int kServerAnswerSize = 44;
const int kServerNameField = 32;
const int kMaxListedServers = 64;
extern const char kServersFileName[];

struct ServerAnswer {
  char name[kServerNameField + 1];
  uint16_t port;
  uint16_t players;
  uint16_t maxPlayers;
  uint16_t state;
};

struct ListedServer {
  String host;
  uint16_t port;
};

bool IsServerQuery(const uint8_t* data, size_t length);
void BuildServerQuery(uint8_t out[kServerQuerySize]);
void BuildServerAnswer(const ServerAnswer& answer, uint8_t out[kServerAnswerSize]);
bool ReadServerAnswer(const uint8_t* data, size_t length, ServerAnswer* out);
// The lines of a "servers.txt": blank lines and lines starting with '#' are skipped, as is any line that is not a
// plain host name or address with an optional port; at most kMaxListedServers entries.
void ParseServerListFile(const char* text, uint16_t defaultPort, GrowArray<ListedServer>* out);

// The server host's hook for raw datagrams: a query is answered and kept away from ENet. The game that answers for
// a host is named when the host is made and forgotten before it is destroyed.
int InterceptServerQuery(_ENetHost* host, _ENetEvent* event);
void SetQueryAnswerer(_ENetHost* host, const Game* game);
