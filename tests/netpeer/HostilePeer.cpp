// hostile_peer: a client that a server must survive. It connects to a running server on 127.0.0.1, joins, and
// sends what a broken or malicious client would: mutated copies of valid messages, every message type with wrong
// sizes, commands for tanks it does not own or that do not exist, fires out of turn and floods. Each time the server
// cuts it off it connects again, until it has sent the number of messages asked for.
//   hostile_peer HOST PORT MESSAGES
// Prints what it sent and how often it was dropped; exits 0 when the server stayed reachable to the end, cut it off
// and never showed a tank of another player with the aim or position that only its own commands carry.
#include <enet/enet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/net/NetMessages.h"

namespace {

const int kBurst = 160;              // more than the server takes from one client in a second
// The aim and position every command of ours carries: odd enough that no tank reaches them by playing.
const float kHostileAngle = 45.125f, kHostilePower = 512.375f, kHostileX = 10.125f;
const uint32_t kConnectWaitMs = 3000;

uint32_t g_seed = 12345;
uint32_t Next() {
  g_seed = g_seed * 1103515245u + 12345u;
  return g_seed >> 8;
}

long g_foreignChanged = 0;            // records of tanks not ours that show our values
std::vector<uint16_t> g_ownTanks;     // every tank we were given, over all connections

float WireFloat(const uint8_t* wire, int offset) {
  float f;
  std::memcpy(&f, wire + offset, 4);
  return f;
}

struct Link {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  std::vector<uint16_t> otherTanks;   // ids the server told of that are not ours
  uint16_t ownTank = 0;
  bool lost = false;
};

void Service(Link& link, uint32_t waitMs) {
  ENetEvent e;
  while (enet_host_service(link.host, &e, waitMs) > 0) {
    waitMs = 0;
    if (e.type == ENET_EVENT_TYPE_RECEIVE) {
      TankRecordMessage r;
      if (ReadTankRecord(e.packet->data, e.packet->dataLength, &r)) {
        if (r.argument == 1) {
          link.ownTank = r.tankId;
          g_ownTanks.push_back(r.tankId);
        }
        else if (r.tankId != link.ownTank)
          link.otherTanks.push_back(r.tankId);
        // The block's aim (offsets 48, 52), firing aim (92, 96) and x (108).
        const bool ours = std::find(g_ownTanks.begin(), g_ownTanks.end(), r.tankId) != g_ownTanks.end();
        if (!ours &&
            ((WireFloat(r.wire, 48) == kHostileAngle && WireFloat(r.wire, 52) == kHostilePower) ||
             (WireFloat(r.wire, 96) == kHostileAngle && WireFloat(r.wire, 92) == kHostilePower) ||
             WireFloat(r.wire, 108) == kHostileX))
          ++g_foreignChanged;
      }
      enet_packet_destroy(e.packet);
    } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
      link.lost = true;
    }
  }
}

bool Connect(Link& link, const char* hostName, uint16_t port) {
  if (link.host) enet_host_destroy(link.host);
  link = Link();
  link.host = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetAddress a;
  if (!link.host || enet_address_set_host_ip(&a, hostName) != 0) return false;
  a.port = port;
  link.peer = enet_host_connect(link.host, &a, 2, 0);
  ENetEvent e;
  if (!link.peer || enet_host_service(link.host, &e, kConnectWaitMs) <= 0 || e.type != ENET_EVENT_TYPE_CONNECT)
    return false;
  return true;
}

void Send(Link& link, const uint8_t* data, size_t n) {
  ENetPacket* p = enet_packet_create(data, n, ENET_PACKET_FLAG_RELIABLE);
  if (p && enet_peer_send(link.peer, 0, p) < 0) enet_packet_destroy(p);
}

// One valid message of every type a client sends, for the tank given.
std::vector<std::vector<uint8_t>> ValidMessages(uint16_t tank) {
  std::vector<std::vector<uint8_t>> out;
  GrowArray<uint8_t> b;
  auto keep = [&](int n) { out.emplace_back(b.Data(), b.Data() + n); };
  const int commands[] = {ServerLeave, ServerFire, ServerMove, ServerBuy, ServerSell, ServerAutobuy};
  for (int type : commands) {
    TankCommandRecord c = {};
    c.type = (uint16_t)type;
    c.tankId = tank;
    c.power = kHostilePower;
    c.angle = kHostileAngle;
    c.weaponIndex = 1;
    keep(BuildTankCommand(&b, c));
  }
  TankUpdateRecord u = {};
  u.tankId = tank;
  u.power = kHostilePower;
  u.angle = kHostileAngle;
  u.x = kHostileX;
  keep(BuildTankUpdate(&b, u));
  keep(BuildEmptyMessage(&b, ServerReady));
  keep(BuildChat(&b, tank, "password hijack"));
  keep(BuildJoinRequest(&b, "Mallory", "Green", ""));
  return out;
}

// A valid message with a few bytes changed, cut short or run long.
std::vector<uint8_t> Mutate(std::vector<uint8_t> m) {
  switch (Next() % 4) {
    case 0: {
      const int flips = 1 + (int)(Next() % 4);
      for (int i = 0; i < flips; ++i) m[Next() % m.size()] ^= (uint8_t)(1u << (Next() % 8));
      break;
    }
    case 1:
      m.resize(Next() % m.size());
      break;
    case 2:
      for (int i = (int)(Next() % 40); i > 0; --i) m.push_back((uint8_t)Next());
      break;
    default: {
      // A float field made NaN or infinite.
      const uint32_t bits = (Next() & 1) ? 0x7FC00000u : 0x7F800000u;
      if (m.size() >= 20) std::memcpy(&m[12 + 4 + 4 * (Next() % 2)], &bits, 4);
      break;
    }
  }
  return m;
}

// A header of any type with a body of the wrong size.
std::vector<uint8_t> WrongSize() {
  const uint16_t types[] = {0, 1, 5, 14, 16, 17, 99, 100, 103, 108, 109, 110, 65535};
  const uint16_t type = (Next() % 3) ? (uint16_t)(Next() % 120) : types[Next() % 13];
  const size_t body = Next() % 300;
  std::vector<uint8_t> m(12 + body);
  for (auto& v : m) v = (uint8_t)Next();
  const uint16_t declared = (uint16_t)((Next() & 1) ? body + 1 + Next() % 8 : Next());
  const uint8_t head[12] = {0x0A, 0x5F, (uint8_t)type, (uint8_t)(type >> 8), 12, 0,
                            (uint8_t)declared, (uint8_t)(declared >> 8), 0, 0, 0, 0};
  std::memcpy(m.data(), head, 12);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hostile_peer HOST PORT MESSAGES\n");
    return 2;
  }
  const char* hostName = argv[1];
  const uint16_t port = (uint16_t)std::atoi(argv[2]);
  const long target = std::atol(argv[3]);
  if (enet_initialize() != 0) return 2;
  Link link;
  long sent = 0, connections = 0, drops = 0, failedConnects = 0;
  long kinds[5] = {0, 0, 0, 0, 0};
  while (sent < target) {
    if (!Connect(link, hostName, port)) {
      if (++failedConnects > 20) {
        std::printf("hostile peer: the server stopped answering after %ld messages\n", sent);
        return 1;
      }
      continue;
    }
    failedConnects = 0;
    ++connections;
    GrowArray<uint8_t> b;
    const int join = BuildJoinRequest(&b, "Mallory", "Green", "");
    Send(link, b.Data(), (size_t)join);
    for (int i = 0; i < 50 && !link.ownTank && !link.lost; ++i) Service(link, 10);
    const uint16_t own = link.ownTank;
    // One burst per connection: a kind of attack chosen in turn, then the flood that cuts the link.
    const int kind = (int)(connections % 5);
    for (int i = 0; i < kBurst && sent < target && !link.lost; ++i) {
      std::vector<uint8_t> m;
      if (kind == 0) {
        const auto valid = ValidMessages(own);
        m = Mutate(valid[Next() % valid.size()]);
      } else if (kind == 1) {
        m = WrongSize();
      } else if (kind == 2) {
        const uint16_t foreign = link.otherTanks.empty() || (Next() & 1)
                                     ? (uint16_t)(1000 + Next() % 60000)
                                     : link.otherTanks[Next() % link.otherTanks.size()];
        const auto valid = ValidMessages(foreign);
        m = valid[Next() % (valid.size() - 3)];   // commands and updates, not the join, chat or ready
      } else if (kind == 3) {
        const auto valid = ValidMessages(own);
        m = valid[1];                              // fire, whether or not it is our turn
      } else {
        const auto valid = ValidMessages(own);
        m = valid[7];                              // ready, as fast as it goes
      }
      if (m.empty()) m.push_back(0);
      Send(link, m.data(), m.size());
      ++kinds[kind];
      ++sent;
    }
    enet_host_flush(link.host);
    for (int i = 0; i < 100 && !link.lost; ++i) Service(link, 10);
    if (link.lost) ++drops;
    enet_peer_disconnect_now(link.peer, 0);
    enet_host_flush(link.host);
  }
  if (link.host) enet_host_destroy(link.host);
  std::printf("hostile peer: %ld messages over %ld connections (mutated %ld, wrong sizes %ld, foreign or unknown "
              "tanks %ld, fires out of turn %ld, floods %ld); dropped by the server %ld times; tanks of others "
              "that took our aim or position: %ld\n",
              sent, connections, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], drops, g_foreignChanged);
  enet_deinitialize();
  return drops > 0 && g_foreignChanged == 0 ? 0 : 1;
}
