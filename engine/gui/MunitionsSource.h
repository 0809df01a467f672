// MunitionsSource: what the munitions picker needs to know of the tanks and weapons it shares out, so that the
// engine never sees the game's classes. The game hands the picker an object of its own that answers for its tank
// list; weapons travel through the picker as pointers it never looks into.
#pragma once
#include <cstdint>

class WeaponDef;

class MunitionsSource {
public:
    virtual int         TankCount() const = 0;
    virtual bool        IsComputer(int tank) const = 0;         // computers pick at random the moment their turn comes
    virtual const char* TankName(int tank) const = 0;
    virtual int         InventoryCount(int tank) const = 0;
    virtual const char* InventoryName(int tank, int entry) const = 0;
    virtual void        Give(int tank, WeaponDef* weapon) = 0;  // appends it to the inventory, selects entry 0
    virtual const char* WeaponName(const WeaponDef* weapon) const = 0;

protected:
    virtual             ~MunitionsSource() {}
};
