// TrailSystem: drawing of the exhaust. The plume bitmap is a colour table: its columns run through the first part
// of a particle's life, its rows across the spread of the emission.
#include "game/world/TrailSystem.h"

#include "engine/graphics/Surface.h"

// Until SetPlumeBitmap is called Draw returns at once. A top row of 1 lets the cross of a
// long-lived particle reach one pixel up and still land on row 0.
TrailSystem::TrailSystem() : m_plume(nullptr), m_topRow(1) {
  m_drift = 0.0f;
}

TrailSystem::~TrailSystem() {
  Clear();
}

// Needs n of at least 1, since n = 0 would yield -1; Draw leaves early on an empty bitmap for that
// reason.
static int ClampIndex(int v, int n) {
  return v < 0 ? 0 : (v >= n ? n - 1 : v);
}

void TrailSystem::Draw(Surface& target, int viewX, int viewY, float scale) const {
  const Surface* plume = m_plume;
  if (!plume || plume->Width() == 0 || plume->Height() == 0)
    return;
  const int w = plume->Width(), h = plume->Height();
  for (int i = 0; i < m_particles.Count(); ++i) {
    const Particle& p = m_particles[i];
    const int sy = (int)p.y - viewY;
    if (sy < m_topRow)
      continue;
    const int sx = (int)p.x - viewX;
    // A particle without a lifetime counts as fully aged, which avoids dividing by zero.
    const float f = p.life > 0.0f ? p.age / p.life : 1.0f;
    // Opaque for the first 30 percent of life, then a linear fade: 364.2857 is 255 / 0.7, so f =
    // 0.65 gives 255 - 127 = 128. The clamp stops a particle past its life from wrapping in the
    // uint8_t cast.
    int alpha = f > 0.3f ? 255 - (int)((f - 0.3f) * 364.2857f) : 255;
    alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    const int row = ClampIndex((int)((h - 1) * p.param), h);
    if (p.life > 40.0f) {
      const int c = ClampIndex(p.age < 2.0f ? (int)(p.age * 0.5f * (w - 1)) : w - 1, w);
      const uint16_t colour = plume->Row(row)[c];
      target.PutPixelAlpha(sx, sy, colour, (uint8_t)alpha);
      target.PutPixelAlpha(sx - 1, sy, colour, (uint8_t)alpha);
      target.PutPixelAlpha(sx + 1, sy, colour, (uint8_t)alpha);
      target.PutPixelAlpha(sx, sy - 1, colour, (uint8_t)alpha);
      target.PutPixelAlpha(sx, sy + 1, colour, (uint8_t)alpha);
    } else {
      const int c = ClampIndex(f < 0.2f ? (int)(f * 5.0f * (w - 1)) : w - 1, w);
      const uint16_t colour = plume->Row(row)[c];
      // At scale 1 the circle grows from 3 towards 12 but shrinks over the last quarter: f = 0.875
      // gives 10, then half of it, 5.
      int radius = (int)((9.0f * f + 3.0f) * scale);
      if (f > 0.75f)
        radius = (int)(radius * (1.0f - (f - 0.75f) * 4.0f));
      target.FillCircle(sx, sy, radius, colour, (uint8_t)alpha);
    }
  }
}
