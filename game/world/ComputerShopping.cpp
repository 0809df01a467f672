// Automatic shopping in the weapons depot: a random walk through the weapons a tank can afford and does not own
// yet, leaning toward heavy weapons at the higher levels, plus a move item for well-stocked tanks.
#include "engine/core/Random.h"
#include "game/app/Game.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {

const int kServerAutobuy = 107;

// Defences, items and helpers that only make sense when a player picks them.
bool NeverBoughtAutomatically(int ext) {
  switch (ext) {
    case ExtTriggerOnly:
    case ExtMoveRange:
    case ExtRepair:
    case ExtArmor:
    case ExtFuel:
    case ExtMineLayer:
    case ExtHazmat:
    case ExtTracer:
    case ExtShield:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Game::CollectWeapons(GrowArray<WeaponDef*>* out, const GrowArray<WeaponDef*>& weapons,
                          const WeaponDef* pointer, const char* name, const char* type, int extType) {
  out->Free();
  for (WeaponDef* w : weapons) {
    if ((pointer && w != pointer) || (name && *name && !(w->m_name == name)) ||
        (type && *type && !(w->m_type == type)) || (extType && w->Ext() != extType))
      continue;
    out->Append(w);
  }
}

void Game::BuyableWeapons(Tank* tank, const GrowArray<WeaponDef*>& weapons, GrowArray<WeaponDef*>* out) {
  out->Free();
  for (WeaponDef* w : weapons)
    if (w->Value(WvCost) <= tank->m_credits && !NeverBoughtAutomatically(w->Ext()) &&
        tank->m_inventory.Find(w) < 0 && !(w->m_name == "Shell"))
      out->Append(w);
}

bool Game::BuyRandomOfExtType(Tank* tank, int extType, float factor) {
  GrowArray<WeaponDef*> found;
  CollectWeapons(&found, m_enabledWeapons, nullptr, nullptr, nullptr, extType);
  if (found.Count() == 0)
    return false;
  WeaponDef* w = found[Rand() % found.Count()];
  if (factor > 0.0f && tank->m_credits > w->Value(WvCost) * factor) {
    tank->m_credits -= w->Value(WvCost);
    tank->m_inventory.Append(w);
    return true;
  }
  return false;
}

// ================
// Game::AutoBuy
// The loop ends with one candidate left, so the last affordable weapon is never bought this way.
// ================
void Game::AutoBuy(Tank* tank) {
  if (!tank || m_enabledWeapons.Count() == 0)
    return;
  if (m_networkGame && !m_isServer) {
    if (tank == m_localTank)
      SendTankCommand(tank, kServerAutobuy, 0, 0);
    return;
  }
  if (tank->IsSentry())
    return;
  if ((tank->m_level == 0 || m_difficulty >= 4) && tank->m_inventory.Count() > 5) {
    bool hasMove = false;
    for (const WeaponDef* w : tank->m_inventory)
      if (w->Ext() == ExtMoveRange)
        hasMove = true;
    if (!hasMove)
      BuyRandomOfExtType(tank, ExtMoveRange, 2.5f);
  }
  GrowArray<WeaponDef*> candidates;
  BuyableWeapons(tank, m_enabledWeapons, &candidates);
  while (candidates.Count() >= 2) {
    int pick = Rand() % candidates.Count();
    if (m_difficulty > 6 && Rand() % 100 < 50) {
      pick = 0;
      for (int i = 1; i < candidates.Count(); ++i)
        if (candidates[i]->Value(WvTotalDamage) > candidates[pick]->Value(WvTotalDamage))
          pick = i;
    }
    tank->m_credits -= candidates[pick]->Value(WvCost);
    tank->m_inventory.Append(candidates[pick]);
    BuyableWeapons(tank, m_enabledWeapons, &candidates);
  }
  ShareTeamInventory(tank);
}
