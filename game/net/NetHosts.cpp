// Game operations of the network role: hosting a server, connecting to one, leaving, the one road out for every
// message, and the service of the ENet host once per frame. A server that loses or cuts off a client keeps running
// for the others.
#include <enet/enet.h>

#include <cstdio>
#include <cstring>

#include "game/app/Game.h"
#include "game/net/NetMessages.h"
#include "game/net/NetPeerRecord.h"
#include "game/net/ServerDiscovery.h"
#include "game/world/Tank.h"
#include "host/Clock.h"

namespace {

const int kChannels = 2;
const uint32_t kClientBandwidthIn = 7200;
const uint32_t kClientBandwidthOut = 1800;
const uint32_t kConnectWaitMs = 10000;
const uint32_t kDisconnectWaitMs = 3000;
const uint32_t kPacketOverhead = 20;
const int64_t kMaxPaceMicros = 500000;     // one wait never holds a frame longer

uint32_t CountConnectedPeers(ENetHost* host) {
  uint32_t n = 0;
  for (size_t i = 0; i < host->peerCount; ++i)
    if (host->peers[i].state == ENET_PEER_STATE_CONNECTED)
      ++n;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::StartHost: the "Host Server" action. The seats are forced into what a server offers first.
bool Game::StartHost() {
  m_tanksPerTeam = 1;
  if (m_humans < 0) m_humans = 0;
  if (m_humans > 1) m_humans = 1;
  if (m_computers < 0) m_computers = 0;
  if (m_computers > 4) m_computers = 4;
  if (m_landSize < 0) m_landSize = 0;
  if (m_landSize > 1) m_landSize = 1;
  m_gameType = GameDeathmatch;
  if (CreateServerHost() != host::S_OK)
    return false;
  m_loadStep = 0;
  m_turnTimer = 0.0f;
  SetState(StateLoading);
  ClearConsoleMessages();
  m_attractBattle = 0;
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::CreateServerHost
host::HRESULT Game::CreateServerHost() {
  ShowStatusBox("Starting server, please wait...", true);
  if (enet_initialize() != 0) {
    ConsolePrint("An error occurred while initializing ENet.\n");
    return host::E_FAIL;
  }
  if (m_enetHost) {   // a host left over from an earlier role is never reused
    SetQueryAnswerer(m_enetHost, nullptr);
    enet_host_destroy(m_enetHost);
    m_enetHost = nullptr;
  }
  ENetAddress address;
  address.host = ENET_HOST_ANY;
  address.port = (enet_uint16)m_port;
  int peers = m_maxPlayers < 1 ? 1 : m_maxPlayers;
  if (peers > 32) peers = 32;
  m_enetHost = enet_host_create(&address, (size_t)peers, kChannels, 0, 0);
  if (!m_enetHost) {
    ConsolePrint("An error occurred while trying to create an ENet server host.\n");
    return host::E_FAIL;
  }
  m_enetHost->intercept = InterceptServerQuery;
  SetQueryAnswerer(m_enetHost, this);
  char ip[64] = "0.0.0.0";
  enet_address_get_host_ip(&m_enetHost->address, ip, sizeof(ip));
  ConsolePrint("Created server at %s:%d\n", ip, (int)m_enetHost->address.port);
  m_networkGame = 1;
  m_isServer = 1;
  m_serverPeer = nullptr;
  m_lastTankId = 0;
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_id > m_lastTankId)
      m_lastTankId = m_tanks[i]->m_id;
  return host::S_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ConnectToServer: the selected server-list row, or "localhost" on the port setting.
host::HRESULT Game::ConnectToServer() {
  ShowStatusBox("Connecting to server, please wait...", true);
  if (enet_initialize() != 0) {
    ConsolePrint("An error occurred while initializing ENet.\n");
    return host::E_FAIL;
  }
  if (m_enetHost) {
    enet_host_destroy(m_enetHost);
    m_enetHost = nullptr;
    m_serverPeer = nullptr;
  }
  m_enetHost = enet_host_create(nullptr, 1, kChannels, kClientBandwidthIn, kClientBandwidthOut);
  if (!m_enetHost) {
    ConsolePrint("An error occurred while trying to create an ENet client host.\n");
    return host::E_FAIL;
  }
  String hostName("localhost");
  String name("localhost");
  int port = m_port;
  if (m_serverSelection >= 0 && m_serverSelection < m_serverList.Count()) {
    const ServerEntry& e = m_serverList[m_serverSelection];
    hostName = e.address;
    name = e.name;
    port = e.port;
  }
  ENetAddress address;
  address.port = (enet_uint16)port;
  // An address that does not resolve is a failed connection, never a connection to this machine.
  if (hostName.IsEmpty() || enet_address_set_host(&address, hostName.c_str()) != 0) {
    enet_host_destroy(m_enetHost);
    m_enetHost = nullptr;
    ConsolePrint("Connection to server %s failed.\n", name.c_str());
    return host::E_FAIL;
  }
  m_serverPeer = enet_host_connect(m_enetHost, &address, kChannels, 0);
  if (!m_serverPeer) {
    ConsolePrint("No available peers for initiating a connection.\n");
    enet_host_destroy(m_enetHost);
    m_enetHost = nullptr;
    return host::E_FAIL;
  }
  ENetEvent event;
  if (enet_host_service(m_enetHost, &event, kConnectWaitMs) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) {
    ConsolePrint("Connected to server %s", name.c_str());
    m_networkGame = 1;
    m_isServer = 0;
    m_digestShot = 0;
    return host::S_OK;
  }
  if (event.type == ENET_EVENT_TYPE_RECEIVE && event.packet)
    enet_packet_destroy(event.packet);
  enet_peer_reset(m_serverPeer);
  enet_host_destroy(m_enetHost);
  m_serverPeer = nullptr;
  m_enetHost = nullptr;
  ConsolePrint("Connection to server %s failed.\n", name.c_str());
  return host::E_FAIL;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::Disconnect: leaves the network game. The first disconnection (or a quiet host) ends the wait.
void Game::Disconnect() {
  if (!m_networkGame && !m_enetHost) {
    m_networkGame = 0;
    m_isServer = 0;
    return;
  }
  bool asked = false;
  if (m_enetHost) {
    if (m_isServer) {
      for (size_t i = 0; i < m_enetHost->peerCount; ++i) {
        ENetPeer* p = &m_enetHost->peers[i];
        if (p->state == ENET_PEER_STATE_CONNECTED) {
          enet_peer_disconnect(p, 0);
          asked = true;
        }
      }
    } else if (m_serverPeer) {
      ShowStatusBox("Disconnecting, please wait...", true);
      enet_peer_disconnect(m_serverPeer, 0);
      asked = true;
    }
    ENetEvent event;
    while (asked && enet_host_service(m_enetHost, &event, kDisconnectWaitMs) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(event.packet);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        if (event.peer == m_serverPeer)
          m_serverPeer = nullptr;
        break;
      }
    }
  }
  ReleaseNetwork();
  for (int i = 0; i < m_tanks.Count(); ++i)
    m_tanks[i]->m_peer = nullptr;
  m_networkGame = 0;
  m_isServer = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ReleaseNetwork: at exit, the server peer reset and the host destroyed without disconnecting first.
void Game::ReleaseNetwork() {
  if (m_serverPeer)
    enet_peer_reset(m_serverPeer);
  m_serverPeer = nullptr;
  if (m_enetHost) {
    SetQueryAnswerer(m_enetHost, nullptr);
    enet_host_destroy(m_enetHost);
    m_enetHost = nullptr;
  }
  if (m_discoverySocket >= 0) {
    enet_socket_destroy((ENetSocket)m_discoverySocket);
    m_discoverySocket = -1;
  }
  for (int i = 0; i < m_peerRecords.Count(); ++i)
    delete m_peerRecords[i];
  m_peerRecords.Free();
}

// ---------------------------------------------------------------------------------------------------------------
// Game::SendNetMessage: reliable, channel 0; to one peer, to every client, or to the server.
int Game::SendNetMessage(const uint8_t* data, uint32_t length, _ENetPeer* peer) {
  if (!m_enetHost || !data || length == 0 || length > (uint32_t)kMaxPacketLength)
    return -1;
  if (!m_isServer && !peer && !m_serverPeer)
    return -1;
  if (m_isServer && !peer)
    m_bytesSent += (int32_t)((length + kPacketOverhead) * CountConnectedPeers(m_enetHost));
  else
    m_bytesSent += (int32_t)(length + kPacketOverhead);
  ENetPacket* packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
  if (!packet)
    return -1;
  int result;
  if (peer) {
    result = enet_peer_send(peer, 0, packet);
  } else if (m_isServer) {
    enet_host_broadcast(m_enetHost, 0, packet);
    return 0;
  } else {
    result = enet_peer_send(m_serverPeer, 0, packet);
  }
  if (result < 0)
    enet_packet_destroy(packet);   // a packet no peer took is ours to free
  return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ServiceNetwork: every waiting event, without waiting for more.
void Game::ServiceNetwork() {
  CollectServerAnswers();
  ENetEvent event;
  while (m_enetHost && enet_host_service(m_enetHost, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        LogPrintf("A new client connected from %x:%u.\n", event.peer->address.host, event.peer->address.port);
        event.peer->data = nullptr;
        if (m_isServer && !PeerRecord(event.peer)) {
          NetPeerRecord* r = new (std::nothrow) NetPeerRecord;
          if (r) {
            *r = NetPeerRecord{event.peer, enet_time_get(), 0, 0, 0, 0, 0};
            if (!m_peerRecords.Append(r)) delete r;
          }
        }
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        if (m_isServer) {
          LoseClient(event.peer);
        } else if (event.peer == m_serverPeer) {
          m_localTank = nullptr;
          m_serverPeer = nullptr;
          SetState(StateServerList);
          ConsolePrint("Server connection timeout.");
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        m_bytesReceived += (int32_t)(event.packet->dataLength + kPacketOverhead);
        ReceivePacket(event.peer, event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
      default:
        break;
    }
  }
  if (m_networkGame && !m_isServer && m_digestShot > 0 && m_digestTanksSeen > 0 &&
      m_digestTanksSeen >= m_tanks.Count()) {
    WriteTurnDigest(m_digestShot);
    m_digestShot = 0;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::PeerRecord
NetPeerRecord* Game::PeerRecord(_ENetPeer* peer) {
  for (int i = 0; i < m_peerRecords.Count(); ++i)
    if (m_peerRecords[i]->peer == peer)
      return m_peerRecords[i];
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::LoseClient: in the lobby or while waiting a lost client's tank goes; in a battle it stays dead with its team
// retired, so the battle goes on for the others.
void Game::LoseClient(_ENetPeer* peer) {
  if (!peer)
    return;
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* tank = m_tanks[i];
    if (tank->m_peer != peer)
      continue;
    Announce("%s dropped.", tank->m_name.c_str());
    if (m_state == StateNetworkLobby || tank->m_state == TankWaiting) {
      SendTank(tank, PacketDeletePlayer, 0, nullptr);
      RemoveTankAt(i);
      --i;
    } else {
      tank->m_peer = nullptr;
      tank->m_state = TankGone;
      tank->m_health = 0.0f;
      RetireTeam(tank);
      SendTank(tank, PacketUpdatePlayer, 0, nullptr);
      SendSettings(nullptr);
    }
  }
  for (int i = 0; i < m_peerRecords.Count(); ++i) {
    if (m_peerRecords[i]->peer == peer) {
      delete m_peerRecords[i];
      m_peerRecords.RemoveRange(i, 1);
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DropPeer: the peer is lost at once; ENet reports no event for it afterwards.
void Game::DropPeer(_ENetPeer* peer) {
  if (!peer || !m_isServer)
    return;
  const NetPeerRecord* record = PeerRecord(peer);
  LogPrintf("Dropping client %x:%u: %u messages and %u bytes this second, %u refused in a row.\n",
            peer->address.host, peer->address.port, record ? record->messages : 0u, record ? record->bytes : 0u,
            record ? record->refused : 0u);
  LoseClient(peer);
  enet_peer_disconnect_now(peer, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::PaceRealClock: the headless host's clock moves a fixed step per frame; while peers wait on real time-outs
// (a network game, or a Refresh waiting for answers) the game never runs ahead of real time.
void Game::PaceRealClock() {
  static uint64_t s_realStart = 0;
  static int64_t s_virtualStart = 0;
  if ((!m_networkGame && m_discoverySocket < 0) || !m_realPacing || !host::IsVirtualClock()) {
    s_realStart = 0;
    return;
  }
  int64_t virtualNow = 0;
  host::QueryPerformanceCounter(&virtualNow);
  const uint64_t realNow = host::RealMicros();
  if (s_realStart == 0) {
    s_realStart = realNow;
    s_virtualStart = virtualNow;
    return;
  }
  const int64_t ahead = (virtualNow - s_virtualStart) - (int64_t)(realNow - s_realStart);
  if (ahead > 0)
    host::RealSleep((uint32_t)(ahead > kMaxPaceMicros ? kMaxPaceMicros : ahead));
}
