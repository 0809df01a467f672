// The scale helpers that follow the screen size, Player Size and Explosion Size.
#include <cmath>

#include "game/app/Game.h"

namespace {

// Settings are clamped here as well as on reading, since they index the factor tables.
int ClampIndex(int value, int last) { return value < 0 ? 0 : (value > last ? last : value); }

} // namespace

float Game::ScreenScaleFactor() const {
  float area = std::sqrt((float)m_screenWidth * (float)m_screenHeight);
  return m_screenWidth < 801 ? area / 600.0f : area / 900.0f;
}

void Game::UpdateExplosionScale() {
  m_blastScale = m_explosionFactors[ClampIndex(m_explosionSize, 3)] * ScreenScaleFactor();
}

float Game::PlayerSizeScale() const {
  float scale = (float)m_playerSize * 0.25f + 0.15f;
  if (m_screenWidth < 240) scale *= 0.85f;
  if (m_hiRes) scale *= 2.0f;
  return scale;
}

void Game::UpdateShotScales() {
  const int size = ClampIndex(m_playerSize, 2);
  m_tankScale = PlayerSizeScale();
  m_shotScale = m_shotSizeFactors[size];
  m_trailScale = m_trailSizeFactors[size];
  if (m_screenWidth < 240) {
    m_shotScale *= 0.9f;
    m_trailScale *= 0.9f;
  }
  if (m_hiRes) {
    m_shotScale *= 1.7f;
    m_trailScale *= 1.2f;
  }
}
