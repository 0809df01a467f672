// Game operations of damage: credits for the attacker and the once-a-second fallout tick.
#include "game/app/Game.h"
#include "game/world/Tank.h"

// ================
// Game::CreditDamage
// Damage to one's own team arrives with negative points and so earns nothing.
// ================
void Game::CreditDamage(Tank* attacker, Tank* target, int points) {
  (void)target;
  if (!attacker || points < 1)
    return;
  attacker->m_credits += (float)points * m_creditDamage;
  ShareTeamInventory(attacker);
}

// ================
// Game::FalloutTick
// Game time runs at "Update Scale" units per real second, so the tick comes once a real second; damage is shown
// and credited in whole points only, the fractions carrying over in the tank.
// ================
void Game::FalloutTick(float dt) {
  if (m_battleOver)
    return;
  m_falloutClock += dt;
  if (m_falloutClock < m_updateScale)
    return;
  m_falloutClock = 0.0f;
  const GrowArray<FalloutParticle>& specks = m_landscape.m_fallout;
  for (int t = 0; t < m_tanks.Count(); ++t) {
    Tank* tank = m_tanks[t];
    if (tank->m_dead || tank->m_state != TankPlaying)
      continue;
    const float r2 = tank->m_radius * tank->m_radius;
    for (int i = 0; i < specks.Count(); ++i) {
      const FalloutParticle& p = specks[i];
      const float dx = p.x - tank->m_pos.x, dy = p.y - tank->m_pos.y;
      if (!(dx * dx + dy * dy < r2))
        continue;
      tank->TakeDamage(m_updateScale * p.damageRate, true);
      tank->m_lastAttacker = p.owner;
      if (m_networkGame && !m_isServer && tank->m_health <= 0.0f)
        tank->m_health = 1.0f;
      int whole = tank->TakeWholeDamagePoints();
      if (whole > 0) {
        if (p.owner) {
          if (p.owner->m_team == tank->m_team)
            whole = -whole;
          p.owner->m_points += whole;
        }
        tank->m_falloutDamage += whole;
        CreditDamage(p.owner, tank, whole);
      }
    }
  }
  if (m_showPoints) {
    for (int t = 0; t < m_tanks.Count(); ++t) {
      Tank* tank = m_tanks[t];
      if (tank->m_dead || tank->m_state != TankPlaying || tank->m_falloutDamage == 0)
        continue;
      ShowDamageNumber(tank->m_pos.x, tank->m_pos.y, tank->m_falloutDamage);
      tank->m_falloutDamage = 0;
    }
  }
}
