// Beam weapons: the rotated beam mask stamped into the land once (short beam) or step by step along the aim until
// it leaves the land (long beam), and the damage to every tank the beam passes, once per tank and never the owner.
#include <cmath>

#include "engine/core/MathTables.h"
#include "game/app/Game.h"
#include "game/world/Beams.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

bool CopyPointerList(GrowArray<Tank*>& destination, const GrowArray<Tank*>& source) {
  return destination.Copy(source) != 0;
}

void RemovePointer(GrowArray<Tank*>& list, Tank* pointer) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == pointer) {
      list.RemoveRange(i, 1);
      return;
    }
}

int FindPointer(const GrowArray<Tank*>& list, const Tank* pointer) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == pointer)
      return i;
  return -1;
}

bool SegmentPointDistance(const Vector2& point, const Vector2& a, const Vector2& b, float* squaredDistance) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  if (len2 < 0.01f)
    return false;
  const float t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / len2;
  if (t < 0.0f || t > 1.0f)
    return false;
  const float px = a.x + t * dx - point.x, py = a.y + t * dy - point.y;
  *squaredDistance = px * px + py * py;
  return true;
}

// ================
// Game::DamageTankByShot
// One shot's damage to one tank, as the impact and the beams give it: the variance by tank id, weapon and shot
// number (in floats, so a beam and a blast of one shot spread alike), the client's rule that only the server decides
// deaths, the floating number and the owner's credit.
// ================
int Game::DamageTankByShot(Shot* shot, Tank* tank, float kickScale) {
  const float v = (float)(((int)tank->m_id + shot->m_weapon->m_index + m_shotNumber) % 32) * 0.0625f - 1.0f;
  const int result = shot->DamageTank(*tank, m_blastScale, v, kickScale);
  if (m_networkGame && !m_isServer && tank->m_health <= 0.0f)
    tank->m_health = 1.0f;
  if (!tank->m_dead) {
    if (m_showPoints && result != 0)
      ShowDamageNumber(tank->m_pos.x, tank->m_pos.y, result);
    CreditDamage(shot->m_owner, tank, result);
  }
  return result;
}

// ================
// Game::BeamDamage
// ================
void Game::BeamDamage(GrowArray<Tank*>& hitList, Shot* shot, int ax, int ay, int bx, int by, int halfWidth) {
  if (!shot || !shot->m_weapon)
    return;
  const Vector2 a((float)ax, (float)ay), b((float)bx, (float)by);
  const float kickScale = (float)m_kickback * m_speedScale / 3.0f;
  for (Tank* tank : m_tanks) {
    if (!tank || tank == shot->m_owner || FindPointer(hitList, tank) < 0)
      continue;
    const float reach = (float)halfWidth + 1.2f * tank->m_radius;
    float d2;
    if (!SegmentPointDistance(tank->Centre(), a, b, &d2) || d2 > reach * reach)
      continue;
    RemovePointer(hitList, tank);
    DamageTankByShot(shot, tank, kickScale);
  }
}

// ================
// Game::FireBeam
// The mask is turned once into the stamp and reused for every cut along a long beam. A beam whose step would not
// move its start by a whole pixel cuts once: stepping it could never leave the land.
// ================
void Game::FireBeam(Shot* shot, Surface* mask, int x, int y, float pivotX, float pivotY, float angle, float scale,
                    bool repeat) {
  if (!mask || !mask->m_pixels || mask->Width() == 0 || mask->Height() == 0)
    return;
  const int w = mask->Width(), h = mask->Height();
  const int D = (int)std::sqrt((double)(w * w + h * h));
  if (D <= 0 || !m_beamStamp.Create(D, D))
    return;
  m_beamStamp.Fill(0xFFFF);
  const float c = CosDegF(-angle), s = SinDegF(-angle);
  m_beamStamp.DrawTransformed(*mask, D / 2, D / 2, w / 2.0f, h / 2.0f, c, s, scale, 255, kColourKey);
  MarkShadowedPixels(m_beamStamp);

  const float ox = pivotX - w / 2.0f, oy = pivotY - h / 2.0f;
  float tx = x - D / 2 - (ox * c - oy * s);
  float ty = y - D / 2 - (ox * s + oy * c);
  const float vx = w * scale * c, vy = w * scale * s;

  GrowArray<Tank*> hitList;
  CopyPointerList(hitList, m_tanks);
  if (!repeat) {
    m_landscape.CarveBeam(m_beamStamp, (int)tx, (int)ty);
    BeamDamage(hitList, shot, x, y, (int)(x + vx), (int)(y + vy), h / 2);
    return;
  }
  const float margin = w * scale;
  const float W = (float)m_landscape.LandWidth(), H = (float)m_landscape.LandHeight();
  int sx = x, sy = y;
  while (-margin < sx && sx < W + margin && -margin < sy && sy < H + margin) {
    const int ex = (int)(sx + vx), ey = (int)(sy + vy);
    m_landscape.CarveBeam(m_beamStamp, (int)tx, (int)ty);
    BeamDamage(hitList, shot, sx, sy, ex, ey, h / 2);
    if (ex == sx && ey == sy)
      break;
    tx += vx;
    ty += vy;
    sx = ex;
    sy = ey;
  }
}
