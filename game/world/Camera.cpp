// Camera: the battle view scrolls towards what matters (the tank whose turn it is, the shot in flight, the winner,
// a tank that just died) at a fixed speed, and follows the shot nearest the predicted landing point.
#include <cmath>

#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"

namespace {
const int kPhaseResolving = 2;
}

// ================
// Game::UpdateCamera
// ================
void Game::UpdateCamera(float dt) { UpdateCamera(dt, LastFallenTank()); }

// The last tank in the list that died less than 20 seconds ago, to look at before anything else. A frame asks for
// the humans too, and a long battle holds hundreds of tanks: one walk answers all three.
const Tank* Game::LastFallenTank(int* livingHumans, int* humans) const {
  const Tank* fallen = nullptr;
  int living = 0, all = 0;
  for (const Tank* tank : m_tanks) {
    if (!tank || (tank->m_level != 0 && !tank->m_dead))
      continue;  // a living computer: most tanks of a long battle
    living += tank->IsLivingHuman();
    all += tank->m_level == 0;
    if (tank->FellLately())
      fallen = tank;
  }
  if (livingHumans)
    *livingHumans = living;
  if (humans)
    *humans = all;
  return fallen;
}

void Game::UpdateCamera(float dt, const Tank* fallen) {
  m_autoScrolling = 0;
  if (!m_autoScroll || m_manualScroll)
    return;
  float t = 0.0f;
  if (m_currentTank >= 0 && m_currentTank < m_tanks.Count() && m_tanks[m_currentTank])
    t = m_tanks[m_currentTank]->m_pos.x;
  if (m_shotPhase == kPhaseResolving)
    t = m_cameraFollow.x;
  if (m_winner)
    t = m_winner->m_pos.x;
  if (fallen)
    t = fallen->m_pos.x;

  const float farthest = (float)(m_landWidth - m_screenWidth);
  float desired = t - (float)(m_screenWidth / 2);
  if (desired < 0.0f)
    desired = 0.0f;
  if (desired > farthest)
    desired = farthest;
  if (desired != m_viewTargetX) {
    m_viewTargetX = desired;
    m_viewTargetY = 0.0f;
  }

  const float step = m_scrollSpeed * dt;
  if (m_viewTargetX < m_viewX - step) {
    m_viewX -= step;
    m_autoScrolling = 1;
    m_idleTime = 0.0f;
  } else if (m_viewTargetX > m_viewX + step) {
    m_viewX += step;
    m_autoScrolling = 1;
    m_idleTime = 0.0f;
  } else {
    m_viewX = m_viewTargetX;
    m_viewY = m_viewTargetY;
  }
  if (m_viewX < 0.0f)
    m_viewX = 0.0f;
  if (m_viewX > farthest)
    m_viewX = farthest;
  m_viewY = 0.0f;

  // A land narrower than the screen is shown centred and never scrolls.
  if (m_screenWidth > m_landWidth) {
    m_autoScrolling = 0;
    m_viewX = (float)-((m_screenWidth - m_landWidth) / 2);
  }
}

// ================
// Game::FollowShots
// Of several shots the one nearest the predicted landing point is followed; once one of them has exploded, a
// follow point near the prediction snaps onto it so the view stops hunting between children.
// ================
void Game::FollowShots() {
  if (!m_autoScroll || m_shots.Count() == 0)
    return;
  const Shot* nearest = nullptr;
  float best = 0.0f;
  for (const Shot* shot : m_shots) {
    if (!shot)
      continue;
    const float d = shot->m_pos.DistanceSquared(m_predictedImpact);
    if (!nearest || d < best) {
      nearest = shot;
      best = d;
    }
  }
  if (!nearest)
    return;
  m_cameraFollow = nearest->m_pos;
  if (m_impactSeen && (int)std::fabs(m_predictedImpact.x - m_cameraFollow.x) < m_screenWidth / 2)
    m_cameraFollow.x = m_predictedImpact.x;
}

bool Game::AnyTankDriving() {
  for (const Tank* tank : m_tanks)
    if (tank && !tank->m_dead && tank->m_state == TankPlaying && tank->m_driveTime > 0.0f)
      return true;
  return false;
}
