// TankMunitions: answers the munitions picker from the tanks of the game's list.
#include "game/app/TankMunitions.h"

#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

// Lookups by tank index pass through here: a missing list, a negative index or one equal to
// Count() gives null, which callers turn into false, 0, an empty string or no action.
Tank* TankMunitions::At(int tank) const {
  if (!m_tanks || tank < 0 || tank >= m_tanks->Count()) return nullptr;
  return (*m_tanks)[tank];
}

int TankMunitions::TankCount() const { return m_tanks ? m_tanks->Count() : 0; }

bool TankMunitions::IsComputer(int tank) const {
  const Tank* t = At(tank);
  return t && t->m_level > 0;
}

const char* TankMunitions::TankName(int tank) const {
  const Tank* t = At(tank);
  return t ? t->m_name.c_str() : "";
}

int TankMunitions::InventoryCount(int tank) const {
  const Tank* t = At(tank);
  return t ? t->m_inventory.Count() : 0;
}

const char* TankMunitions::InventoryName(int tank, int entry) const {
  const Tank* t = At(tank);
  // The entry's range is checked before it is read, and a null entry gives an empty name too.
  if (!t || entry < 0 || entry >= t->m_inventory.Count() || !t->m_inventory[entry]) return "";
  return t->m_inventory[entry]->m_name.c_str();
}

void TankMunitions::Give(int tank, WeaponDef* weapon) {
  Tank* t = At(tank);
  if (!t || !weapon) return;
  t->m_inventory.Append(weapon);
  // Reached only after a weapon was appended; a bad index or null weapon leaves the selection
  // unchanged.
  t->m_selected = 0;
}

const char* TankMunitions::WeaponName(const WeaponDef* weapon) const { return weapon ? weapon->m_name.c_str() : ""; }
