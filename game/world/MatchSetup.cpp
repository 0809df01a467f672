// Game operations of the match set-up: the teams and their tanks, team colours and names, the reset of the battle
// state, the start of a battle with the placement of the tanks, turn order, inventories and team sharing.
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/graphics/ColourEffects.h"
#include "engine/graphics/Pixel565.h"
#include "game/app/Game.h"
#include "game/world/ParticleEffect.h"
#include "game/world/Shot.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

// Builds the list of tanks and brings it to the start of a battle. AddPlayers fills m_tanks
// through CreateTank; StartRound shapes the land, places the tanks on it and then stocks them, in
// that order because each step uses what the one before left. m_tanks owns its tanks and is the
// state these steps share: free team numbers and ids are found by scanning it, and shuffling it
// changes which tank an index means. Tanks of one team share one purse, kept equal by copying. A
// network client leaves placing and stocking before any position is drawn or weapon added.
static const uint16_t kTeamColours[16] = {0x001F, 0xF800, 0x07E0, 0x041F, 0xF01E, 0x801F, 0x07FF, 0x8010,
                                          0x0010, 0x0400, 0x8000, 0xFFE0, 0xFC00, 0xF810, 0x07F0, 0x87E0};

// FreeTeamNumber counts from 1, so the first team gets 0xF800; a number outside 0..15 gets 0x0000
// instead of an index past the table.
uint16_t Game::TeamColour(int team) {
  return (team >= 0 && team < 16) ? kTeamColours[team] : 0x0000;
}

// ================
// Game::AddPlayers
// ================
void Game::AddPlayers() {
  m_stepTimer.Reset();
  if (m_demoMode != 0 && m_attractBattle) {
    // The seats are saved before the random ones overwrite them. The draws give 1..4 computers,
    // 1..3 tanks per team and game type 0 or 1.
    m_savedSeats[0] = m_humans;
    m_savedSeats[1] = m_computers;
    m_savedSeats[2] = m_tanksPerTeam;
    m_savedSeats[3] = m_gameType;
    m_seatsSaved = 1;
    m_humans = 0;
    m_computers = Rand() % 4 + 1;
    m_tanksPerTeam = Rand() % 3 + 1;
    m_gameType = Rand() % 2;
  }
  if (!m_networkGame) {
    // An offline battle needs two sides: 0 + 0 becomes one human and one computer, and a lone side
    // of either kind gains a computer.
    if (m_humans + m_computers == 0) {
      m_humans = 1;
      m_computers = 1;
    } else if (m_humans + m_computers == 1) {
      m_computers += 1;
    }
  } else if (m_humans > 1) {
    m_humans = 1;
  }
  for (int i = 0; i < m_humans; ++i) {
    String name, model;
    RosterPlayer(i, &name, &model);
    // A number counts as taken only once a tank carries it, so it is fetched once per team; asked
    // for inside the inner loop, it would split the team.
    const int team = FreeTeamNumber();
    for (int k = 0; k < m_tanksPerTeam; ++k) {
      Tank* t = CreateTank(team, 0, name.c_str(), model.c_str(), 0);
      if (t)
        m_localTank = t;
    }
  }
  for (int i = 0; i < m_computers; ++i) {
    const int team = FreeTeamNumber();
    const char* bot = BotName();
    for (int k = 0; k < m_tanksPerTeam; ++k)
      CreateTank(team, m_difficulty, bot, "Green", 0);
  }
  // RosterPlayer leaves the name empty for a human seat beyond the roster, and such tanks get a
  // stock name here.
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_name.IsEmpty())
      DefaultTankName(m_tanks[i]);
  LogPrintf("Added players in %.2fs.\n", m_stepTimer.ElapsedSeconds());
}

// The i-th player of the roster: its key is the name, its value the model.
bool Game::RosterPlayer(int index, String* name, String* model) {
  if (index < 0 || index >= m_players.Count()) {
    *name = "";
    *model = "";
    return false;
  }
  *name = m_players.KeyAt(index);
  *model = m_players.ValueAt(index);
  return true;
}

// ================
// Game::CreateTank
// A model whose bitmaps are missing creates no tank.
// ================
Tank* Game::CreateTank(int team, int level, const char* name, const char* model, uint32_t id) {
  String use(model);
  // An unknown model falls back to entry 1 of the list, so the list must hold at least two;
  // "Sentry" is exempt and keeps its name even when unlisted.
  if (!(use == "Sentry") && m_tankModels.IndexOf(use) < 0 && m_tankModels.Count() > 1)
    use = m_tankModels[1];
  char path[300];
  snprintf(path, sizeof(path), "tanks\\%s body.bmp", use.c_str());
  Surface* body = WorldImage(path);
  snprintf(path, sizeof(path), "tanks\\%s turret.bmp", use.c_str());
  Surface* turret = WorldImage(path);
  snprintf(path, sizeof(path), "tanks\\%s wreck.bmp", use.c_str());
  Surface* wreck = WorldImage(path);
  if (!body || !turret || !wreck)
    return nullptr;
  return CreateTankFromBitmaps(team, level, name, use.c_str(), id, body, turret, wreck);
}

// Returns a tank already owned by m_tanks, or null with nothing left allocated. Only a failed
// allocation of the tank also sets m_quit.
Tank* Game::CreateTankFromBitmaps(int team, int level, const char* name, const char* model, uint32_t id,
                                  const Surface* body, const Surface* turret, Surface* wreck) {
  Tank* t = new (std::nothrow) Tank;
  if (!t) {
    ReportError("Out of memory.\r\nError code 0x%05d.", 5785);
    m_quit = 1;
    return nullptr;
  }
  // Id 0 asks for the lowest free id, counting from 1; with 1, 2 and 4 in use the new tank gets 3.
  // Any other id is taken as given, without a check for duplicates.
  if (id == 0) {
    id = 1;
    while (IsTankIdUsed(id))
      ++id;
  }
  t->m_pos = Vector2(0.0f, 0.0f);
  t->m_angle = 0.0f;
  t->m_power = 0.0f;
  t->m_level = level;
  t->m_team = team;
  // Each tank holds the whole team's purse, not its share: three tanks at a start of 1000 each
  // show 3000, and ShareTeamInventory keeps the copies equal.
  t->m_credits = (float)m_tanksPerTeam * m_creditStart;
  t->m_id = id;
  t->m_model = model;
  t->m_name = name;
  t->m_state = m_networkGame ? TankWaiting : TankPlaying;
  t->Setup(body, turret, wreck, TeamColour(team), PlayerSizeScale());
  t->SetRelativeTurret(m_relativeTurrets != 0);
  t->m_maxHealth = t->m_health = (float)m_hitpoints;
  t->m_selected = -1;
  // Only the hue of the team colour is used, with saturation fixed at 0.5. This must follow Setup,
  // since it recolours the tank's own body and turret; the wreck is not tinted.
  if (m_colorizeTeam) {
    const uint16_t c = TeamColour(team);
    float h, s, l;
    RgbToHsl(Expand5(c >> 11), Expand6((c >> 5) & 63), Expand5(c & 31), &h, &s, &l);
    TintSurface(&t->m_body, h, 0.5f);
    TintSurface(&t->m_turret, h, 0.5f);
  }
  if (!m_tanks.Append(t)) {
    delete t;
    return nullptr;
  }
  return t;
}

// Pixels equal to kColourKey are skipped, because recolouring them would turn the transparent area
// into visible colour. The single loop relies on rows lying end to end without padding.
void Game::TintSurface(Surface* surface, float hue, float saturation) {
  const int n = surface->m_width * surface->m_height;
  for (int i = 0; i < n; ++i)
    if (surface->m_pixels[i] != kColourKey)
      surface->m_pixels[i] = RecolourPixel(surface->m_pixels[i], hue, saturation);
}

// ================
// Game::ResetMatch
// ================
void Game::ResetMatch() {
  for (int i = 0; i < m_shots.Count(); ++i)
    delete m_shots[i];
  m_shots.Free();
  // In a network game the countdown keeps running through the reset, and below, a chat line with
  // text already typed stays open.
  if (!m_networkGame)
    m_startCountdown = 0.0f;
  if (m_chatText.IsEmpty())
    m_chatOpen = 0;
  RemoveSentryTanks();
  m_tipStage = 0;
  m_jetKeys = 0;
  m_weaponListOpen = 0;
  m_anglePanelOpen = 0;
  m_powerPanelOpen = 0;
  m_statsShown = 0;
  m_battleOverTime = 0.0f;
  m_shotPhase = PhaseAiming;
  m_movingSound = 0;
  m_battleOver = 0;
  m_currentTank = 0;
  m_fireStage = 0;
  m_gustTimer = 0.0f;
  m_winner = nullptr;
  m_turnTimer = 0.0f;
  m_shotNumber = 1;
  m_movedThisTurn = 0;
  m_moveRange = 0.0f;
  m_gustVelocity = Vector2(0.0f, 0.0f);
  ClearBattleParticles();
  m_floatingNumbers.Clear();
  m_manualScroll = 0;
  m_viewX = 0.0f;
  m_viewY = 0.0f;
}

void Game::RemoveSentryTanks() {
  for (int i = 0; i < m_tanks.Count(); ++i) {
    if (m_tanks[i]->IsSentry()) {
      delete m_tanks[i];
      m_tanks.RemoveAtSwap(i);
    }
  }
}

void Game::DeleteWorldObjects() {
  for (int i = 0; i < m_tanks.Count(); ++i)
    delete m_tanks[i];
  m_tanks.Free();
  for (int i = 0; i < m_shots.Count(); ++i)
    delete m_shots[i];
  m_shots.Free();
  // This list is emptied without deleting its entries; the weapon definitions are deleted once,
  // through m_weapons. The tanks went first, as their inventories point to those definitions.
  m_enabledWeapons.Free();
  for (int i = 0; i < m_weapons.Count(); ++i)
    delete m_weapons[i];
  m_weapons.Free();
  for (int i = 0; i < m_particleEffects.Count(); ++i)
    delete m_particleEffects[i];
  m_particleEffects.Free();
  // These pointers own nothing and would dangle now that the tanks are gone.
  m_localTank = nullptr;
  m_firingTank = nullptr;
  m_winner = nullptr;
}

// ================
// Game::StartRound
// ================
void Game::StartRound() {
  // SetupLandscape seeds Rand, so the draws for placing the tanks follow from the land seed too.
  // PlaceTanks must come before PrepareInventories, because it may empty the inventories that are
  // then stocked.
  SetupLandscape(-1, false);
  ShapeTitleLand();
  SetupWeatherParticles();
  PlaceTanks();
  if (Tank* t = CurrentTank())
    m_cameraFollow = t->m_pos;
  PrepareInventories();
  RefreshWeaponSelector();
  ClearWorldPopups();
  ClearFlashEffects();
}

// ================
// Game::PlaceTanks
// Two tanks go to opposite sixths of the land; more share it in equal slots in a random order.
// ================
void Game::PlaceTanks() {
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* t = m_tanks[i];
    // Scores, credits and weapons start afresh only in the first battle or round; otherwise they
    // carry over, while the health, aim and motion below are reset every time.
    if (m_battleNumber == 1 || m_roundNumber == 1) {
      t->m_kills = t->m_deaths = t->m_points = t->m_shots = t->m_hits = t->m_damageDealt = 0;
      t->m_credits = (float)m_tanksPerTeam * m_creditStart;
      t->m_missedTurns = 0;
      t->m_inventory.Free();
    }
    if (!m_networkGame)
      t->m_dead = 0;
    t->m_armour = 0.0f;
    t->m_shield = 0.0f;
    t->m_mayBuy = 0;
    t->m_lastAttacker = nullptr;
    t->m_damageFraction = 0.0f;
    t->m_falloutDamage = 0;
    t->m_resting = 0;
    t->m_maxHealth = t->m_health = (float)m_hitpoints;
    // The angle falls in 180..359 and the power in 200..699.
    t->m_angle = (float)(180 + Rand() % 180);
    t->m_power = (float)(200 + Rand() % 500);
    t->m_firingAngle = t->m_angle;
    t->m_firingPower = t->m_power;
    // Motion left over from the last battle does not carry into the new land.
    t->m_vel = Vector2(0.0f, 0.0f);
    t->m_kickTime = 0.0f;
    t->StopMove();
  }
  if (m_networkGame && !m_isServer)
    return;
  ShuffleTanks();
  GrowArray<Tank*> playing;
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_state == TankPlaying)
      playing.Append(m_tanks[i]);
  const int W = m_landscape.LandWidth();
  const float bottom = (float)m_landscape.LandHeight();
  const int n = playing.Count();
  if (n == 2) {
    const int pick = Rand() % 2;
    Tank* left = playing[pick];
    Tank* right = playing[1 - pick];
    // On a land 1200 wide a sixth is 200, so the left tank lands at x 12..211 and the right one at
    // 988..1187. The test for zero guards the modulo on a very narrow land.
    const int sixth = W / 6;
    left->m_pos = Vector2(sixth > 0 ? (float)(Rand() % sixth + 12) : 0.0f, bottom);
    right->m_pos = Vector2(sixth > 0 ? (float)(Rand() % sixth + W - sixth - 12) : 0.0f, bottom);
    left->SettleOnGround(m_landscape);
    right->SettleOnGround(m_landscape);
  } else if (n > 0) {
    // With four tanks on a width of 1200 each slot is 300, and the third tank gets x 600..899.
    // Removing each pick from the list gives every tank exactly one slot.
    const int slot = W / n;
    for (int k = 0; k < n; ++k) {
      const int left = playing.Count();
      int pick = Rand() % left;
      Tank* t = playing[pick];
      playing.RemoveRange(pick, 1);
      t->m_pos = Vector2((float)(k * slot + (slot > 0 ? Rand() % slot : 0)), bottom);
      t->SettleOnGround(m_landscape);
    }
    ShuffleTanks();
  }
}

void Game::ShuffleTanks() {
  if (!m_randomizeTurns)
    return;
  const int n = m_tanks.Count();
  if (n < 1)
    return;
  // Makes 2n random swaps in place; a swap of a tank with itself changes nothing.
  for (int k = 0; k < 2 * n; ++k) {
    const int a = Rand() % n;
    const int b = Rand() % n;
    Tank* t = m_tanks[a];
    m_tanks[a] = m_tanks[b];
    m_tanks[b] = t;
  }
}

// ================
// Game::PrepareInventories
// ================
void Game::PrepareInventories() {
  if (m_networkGame && !m_isServer)
    return;
  WeaponDef* shell = FindWeaponByName("Shell");
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* t = m_tanks[i];
    if (shell && !FindWeapon(t->m_inventory, nullptr, "Shell", nullptr, 0))
      t->m_inventory.Append(shell);
    // Teammates buy in turn from one purse: the first shares its stock and remaining credits
    // below, so the next starts from those rather than from a full purse.
    if (!m_networkGame && (m_buyTime == 3 || t->m_level > 0))
      AutoBuy(t);
    t->m_selected = 0;
    t->m_mayBuy = 1;
    t->m_deathTime = 0.0f;
    // A human with more than the first weapon starts on the second; computer tanks stay on index
    // 0.
    if (t->m_level == 0 && t->m_inventory.Count() > 1)
      t->m_selected = 1;
    ShareTeamInventory(t);
  }
}

// ================
// Game::ShareTeamInventory
// ================
void Game::ShareTeamInventory(Tank* tank) {
  if (!tank)
    return;
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* other = m_tanks[i];
    if (other == tank || other->m_team != tank->m_team)
      continue;
    // The given tank's state overwrites its teammates' without merging, so it must be the one that
    // changed last.
    other->m_inventory = tank->m_inventory;
    other->m_credits = tank->m_credits;
    other->m_selected = tank->m_selected;
    other->m_mayBuy = tank->m_mayBuy;
  }
  if (m_isServer)
    NetSendTank(tank);
}

int Game::FreeTeamNumber() const {
  // Returns the lowest unused number: teams 1, 2 and 4 give 3. The loop ends because finitely many
  // tanks can occupy only finitely many numbers.
  for (int team = 1;; ++team) {
    bool used = false;
    for (int i = 0; i < m_tanks.Count() && !used; ++i)
      used = m_tanks[i]->m_team == team;
    if (!used)
      return team;
  }
}

bool Game::IsTankIdUsed(uint32_t id) const {
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_id == id)
      return true;
  return false;
}

const char* Game::BotName() {
  static const char* const kBots[10] = {"AlphaBot", "MechaBot", "FlashBot", "GammaBot", "ShazBot",
                                        "BetaBot",  "DeltaBot", "BoltBot",  "MetaBot",  "BrainBot"};
  // This path makes no Rand call, so the later draws differ from those at other detail settings.
  if (m_detail == 3)
    return "Whopper";
  return kBots[Rand() % 10];
}

void Game::DefaultTankName(Tank* tank) {
  static const char* const kNames[8] = {"Spider", "Ice", "Zoltar", "Keen", "Rex", "Flash", "Mavrick", "Bob"};
  tank->m_name = kNames[Rand() % 8];
}

// ================
// Game::RefreshWeaponSelector
// ================
void Game::RefreshWeaponSelector() {
  Tank* tank = nullptr;
  if (!m_networkGame) {
    tank = CurrentTank();
  } else {
    tank = m_localTank;
    // A server without human seats follows the current tank, but only while it is a computer's;
    // otherwise the selector is left as it was.
    if (m_isServer && m_humans == 0) {
      Tank* current = CurrentTank();
      tank = (current && current->m_level > 0) ? current : nullptr;
    }
  }
  if (!tank)
    return;
  const int n = tank->m_inventory.Count();
  // Selection 5 of three weapons becomes 2, and an empty inventory ends at -1.
  if (tank->m_selected > n - 1)
    tank->m_selected = n - 1;
  if (tank->m_selected < 0)
    tank->m_selected = n > 0 ? 0 : -1;
  ListWeaponSelector(tank);
}

void Game::PreloadSounds() {
  static const char* const kSounds[] = {
      "Artillery1.wav", "Artillery2.wav", "Artillery3.wav", "Artillery4.wav", "battle lost.wav",
      "battle won.wav", "bomb deep.wav", "bomb.wav", "cannon.wav", "click.wav", "cow.wav", "crash.wav",
      "fire.wav", "fire2.wav", "hit earth.wav", "hit high.wav", "hit short.wav", "hit.wav", "jet.wav",
      "laserbu.wav", "lasersh.wav", "machinegun.wav", "Mechanismus1.wav", "Mechanismus2.wav",
      "Mechanismus4.wav", "missle.wav", "Pacdot2.wav", "Panel1.wav", "Panel3.wav", "pig.wav", "Pipe1.wav",
      "rail.wav", "Rifling3.wav", "RobotLimb2.wav", "RobotLimb5.wav", "RocketLong.wav", "RocketShort.wav",
      "Slapthunder1.wav", "Slapthunder2.wav", "Smartbomb.wav", "splat.wav", "tank explode.wav",
      "tank moving.wav", "typing.wav", "Whitelaser3.wav"};
  if (!m_soundOn)
    return;
  for (const char* name : kSounds)
    PreloadWorldSound(name);
}
