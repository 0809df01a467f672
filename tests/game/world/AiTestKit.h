// Test helpers of the computer player: a wide field with a shooter and a target, flat or hilly land, real shells
// fired through the simulation, and a reset between shots so many seeded shots run in one game object.
#pragma once
#include <cmath>

#include "WorldTestKit.h"

namespace aitest {

const int kWidth = 800;
const int kHeight = 320;
const int kGround = 260;

enum Land { Flat, Hilly };

// A hill in the middle with bumps on it; its top reaches well above both tanks.
inline int HillHeight(int x) {
  const float d = ((float)x - 400.0f) / 110.0f;
  return (int)(kGround - 150.0f * std::exp(-d * d) - 12.0f * std::sin((float)x / 23.0f));
}

class Field {
public:
  Field() : w(kWidth, kHeight, kGround) {
    Game& g = *w.game;
    g.m_screenWidth = kWidth;
    g.m_screenHeight = kHeight;
    g.m_hudHeight = 0;
    g.m_autoScroll = 0;
    g.m_roundNumber = 2;
    g.m_gameType = GameRounds;
    shell = w.Weapon("Shell", {{WvRadius, 18.0f}, {WvDamage, 220.0f}, {WvSize, 4.0f}});
    g.m_enabledWeapons.Append(shell);
    shooter = w.AddTank(1, 100.0f, 5, "Shooter");
    target = w.AddTank(2, 600.0f, 0, "Target");
    // The tanks follow the game's "Relative Turrets" setting (off), as the match set-up makes them.
    shooter->SetRelativeTurret(g.m_relativeTurrets != 0);
    target->SetRelativeTurret(g.m_relativeTurrets != 0);
    g.m_currentTank = 0;
  }

  Game& game() { return *w.game; }

  void SetLand(Land land) {
    Landscape& l = game().m_landscape;
    for (int x = 0; x < kWidth; ++x)
      l.m_heights[x] = (int16_t)(land == Flat ? kGround : HillHeight(x));
    l.m_sentHeights = l.m_heights;
    l.ClearMovingLists();
  }

  // Puts a tank on the land at x, resting, at full health.
  void Place(Tank* t, float x) {
    t->m_pos = Vector2(x, 0.0f);
    t->SettleOnGround(game().m_landscape);
    t->Update(game().m_landscape, true, 0.0f, 0.0f, 0.0f, game().m_gravity);
    t->m_resting = 1;
    t->m_dead = 0;
    t->m_maxHealth = t->m_health = 100000.0f;
    t->m_shield = t->m_armour = 0.0f;
  }

  // A seeded duel: the land, both tanks on opposite sides (either way round), an aim like a new round's.
  void Setup(uint32_t seed, Land land, bool wind) {
    SetLand(land);
    SRand(seed);
    const bool leftShooter = Rand() % 2 == 0;
    const float a = (float)(30 + Rand() % 220), b = (float)(550 + Rand() % 220);
    Place(shooter, leftShooter ? a : b);
    Place(target, leftShooter ? b : a);
    game().m_wind = wind ? Vector2((float)Rand() / 32767.0f * 1.5f - 0.75f, 0.0f) : Vector2(0.0f, 0.0f);
    shooter->m_angle = (float)(180 + Rand() % 180);
    shooter->m_power = (float)(200 + Rand() % 500);
    shooter->m_inventory.Free();
    shooter->m_inventory.Append(shell);
    shooter->m_selected = 0;
    game().m_shotPhase = 0;
    game().m_moveRange = 0.0f;
  }

  // Fires the shooter's current aim as a real shot; true when it damaged the target.
  bool FireReal() {
    const float before = target->m_health;
    game().LaunchWeapon(shooter, shell);
    w.RunShots();
    game().m_shotPhase = 0;
    game().m_landscape.ClearMovingLists();
    return target->m_health < before;
  }

  // The computer's turn and its shot; true when it hit.
  bool AiShot() {
    game().AiTurn();
    if (game().m_shotPhase != 1)
      return false;
    return FireReal();
  }

  worldtest::World w;
  WeaponDef* shell;
  Tank* shooter;
  Tank* target;
};

}  // namespace aitest
