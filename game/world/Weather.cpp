// Weather: the refill of rain and snow and their drawing as short streaks and small flakes.
#include "game/world/Weather.h"

#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

Weather::Weather() : m_kind(WeatherNone), m_amount(100) {
  m_drift = 0.2f;
}

Weather::~Weather() {
  Clear();
}

// a + rand() % (b - a); an empty range gives 0 without a draw.
static int RandRange(int a, int b) {
  return a == b ? 0 : a + Rand() % (b - a);
}

// ================
// Weather::Update
// Rain starts along the top row once the sky is filled; an empty sky, or a full spawn, fills its whole height.
// ================
void Weather::Update(float windX, float windY, bool fullSpawn) {
  (void)windY;
  if (m_kind == WeatherNone)
    return;
  const bool anywhere = fullSpawn || Count() == 0;
  const int n = m_amount - Count();
  for (int k = 0; k < n; ++k) {
    if (m_kind == WeatherRain) {
      const float x = (float)RandRange(m_x0, m_x1);
      const float y = (float)(anywhere ? RandRange(m_y0, m_y1) : RandRange(m_y0, m_y0 + 1));
      const float vy = 10.0f * RandFraction() + 30.0f;
      const float vx = windX * 5.0f + 4.0f * RandFraction() - 2.0f;
      const int r = 30 + Rand() % 10;
      const int g = 30 + Rand() % 10;
      const int b = 60 + Rand() % 10;
      Particle p = {x, y, vx, vy, Pack565(r, g, b), 0.0f, 1000.0f, 0.0f, nullptr};
      m_particles.Append(p);
    } else if (m_kind == WeatherSnow) {
      const float y = (float)RandRange(m_y0, m_y1);
      const float x = (float)RandRange(m_x0, m_x1);
      const float vy = 2.0f * RandFraction() + 1.0f;
      const float vx = 8.0f * RandFraction() - 4.0f;
      Particle p = {x, y, vx, vy, 0, 0.0f, 1000.0f, 0.0f, nullptr};
      m_particles.Append(p);
    }
  }
}

static void AddRgb(Surface& target, int x, int y, int r, int g, int b) {
  target.AddPixel(x, y, (uint16_t)((r << 11) | (g << 5) | b));
}

// Drops within one pixel of the edge are skipped.
void Weather::Draw(Surface& target, int viewX, int viewY) const {
  if (m_kind != WeatherRain && m_kind != WeatherSnow)
    return;
  const int w = target.Width(), h = target.Height();
  for (int i = 0; i < m_particles.Count(); ++i) {
    const Particle& p = m_particles[i];
    const int sx = (int)p.x - viewX, sy = (int)p.y - viewY;
    if (sx < 1 || sx > w - 2 || sy < 1 || sy > h - 2)
      continue;
    if (m_kind == WeatherRain) {
      // The streak reaches two rows above and below its drop; rows off the target are cut.
      for (int dy = -2; dy <= 2; ++dy)
        if (sy + dy >= 0 && sy + dy < h)
          target.AddPixel(sx, sy + dy, p.colour);
      if (sy + 2 < h)
        target.AddPixel(sx, sy + 2, p.colour);
    } else {
      AddRgb(target, sx - 1, sy + 1, 5, 10, 5);
      AddRgb(target, sx, sy + 1, 12, 25, 12);
      AddRgb(target, sx - 1, sy, 6, 12, 6);
      AddRgb(target, sx, sy, 7, 15, 7);
    }
  }
}
