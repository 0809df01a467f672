// Network traffic of a match against the client host's bandwidth limits (7200 bytes/s in, 1800 out): a server with
// computer players and one scripted human client play over ENet on 127.0.0.1, stepped frame by frame at 30 frames
// a second of game clock, and the client's bytes per turn and per second are reported with their ratio to the
// limits (below 1: within the limit). The peer here is the limit itself, so the counters carry the comparison.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFiles.h"
#include "game/app/Game.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"

namespace {

const float kFrame = 1.0f / 30.0f;
const double kClientIn = 7200.0, kClientOut = 1800.0;

std::vector<uint16_t> g_pixels(480 * 640, 0);

std::unique_ptr<Game> Side() {
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  g.m_dataPath = KABOLTER_BIN_DIR "/data.pak";
  SetPakSourceEnabled(true);
  InitMathTables();
  g.InitLandscapeTable();
  g.LoadWeaponDefinitions();
  g_screen.Attach(g_pixels.data(), 480, 640);
  g.m_screenWidth = 480;
  g.m_screenHeight = 640;
  g.m_hudHeight = 40;
  g.m_drawingOff = 1;
  g.m_showTips = g.m_chatter = g.m_powerSave = g.m_realPacing = 0;
  g.m_landSize = 0;
  const char* models[] = {"MA1", "Green", "TRZQ", "Kabolter"};
  for (const char* m : models) g.m_tankModels.Append(String(m));
  g.UpdateExplosionScale();
  g.UpdateShotScales();
  return game;
}

struct Traffic {
  double bytesIn = 0, bytesOut = 0, seconds = 0;
  int turns = 0;
};

// One match of `players` tanks: players - 1 computers on the server, one human on the client.
bool PlayMatch(int players, Traffic* t) {
  std::unique_ptr<Game> serverGame = Side(), clientGame = Side();
  Game& server = *serverGame;
  Game& client = *clientGame;
  server.m_port = 0;
  server.m_humans = 0;
  server.m_computers = players - 1;
  server.m_maxPlayers = 8;
  if (server.CreateServerHost() != host::S_OK) return false;
  server.m_state = StateNetworkLobby;
  server.AddPlayers();
  server.m_matchMinPlayers = players;
  server.m_statTime = 8.0f;
  server.m_battles = 1;
  enet_initialize();
  client.m_enetHost = enet_host_create(nullptr, 1, 2, 7200, 1800);
  ENetAddress a;
  enet_address_set_host_ip(&a, "127.0.0.1");
  a.port = server.m_enetHost->address.port;
  client.m_serverPeer = enet_host_connect(client.m_enetHost, &a, 2, 0);
  bool connected = false;
  for (int i = 0; i < 400 && !connected; ++i) {
    server.ServiceNetwork();
    ENetEvent e;
    connected = enet_host_service(client.m_enetHost, &e, 5) > 0 && e.type == ENET_EVENT_TYPE_CONNECT;
  }
  if (!connected) return false;
  client.m_networkGame = 1;
  client.m_state = StateNetworkLobby;
  client.SendJoinRequest("Alice", "MA1");
  client.m_bytesSent = client.m_bytesReceived = 0;
  int frames = 0, fired = -1;
  const int firstShot = 1;
  for (; frames < 30 * 60 * 10 && !(server.m_state == StateBattle && server.m_battleOver); ++frames) {
    server.m_frameTime = client.m_frameTime = kFrame;
    if (server.m_state == StateNetworkLobby) server.LobbyScreen(false);
    else server.BattleFrame(kFrame);
    if (client.m_state == StateNetworkLobby) client.LobbyScreen(false);
    else if (client.m_state == StateBattle) client.BattleFrame(kFrame);
    Tank* mine = client.m_localTank;
    if (mine && client.m_state == StateBattle && client.CurrentTank() == mine && client.m_shotPhase == PhaseAiming &&
        client.m_startCountdown <= 0.0f && fired != client.m_shotNumber) {
      mine->m_angle = (float)(200 + Rand() % 140);
      mine->m_power = (float)(300 + Rand() % 500);
      client.UseItem(mine, nullptr, false);
      fired = client.m_shotNumber;
    }
    server.ServiceNetwork();
    client.ServiceNetwork();
  }
  t->bytesIn += client.m_bytesReceived;
  t->bytesOut += client.m_bytesSent;
  t->seconds += frames * (double)kFrame;
  t->turns += server.m_shotNumber - firstShot;
  g_screen.Detach();
  return true;
}

void BM_MatchTraffic(benchmark::State& state) {
  Traffic t;
  for (auto _ : state)
    if (!PlayMatch((int)state.range(0), &t)) state.SkipWithError("the match could not be set up");
  const double perSecondIn = t.seconds > 0 ? t.bytesIn / t.seconds : 0;
  const double perSecondOut = t.seconds > 0 ? t.bytesOut / t.seconds : 0;
  state.counters["in_B_per_turn"] = t.turns > 0 ? t.bytesIn / t.turns : 0;
  state.counters["out_B_per_turn"] = t.turns > 0 ? t.bytesOut / t.turns : 0;
  state.counters["in_B_per_s"] = perSecondIn;
  state.counters["out_B_per_s"] = perSecondOut;
  state.counters["in_ratio_to_7200"] = perSecondIn / kClientIn;
  state.counters["out_ratio_to_1800"] = perSecondOut / kClientOut;
  state.counters["turns"] = t.turns;
}

}  // namespace

BENCHMARK(BM_MatchTraffic)->Name("client_traffic/players")->Arg(2)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
