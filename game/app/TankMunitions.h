// TankMunitions: the munitions picker's view of the game's tank list: names, computer levels and inventories.
#pragma once
#include "engine/core/GrowArray.h"
#include "engine/gui/MunitionsSource.h"

class Tank;

class TankMunitions : public MunitionsSource {
public:
  explicit TankMunitions(GrowArray<Tank*>* tanks) : m_tanks(tanks) {}
  ~TankMunitions() override {}

  int TankCount() const override;
  bool IsComputer(int tank) const override;
  const char* TankName(int tank) const override;
  int InventoryCount(int tank) const override;
  const char* InventoryName(int tank, int entry) const override;
  void Give(int tank, WeaponDef* weapon) override;
  const char* WeaponName(const WeaponDef* weapon) const override;

private:
  Tank* At(int tank) const;            // null out of range

  GrowArray<Tank*>* m_tanks;           // not owned
};
