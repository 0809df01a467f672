// Crates and mines: dropping bonus crates and laying mines, their fall on parachutes and after the ground went
// away, pick-ups by the first touching tank, traps and mines blowing up, and their drawing.
#include <cmath>
#include <cstdio>

#include "engine/core/MathTables.h"
#include "engine/graphics/RotatedSprite.h"
#include "game/app/Game.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"
#include "host/Clock.h"

// DropCrate and LayMine append entries to m_crateList; UpdateCrates then moves each one, tests it
// against the tanks, applies its effect and removes it, or finally draws the list. Blasts remove
// entries through RemoveCratesInBlast. On a network server each addition is reported as event 1
// and each removal as event 2, the latter before the entry is erased because the event is built
// from it.
uint16_t g_nextCrateId = 0;

namespace {

// The crate picture at the crate scale, in whole pixels.
void CrateSize(const Surface* crate, float tankScale, int* w, int* h) {
  *w = crate ? (int)(crate->Width() * tankScale * 1.2f) : 0;
  *h = crate ? (int)(crate->Height() * tankScale * 1.2f) : 0;
}

}  // namespace

// ================
// Game::DropCrate
// ================
void Game::DropCrate() {
  const int W = m_landscape.LandWidth();
  Crate c = {};
  // On a land of 1000 columns this gives 10 to 989. A land of 20 columns or fewer would make the
  // divisor zero or negative, so the crate goes to column 0.
  c.x = W - 20 > 0 ? (float)(10 + Rand() % (W - 20)) : 0.0f;
  c.y = 0.0f;
  const int r = Rand() % 100;
  // Out of 100 rolls, 50 give a weapon, 20 credits, 20 health and 10 a trap.
  c.kind = r < 50 ? CrateWeapon : (r < 70 ? CrateCredits : (r < 90 ? CrateHealth : CrateTrap));
  switch (c.kind) {
  case CrateCredits:
    // 200 to 1800 credits in steps of 200; health below runs from 100 to 900 in steps of 100.
    c.value = (uint16_t)((Rand() % 9 + 1) * 200);
    break;
  case CrateHealth:
    c.value = (uint16_t)((Rand() % 9 + 1) * 100);
    break;
  case CrateWeapon: {
    const int n = m_weapons.Count();
    // The first weapon is passed over unless it is the only one. The crate stores the weapon's
    // m_index, not its list position k, because the pick-up looks it up with FindWeaponByIndex.
    const int k = n > 1 ? 1 + Rand() % (n - 1) : 0;
    c.value = n > 0 && m_weapons[k] ? m_weapons[k]->m_index : 0;
    break;
  }
  default:
    c.value = 0;
    break;
  }
  c.id = ++g_nextCrateId;
  m_crateList.Append(c);
  if (m_networkGame && m_isServer)
    NetCrateEvent(1, c);
}

void Game::LayMine(int x, int y, int weaponIndex) {
  if (m_networkGame && !m_isServer)
    return;
  // Zeroing leaves landed at 0, so a new mine cannot go off until UpdateCrates has seen it reach
  // the ground.
  Crate c = {};
  c.x = (float)x;
  c.y = (float)y;
  c.kind = CrateMine;
  c.value = (uint16_t)weaponIndex;
  c.id = ++g_nextCrateId;
  m_crateList.Append(c);
  if (m_networkGame && m_isServer)
    NetCrateEvent(1, c);
}

int Game::CountCrates() {
  int n = 0;
  // The comparison adds 1 for every kind but a mine, so traps count as crates.
  for (const Crate& c : m_crateList)
    n += c.kind != CrateMine;
  return n;
}

int Game::CountFieldCrates() {
  return CountCrates();
}

// Distance is measured to the bottom centre of the crate. Mines in reach are removed too, without
// going off.
void Game::RemoveCratesInBlast(int x, int y, float radius) {
  const float reach = 0.6f * m_tankScale + radius;
  for (int i = 0; i < m_crateList.Count(); ++i) {
    const float dx = m_crateList[i].x - x, dy = m_crateList[i].y - y;
    if (dx * dx + dy * dy <= reach * reach) {
      if (m_networkGame && m_isServer)
        NetCrateEvent(2, m_crateList[i]);
      m_crateList.RemoveRange(i, 1);
      // The next entry has moved into slot i, so the index steps back or that entry would be
      // skipped.
      --i;
    }
  }
}

// ================
// Game::BlastTank
// ================
void Game::BlastTank(const Vector2& position, Tank* tank, WeaponDef* weapon) {
  // A weapon lookup that finds nothing ends here, so the trap or mine is used up without effect.
  if (!tank || !weapon)
    return;
  StartExplosionVisuals(position, weapon);
  Crater((int)position.x, (int)position.y, weapon->Value(WvSize) * m_blastScale, weapon->Value(WvCrackle),
         weapon->Value(WvFodder), true);
  tank->TakeDamage(weapon->Value(WvDamage), false);
  // A client keeps the tank at 1 health, so it does not settle a death by itself.
  if (m_networkGame && !m_isServer && tank->m_health <= 0.0f)
    tank->m_health = 1.0f;
}

// ================
// Game::UpdateCrates
// A pick-up ends the update for this frame, so of two tanks touching one crate only the first in tank order gets
// it, and the crates behind it move again from the next frame.
// ================
void Game::UpdateCrates(float dt) {
  const int W = m_landscape.LandWidth(), H = m_landscape.LandHeight();
  int cw, ch;
  CrateSize(m_crateBitmap, m_tankScale, &cw, &ch);
  for (int i = 0; i < m_crateList.Count(); ++i) {
    Crate& c = m_crateList[i];
    const int h = m_landscape.HeightAt((int)c.x);
    if ((int)c.y >= h) {
      c.vx = c.vy = 0.0f;
      // Landed is never reset here. It separates the steady parachute descent from the
      // accelerating fall of a crate whose ground was dug away later.
      c.landed = 1;
    } else if (!c.landed) {
      c.y += 10.0f * dt;
    } else {
      c.vy += 4.85f * dt;
      c.y += c.vy * dt;
    }
    if (c.x > W - 2)
      c.x = (float)(W - 2);
    if (c.x < 1.0f)
      c.x = 1.0f;
    if (c.y > H)
      c.y = (float)H;
    if (c.y < 0.0f)
      c.y = 0.0f;

    // c.y is the bottom edge, so the centre lies half a picture height above it. Without a crate
    // picture cw and ch are 0, and the reach below shrinks to the tank's radius.
    const Vector2 centre(c.x, c.y - ch / 2.0f);
    for (Tank* tank : m_tanks) {
      if (!tank || tank->m_dead || tank->m_state != TankPlaying)
        continue;
      const float reach = cw / 2.0f + tank->m_radius;
      if (tank->Centre().DistanceSquared(centre) > reach * reach)
        continue;
      // A mine needs both a landed state and a tank that is driving; a tank standing on it does
      // not set it off. The other kinds, traps included, react to any touch, even while falling.
      if (c.kind == CrateMine && !(c.landed && tank->m_driveTime > 0.0f))
        continue;
      // Level 0 marks a human player; computer tanks get the same contents without a message.
      const bool human = tank->m_level == 0;
      char text[128];
      const Vector2 at(c.x, c.y);
      switch (c.kind) {
      case CrateCredits:
        tank->m_credits += c.value;
        if (human) {
          snprintf(text, sizeof(text), "You found %d credits.", (int)c.value);
          ShowSpeech(tank, String(text));
        }
        WorldSound("RobotLimb5.wav", false);
        break;
      case CrateWeapon: {
        WorldSound("RobotLimb5.wav", false);
        WeaponDef* weapon = FindWeaponByIndex(c.value);
        if (weapon) {
          if (human) {
            snprintf(text, sizeof(text), "You found a %s weapon.", weapon->m_name.c_str());
            ShowSpeech(tank, String(text));
          }
          tank->m_inventory.Append(weapon);
          if (m_networkGame && m_isServer)
            NetSendTankWeapons(tank);
        }
        break;
      }
      case CrateHealth:
        if (human) {
          snprintf(text, sizeof(text), "You gained %d health.", (int)c.value);
          ShowSpeech(tank, String(text));
        }
        WorldSound("RobotLimb5.wav", false);
        tank->m_health += c.value;
        // The gain is capped: 800 health plus 300 with a maximum of 1000 ends at 1000, although
        // the message names the full 300.
        if (tank->m_health > tank->m_maxHealth)
          tank->m_health = tank->m_maxHealth;
        break;
      case CrateTrap:
        BlastTank(at, tank, FindWeaponByName("Bomb"));
        break;
      default:
        BlastTank(at, tank, FindWeaponByIndex(c.value));
        break;
      }
      if (m_networkGame && m_isServer)
        NetCrateEvent(2, m_crateList[i]);
      ShareTeamInventory(tank);
      RefreshWeaponSelector();
      // c refers into the list, so it must not be used after this removal; the return also ends
      // both loops before they could touch it.
      m_crateList.RemoveRange(i, 1);
      return;
    }
  }
  if (!m_drawingOff)
    DrawCrates(g_screen, (int)m_viewX, (int)m_viewY);
}

// ================
// Game::DrawCrates
// ================
void Game::DrawCrates(Surface& target, int viewX, int viewY) {
  // This must match the scale in CrateSize, or the drawn crate would no longer agree with the size
  // used for pick-ups.
  const float scale = m_tankScale * 1.2f;
  int cw, ch;
  CrateSize(m_crateBitmap, m_tankScale, &cw, &ch);
  const uint32_t ticks = host::GetTickCount();
  for (int i = 0; i < m_crateList.Count(); ++i) {
    const Crate& c = m_crateList[i];
    const int x = (int)c.x - viewX, y = (int)c.y - viewY;
    if (c.kind == CrateMine) {
      if (m_mineBitmap)
        DrawRotatedSprite(target, *m_mineBitmap, x, y, m_mineBitmap->Width() / 2.0f, m_mineBitmap->Height() / 2.0f,
                          0.0f, scale * 0.5f, g_smoothSprites);
      // The red dot shows during the last 99 of every 1000 ticks, which makes the mine blink.
      if (ticks % 1000 > 900)
        target.FillCircle(x, y, 1, 0xF800, 200);
      continue;
    }
    if (c.landed) {
      if (!m_crateBitmap)
        continue;
      const Surface& crate = *m_crateBitmap;
      // Buried deeper than its width, the crate has no surface of its own to lie along.
      float a = 270.0f;
      if (c.y - m_landscape.HeightAt((int)c.x) <= cw) {
        Vector2 n;
        int columns = 0;
        // Summing the normals over a quarter of the width on either side smooths the tilt; a width
        // of 24 covers 13 columns. At least one column is visited even at width 0, so the division
        // below never meets zero.
        for (int col = (int)c.x - cw / 4; col <= (int)c.x + cw / 4; ++col, ++columns) {
          const Vector2 normal = m_landscape.Normal(col);
          n.x += normal.x;
          n.y += normal.y;
        }
        // Straight up is 270 degrees with y pointing down, so an upward average normal gives a
        // rotation of 0.
        a = 270.0f - VectorAngle(n.x / columns, n.y / columns);
      }
      // The pivot is the bottom centre, the point c.x and c.y describe, so the crate tilts about
      // its contact with the ground.
      DrawRotatedSprite(target, crate, x, y, crate.Width() / 2.0f, (float)crate.Height(), a, scale,
                        g_smoothSprites);
      continue;
    }
    // Falling: the parachute picture carries the crate; it swings about its top centre.
    if (m_parachuteBitmap) {
      const Surface& chute = *m_parachuteBitmap;
      // The swing reaches 5 degrees either way and repeats every 1800 ticks (360 / 0.2). The 10
      // degrees per list index keep neighbouring crates out of step.
      const float swing = 5.0f * SinDegF((float)ticks * 0.2f + 10.0f * i);
      // Raising the top pivot by the scaled picture height puts the bottom of the unswung picture
      // at the crate's position.
      DrawRotatedSprite(target, chute, x, y - (int)(chute.Height() * scale), chute.Width() / 2.0f, 0.0f, swing,
                        scale, g_smoothSprites);
    }
  }
}

// The messages of the network layer (crate event type 17, the tank's weapons); without it nothing is sent.
