// Network play between real ENet hosts on 127.0.0.1 inside one test process: a server Game, client Games and raw
// peers that say what a hostile or broken client would. Every side is stepped by hand, frame by frame.
#include <gtest/gtest.h>
#include <enet/enet.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFiles.h"
#include "game/app/Game.h"
#include "game/net/NetMessages.h"
#include "game/net/NetPeerRecord.h"
#include "game/net/ServerDiscovery.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"
#include "host/Clock.h"

namespace {

// The step given by hand to m_frameTime and to BattleFrame on every side, so 30 frames make one
// second of game time however fast the test runs.
const float kFrame = 1.0f / 30.0f;
// One buffer serves all sides, as g_screen is a single global; its 480 by 640 pixels must match
// the size given to Attach in MakeSide.
std::vector<uint16_t> g_pixels(480 * 640, 0);

// g_screen views the test's pixels only while a test runs: a surface frees what it holds.
class NetPlayTest : public ::testing::Test {
protected:
  // gtest runs this even when a failed ASSERT has ended the test body early. The Games are locals
  // of that body, so they are already gone by then.
  void TearDown() override { g_screen.Detach(); }
};

// One side of a network game with the game's data loaded and drawing off.
std::unique_ptr<Game> MakeSide() {
  // The checks here are EXPECT and not ASSERT because gtest's ASSERT macros return without a
  // value, which a function returning a pointer does not allow.
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  // The path joins a string literal from the build with the file name. It is set before the
  // landscape table and the weapon definitions are loaded.
  g.m_dataPath = KABOLTER_BIN_DIR "/data.pak";
  SetPakSourceEnabled(true);
  InitMathTables();
  EXPECT_TRUE(g.InitLandscapeTable());
  EXPECT_EQ(g.LoadWeaponDefinitions(), 0);
  // Each side attaches the same buffer again, so a test with a server and a client leaves g_screen
  // viewing the one block of pixels.
  g_screen.Attach(g_pixels.data(), 480, 640);
  g.m_screenWidth = 480;
  g.m_screenHeight = 640;
  g.m_hudHeight = 40;
  g.m_drawingOff = 1;
  g.m_showTips = 0;
  g.m_chatter = 0;
  g.m_powerSave = 0;
  g.m_realPacing = 0;
  g.m_landSize = 0;
  g.m_crates = 0;
  // The model list is filled by hand, and the names the tests join with, "MA1" and "Green", have
  // to be in it.
  const char* models[] = {"MA1", "Green", "TRZQ", "Kabolter"};
  for (const char* m : models)
    g.m_tankModels.Append(String(m));
  g.UpdateExplosionScale();
  g.UpdateShotScales();
  return game;
}

// A server with one computer tank, on a port the system picks.
std::unique_ptr<Game> MakeServer() {
  std::unique_ptr<Game> game = MakeSide();
  Game& g = *game;
  // With port 0 the system assigns a free port when the host is created, so test runs side by side
  // do not clash. PortOf reads the number back from the ENet host.
  g.m_port = 0;
  g.m_humans = 0;
  g.m_computers = 1;
  g.m_difficulty = 3;
  EXPECT_EQ(g.CreateServerHost(), host::S_OK);
  g.m_state = StateNetworkLobby;
  g.AddPlayers();
  // The computer tank and one joining client make two, so a single join is enough for the lobby to
  // start a match.
  g.m_matchMinPlayers = 2;
  g.m_statTime = 8.0f;     // one real second of lobby countdown
  g.m_battles = 1;
  return game;
}

// Valid only once CreateServerHost has succeeded, since it reads the bound address from the host.
// ENet keeps this port in host byte order, so it can be copied straight into another ENetAddress.
uint16_t PortOf(const Game& server) { return server.m_enetHost->address.port; }

// Services every side once.
void Pump(const std::vector<Game*>& sides, int times = 1) {
  for (int k = 0; k < times; ++k)
    for (Game* g : sides)
      g->ServiceNetwork();
}

// The client's host and its connection, made without ConnectToServer's blocking wait so the server can answer.
bool ConnectClient(Game& client, Game& server) {
  enet_initialize();
  // No address makes this a client host: one peer, two channels, and bandwidth limits of 7200
  // bytes per second in and 1800 out.
  client.m_enetHost = enet_host_create(nullptr, 1, 2, 7200, 1800);
  if (!client.m_enetHost) return false;
  ENetAddress a;
  enet_address_set_host_ip(&a, "127.0.0.1");
  a.port = PortOf(server);
  client.m_serverPeer = enet_host_connect(client.m_enetHost, &a, 2, 0);
  // The handshake needs replies from both ends and there is one thread, so the server is serviced
  // in every round. With a wait of up to 5 ms each, 400 rounds give up after about two seconds.
  for (int i = 0; i < 400; ++i) {
    server.ServiceNetwork();
    ENetEvent e;
    if (enet_host_service(client.m_enetHost, &e, 5) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) {
      // These fields are set by hand because ConnectToServer is bypassed; they put the Game into
      // the lobby as a client that can send its join request.
      client.m_networkGame = 1;
      client.m_isServer = 0;
      client.m_state = StateNetworkLobby;
      return true;
    }
  }
  return false;
}

// A client written straight against ENet: what it sends is whatever the test says.
struct RawPeer {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  // Every message since the connection, in order of arrival. Nothing clears it, so OwnTankId and
  // the tests can search it at any later time.
  std::vector<std::vector<uint8_t>> received;
  bool disconnected = false;

  bool Connect(Game& server) {
    enet_initialize();
    host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress a;
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = PortOf(server);
    peer = enet_host_connect(host, &a, 2, 0);
    for (int i = 0; i < 400; ++i) {
      server.ServiceNetwork();
      ENetEvent e;
      if (enet_host_service(host, &e, 5) > 0 && e.type == ENET_EVENT_TYPE_CONNECT)
        return true;
    }
    return false;
  }
  // Destroying the host also releases the peer, and ENet sends no disconnect for it: the server
  // learns of the loss only through its time-out.
  ~RawPeer() {
    if (host) enet_host_destroy(host);
  }
  // ENet copies the bytes, so the caller may reuse its buffer at once. A queued packet belongs to
  // ENet; when queueing fails it still belongs to the caller and must be destroyed here. Nothing
  // leaves before the host is flushed or serviced.
  void Send(const uint8_t* data, size_t n) {
    if (disconnected) return;
    ENetPacket* p = enet_packet_create(data, n, ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, 0, p) < 0) enet_packet_destroy(p);
  }
  // The buffer is bound by reference and read only inside, so Send(b, Build(&b, ...)) works in
  // whichever order the arguments are evaluated. The length must not be negative: the cast would
  // turn it into a huge size.
  void Send(const GrowArray<uint8_t>& buffer, int n) { Send(buffer.Data(), (size_t)n); }
  void Service() {
    ENetEvent e;
    // A zero time-out takes what is already there and never waits. A received packet is handed
    // over to the caller, so its bytes are copied out before it is destroyed.
    while (enet_host_service(host, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        received.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
        enet_packet_destroy(e.packet);
      } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected = true;
      }
    }
  }
  // The id of the tank the server marked as this peer's own, 0 before it has.
  uint16_t OwnTankId() const {
    // The first tank record of type PacketInitPlayer with argument 1 decides; records with another
    // argument are passed over. Callers read 0 as not joined.
    for (const auto& m : received) {
      TankRecordMessage r;
      if (ReadTankRecord(m.data(), m.size(), &r) && r.type == PacketInitPlayer && r.argument == 1)
        return r.tankId;
    }
    return 0;
  }
};

void PumpWith(Game& server, RawPeer& raw, int times) {
  for (int k = 0; k < times; ++k) {
    // Flushing first puts the queued packets on the wire before the server looks, and the peer
    // reads last, so one round can carry a request and its answer.
    enet_host_flush(raw.host);
    server.ServiceNetwork();
    raw.Service();
  }
}

int JoinRaw(RawPeer& raw, Game& server, const char* name, const char* password = "") {
  GrowArray<uint8_t> buffer;
  const int n = BuildJoinRequest(&buffer, name, "Green", password);
  raw.Send(buffer, n);
  // Ends as soon as the peer has a tank or is disconnected. A refusal and 200 rounds without an
  // answer both return 0, so a test that cares which it was must look at the received messages.
  for (int k = 0; k < 200 && !raw.OwnTankId() && !raw.disconnected; ++k)
    PumpWith(server, raw, 1);
  return raw.OwnTankId();
}

Tank* ComputerTank(Game& g) {
  for (Tank* t : g.m_tanks)
    if (t->m_level > 0) return t;
  return nullptr;
}

int TankCommand(GrowArray<uint8_t>* buffer, int type, uint16_t tankId, int weapon, float power = 500.0f,
                float angle = 300.0f) {
  // The argument stays zero. For ServerMove that field carries the bits of a float, so a move
  // built here asks for the fraction 0.
  TankCommandRecord c = {};
  c.type = (uint16_t)type;
  c.tankId = tankId;
  c.power = power;
  c.angle = angle;
  c.weaponIndex = (uint16_t)weapon;
  return BuildTankCommand(buffer, c);
}

bool LogHas(const Game& g, const char* text) {
  // The whole line has to match, sender's name included: "Alice: hello there" is found, "hello
  // there" alone is not.
  for (int i = 0; i < g.m_messages.Count(); ++i)
    if (g.m_messages.Line(i)->text == text) return true;
  return false;
}

}  // namespace

// ---- joining, the lobby and a whole match

TEST_F(NetPlayTest, JoinLobbyAndWholeMatchEndWithEqualDigestsEveryTurn) {
  std::unique_ptr<Game> serverGame = MakeServer();
  std::unique_ptr<Game> clientGame = MakeSide();
  Game& server = *serverGame;
  Game& client = *clientGame;
  ASSERT_TRUE(ConnectClient(client, server));
  client.SendJoinRequest("Alice", "MA1");
  for (int k = 0; k < 200 && !client.m_localTank; ++k)
    Pump({&server, &client});
  ASSERT_NE(client.m_localTank, nullptr);
  EXPECT_EQ(client.m_localTank->m_name, "Alice");
  ASSERT_EQ(server.m_tanks.Count(), 2);
  ASSERT_EQ(client.m_tanks.Count(), 2);

  // Chat in the lobby: the client's line comes back under its tank's name on both sides.
  client.SendChat("hello there", (uint16_t)client.m_localTank->m_id, nullptr);
  for (int k = 0; k < 100 && !LogHas(client, "Alice: hello there"); ++k)
    Pump({&server, &client});
  EXPECT_TRUE(LogHas(server, "Alice: hello there"));
  EXPECT_TRUE(LogHas(client, "Alice: hello there"));

  // The countdown runs out and the server starts; the client follows into the battle.
  for (int k = 0; k < 300 && client.m_state != StateBattle; ++k) {
    // No main loop runs here, so the frame time is set by hand. Each side's lobby is stepped only
    // while that side is still in it, as the two may leave in different rounds.
    server.m_frameTime = client.m_frameTime = kFrame;
    if (server.m_state == StateNetworkLobby) server.LobbyScreen(false);
    if (client.m_state == StateNetworkLobby) client.LobbyScreen(false);
    Pump({&server, &client});
  }
  ASSERT_EQ(server.m_state, StateBattle);
  ASSERT_EQ(client.m_state, StateBattle);
  EXPECT_TRUE(LogHas(server, "Starting game in 0 seconds."));
  // Both sides must start equal, otherwise the comparisons after each shot would only repeat a
  // difference from the start.
  EXPECT_EQ(client.LandDigest(), server.LandDigest());
  EXPECT_EQ(client.TankDigest(), server.TankDigest());

  // The match: the computer plays on the server, Alice fires from the client whenever it is her turn.
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> serverTurns, clientTurns;
  // The shot number at which Alice last fired; -1 equals no shot number, so her first turn is
  // open.
  int fired = -1, frames = 0;
  // The limit is 10800 frames, six minutes of game time, and the loop goes on until both sides
  // have seen the battle end.
  for (; frames < 30 * 60 * 6 && !(server.m_battleOver && client.m_battleOver); ++frames) {
    Tank* mine = client.m_localTank;
    // After firing, the client may still be aiming until the server's answer arrives. Comparing
    // with the shot number keeps her from firing again in the same turn.
    if (mine && client.CurrentTank() == mine && client.m_shotPhase == PhaseAiming && client.m_startCountdown <= 0.0f &&
        fired != client.m_shotNumber && !client.m_battleOver) {
      Tank* enemy = nullptr;
      for (Tank* t : client.m_tanks)
        if (t != mine && !t->m_dead) enemy = t;
      if (enemy) {
        // The distance as a share of the land's width. An enemy half the land away gives 0.5 and
        // so a power of 250 + 250 = 500, to which the random part adds up to 99, so that a miss is
        // not simply repeated.
        const float reach = std::fabs(enemy->m_pos.x - mine->m_pos.x) / (float)client.m_landscape.LandWidth();
        mine->m_angle = enemy->m_pos.x > mine->m_pos.x ? 300.0f : 240.0f;
        mine->m_power = 250.0f + 500.0f * reach + (float)(Rand() % 100);
        client.UseItem(mine, nullptr, false);
        fired = client.m_shotNumber;
      }
    }
    server.BattleFrame(kFrame);
    client.BattleFrame(kFrame);
    Pump({&server, &client});
    // Stored every frame under the shot number, so each entry ends with the last digests reported
    // for that shot, land first and tanks second.
    serverTurns[server.m_lastDigest[0]] = {server.m_lastDigest[1], server.m_lastDigest[2]};
    clientTurns[client.m_lastDigest[0]] = {client.m_lastDigest[1], client.m_lastDigest[2]};
  }
  EXPECT_TRUE(server.m_battleOver) << "after " << frames << " frames";
  EXPECT_TRUE(client.m_battleOver);
  EXPECT_GE(serverTurns.size(), 3u);
  int compared = 0;
  for (const auto& turn : serverTurns) {
    auto it = clientTurns.find(turn.first);
    if (it == clientTurns.end()) continue;
    ++compared;
    EXPECT_EQ(it->second.first, turn.second.first) << "land after shot " << turn.first;
    EXPECT_EQ(it->second.second, turn.second.second) << "tanks after shot " << turn.first;
  }
  // One turn may be missing on the client: with five turns on the server, at least four must have
  // been compared. Without this check, a client that recorded no turns would pass.
  EXPECT_GE(compared + 1, (int)serverTurns.size());
  // Ordinary play must not trip the server's or the client's message checks even once.
  EXPECT_EQ(server.m_refusedMessages, 0);
  EXPECT_EQ(client.m_refusedMessages, 0);
}

TEST_F(NetPlayTest, WrongPasswordIsRefusedAndTheClientLeaves) {
  std::unique_ptr<Game> serverGame = MakeServer();
  Game& server = *serverGame;
  server.m_serverPassword = "secret";
  RawPeer raw;
  ASSERT_TRUE(raw.Connect(server));
  EXPECT_EQ(JoinRaw(raw, server, "Mallory", "guess"), 0);
  // Gives the farewell messages time to arrive after JoinRaw has stopped waiting.
  PumpWith(server, raw, 50);
  EXPECT_EQ(server.m_tanks.Count(), 1);
  bool quit = false, told = false;
  for (const auto& m : raw.received) {
    int type;
    ChatRecord chat;
    // Every message is offered to both readers, and a reader's output is looked at only after it
    // has accepted the message.
    quit |= ReadEmptyMessage(m.data(), m.size(), &type) && type == PacketServerQuit;
    told |= ReadChat(m.data(), m.size(), &chat) && !std::strcmp(chat.text, "Wrong password.");
  }
  EXPECT_TRUE(quit);
  EXPECT_TRUE(told);

  // A second peer with the right password shows that the refusal touched neither the server nor
  // later joins.
  RawPeer honest;
  ASSERT_TRUE(honest.Connect(server));
  EXPECT_NE(JoinRaw(honest, server, "Bob", "secret"), 0);
  EXPECT_EQ(server.m_tanks.Count(), 2);
}

// ---- authority: a client acts only for its own tank, in its turn, within its means

TEST_F(NetPlayTest, ForeignUnknownAndOutOfTurnCommandsChangeNothing) {
  std::unique_ptr<Game> serverGame = MakeServer();
  Game& server = *serverGame;
  RawPeer raw;
  ASSERT_TRUE(raw.Connect(server));
  const uint16_t own = (uint16_t)JoinRaw(raw, server, "Mallory");
  ASSERT_NE(own, 0);
  // Into a battle, with the computer's turn.
  server.m_tanks[0]->m_state = server.m_tanks[1]->m_state = TankPlaying;
  server.ResetMatch();
  server.StartRound();
  server.m_state = StateBattle;
  Tank* computer = ComputerTank(server);
  Tank* mine = server.FindTankById(own);
  ASSERT_NE(mine, nullptr);
  // The turn is an index into m_tanks, set by hand. BattleFrame is not called in this test, so the
  // turn does not move on by itself.
  server.m_currentTank = server.m_tanks.Find(computer);
  // Emptied before the digest is taken, so that the purchase tried below cannot be paid for and
  // this change is not mistaken for an effect of a command.
  mine->m_credits = 0.0f;
  const uint32_t before = server.TankDigest();
  const int refusedBefore = server.m_refusedMessages;
  // A weapon that exists, so these commands are refused for their tank or turn and not for an
  // unknown weapon.
  const int shell = server.FindWeaponByName("Shell")->m_index;

  GrowArray<uint8_t> b;
  struct Case { const char* name; int type; uint16_t id; int weapon; };
  const Case cases[] = {
      {"fire for the computer", ServerFire, (uint16_t)computer->m_id, shell},
      {"fire for no tank", ServerFire, 999, shell},
      {"fire out of turn", ServerFire, own, shell},
      {"move the computer", ServerMove, (uint16_t)computer->m_id, 0},
      {"buy for the computer", ServerBuy, (uint16_t)computer->m_id, shell},
      {"autobuy for no tank", ServerAutobuy, 4242, 0},
      {"leave for the computer", ServerLeave, (uint16_t)computer->m_id, 0},
  };
  // Commands go one at a time with a digest check after each, so a failure names the case that
  // changed something.
  for (const Case& c : cases) {
    raw.Send(b, TankCommand(&b, c.type, c.id, c.weapon));
    PumpWith(server, raw, 5);
    EXPECT_EQ(server.TankDigest(), before) << c.name;
  }
  // A weapon it does not own, and one it cannot pay for, in its own turn.
  server.m_currentTank = server.m_tanks.Find(mine);
  // The dearest enabled weapon; with no credits it is out of reach as long as it costs anything.
  WeaponDef* dear = nullptr;
  for (WeaponDef* w : server.m_enabledWeapons)
    if (!dear || w->Value(WvCost) > dear->Value(WvCost)) dear = w;
  ASSERT_NE(dear, nullptr);
  // The first weapon other than the shell that is missing from the tank's inventory; Find gives a
  // negative index for one it does not hold.
  int notOwned = 0;
  for (WeaponDef* w : server.m_weapons)
    if (w->m_index != shell && mine->m_inventory.Find(w) < 0) { notOwned = w->m_index; break; }
  raw.Send(b, TankCommand(&b, ServerFire, own, notOwned));
  raw.Send(b, TankCommand(&b, ServerBuy, own, dear->m_index));
  PumpWith(server, raw, 10);
  // The turn goes back to the computer so that the state compared is the one the first digest was
  // taken in.
  server.m_currentTank = server.m_tanks.Find(computer);
  EXPECT_EQ(server.TankDigest(), before);
  EXPECT_EQ(server.m_shotPhase, PhaseAiming);
  // Seven commands from the table and two in the peer's own turn, each counted once.
  EXPECT_EQ(server.m_refusedMessages - refusedBefore, 9);
  EXPECT_EQ(server.m_tanks.Count(), 2);

  // A chat line naming the computer as its sender is shown under the peer's own name.
  raw.Send(b, BuildChat(&b, (uint16_t)computer->m_id, "I am the computer"));
  PumpWith(server, raw, 10);
  EXPECT_TRUE(LogHas(server, "Mallory: I am the computer"));
  // And it is never a command: the password stays.
  server.m_serverPassword = "keep";
  raw.Send(b, BuildChat(&b, 0, "password stolen"));
  PumpWith(server, raw, 10);
  EXPECT_EQ(server.m_serverPassword, "keep");
}

TEST_F(NetPlayTest, FloodingAndPersistentlyRefusedPeersAreDroppedAndOthersStay) {
  std::unique_ptr<Game> serverGame = MakeServer();
  Game& server = *serverGame;
  RawPeer flood, broken, honest;
  ASSERT_TRUE(flood.Connect(server));
  ASSERT_TRUE(broken.Connect(server));
  ASSERT_TRUE(honest.Connect(server));
  ASSERT_NE(JoinRaw(flood, server, "Flood"), 0);
  ASSERT_NE(JoinRaw(broken, server, "Broken"), 0);
  const uint16_t bob = (uint16_t)JoinRaw(honest, server, "Bob");
  ASSERT_NE(bob, 0);
  // The computer and the three joined peers.
  ASSERT_EQ(server.m_tanks.Count(), 4);

  GrowArray<uint8_t> b;
  const int n = BuildEmptyMessage(&b, ServerReady);
  // All 400 copies are queued before the first flush, so they reach the server as a burst and not
  // spread over many rounds.
  for (int k = 0; k < 400; ++k)
    flood.Send(b, n);
  uint8_t junk[40] = {0x0A, 0x5F, 103, 0, 12, 0, 28, 0};
  for (int k = 0; k < 40; ++k)
    broken.Send(junk, sizeof(junk));
  for (int k = 0; k < 100; ++k) {
    // The server runs once per round, inside PumpWith, so the other two hosts are flushed before
    // it and serviced after it.
    enet_host_flush(flood.host);
    enet_host_flush(broken.host);
    PumpWith(server, honest, 1);
    flood.Service();
    broken.Service();
  }
  EXPECT_TRUE(LogHas(server, "Flood dropped."));
  EXPECT_TRUE(LogHas(server, "Broken dropped."));
  ASSERT_EQ(server.m_tanks.Count(), 2);   // in the lobby a lost client's tank goes
  EXPECT_NE(server.FindTankById(bob), nullptr);
  // The honest client is still served.
  honest.Send(b, BuildChat(&b, bob, "still here"));
  PumpWith(server, honest, 20);
  EXPECT_TRUE(LogHas(server, "Bob: still here"));
}

TEST_F(NetPlayTest, ClientLostMidBattleLeavesADeadTankAndItsTeamRetired) {
  std::unique_ptr<Game> serverGame = MakeServer();
  Game& server = *serverGame;
  // Held by pointer so that its host can be destroyed in the middle of the test while the server
  // lives on.
  std::unique_ptr<RawPeer> raw(new RawPeer);
  ASSERT_TRUE(raw->Connect(server));
  const uint16_t own = (uint16_t)JoinRaw(*raw, server, "Carol");
  ASSERT_NE(own, 0);
  Tank* mine = server.FindTankById(own);
  // A second tank on Carol's team, created on the server without a join of its own, to show that
  // losing the client retires the whole team.
  Tank* mate = server.CreateTank(mine->m_team, 0, "Carol 2", "Green", server.NextTankId());
  ASSERT_NE(mate, nullptr);
  for (Tank* t : server.m_tanks) t->m_state = TankPlaying;
  server.m_state = StateBattle;
  enet_peer_reset(raw->peer);   // gone without a word: the server's time-out finds it
  raw.reset();
  for (int k = 0; k < 4000 && !LogHas(server, "Carol dropped."); ++k) {
    // ENet finds a silent peer by its own clock, so real time has to pass between rounds; stepping
    // frames would not do. Servicing without an event sends and receives but leaves the disconnect
    // queued for ServiceNetwork.
    server.ServiceNetwork();
    enet_host_service(server.m_enetHost, nullptr, 0);
    host::RealSleep(5000);
  }
  ASSERT_TRUE(LogHas(server, "Carol dropped."));
  // In battle the lost tank stays in the list, unlike in the lobby, which is why the pointers
  // taken earlier can still be read.
  ASSERT_EQ(server.m_tanks.Count(), 3);
  EXPECT_EQ(mine->m_state, TankGone);
  EXPECT_EQ(mine->m_health, 0.0f);
  EXPECT_EQ(mine->m_peer, nullptr);
  EXPECT_EQ(mate->m_state, TankGone);
  EXPECT_EQ(ComputerTank(server)->m_state, TankPlaying);
}

// ---- finding servers

TEST_F(NetPlayTest, RefreshFindsServersByBroadcastAndByTheListFile) {
  std::unique_ptr<Game> serverGame = MakeServer();
  Game& server = *serverGame;
  server.m_serverName = "Test Arena";
  std::unique_ptr<Game> clientGame = MakeSide();
  Game& client = *clientGame;
  client.m_port = PortOf(server);
  // The broadcast address of the loopback network keeps the query on this machine. The variable
  // belongs to the whole process, so it is removed again before the checks, which could end the
  // test early.
  setenv("KABOLTER_BROADCAST", "127.255.255.255", 1);
  client.RefreshServerList();
  for (int k = 0; k < 200 && client.m_serverList.Count() == 0; ++k) {
    Pump({&server, &client});
    host::RealSleep(1000);
  }
  unsetenv("KABOLTER_BROADCAST");
  ASSERT_EQ(client.m_serverList.Count(), 1);
  const ServerEntry& e = client.m_serverList[0];
  EXPECT_EQ(e.name, "Test Arena");
  EXPECT_EQ(e.port, PortOf(server));
  // The server's computer tank is not counted as a player.
  EXPECT_EQ(e.players, 0);
  EXPECT_EQ(e.maxPlayers, 8);
  EXPECT_EQ(e.state, StateNetworkLobby);
}

TEST_F(NetPlayTest, ServerListFileLinesAndAnswersAreCheckedWhole) {
  GrowArray<ListedServer> listed;
  // Two of the nine lines survive. Comments and blank lines are skipped, spaces and the carriage
  // return are trimmed, and a line without a port takes the 24400 passed in. A space inside the
  // host, port 0, a port above 65535, trailing letters and a lone "::" each drop their line.
  ParseServerListFile("# friends\n127.0.0.1:24500\r\n\n  localhost  \nbad host:1\nx:0\ny:99999\nz:12a\n::\n",
                      24400, &listed);
  ASSERT_EQ(listed.Count(), 2);
  EXPECT_EQ(listed[0].host, "127.0.0.1");
  EXPECT_EQ(listed[0].port, 24500);
  EXPECT_EQ(listed[1].host, "localhost");
  EXPECT_EQ(listed[1].port, 24400);

  ServerAnswer a = {};
  // The control character comes back as a space, so the name read below ends in a blank.
  std::strcpy(a.name, "Arena\x01");
  a.port = 24400;
  a.players = 2;
  a.maxPlayers = 8;
  a.state = StateNetworkLobby;
  uint8_t bytes[kServerAnswerSize];
  BuildServerAnswer(a, bytes);
  ServerAnswer back;
  ASSERT_TRUE(ReadServerAnswer(bytes, sizeof(bytes), &back));
  EXPECT_STREQ(back.name, "Arena ");
  EXPECT_FALSE(ReadServerAnswer(bytes, sizeof(bytes) - 1, &back));
  uint8_t bad[kServerAnswerSize];
  // Each damaged answer starts from a fresh copy of the good one, so only the one change can be
  // the reason for refusal.
  std::memcpy(bad, bytes, sizeof(bad));
  bad[10] = 200;   // no such state
  EXPECT_FALSE(ReadServerAnswer(bad, sizeof(bad), &back));
  std::memcpy(bad, bytes, sizeof(bad));
  std::memset(bad + 12, 'A', 32);   // a name without its end
  EXPECT_FALSE(ReadServerAnswer(bad, sizeof(bad), &back));
  uint8_t q[kServerQuerySize];
  BuildServerQuery(q);
  EXPECT_TRUE(IsServerQuery(q, sizeof(q)));
  EXPECT_FALSE(IsServerQuery(q, sizeof(q) - 1));
}

TEST_F(NetPlayTest, SentBytesCountEveryReceiverAndOverlongMessagesAreNotSent) {
  std::unique_ptr<Game> serverGame = MakeServer();
  Game& server = *serverGame;
  RawPeer a, b, c;
  ASSERT_TRUE(a.Connect(server));
  ASSERT_TRUE(b.Connect(server));
  ASSERT_TRUE(c.Connect(server));
  // A peer can see its connection complete before the server has handled its own side of it, so
  // the records are waited for.
  for (int k = 0; k < 50 && server.m_peerRecords.Count() < 3; ++k) {
    PumpWith(server, a, 1);
    b.Service();
    c.Service();
  }
  ASSERT_EQ(server.m_peerRecords.Count(), 3);
  std::vector<uint8_t> message(32, 0);
  server.m_bytesSent = 0;
  server.SendNetMessage(message.data(), 32, nullptr);
  // 156 is 3 times 52: each of the three receivers adds the 32 bytes of the message and 20 more.
  EXPECT_EQ(server.m_bytesSent, 156);
  server.SendNetMessage(message.data(), 32, server.m_peerRecords[0]->peer);
  // One named receiver adds a single 52, and 156 + 52 = 208.
  EXPECT_EQ(server.m_bytesSent, 208);
  std::vector<uint8_t> huge(65536, 0);
  // The refused message returns a negative value and must leave the counter at 208.
  EXPECT_LT(server.SendNetMessage(huge.data(), 65536, nullptr), 0);
  EXPECT_EQ(server.m_bytesSent, 208);
  // A client without a server sends nothing.
  std::unique_ptr<Game> clientGame = MakeSide();
  EXPECT_LT(clientGame->SendNetMessage(message.data(), 32, nullptr), 0);
  EXPECT_EQ(clientGame->m_bytesSent, 0);
}
