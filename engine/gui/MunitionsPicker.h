// MunitionsPicker: shares a pool of weapons out among the tanks one pick at a time. Computer tanks pick at random
// at once, human tanks by tapping a pool row. Drawn as the current tank's inventory beside the pool, under a
// title row with the tank's name.
#pragma once
#include <cstdint>
#include "engine/core/GrowArray.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/MunitionsSource.h"

class BitmapFont;
class Surface;

class MunitionsPicker {
public:
                MunitionsPicker();
                ~MunitionsPicker();

    void        Setup(Surface* target, BitmapFont* font, int x, int y, int width, int height);
    void        SetColours(uint16_t background, uint16_t moreColour, uint16_t frameColour);
    // The pool row shows the weapon's name as the tanks' source gives it, so the source comes first.
    void        AddToPool(WeaponDef* weapon, Surface* icon);
    void        SetTanks(MunitionsSource* tanks) { m_tanks = tanks; m_source = tanks; }
    void        Reset();                            // current tank 0, not done, no tanks, both lists empty
    bool        IsDone() const { return m_done != 0; }
    int         CurrentTank() const { return m_current; }

    void        Draw();
    void        PickRandom();
    void        PickAllRandom();
    void        PickSelected();
    void        SelectPrevious() { m_poolList.SelectPrevious(); }
    void        SelectNext() { m_poolList.SelectNext(); }
    int         Tap(int x, int y);                  // the list hit-test result

    GrowArray<WeaponDef*>   m_added;        // every weapon ever pooled; pool rows refer to it by index
    MunitionsSource*        m_tanks;        // the caller's; not owned; null after Reset
    MunitionsSource*        m_source;       // the same object, kept by Reset: the weapons' names come from it
    ListBox                 m_picks;
    ListBox                 m_poolList;
    int32_t                 m_current;
    int32_t                 m_rectX;
    int32_t                 m_rectY;
    int32_t                 m_rectWidth;
    int32_t                 m_rectHeight;
    uint8_t                 m_done;

private:
    int         TankCount() const;
    int         Current();                          // the tank whose turn it is, -1 without tanks
    void        TakeRow(int row);                   // the current tank takes pool row `row`, which leaves the pool
    void        NextTank();                         // the next tank's turn; computers pick at once
    void        ShowInventory();
};
