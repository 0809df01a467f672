// Battle visual effects: shot exhaust, explosion sprites and nuke shock waves, floating damage numbers, victory
// flags, fireworks, bitmap bursts and the destruction of a tank. Every emission runs whether or not anything is
// drawn, so a battle draws the same random numbers with drawing on and off.
#include "engine/core/MathTables.h"
#include "engine/graphics/ColourEffects.h"
#include "engine/graphics/Pixel565.h"
#include "game/app/Game.h"
#include "game/world/ShockWave.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"
#include "host/Clock.h"

namespace {

// The exhaust of each trail type: a count factor, the position spread, speed and life, and the half angle.
struct ExhaustStyle {
  // The type is compared for exact equality with the weapon's trail value, so a value such as 2.5
  // matches no row and leaves no exhaust.
  float type, factor;
  int spread;
  float speedFactor, life, halfAngle;
};

const ExhaustStyle kExhaust[] = {
    {2, 50, 1, 0.1f, 32, 9}, {3, 32, 0, 0.1f, 25, 7}, {4, 15, 0, 0.1f, 25, 6},
    {5, 20, 0, 0.1f, 20, 5}, {6, 40, 0, 0.0f, 100, 2},
};

const char* const kBurstPictures[8] = {
    "bursts\\circle.bmp", "bursts\\delta.bmp", "bursts\\pentagon.bmp", "bursts\\hexagon.bmp",
    "bursts\\octagon.bmp", "bursts\\star1.bmp", "bursts\\star2.bmp", "bursts\\ring.bmp"};

// Scales each channel by t / 64 on its own: t = 64 keeps the colour, and red 31 at t = 32 becomes
// 15. A t above 64 could carry a bright channel into its neighbour's bits.
uint16_t Scale565(uint16_t c, int t) {
  return (uint16_t)((((c >> 11) * t / 64) << 11) | ((((c >> 5) & 63) * t / 64) << 5) | ((c & 31) * t / 64));
}

// rand() % (2h) - h, no draw when h is 0.
int Jitter(int h) {
  // The result runs from -h to h - 1, so h = 10 gives -10 to 9.
  return h > 0 ? Rand() % (2 * h) - h : 0;
}

uint16_t ExplosionColour(const WeaponDef& w) {
  return Pack565((int)w.Value(WvIrRed), (int)w.Value(WvIrGreen), (int)w.Value(WvIrBlue));
}

}  // namespace

// ================
// Game::ShotExhaust
// ================
void Game::ShotExhaust(float dt, Shot* shot, WeaponDef* weapon) {
  if (!m_trailsOn || !shot || !weapon)
    return;
  // On the way down only tracers keep their exhaust.
  if (shot->m_descending && weapon->Ext() != ExtTracer)
    return;
  const float type = weapon->Value(WvTrailType);
  if (!(type > 1.0f))
    return;
  const ExhaustStyle* style = nullptr;
  for (const ExhaustStyle& s : kExhaust)
    if (s.type == type)
      style = &s;
  if (!style)
    return;
  // The exhaust points against the flight, and the half angle is laid on both sides of it, so type
  // 2 covers 18 degrees.
  const float a = VectorAngle(shot->m_vel.x, shot->m_vel.y) - 180.0f;
  const float v = ApproxLength(shot->m_vel.x, shot->m_vel.y);
  const Vector2 tail = shot->TailPoint();
  const int sx = (int)tail.x, sy = (int)tail.y;
  if (sx < m_trails.m_x0 || sx >= m_trails.m_x1 || sy < m_trails.m_y0 || sy >= m_trails.m_y1)
    return;
  // Speed times dt is the distance flown, so the density follows the path and not the frame rate:
  // type 2 asks for 0.04 * 50 = 2 particles per unit flown.
  const int count = shot->TakeWholeCount(0.04f * v * dt * style->factor);
  const float speed = style->speedFactor * v;
  m_trails.Emit((float)sx, (float)sy, style->spread, count, speed, speed, style->life, style->life,
                a - style->halfAngle, a + style->halfAngle, 0, 0, 0, 0);
}

// ================
// Game::StartExplosionVisuals
// ================
void Game::StartExplosionVisuals(const Vector2& point, WeaponDef* weapon) {
  if (!m_flaresOn || !weapon)
    return;
  // A reference to the weapon's own slot, so a picture loaded here is kept for its later
  // explosions. A failed load leaves the slot null and is tried again next time.
  Surface*& picture = weapon->m_bitmaps[WbExpBitmap];
  if (!picture && !weapon->m_bitmapPaths[WbExpBitmap].IsEmpty())
    picture = WorldImage(weapon->m_bitmapPaths[WbExpBitmap].c_str());
  if (m_explosionWaves && weapon->m_type == "NUKE") {
    // Clearing first means a new nuke replaces the wave of an earlier one.
    ClearFlashEffects();
    // The growth rate follows the screen width within limits: 800 gives 125, while widths below
    // 512 give 80 and widths above 1280 give 200.
    float side = m_screenWidth * 0.15625f;
    side = side < 80.0f ? 80.0f : (side > 200.0f ? 200.0f : side);
    Surface* normals = WorldImage("effects\\explosion1.bmp");
    if (!normals)
      return;
    ShockWave* wave = new ShockWave;
    // If the map can't be created the wave is still queued; DrawShockWave skips a wave whose map
    // has no pixels.
    if (wave->offsetMap.Create(normals->Width(), normals->Height()))
      BuildOffsetMap(g_screen, *normals, wave->offsetMap, 0.5f, 70.0f);
    wave->position = point;
    wave->growth = Vector2(side, side);
    wave->life = m_updateScale * 2.5f;
    // The list owns its waves and ClearFlashEffects deletes them, so a wave that was not appended
    // must be freed here.
    if (!m_shockWaves.Append(wave))
      delete wave;
  }
  // A life of 0 lets the flare style choose its own. A null picture emits nothing.
  m_flares.Emit(picture, point.x, point.y, weapon->Value(WvRadius) * m_blastScale, (int)weapon->Value(WvExpType),
                0.0f, ExplosionColour(*weapon));
}

// Each wave is deleted before its pointer leaves the list, as the list holds bare pointers.
void Game::ClearFlashEffects() {
  while (m_shockWaves.Count() > 0) {
    delete m_shockWaves[0];
    m_shockWaves.RemoveRange(0, 1);
  }
}

void Game::ClearFlares() {
  m_flares.Clear();
}

// Advances one wave. The age is only counted up here and not compared with the life.
void Game::UpdateShockWaves(ShockWave* wave, float dt) {
  wave->position.x += wave->velocity.x * dt;
  wave->position.y += wave->velocity.y * dt;
  wave->size.x += wave->growth.x * dt;
  wave->size.y += wave->growth.y * dt;
  wave->age += dt;
}

// Reads from the copy and writes to the target, so displaced pixels come from the picture as it
// was before this wave. Half the size is taken off because the position is the wave's centre.
void Game::DrawShockWave(ShockWave* wave, Surface& target, const Surface& copy, int viewX, int viewY) {
  if (!wave->offsetMap.m_pixels)
    return;
  const float w = wave->size.x, h = wave->size.y;
  OffsetMapBlit(copy, target, wave->offsetMap, (int)(wave->position.x - w * 0.5f - viewX),
                (int)(wave->position.y - h * 0.5f - viewY), (int)w, (int)h);
}

// The jitter of -20 to 19 across and -12 to 11 down keeps repeated numbers on one tank from piling
// up. With fading on, a lifetime of 20 means ten opaque units and ten fading ones.
void Game::ShowDamageNumber(float x, float y, int value) {
  const int dx = Rand() % 40 - 20;
  const int dy = Rand() % 24 - 12;
  m_floatingNumbers.AddNumber(x + dx, y + dy, value, 1.0f, (float)(m_landscape.LandWidth() - 1), 20.0f);
}

// ================
// Game::DrawVictoryFlag
// The flag climbs its pole over about three seconds after the battle; its cloth waves with the real clock.
// ================
void Game::DrawVictoryFlag(int x, int y, uint16_t colour, int index) {
  Surface& s = g_screen;
  const float t = m_battleOverTime;
  // Each further flag takes 0.05 longer to rise. Flag 0 at t = 1.5 has its top at y - 22 - 15 = y
  // - 37; the climb ends at 45 + 15 = 60, so it meets the resting place without a jump.
  const float rise = 3.0f + 0.05f * index;
  const int top = t < rise ? y - (int)(t / rise * 45.0f) - 15 : y - 60;
  const uint16_t dark = (uint16_t)((((colour >> 11) >> 1) << 11) | ((((colour >> 5) & 63) >> 1) << 5) |
                                   ((colour & 31) >> 1));
  const float speed = 0.05f * index + 0.5f;
  const uint32_t ticks = host::GetTickCount();
  for (int j = 0; j < 20; ++j) {
    // Each column lags 10 degrees behind the last and its swing grows with j, so the cloth is
    // still at the pole and moves up to 2 pixels at the free edge. The top and bottom edges move
    // in opposite directions.
    const int angle = (int)((float)ticks * speed + 10.0f * j);
    const float sine = SinDeg(angle);
    const int o = (int)(0.05f * j * 3.0f * sine);
    s.PutPixel(x + j, top + o, dark);
    s.PutPixel(x + j, top - o + 15, dark);
    // The shade stays between 45 and 63 for columns 0 to 18, within the 64 that Scale565 can take;
    // a sine of 1 at j = 18 gives (255 - 72) >> 2 = 45.
    const int b = (255 - (int)((0.15f * j * sine + 3.0f) * 0.1f * 127.0f)) >> 2;
    const uint16_t cloth = j == 19 ? dark : Scale565(colour, b);
    s.VLine(x + j, top + o + 1, top - o + 15, cloth, 255);
  }
  // The pole is drawn last so that it covers the cloth's first column.
  s.VLine(x - 2, y - 60, y, 0x2104, 255);
  s.VLine(x - 1, y - 60, y, 0x4208, 255);
  s.VLine(x, y - 60, y, 0x2104, 255);
  s.HLine(y - 60, x - 3, x + 2, 0x4208, 255);
}

// ================
// Game::Fireworks
// ================
void Game::Fireworks(float dt) {
  // The first call arms a wait of six update scales; after that each gap is a random part of
  // three.
  if (!m_fireworksArmed) {
    m_fireworksTimer = 6.0f * m_updateScale;
    m_fireworksArmed = 1;
  }
  m_fireworksTimer -= dt;
  if (m_fireworksTimer < 0.0f) {
    m_fireworksTimer = RandFraction() * 3.0f * m_updateScale;
    const int width = m_screenWidth > 0 ? m_screenWidth : 1;
    const int x = (int)m_viewX + Rand() % width;
    const int h = m_landscape.HeightAt(x);
    // A height of 0 or less would break the modulo, so it gives row 0 without a draw.
    const int y = h > 0 ? Rand() % h : 0;
    const char* name = kBurstPictures[Rand() % 8];
    WorldSound(Rand() % 2 == 0 ? "Slapthunder1.wav" : "Slapthunder2.wav", false);
    Surface* picture = WorldImage(name);
    if (picture)
      BitmapBurst(m_bursts, *picture, x, y, 0.0f, 4.0f, 14.0f);
  }
  // The sparks still move and are removed at the land while drawing is off; only the Draw call is
  // held back.
  if (m_debrisOn) {
    m_bursts.ShiftParticles(dt, 0.7f * m_wind.x, 0.7f * m_wind.y);
    m_landscape.RemoveParticlesBelow(m_bursts);
    if (!m_drawingOff)
      m_bursts.Draw(g_screen, (int)m_viewX, (int)m_viewY);
  }
}

// ================
// Game::BitmapBurst
// Every lit pixel of the picture becomes a spark flying away from its centre.
// ================
void Game::BitmapBurst(ParticleSystem& system, const Surface& picture, int x, int y, float minSpeed,
                       float maxSpeed, float life) {
  const int W = picture.Width(), H = picture.Height();
  if (!picture.m_pixels)
    return;
  const int x0 = x - W / 2, y0 = y - H / 2;
  for (int r = 0; r < H; ++r) {
    // One vertical shift of 0 or 1 serves the whole row, while the horizontal shift is drawn for
    // each pixel; both roughen the picture's regular grid.
    const int j = Rand() % 2;
    for (int c = 0; c < W; ++c) {
      // Colour 0 counts as unlit and uses no random numbers, so the number of draws depends on the
      // picture.
      const uint16_t p = picture.Row(r)[c];
      if (p == 0)
        continue;
      const int a = Rand() % 2;
      const int b = Rand() % 2;
      const int e = Rand() % 2;
      Vector2 dir((float)(c - W / 2 + e), (float)(r - H / 2 + b));
      dir.Normalize();
      const float speed = minSpeed + RandFraction() * (maxSpeed - minSpeed);
      system.AddParticle((float)(x0 + c + a), (float)(y0 + r + j), dir.x * speed, dir.y * speed, p, life, 0.0f);
    }
  }
}

// ================
// Game::DestroyTank
// ================
void Game::DestroyTank(Tank* tank) {
  if (!tank)
    return;
  // The tank is marked dead and stopped before the server sends it, so the send follows both
  // changes.
  tank->m_dead = 1;
  tank->StopMove();
  if (m_networkGame && m_isServer)
    NetSendTank(tank);
  WorldSound("tank explode.wav", false);
  Surface* flare = m_flaresOn ? WorldImage("flares\\09.bmp") : nullptr;
  if (flare) {
    const int h = (int)(tank->m_bodySize.x * 0.5f);
    // Drawing x and y in separate statements fixes their order; as arguments of one call they
    // could be evaluated either way round.
    int ox = Jitter(h);
    int oy = Jitter(h);
    // Style 2 at size 80 makes a ring of 40 sprites 40 to 64 from the centre and one large sprite;
    // style 3 at size 40 below fills a disc of radius 28 with 80 sprites.
    m_flares.Emit(flare, tank->m_pos.x + ox, tank->m_pos.y + oy, 80.0f, 2, 0.0f, 0xFFFF);
    ox = Jitter(h);
    oy = Jitter(h);
    m_flares.Emit(flare, tank->m_pos.x + ox, tank->m_pos.y + oy, 40.0f, 3, 0.0f, 0xFFFF);
  }
  if (m_drawSmoke) {
    m_smoke.AddPuffs(tank->m_pos.x, tank->m_pos.y, 2.0f, 15.0f, 60);
    // Seven smoke sources, at offsets -10, -7 and so on up to 8.
    for (int dx = -10; dx <= 10; dx += 3)
      m_smoke.AddSource(tank->m_pos.x + dx, tank->m_pos.y, 1.0f, 150.0f);
  }
}

// Without a winner nothing is destroyed; otherwise the winner's whole team is spared, not just the
// winner.
void Game::DestroyLosers() {
  if (!m_winner)
    return;
  WorldSound("tank explode.wav", false);
  const int team = m_winner->m_team;
  for (Tank* tank : m_tanks)
    if (tank && tank->m_team != team)
      DestroyTank(tank);
}

// ---- the small emitters the shot and turn code call

void Game::AddCraterSmoke(int x, int y, float rate, float life) {
  m_smoke.AddSource((float)x, (float)y, rate, life);
}

void Game::EmitMuzzleFlare(Tank* tank) {
  if (!tank || !m_flaresOn)
    return;
  Surface* flare = m_flareBitmap ? m_flareBitmap : WorldImage("flares\\04.bmp");
  // The size of 0 has no effect, because style 1 uses a fixed size.
  m_flares.Emit(flare, tank->m_muzzle.x, tank->m_muzzle.y, 0.0f, 1, 0.0f, 0xFFFF);
}

void Game::EmitMuzzleSmoke(Tank* tank, float amount) {
  if (!tank || !m_drawSmoke)
    return;
  m_smoke.AddPuffs(tank->m_muzzle.x, tank->m_muzzle.y, amount, 15.0f, 30);
}
