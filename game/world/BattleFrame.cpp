// Game::BattleFrame: the whole per-frame work of a battle in its fixed order: game time, camera, land, flags,
// weather, crates, tanks, sounds, fallout, particles, tips, taunts, the 20 simulation substeps, the turn, the
// explosion effects, the wind, the overlays and the battle flow. Drawing is skipped with drawing switched off;
// nothing the simulation reads is changed by drawing, so a battle runs the same either way.
#include "engine/core/Random.h"
#include "engine/graphics/Pixel565.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"

static const int kSubsteps = 20;

// The tanks' loop reads the first two cache lines of every tank, and a long battle holds hundreds of tanks, each
// allocated on its own: the lines of a tank a few places ahead are asked for while this one is updated.
static const int kTankLookAhead = 8;

static inline void PrefetchFrameFields(const Tank* tank) {
  const char* p = reinterpret_cast<const char*>(tank);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
}

void Game::BattleFrame() { BattleFrame(m_frameTime); }

void Game::BattleFrame(float realDt) {
  const bool draw = !m_drawingOff;
  // 1. game time, with the humans counted on the camera's walk over the tanks (the help tips ask later)
  int livingHumans = 0;
  const Tank* fallen = LastFallenTank(&livingHumans, &m_frameHumans);
  if (!m_networkGame && livingHumans == 0 && !m_battleOver)
    m_updateScale = m_savedUpdateScale * (m_stylusButtons[0] ? 3.0f : 1.0f);
  float gameDt = m_updateScale * realDt;
  if (m_state == StateGameMenu && !m_networkGame)
    gameDt = 0.0f;
  // 2. camera
  UpdateCamera(gameDt, fallen);
  const int vx = (int)m_viewX, vy = (int)m_viewY;
  // 3. land
  const int landW = m_landscape.LandWidth(), landH = m_landscape.LandHeight();
  if (draw && landW < g_screen.m_width) {
    const int m = (g_screen.m_width - landW) / 2;
    g_screen.FillRect(0, 0, m, landH, 0x0000, 255);
    g_screen.FillRect(m + landW, 0, g_screen.m_width, landH, 0x0000, 255);
  }
  m_landscape.Update(gameDt);
  // The world is drawn only down to the land's bottom; the strip below belongs to the overlays, so nothing of the
  // battle may be left in it.
  int clipX0, clipY0, clipX1, clipY1;
  g_screen.GetClip(&clipX0, &clipY0, &clipX1, &clipY1);
  const int worldBottom = landH - vy < clipY1 ? landH - vy : clipY1;
  if (draw && worldBottom < clipY1) {
    g_screen.FillRect(clipX0, worldBottom, clipX1, clipY1, 0x0000, 255);
    g_screen.SetClip(clipX0, clipY0, clipX1, worldBottom);
  }
  if (draw) {
    DrawLand();
    Tank* current = CurrentTank();
    if (m_moveRange > 0.0f && current) {
      const int range = (int)m_moveRange;
      const int band = (int)current->m_bodySize.x;
      int a = (int)current->m_pos.x - range;
      int b = (int)current->m_pos.x + range;
      if (a < vx)
        a = vx;
      if (b > vx + g_screen.m_width)
        b = vx + g_screen.m_width;
      for (int col = a; col < b; ++col) {
        const int h = m_landscape.HeightAt(col) - vy;
        g_screen.VLine(col - vx, h - band, h, 0x07E0, 128);
        g_screen.PutPixel(col - vx, h - band, 0x07E0);
      }
    }
  }
  // 4. flags
  if (draw && m_state != StateGameMenu && m_winner)
    DrawVictoryFlags();
  // 5. weather
  if (m_weatherOn && (m_weatherSnow || m_weatherRain)) {
    m_idleTime = 0.0f;
    UpdateWeatherSection(gameDt);
  }
  // 6. crates
  UpdateCrates(gameDt);
  // 7. tanks
  bool anyJet = false;
  bool anyDriving = false;
  bool anyMoving = false;  // !AreTanksAtRest(), found on the way
  // Volleys are queued when a turn fires (in the turn's update, after the substeps), never between here and the
  // substeps, and a sentry made in a substep comes without any: the tanks holding volleys are found here once for
  // all 20 substeps rather than by every substep looking at every tank.
  GrowArray<Tank*> volleyTanks;
  m_landscape.BeginSteadyHeights();     // nothing in the tanks' loop changes the land
  const uint32_t stamp = m_landscape.SteadyStamp();
  const bool buryTanks = m_buryTanks != 0;
  const bool mayRest = stamp != 0 && gameDt != 0.0f;
  // Nothing in the loop adds or removes a tank or passes the turn.
  Tank* const* tanks = m_tanks.Data();
  const int tankCount = m_tanks.Count();
  const int current = m_currentTank;
  for (int i = 0; i < tankCount; ++i) {
    Tank* tank = tanks[i];
    if (i + kTankLookAhead < tankCount)
      PrefetchFrameFields(tanks[i + kTankLookAhead]);
    if (tank->m_volleys.Count() > 0)
      volleyTanks.Append(tank);
    if (tank->m_state == TankWaiting)
      continue;
    // Most tanks of a long battle are idle, and the ways for idle and resting tanks are shorter than Update's; the
    // jet is asked about only after the idle way.
    if (mayRest && tank->UpdateIdle(stamp, buryTanks, gameDt)) {
      // it neither drives, moves nor flies
    } else if (const bool jet = i == current && tank->m_jetFuel > 0.0f;
               !jet && mayRest && tank->UpdateAtRest(stamp, buryTanks, gameDt)) {
      // At rest, it neither drives nor moves unless it holds jet fuel.
      anyMoving = anyMoving || (tank->m_jetFuel > 0.0f && !tank->m_dead && tank->m_state == TankPlaying);
    } else {
      Vector2 accel(0.0f, 0.0f);
      bool jetting = false;
      if (jet)
        JetFlight(gameDt, tank, &accel, &jetting);
      anyJet = anyJet || jetting;
      tank->Update(m_landscape, buryTanks, gameDt, accel.x, accel.y, m_gravity);
      anyDriving = anyDriving || tank->m_driveTime > 0.0f;
      anyMoving = anyMoving || tank->IsMoving();
    }
    if (draw)
      tank->Draw(g_screen, vx, vy, m_highContrast & 0xFF);
    // The smoke of a weak tank draws random numbers, so it runs with drawing off too.
    if (!tank->m_dead && tank->m_health < 0.2f * tank->m_maxHealth)
      TankSmoke(tank, gameDt);
    if (draw && !m_networkGame && tank->m_name == m_previewName)
      DrawTrajectoryPreview(tank, vx, vy);
  }
  m_landscape.EndSteadyHeights();
  m_smoke.TrimPuffs();  // once for all the weak tanks' puffs
  // 8. sounds
  if (m_soundOn) {
    if (anyJet)
      WorldSound("jet.wav", true);
    else
      StopWorldSound("sound\\jet.wav");
    if (anyDriving && !m_movingSound) {
      m_movingSound = 1;
      WorldSound("tank moving.wav", true);
    } else if (!anyDriving && !anyMoving) {  // nothing since the tanks' loop has moved a tank
      m_movingSound = 0;
      StopWorldSound("sound\\tank moving.wav");
    }
  }
  // 9. fallout
  FalloutTick(gameDt);
  // 10.-12. particles, trails, smoke
  UpdateBattleParticles(gameDt);
  // 13. shots
  if (draw)
    DrawShotArrows();
  // 14.-15. help tips and speech balloons
  ShowHelpTips();
  UpdateSpeechBalloons();
  // 16. idle taunt
  m_tauntTimer -= realDt;
  if (m_tauntTimer < 0.0f && !m_winner) {
    m_tauntTimer = 30.0f + 60.0f * ((float)Rand() * (1.0f / 32767.0f));
    Tank* current = CurrentTank();
    if (current && !current->m_dead)
      Say(m_taunts, 60, current);
  }
  // 18. update: the simulation substeps
  for (int i = 0; i < m_shots.Count(); ++i)
    m_shots[i]->m_underground = 0;
  const float subDt = gameDt * 0.05f;
  ShotTargets targets;
  for (int k = 0; k < kSubsteps; ++k)
    UpdateShots(subDt, &volleyTanks, &targets);
  FollowShots();
  UpdateTurn(gameDt);
  // 19. explosions
  UpdateExplosionEffects(gameDt);
  // 20. wind
  UpdateWind(gameDt);
  if (draw)
    g_screen.SetClip(clipX0, clipY0, clipX1, clipY1);
  // 21. overlays
  if (draw && !m_battleOver)
    DrawBattleOverlays();
  // 22. battle flow
  UpdateBattleFlow(realDt, gameDt);
  // 23. countdown and turn timer
  if (m_startCountdown > 0.0f) {
    m_startCountdown -= realDt;
    if (m_startCountdown < 0.0f)
      m_startCountdown = 0.0f;
  } else {
    m_turnTimer += gameDt;
  }
  m_frameHumans = -1;
}

// ================
// Game::DrawDustParticles
// One blended pixel per particle, fading with its age; the screen's outer pixel ring is never touched.
// ================
void Game::DrawDustParticles(Surface& screen, int vx, int vy) {
  int clipX0, clipY0, clipX1, clipY1;
  screen.GetClip(&clipX0, &clipY0, &clipX1, &clipY1);
  for (int i = 0; i < m_particles.Count(); ++i) {
    const Particle& p = m_particles.At(i);
    const int x = (int)p.x - vx, y = (int)p.y - vy;
    if (x < 1 || y < 1 || x > screen.m_width - 2 || y > screen.m_height - 2)
      continue;
    if (x < clipX0 || x >= clipX1 || y < clipY0 || y >= clipY1)
      continue;
    const float f = p.life > 0.0f ? p.age / p.life : 1.0f;
    int alpha = 255 - (int)(f * 255.0f);
    alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    uint16_t& d = screen.m_pixels[y * screen.m_width + x];
    d = Blend565(p.colour, d, AlphaWeight((uint8_t)alpha));
  }
}

void Game::StopSoundByName(const char* name) { StopWorldSound(name); }

void Game::TankSmoke(Tank* tank, float gameDt) {
  m_smoke.PuffUntrimmed(tank->m_pos.x, tank->m_pos.y - 3.0f, 10.0f, 10.0f, 1.0f, gameDt);
}

// The dotted path of the shot the tank would fire now: a dark thick line, then a white one a pixel higher.
void Game::DrawTrajectoryPreview(Tank* tank, int vx, int vy) {
  GrowArray<Vector2> points;
  PredictShotPath(tank, points);
  for (int i = 1; i < points.Count(); ++i)
    g_screen.ThickLine((int)points[i - 1].x - vx, (int)points[i - 1].y - vy, (int)points[i].x - vx,
                       (int)points[i].y - vy, 0x0003);
  for (int i = 1; i < points.Count(); ++i)
    g_screen.Line((int)points[i - 1].x - vx, (int)points[i - 1].y - vy - 1, (int)points[i].x - vx,
                  (int)points[i].y - vy - 1, 0xFFFF);
}
