// MunitionsPicker: taking turns at the pool, random picks for computer tanks, and the two lists' drawing and taps.
#include "engine/gui/MunitionsPicker.h"

#include "engine/core/Random.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"

MunitionsPicker::MunitionsPicker()
    : m_tanks(nullptr), m_source(nullptr), m_current(0), m_rectX(0), m_rectY(0), m_rectWidth(0), m_rectHeight(0), m_done(0)
{
}

MunitionsPicker::~MunitionsPicker()
{
}

void MunitionsPicker::Setup(Surface* target, BitmapFont* font, int x, int y, int width, int height)
{
    const int h = font ? font->LineHeight() : 0;
    m_picks.SetLayout(target, font, x, y + h, width / 3, height - h, 0, 0);
    m_poolList.SetLayout(target, font, x + width / 3, y + h, width / 3, height - h, 0, 0);
    m_rectX = x;
    m_rectY = y;
    m_rectWidth = width;
    m_rectHeight = height;
    m_current = 0;
    m_done = 0;
}

void MunitionsPicker::SetColours(uint16_t background, uint16_t moreColour, uint16_t frameColour)
{
    m_picks.SetColours(background, moreColour, frameColour);
    m_poolList.SetColours(background, moreColour, frameColour);
}

// A pool row's value is the weapon's index in m_added: a list value is 32 bits, a pointer may not be.
void MunitionsPicker::AddToPool(WeaponDef* weapon, Surface* icon)
{
    if (!weapon || !m_added.Append(weapon))
        return;
    const char* name = m_source ? m_source->WeaponName(weapon) : nullptr;
    m_poolList.AddItem(String(name ? name : ""), icon, (uint32_t)(m_added.Count() - 1));
}

void MunitionsPicker::Reset()
{
    m_current = 0;
    m_done = 0;
    m_tanks = nullptr;
    m_picks.Clear();
    m_poolList.Clear();
}

int MunitionsPicker::TankCount() const
{
    return m_tanks ? m_tanks->TankCount() : 0;
}

// The tank whose turn it is; a turn left past the end of a shrunken tank array passes to tank 0.
int MunitionsPicker::Current()
{
    const int count = TankCount();
    if (count == 0)
        return -1;
    if (m_current < 0 || m_current >= count)
        m_current = 0;
    return m_current;
}

void MunitionsPicker::TakeRow(int row)
{
    const int index = (int)m_poolList.ValueAt(row);
    const int tank = Current();
    if (tank >= 0 && index >= 0 && index < m_added.Count())
        m_tanks->Give(tank, m_added[index]);
    m_poolList.RemoveAt(row);
}

// ================
// MunitionsPicker::NextTank
// Computer tanks pick the moment their turn comes, so a turn only rests with a human (or an empty pool). The
// inventory list follows the tank whose turn it is.
// ================
void MunitionsPicker::NextTank()
{
    const int count = TankCount();
    for (;;) {
        m_current = m_current + 1 < count ? m_current + 1 : 0;
        const int tank = Current();
        if (tank < 0 || !m_tanks->IsComputer(tank) || m_poolList.Count() == 0)
            break;
        TakeRow(Rand() % m_poolList.Count());
    }
    ShowInventory();
}

void MunitionsPicker::ShowInventory()
{
    m_picks.Clear();
    const int tank = Current();
    if (tank < 0)
        return;
    const int count = m_tanks->InventoryCount(tank);
    for (int i = 0; i < count; ++i) {
        const char* name = m_tanks->InventoryName(tank, i);
        m_picks.AddItem(String(name ? name : ""), nullptr, 0);
    }
}

void MunitionsPicker::PickRandom()
{
    // Without tanks nobody can take a weapon; the pool stays as it is.
    if (Current() < 0)
        return;
    if (m_poolList.Count() > 0) {
        TakeRow(Rand() % m_poolList.Count());
        NextTank();
    }
    if (m_poolList.Count() == 0)
        m_done = 1;
}

void MunitionsPicker::PickAllRandom()
{
    while (Current() >= 0 && m_poolList.Count() > 0)
        PickRandom();
    if (Current() >= 0)
        m_done = 1;
}

void MunitionsPicker::PickSelected()
{
    if (m_poolList.Count() == 0) {
        m_done = 1;
        return;
    }
    const int row = m_poolList.Selection();
    if (Current() < 0 || row < 0 || row >= m_poolList.Count())
        return;
    TakeRow(row);
    NextTank();
    if (m_poolList.Count() == 0)
        m_done = 1;
}

int MunitionsPicker::Tap(int x, int y)
{
    int hit = m_poolList.HitTest(x, y);
    if (hit >= 0)
        PickSelected();
    else if (hit == -1)
        hit = m_picks.HitTest(x, y);
    if (m_poolList.Count() == 0)
        m_done = 1;
    return hit;
}

void MunitionsPicker::Draw()
{
    Surface* target = m_picks.m_target;
    BitmapFont* font = m_picks.m_font;
    if (!target || !font)
        return;
    const int h = font->LineHeight();
    target->FillRect(m_rectX, m_rectY, m_rectX + m_rectWidth, m_rectY + 3 * h, m_picks.m_background, 255);
    target->FrameRect(m_rectX, m_rectY, m_rectX + m_rectWidth, m_rectY + 3 * h, 0x0000, 255);
    const int tank = Current();
    if (tank >= 0) {
        font->SetTarget(target);
        font->Draw(m_rectX + m_rectWidth / 6, m_rectY, TextCentre, m_tanks->TankName(tank));
    }
    m_picks.Draw();
    m_poolList.Draw();
}
