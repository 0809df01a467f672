// The battle frame's drawing and effect sections: the land in its look, the victory flags, the weather, the dust,
// trails and smoke, and the explosion flares with the shock waves. Everything moves whether or not drawing is on;
// only the drawing is skipped.
#include "game/app/Game.h"
#include "game/world/ShockWave.h"
#include "game/world/Tank.h"

namespace {
const int kDetailOldSchool = 0;
const int kDetailWargame = 3;
}

// ================
// Game::DrawLand
// The look chosen by Detail, and the High Contrast rim; the frame itself fills the margins of a narrow land and
// shows the move range.
// ================
void Game::DrawLand() {
  if (m_drawingOff)
    return;
  const int vx = (int)m_viewX, vy = (int)m_viewY;
  if (m_detail == kDetailWargame)
    m_landscape.DrawWargame(g_screen, vx, vy);
  else if (m_detail == kDetailOldSchool)
    m_landscape.DrawOldSchool(g_screen, vx, vy);
  else
    m_landscape.DrawPicture(g_screen, vx, vy);
  if (m_highContrast & 0xFF)
    m_landscape.DrawOutline(g_screen, vx, vy, 0xFFFF);
}

// ================
// Game::DrawVictoryFlags
// ================
void Game::DrawVictoryFlags() {
  if (m_drawingOff || m_state == StateGameMenu || !m_winner)
    return;
  const int landW = m_landscape.LandWidth();
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* tank = m_tanks[i];
    if (!tank || tank->m_team != m_winner->m_team || tank->m_dead || tank->m_state != TankPlaying)
      continue;
    int x = (int)(tank->m_pos.x - tank->m_bodySize.x);
    x = x > landW - 20 ? landW - 20 : x;
    x = x < 5 ? 5 : x;
    DrawVictoryFlag(x - (int)m_viewX, m_landscape.HeightAt(x) - (int)m_viewY, tank->m_colour, i);
  }
}

// ================
// Game::UpdateWeatherSection
// ================
void Game::UpdateWeatherSection(float gameDt) {
  if (!m_weatherOn || !(m_weatherSnow || m_weatherRain))
    return;
  m_idleTime = 0.0f;
  m_weather.Update(m_wind.x, m_wind.y, false);
  m_weather.ShiftParticles(gameDt, m_wind.x, m_wind.y);
  m_landscape.RemoveParticlesBelow(m_weather);
  if (!m_drawingOff)
    m_weather.Draw(g_screen, (int)m_viewX, (int)m_viewY);
}

// ================
// Game::UpdateBattleParticles
// ================
void Game::UpdateBattleParticles(float gameDt) {
  const int vx = (int)m_viewX, vy = (int)m_viewY;
  if (m_debrisOn) {
    m_particles.ShiftParticles(gameDt, 0.0f, 0.0f);
    if (!m_drawingOff)
      DrawDustParticles(g_screen, vx, vy);
  }
  if (m_trailsOn) {
    m_trails.ShiftParticles(gameDt, m_wind.x, m_wind.y);
    if (m_frameCount % 4 == 0)
      m_landscape.SlideParticles(m_trails, 0.25f);
    if (!m_drawingOff)
      m_trails.Draw(g_screen, vx, vy, m_trailScale);
  }
  if (m_drawSmoke) {
    m_smoke.ShiftParticles(gameDt, 0.3f * m_wind.x, 0.3f * m_wind.y);
    m_smoke.Update(gameDt);
    if (!m_drawingOff)
      m_smoke.Draw(g_screen, vx, vy);
    m_landscape.RemoveParticlesOffSurface(m_smoke);
  }
}

// ================
// Game::UpdateExplosionEffects
// Every wave distorts the picture as it was before any wave of this frame was drawn. The waves age without a
// screen too: the turn waits for them.
// ================
void Game::UpdateExplosionEffects(float gameDt) {
  if (!m_flaresOn)
    return;
  m_flares.ShiftParticles(gameDt, 0.0f, 0.0f);
  const bool draw = !m_drawingOff;
  if (draw)
    m_flares.Draw(g_screen, (int)m_viewX, (int)m_viewY);
  if (!m_explosionWaves)
    return;
  const bool copy = draw && m_waveSurface.m_pixels;
  if (copy)
    m_waveSurface.Blit(g_screen, 0, 0);
  for (int i = 0; i < m_shockWaves.Count(); ++i) {
    ShockWave* wave = m_shockWaves[i];
    UpdateShockWaves(wave, gameDt);
    if (copy)
      DrawShockWave(wave, g_screen, m_waveSurface, (int)m_viewX, (int)m_viewY);
    if (!(wave->age < wave->life)) {
      delete wave;
      m_shockWaves.RemoveRange(i, 1);
      --i;
    }
  }
}

// ================
// Game::ClearBattleParticles
// At every match reset: every particle system is emptied, and the crates and mines of the last battle go too.
// ================
void Game::ClearBattleParticles() {
  m_trails.Clear();
  m_flares.Clear();
  m_particles.Clear();
  m_bursts.Clear();
  m_smoke.Clear();
  m_weather.Clear();
  m_crateList.Free();
}
