// What the game object asks of the battle world: whether everything has come to rest (the turn may pass, Power
// Save may idle), whose turn it is, and letting the land forget a background picture that goes.
#include "game/app/Game.h"
#include "game/world/Tank.h"

// ---------------------------------------------------------------------------------------------------------------
// Game::IsEverythingAtRest
bool Game::IsEverythingAtRest() {
  if (m_currentTank < 0 || m_currentTank >= m_tanks.Count()) return false;
  if (m_shots.Count() > 0) return false;
  if (m_tanks[m_currentTank]->m_volleys.Count() > 0) return false;
  if (m_landscape.m_debris.Count() > 0 || m_landscape.m_chunks.Count() > 0) return false;
  if (m_autoScrolling) return false;
  if (m_moveRange != 0.0f) return false;
  if (m_shockWaves.Count() > 0) return false;
  if (!(m_startCountdown <= 0.0f)) return false;
  return AreTanksAtRest();          // last: it looks at every tank
}

// ---------------------------------------------------------------------------------------------------------------
// Game::AreTanksAtRest: a tank in play that is not destroyed rests when it stands on the ground and neither drives
// nor flies.
bool Game::AreTanksAtRest() {
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->IsMoving()) return false;
  return true;
}

// A computer player's turn never counts as idle time.
bool Game::IsComputerTurn() {
  if (m_currentTank < 0 || m_currentTank >= m_tanks.Count()) return false;
  return m_tanks[m_currentTank]->m_level > 0;
}

void Game::ClearLandTexture() { m_landscape.m_texture = nullptr; }
