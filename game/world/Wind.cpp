// Game operations of the wind: a new random wind, the gust drift of "Anytime" mode and the per-frame update.
#include "engine/core/Random.h"
#include "game/app/Game.h"

static float Uniform() { return (float)Rand() * (1.0f / 32767.0f); }

// Horizontal limit by the "Wind" setting; the vertical one is a third of it.
static float WindLimit(int strength) {
  switch (strength) {
    case 1: return 0.25f;
    case 2: return 0.5f;
    case 3: return 0.75f;
    default: return 0.0f;
  }
}

// ================
// Game::ChangeWind
// ================
void Game::ChangeWind(bool gust, float dt) {
  const float L = WindLimit(m_windStrength);
  const float V = L * 0.33333334f;
  if (!gust) {
    const float u0 = Uniform();
    const float u1 = Uniform();
    m_wind.y = -V + u0 * 2.0f * V;
    m_wind.x = -L + u1 * 2.0f * L;
    return;
  }
  m_wind.x += m_gustVelocity.x * dt;
  m_wind.y += m_gustVelocity.y * dt;
  m_wind.x = m_wind.x < -L ? -L : (m_wind.x > L ? L : m_wind.x);
  m_wind.y = m_wind.y < -V ? -V : (m_wind.y > V ? V : m_wind.y);
  m_gustTimer -= dt;
  if (m_gustTimer < 0.0f) {
    const float u0 = Uniform();
    const float u1 = Uniform();
    const float u2 = Uniform();
    m_gustTimer = 50.0f + 100.0f * u0;
    m_gustVelocity.y = 0.02f * u1 - 0.01f;
    m_gustVelocity.x = 0.04f * u2 - 0.02f;
  }
}

void Game::UpdateWind(float dt) {
  if (m_windStrength == 0) {
    m_wind = Vector2(0.0f, 0.0f);
    return;
  }
  if (m_windChange == 3 && m_shots.Count() == 0)
    ChangeWind(true, dt);
}
