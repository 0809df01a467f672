// BattleSim: the match set-up of an all-computer battle, its frames, the shot lines and the outcome.
#include "tools/battle-sim/BattleSim.h"

#include <new>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/PlatformHelpers.h"
#include "game/app/Game.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {

const float kFrameTime = 1.0f / 30.0f;
const int kPhaseAiming = 0;
const int kPhaseResolving = 2;

// The tank whose turn comes after the current one: the next tank on the field that is not destroyed.
Tank* NextPlayer(Game& g) {
  const int count = g.m_tanks.Count();
  for (int k = 1; k <= count; ++k) {
    Tank* t = g.m_tanks[(g.m_currentTank + k) % count];
    if (!t->m_dead && t->m_state == TankPlaying)
      return t;
  }
  return g.CurrentTank();
}

}  // namespace

BattleSim::BattleSim()
    : m_game(nullptr), m_screenPixels(nullptr), m_frames(0), m_framesSaved(0), m_shooter(nullptr),
      m_weapon(nullptr), m_shotTurn(0), m_seenLaunches(0), m_angle(0.0f), m_power(0.0f), m_turnLaunched(false),
      m_itemUser(nullptr), m_item(nullptr), m_itemTurn(0), m_frameSaveFailed(false) {
  m_healthBefore.SetGrowStep(64);
}

BattleSim::~BattleSim() {
  if (m_game) {
    m_game->DeleteWorldObjects();
    delete m_game;
  }
  g_screen.Detach();
  delete[] m_screenPixels;
}

bool BattleSim::Setup(const BattleOptions& options, String* error) {
  m_options = options;
  InitMathTables();
  SetPakSourceEnabled(true);
  m_game = new (std::nothrow) Game;
  if (!m_game) {
    *error = "out of memory";
    return false;
  }
  Game& g = *m_game;
  if (options.dataPath)
    g.m_dataPath = options.dataPath;
  else
    ExecutablePath(g.m_dataPath, "data.pak");

  // The screen: a memory back buffer, laid out as the game lays out a new frame buffer.
  const int W = options.width, H = options.height;
  m_screenPixels = new (std::nothrow) uint16_t[(size_t)W * (size_t)H];
  if (!m_screenPixels) {
    *error = "out of memory";
    return false;
  }
  g_screen.Detach();
  g_screen.Attach(m_screenPixels, W, H);
  g_screen.Fill(0);
  g.m_screenWidth = W;
  g.m_screenHeight = H;
  g.SetDisplayMetrics();
  if (W >= 480)
    g.m_shotMargin = 100;
  g.UpdateExplosionScale();
  g.UpdateShotScales();
  g.m_drawingOff = options.draw || options.framesDir ? 0 : 1;

  if (!g.InitLandscapeTable()) {
    *error = "the landscape table cannot be made";
    return false;
  }
  if (g.LoadWeaponDefinitions() < 0 || g.m_enabledWeapons.Count() == 0) {
    *error = String("no weapons could be loaded from ") + g.m_dataPath;
    return false;
  }

  // An offline match of computer players only, one tank per team.
  g.m_networkGame = 0;
  g.m_isServer = 0;
  g.m_humans = 0;
  g.m_computers = options.tanks;
  g.m_tanksPerTeam = 1;
  g.m_gameType = options.deathmatch ? GameDeathmatch : GameRounds;
  g.m_rounds = options.rounds;
  g.m_battles = 1;
  g.m_landType = options.landType;
  g.m_windStrength = options.wind;
  g.m_demoMode = 0;
  g.m_attractBattle = 0;
  g.m_state = StateBattle;

  SRand(options.seed);
  g.AddPlayers();
  if (g.m_tanks.Count() != options.tanks) {
    *error = String("the tanks could not be made from ") + g.m_dataPath;
    return false;
  }
  for (int i = 0; i < g.m_tanks.Count(); ++i) {
    const int k = i < options.levelCount ? i : options.levelCount - 1;
    g.m_tanks[i]->m_level = options.levels[k];
  }
  g.m_difficulty = options.levels[0];
  g.m_battleNumber = 1;
  g.m_roundNumber = 1;
  g.ResetMatch();
  g.StartRound();
  if (g.m_quit) {
    *error = "the battle could not be set up";
    return false;
  }
  g.ChangeWind(false, 0.0f);
  return true;
}

const char* BattleSim::WinnerName() const {
  const Game& g = *m_game;
  if (!g.m_battleOver || !g.m_winner)
    return nullptr;
  return g.m_winner->m_name.c_str();
}

// The launch of this frame: who fired what, and every tank's health as it left.
void BattleSim::StartShotRecord() {
  Game& g = *m_game;
  Tank* t = g.CurrentTank();
  m_shooter = t;
  m_weapon = (t && t->m_selected >= 0 && t->m_selected < t->m_inventory.Count()) ? t->m_inventory[t->m_selected]
                                                                                 : nullptr;
  m_shotTurn = g.m_shotNumber;
  m_angle = t ? t->m_firingAngle : 0.0f;
  m_power = t ? t->m_firingPower : 0.0f;
  m_healthBefore.m_count = 0;           // the storage stays for the next launch
  for (Tank* other : g.m_tanks)
    m_healthBefore.Append(other->m_health);
  m_turnLaunched = true;
}

// A turn that ended with an item used and nothing fired gets its own line, so no turn goes missing.
void BattleSim::FinishTurn(FILE* out) {
  if (!m_turnLaunched && m_itemUser && out)
    fprintf(out, "turn %d: %s (level %d) %s used\n", m_itemTurn, m_itemUser->m_name.c_str(), m_itemUser->m_level,
            m_item->m_name.c_str());
  m_turnLaunched = false;
  m_itemUser = nullptr;
  m_item = nullptr;
}

// A shot "hit" when it took health from a tank of another team; the damage is all it took from them.
void BattleSim::FinishShotRecord(FILE* out) {
  if (!m_shooter)
    return;
  Game& g = *m_game;
  float damage = 0.0f;
  for (int i = 0; i < g.m_tanks.Count() && i < m_healthBefore.Count(); ++i) {
    const Tank* t = g.m_tanks[i];
    if (t->m_team != m_shooter->m_team && m_healthBefore[i] > t->m_health)
      damage += m_healthBefore[i] - t->m_health;
  }
  if (out)
    fprintf(out, "turn %d: %s (level %d) %s angle %.2f power %.1f %s %d\n", m_shotTurn, m_shooter->m_name.c_str(),
            m_shooter->m_level, m_weapon ? m_weapon->m_name.c_str() : "?", m_angle, m_power,
            damage > 0.0f ? "hit" : "miss", (int)damage);
  m_shooter = nullptr;
}

void BattleSim::SaveFrame() {
  char path[1024];
  snprintf(path, sizeof(path), "%s/frame%05d.bmp", m_options.framesDir, m_framesSaved++);
  if (!SaveBmp(path, g_screen)) {
    fprintf(stderr, "battle-sim: cannot write %s\n", path);
    m_frameSaveFailed = true;
  }
}

bool BattleSim::Frame(FILE* out) {
  Game& g = *m_game;
  if (g.m_battleOver || m_frames >= m_options.maxFrames || m_frameSaveFailed) {
    FinishShotRecord(out);
    FinishTurn(out);
    return false;
  }
  // Every computer plays at its own level (the game has one "Difficulty" for all). While a shot resolves the
  // turn may pass, and the next tank shops then, so its level is the one that counts in that phase.
  Tank* decider = g.CurrentTank();
  if (decider && g.m_shotPhase == kPhaseResolving)
    decider = NextPlayer(g);
  if (decider && decider->m_level > 0)
    g.m_difficulty = decider->m_level;
  const int turn = g.m_shotNumber;
  Tank* const player = g.CurrentTank();
  const bool aiming = g.m_shotPhase == kPhaseAiming;
  g.m_frameTime = kFrameTime;
  g.BattleFrame(kFrameTime);
  ++m_frames;
  // The computer decided this frame; an item it chose may take the whole turn.
  if (aiming && g.m_shotPhase != kPhaseAiming && g.m_shotNumber == turn && player && player == g.CurrentTank() &&
      player->m_selected >= 0 && player->m_selected < player->m_inventory.Count() &&
      player->m_inventory[player->m_selected]->IsItem()) {
    m_itemUser = player;
    m_item = player->m_inventory[player->m_selected];
    m_itemTurn = turn;
  }
  if (g.m_shotNumber != turn || g.m_battleOver) {
    FinishShotRecord(out);
    FinishTurn(out);
  }
  if (g.m_shotsFired != m_seenLaunches) {
    m_seenLaunches = g.m_shotsFired;
    FinishShotRecord(out);
    StartShotRecord();
    if (m_options.framesDir)
      SaveFrame();
  }
  return true;
}

void BattleSim::Run(FILE* out) {
  m_seenLaunches = m_game->m_shotsFired;
  while (Frame(out)) {
  }
  const char* winner = WinnerName();
  if (out && !m_frameSaveFailed) {      // a battle cut short by a failed picture has no outcome
    if (winner)
      fprintf(out, "winner: %s\n", winner);
    else
      fprintf(out, "draw\n");
  }
}
