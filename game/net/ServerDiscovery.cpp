// The server-list queries and answers, and the list file of known servers.
#include "game/net/ServerDiscovery.h"

#include <enet/enet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/Game.h"
#include "game/net/WireReader.h"
#include "game/world/Tank.h"

// Answers server-list queries from inside ENet's receive path, with no connection needed, and
// reads such answers and a text list of servers. SetQueryAnswerer has to tie a host to its Game
// first; InterceptServerQuery then finds the pair in s_answerers, fills a ServerAnswer from the
// Game and sends it back through the same socket. BuildServerAnswer and ReadServerAnswer keep the
// same field order, so a change to one needs the other.
const char kServersFileName[] = "servers.txt";

namespace {

const uint8_t kQueryMagic[4] = {'K', 'B', 'Q', '1'};
const uint8_t kAnswerMagic[4] = {'K', 'B', 'A', '1'};
const uint16_t kHighestState = 19;
const uint16_t kMostPlayers = 64;
const size_t kLongestHost = 253;

void Put16(uint8_t* p, uint16_t v) {
  p[0] = (uint8_t)(v & 0xFF);
  p[1] = (uint8_t)(v >> 8);
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

struct Answerer {
  _ENetHost* host;
  const Game* game;
};
Answerer s_answerers[8];

}  // namespace

void SetQueryAnswerer(_ENetHost* host, const Game* game) {
  // A host already listed gets the new Game, or frees its slot when game is null. A new host takes
  // the first free slot; when all eight are taken it is left out without a word.
  for (Answerer& a : s_answerers)
    if (a.host == host) {
      a.game = game;
      if (!game) a.host = nullptr;
      return;
    }
  for (Answerer& a : s_answerers)
    if (!a.host && game) {
      a = Answerer{host, game};
      return;
    }
}

bool IsServerQuery(const uint8_t* data, size_t length) {
  return data && length == kServerQuerySize && std::memcmp(data, kQueryMagic, 4) == 0;
}

void BuildServerQuery(uint8_t out[kServerQuerySize]) { std::memcpy(out, kQueryMagic, 4); }

void BuildServerAnswer(const ServerAnswer& a, uint8_t out[kServerAnswerSize]) {
  std::memset(out, 0, kServerAnswerSize);
  std::memcpy(out, kAnswerMagic, 4);
  Put16(out + 4, a.port);
  Put16(out + 6, a.players);
  Put16(out + 8, a.maxPlayers);
  Put16(out + 10, a.state);
  const size_t n = std::strlen(a.name);
  // A name that fills the field or more is cut to one byte less, and the zeros from memset end it.
  std::memcpy(out + 12, a.name, n < (size_t)kServerNameField ? n : (size_t)kServerNameField - 1);
}

bool ReadServerAnswer(const uint8_t* data, size_t length, ServerAnswer* out) {
  if (!data || length != kServerAnswerSize || std::memcmp(data, kAnswerMagic, 4) != 0)
    return false;
  WireReader r(data + 4, length - 4);
  ServerAnswer a = {};
  a.port = (uint16_t)r.U16();
  a.players = (uint16_t)r.U16();
  a.maxPlayers = (uint16_t)r.U16();
  a.state = (uint16_t)r.U16();
  r.Text(a.name, kServerNameField, true);
  if (!r.Ok() || a.port == 0 || a.maxPlayers == 0 || a.maxPlayers > kMostPlayers || a.players > kMostPlayers ||
      a.state > kHighestState)
    return false;
  Game::SanitizeText(a.name);
  *out = a;
  return true;
}

void ParseServerListFile(const char* text, uint16_t defaultPort, GrowArray<ListedServer>* out) {
  while (text && *text && out->Count() < kMaxListedServers) {
    const char* end = text;
    while (*end && *end != '\n' && *end != '\r')
      ++end;
    const char* a = text;
    const char* b = end;
    // Steps over one line-end character only. In a file with "\r\n" the '\n' then starts an empty
    // line, which is skipped.
    text = *end ? end + 1 : end;
    while (a < b && (*a == ' ' || *a == '\t')) ++a;
    while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
    if (a == b || *a == '#')
      continue;
    const char* colon = a;
    while (colon < b && *colon != ':') ++colon;
    const size_t hostLength = (size_t)(colon - a);
    bool ok = hostLength > 0 && hostLength <= kLongestHost;
    for (const char* c = a; ok && c < colon; ++c)
      ok = IsHostChar(*c);
    long port = defaultPort;
    if (ok && colon < b) {
      char digits[8] = {};
      const size_t n = (size_t)(b - colon - 1);
      // At most 7 digits leave room for the closing zero and keep strtol from overflowing. "host:"
      // has none and is refused; "host:99999" parses and falls to the range test below.
      ok = n > 0 && n < sizeof(digits);
      for (size_t i = 0; ok && i < n; ++i)
        ok = colon[1 + i] >= '0' && colon[1 + i] <= '9';
      if (ok) {
        std::memcpy(digits, colon + 1, n);
        port = std::strtol(digits, nullptr, 10);
      }
    }
    if (!ok || port < 1 || port > 65535)
      continue;
    ListedServer s;
    s.host.Assign(a, (int)hostLength);
    s.port = (uint16_t)port;
    out->Append(s);
  }
}

// Runs inside the server's host service: the datagram is in the host's receive buffer.
int InterceptServerQuery(_ENetHost* host, _ENetEvent*) {
  // Returning 0 lets ENet handle the datagram as usual; 1 tells it the datagram is used up, also
  // when no Game is there to answer.
  if (!IsServerQuery(host->receivedData, host->receivedDataLength))
    return 0;
  const Game* game = nullptr;
  for (const Answerer& a : s_answerers)
    if (a.host == host) game = a.game;
  if (!game)
    return 1;
  const Game& g = *game;
  ServerAnswer a = {};
  const char* name = g.m_serverName.IsEmpty() ? "Kabolter" : g.m_serverName.c_str();
  std::snprintf(a.name, sizeof(a.name), "%.31s", name);
  a.port = host->address.port;
  int players = 0;
  for (int i = 0; i < g.m_tanks.Count(); ++i)
    if (g.m_tanks[i]->m_level == 0 && g.m_tanks[i]->m_state != TankGone)
      ++players;
  a.players = (uint16_t)players;
  // At least 1, because ReadServerAnswer refuses an answer with 0 places.
  a.maxPlayers = (uint16_t)(g.m_maxPlayers > 0 ? g.m_maxPlayers : 1);
  a.state = (uint16_t)g.m_state;
  uint8_t bytes[kServerAnswerSize];
  BuildServerAnswer(a, bytes);
  ENetBuffer buffer;
  buffer.data = bytes;
  buffer.dataLength = sizeof(bytes);
  enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  return 1;
}
