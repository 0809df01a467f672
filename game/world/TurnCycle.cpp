// Game operations of the turn cycle: using an item or choosing a weapon, the firing countdown, launching, passing
// the turn with its money and wind, missed turns, using up the selected unit, and speech balloons.
#include <cstdio>

#include "engine/core/Random.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

static const float kFireStageTime = 1.25f;

Tank* Game::CurrentTank() const {
  return (m_currentTank >= 0 && m_currentTank < m_tanks.Count()) ? m_tanks[m_currentTank] : nullptr;
}

static bool IsAlive(const Tank* t) { return !t->m_dead && t->m_state == TankPlaying; }

// The selected inventory entry, or the first "Shell" when nothing valid is selected.
static WeaponDef* SelectedWeapon(const Tank* tank) {
  if (tank->m_selected >= 0 && tank->m_selected < tank->m_inventory.Count())
    return tank->m_inventory[tank->m_selected];
  return FindWeapon(tank->m_inventory, nullptr, nullptr, "Shell", 0);
}

// ================
// Game::UseItem
// An item acts at once; a weapon keeps the aim and starts the firing countdown; outside aiming (or with launchNow)
// the weapon leaves the barrel.
// ================
int Game::UseItem(Tank* tank, WeaponDef* weapon, bool launchNow) {
  if (!tank)
    return 0;
  if (!weapon)
    weapon = SelectedWeapon(tank);
  const bool client = m_networkGame && !m_isServer;
  if (client) {
    if (weapon && !tank->IsUnburied(m_landscape) && (weapon->Ext() == ExtMoveRange || weapon->Ext() == ExtFuel))
      WorldSound("Panel3.wav", false);
    else
      NetSendFire(tank);
    return 0;
  }
  if (!weapon)
    return 0;
  m_idleTime = 0.0f;
  if (m_shotPhase != PhaseAiming || launchNow) {
    LaunchWeapon(tank, weapon);
    return 0;
  }
  m_fireTimer = 0.0f;
  m_firingTank = tank;
  const float amount = weapon->Value(WvDamage);
  bool refused = false;
  switch (weapon->Ext()) {
    case ExtShield:
      tank->m_shield = tank->m_shield + amount > 1000.0f ? 1000.0f : tank->m_shield + amount;
      break;
    case ExtArmor: tank->m_armour = amount * 0.01f; break;
    case ExtHazmat: tank->m_hazmat = amount * 0.01f; break;
    case ExtLandShape: {
      // One scaled body width ahead of the tank's whole column, truncated only after adding or subtracting.
      const float w = tank->m_bodySize.x;
      const float ahead = (tank->m_angle > 270.0f || tank->m_angle < 90.0f) ? w : -w;
      const int x = (int)((float)(int)tank->m_pos.x + ahead);
      if (weapon->m_bitmaps[WbBitmap])
        m_landscape.StampBitmap(*weapon->m_bitmaps[WbBitmap], m_tankScale, x);
      break;
    }
    case ExtMoveRange:
      if (tank->IsUnburied(m_landscape)) {
        m_moveRange = (float)m_landscape.LandWidth() * amount * 0.01f;
        NetSendSettings();
      } else {
        refused = true;
      }
      break;
    case ExtFuel:
      if (tank->IsUnburied(m_landscape)) {
        tank->m_jetFuel = amount;
        if (m_isServer && tank == m_localTank)
          NetSendTank(tank);
      } else {
        refused = true;
      }
      break;
    case ExtRepair:
      tank->m_health = tank->m_health + amount > tank->m_maxHealth ? tank->m_maxHealth : tank->m_health + amount;
      break;
    case ExtTriggerOnly: refused = true; break;
    default: break;
  }
  if (refused) {
    if (!m_networkGame || tank == m_localTank)
      WorldSound("Panel3.wav", false);
    return 0;
  }
  if (weapon->IsItem()) {
    if (!weapon->m_soundFire.IsEmpty())
      WorldSound(weapon->m_soundFire.c_str(), false);
    if (!m_utilityTurn) {
      if (tank->m_level > 0)
        AiRelocate();
      ConsumeSelected();
    } else {
      m_shotPhase = PhaseResolving;
      m_resolveTime = 0.0f;
    }
    return 0;
  }
  tank->m_firingPower = tank->m_power;
  tank->m_firingAngle = tank->m_angle;
  m_impactSeen = 0;
  m_shotPhase = PhaseFiring;
  return 0;
}

// ================
// Game::UpdateTurn
// The firing countdown runs four stages of 1.25 game-time units; the weapon leaves as the fourth ends.
// ================
void Game::UpdateTurn(float dt) {
  Tank* tank = CurrentTank();
  if ((m_networkGame && !m_isServer) || !tank)
    return;
  // A turn that runs out in move mode ends the move mode and is one missed turn: while aiming it is counted
  // below, where the turn passes, so it is not counted twice.
  if (m_isServer && m_shotTime <= m_turnTimer && !m_battleOver && m_moveRange > 0.0f) {
    MoveTank(tank, 0.0f);
    if (m_shotPhase != PhaseAiming)
      MissedTurn(tank);
  }
  switch (m_shotPhase) {
    case PhaseFiring:
      m_fireTimer += dt;
      if (m_fireTimer > kFireStageTime) {
        m_fireTimer = 0.0f;
        if (m_fireStage == 3)
          UseItem(m_firingTank, nullptr, false);
        if (m_fireStage < 4)
          m_fireStage++;
      }
      break;
    case PhaseResolving:
      m_resolveTime += dt;
      if (tank->m_level > 0 && AiRelocate())
        break;
      if (IsEverythingAtRest())
        NextTurn();
      break;
    default:
      AiTurn();
      if (m_isServer && m_shotTime <= m_turnTimer && !m_battleOver) {
        tank->m_selected = 0;
        tank->m_jetFuel = 0.0f;
        NextTurn();
        MissedTurn(tank);
      }
      break;
  }
}

// ================
// Game::LaunchWeapon
// ================
Shot* Game::LaunchWeapon(Tank* tank, WeaponDef* weapon) {
  if (!tank || !weapon)
    return nullptr;
  if (m_isServer)
    NetFireShot(tank, weapon);
  for (int k = 1; (float)(k - 1) < weapon->Value(WvSucNum); ++k) {
    VolleyEntry* e = new (std::nothrow) VolleyEntry;
    if (!e || !tank->m_volleys.Append(e)) {
      delete e;
      ReportError("Out of memory.\r\nError code 0x%05d.", 3624);
      m_quit = 1;
      return nullptr;
    }
    e->weapon = weapon;
    e->delay = (float)k * weapon->Value(WvSucSec);
  }
  Shot* shot = new (std::nothrow) Shot;
  if (!shot) {
    ReportError("Out of memory.\r\nError code 0x%05d.", 3642);
    m_quit = 1;
    return nullptr;
  }
  const bool trigger = weapon->Ext() == ExtTriggerOnly;
  if (trigger) {
    tank->m_angle = 90.0f;
    tank->m_power = 0.0f;
  }
  shot->FireFrom(tank, weapon, m_shots, m_shotScale, m_variance != 0, m_speedScale);
  if (trigger) {
    tank->m_angle = tank->m_firingAngle;
    tank->m_power = tank->m_firingPower;
  }
  tank->SetRecoil((tank->m_angle > 90.0f && tank->m_angle < 270.0f) ? 5.0f : -5.0f, 2.0f);
  if (m_flaresOn && weapon->Value(WvMuzzleFlash) != 0.0f && m_flareBitmap)
    EmitMuzzleFlare(tank);
  if (m_drawSmoke && weapon->Value(WvMuzzleSmoke) > 0.0f)
    EmitMuzzleSmoke(tank, weapon->Value(WvMuzzleSmoke));
  AutoScrollTarget(tank);
  m_manualScroll = 0;
  if (!weapon->m_soundFire.IsEmpty())
    WorldSound(weapon->m_soundFire.c_str(), false);
  m_resolveTime = 0.0f;
  m_shotPhase = PhaseResolving;
  if (!trigger)
    m_shotsFired += 1;
  return shot;
}

void Game::AutoScrollTarget(Tank* tank) {
  if (m_autoScroll && tank)
    PredictLanding(tank, &m_predictedImpact);
}

// ================
// Game::NextTurn
// ================
void Game::NextTurn() {
  m_shotPhase = PhaseAiming;
  m_fireStage = 0;
  m_jetKeys = 0;
  Tank* ended = CurrentTank();
  if ((m_networkGame && !m_isServer) || !ended)
    return;
  if (Rand() % 100 < m_crates && CountFieldCrates() < 2 * CountLivingHumans())
    DropCrate();
  StopWorldSound("sound\\tank moving.wav");
  m_movingSound = 0;
  Say(m_postFirePhrases, 8, ended);
  if (m_windStrength != 0 && m_windChange == 2)
    ChangeWind(false, 0.0f);
  ConsumeSelected();
  if (m_buyTime == 1 || m_buyTime == 2)
    ended->m_mayBuy = 0;

  const int count = m_tanks.Count();
  const int start = m_currentTank;
  int index = start;
  do {
    ++index;
    if (index >= count) {
      if (m_windStrength != 0 && m_windChange == 1)
        ChangeWind(false, 0.0f);
      index = 0;
      m_roundNumber += 1;
      PayLivingTanks(m_creditRound, m_buyTime == 1);
    }
  } while (!IsAlive(m_tanks[index]) && index != start);
  m_currentTank = index;

  PayLivingTanks(m_creditTurn, false);
  Tank* now = CurrentTank();
  if (now->m_inventory.Count() < 5 && (now->m_level > 0 || (m_buyTime == 3 && !m_networkGame))) {
    m_depotOpen = 0;
    AutoBuy(now);
  }
  m_manualScroll = 0;
  m_shotNumber += 1;
  m_movedThisTurn = 0;
  m_turnTimer = 0.0f;
  m_cameraFollow = now->m_pos;
  if (m_isServer)
    NetTurnUpdate();
  RefreshWeaponSelector();
}

// ================
// Game::PayLivingTanks
// Every living tank in list order is paid (and may buy again when mayBuy is set), then shares with its team. A team
// ends with its first living member's goods and the credits of all its payments added one by one, so with many
// tanks (sentries pile up in long battles) the state is carried from one member to the next and spread over the team
// once. A server sends every tank as it shares, so it takes the tank-by-tank way.
// ================
void Game::PayLivingTanks(float amount, bool mayBuy) {
  const int count = m_tanks.Count();
  if (m_isServer) {
    for (int t = 0; t < count; ++t) {
      Tank* tank = m_tanks[t];
      if (!IsAlive(tank))
        continue;
      if (mayBuy)
        tank->m_mayBuy = 1;
      tank->m_credits += amount;
      ShareTeamInventory(tank);
    }
    return;
  }
  GrowArray<Tank*> last;  // the team's latest paid member, one entry per team met
  for (int t = 0; t < count; ++t) {
    Tank* tank = m_tanks[t];
    if (!IsAlive(tank))
      continue;
    int k = 0;
    while (k < last.Count() && last[k]->m_team != tank->m_team)
      ++k;
    if (k == last.Count()) {
      last.Append(tank);
    } else {
      const Tank* from = last[k];
      tank->m_inventory = from->m_inventory;
      tank->m_credits = from->m_credits;
      tank->m_selected = from->m_selected;
      tank->m_mayBuy = from->m_mayBuy;
      last[k] = tank;
    }
    if (mayBuy)
      tank->m_mayBuy = 1;
    tank->m_credits += amount;
  }
  for (int k = 0; k < last.Count(); ++k)
    ShareTeamInventory(last[k]);
}

// ================
// Game::MissedTurn
// ================
void Game::MissedTurn(Tank* tank) {
  if (!tank)
    return;
  tank->m_jetFuel = 0.0f;
  tank->m_missedTurns += 1;
  char text[300];
  if (tank->m_missedTurns >= m_maxMissedTurns) {
    snprintf(text, sizeof(text), "%s missed too many turns.", tank->m_name.c_str());
    NetAnnounce(text);
    tank->m_health = 0.0f;
    tank->m_state = TankGone;
    NetRetireTeam(tank);
    if (tank == m_localTank)
      m_humans = 0;
  } else {
    snprintf(text, sizeof(text), "%s ran out of time.", tank->m_name.c_str());
    NetAnnounce(text);
  }
}

// ================
// Game::ConsumeSelected
// The "Shell" is never used up; an emptied inventory gets one back.
// ================
void Game::ConsumeSelected() {
  Tank* tank = CurrentTank();
  if (!tank || tank->m_selected < 0 || tank->m_selected >= tank->m_inventory.Count())
    return;
  if (tank->m_inventory[tank->m_selected]->m_name == "Shell")
    return;
  tank->m_inventory.RemoveRange(tank->m_selected, 1);
  const int n = tank->m_inventory.Count();
  if (tank->m_selected > n - 1)
    tank->m_selected = n - 1;
  if (n == 0) {
    tank->m_selected = -1;
    WeaponDef* shell = FindWeaponByName("Shell");
    if (shell) {
      tank->m_inventory.Append(shell);
      tank->m_selected = 0;
    }
  }
  ShareTeamInventory(tank);
  RefreshWeaponSelector();
}

// ================
// Game::Say
// ================
void Game::Say(const StringArray& phrases, int chancePercent, Tank* tank) {
  if (m_networkGame || !m_chatter)
    return;
  if (Rand() % 100 > chancePercent)
    return;
  if (!tank)
    tank = CurrentTank();
  if (!tank || tank->IsSentry() || phrases.Count() == 0)
    return;
  const String& line = phrases[Rand() % phrases.Count()];
  String text = tank->m_name + ":\r\n" + line;
  ShowSpeech(tank, text);
}
