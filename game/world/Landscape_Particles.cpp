// Landscape and particles: the helpers that keep weather, bursts, trails and smoke in touch with the ground.
#include "engine/core/MathTables.h"
#include "game/world/Landscape.h"
#include "game/world/ParticleSystem.h"

void Landscape::RemoveParticlesBelow(ParticleSystem& system) const {
  if (m_width == 0)
    return;
  for (int i = 0; i < system.Count(); ++i) {
    const Particle& p = system.At(i);
    if ((int)p.y >= HeightAt((int)p.x))
      system.RemoveAt(i);
  }
}

void Landscape::RemoveParticlesOffSurface(ParticleSystem& system) const {
  const int limit = m_height / 30;
  for (int i = 0; i < system.Count(); ++i) {
    const Particle& p = system.At(i);
    float d = (float)HeightAt((int)p.x) - p.y;
    if (d < 0.0f)
      d = -d;
    if (d > (float)limit)
      system.RemoveAt(i);
  }
}

// A particle at or below the surface is put on it and turned along it, whichever way it was already heading.
void Landscape::SlideParticles(ParticleSystem& system, float speedFactor) const {
  for (int i = 0; i < system.Count(); ++i) {
    Particle& p = system.At(i);
    const int x = (int)p.x;
    const int h = HeightAt(x);
    if ((int)p.y < h)
      continue;
    const Vector2 n0 = Normal(x);
    const Vector2 n(-n0.x, -n0.y);
    Vector2 t1(-n.y, n.x), t2(n.y, -n.x);
    Vector2 t = t1.x * p.vx + t1.y * p.vy > 0.0f ? t1 : t2;
    const float speed = ApproxLength(p.vx, p.vy) * speedFactor;
    t.Normalize();
    p.vx = t.x * speed;
    p.vy = t.y * speed;
    p.y = (float)h;
  }
}
