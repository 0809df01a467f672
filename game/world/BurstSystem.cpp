// BurstSystem: the trail step of each spark and the additive drawing of sparks and trails.
#include "game/world/BurstSystem.h"

#include <new>

#include "engine/graphics/Surface.h"

// Every spark owns one BurstTrail through its payload pointer: OnAdd allocates it, UpdateParticle
// overwrites its oldest position, Draw reads it and OnRemove frees it. The payload may be null,
// and then the spark is drawn without a trail.
BurstSystem::BurstSystem() {
  m_drift = 0.5f;
}

// Clearing must happen here, because once the base destructor runs, virtual calls no longer reach
// this class's OnRemove.
BurstSystem::~BurstSystem() {
  Clear();
}

void BurstSystem::OnAdd(Particle& p) {
  BurstTrail* trail = new (std::nothrow) BurstTrail;
  if (trail) {
    trail->slot = 0;
    trail->timer = 0.5f;
    // All slots start at the spawn point, so Draw never reads an unset position.
    for (int k = 0; k < 4; ++k) {
      trail->x[k] = (int)p.x;
      trail->y[k] = (int)p.y;
    }
  }
  p.payload = trail;
}

void BurstSystem::OnRemove(Particle& p) {
  delete static_cast<BurstTrail*>(p.payload);
  p.payload = nullptr;
}

bool BurstSystem::UpdateParticle(Particle& p, float dt) {
  BurstTrail* trail = static_cast<BurstTrail*>(p.payload);
  if (!trail)
    return false;
  trail->timer -= dt;
  if (trail->timer <= 0.0f) {
    trail->timer = 0.5f;
    trail->x[trail->slot] = (int)p.x;
    trail->y[trail->slot] = (int)p.y;
    // The mask wraps 3 to 0, so the slot written next holds the oldest position.
    trail->slot = (trail->slot + 1) & 3;
  }
  return false;
}

void BurstSystem::Draw(Surface& target, int viewX, int viewY) const {
  for (int i = 0; i < m_particles.Count(); ++i) {
    const Particle& p = m_particles[i];
    // Brightness falls from 63 to 0 over the life; at half life it is (255 - 127) >> 2 = 32, which
    // halves each 5-6-5 channel below.
    const int t = (255 - (int)(p.age / p.life * 255.0f)) >> 2;
    const int c = p.colour;
    const uint16_t colour =
        (uint16_t)((((c >> 11) * t / 64) << 11) | ((((c >> 5) & 63) * t / 64) << 5) | ((c & 31) * t / 64));
    const int sx = (int)p.x - viewX, sy = (int)p.y - viewY;
    if ((i & 1) == 0) {
      target.AddPixel(sx, sy, colour);
      target.AddPixel(sx - 1, sy, colour);
      target.AddPixel(sx + 1, sy, colour);
      target.AddPixel(sx, sy - 1, colour);
      target.AddPixel(sx, sy + 1, colour);
    } else {
      target.AddPixel(sx, sy, colour);
      target.AddPixel(sx, sy, colour);
      target.AddPixel(sx + 1, sy, colour);
      target.AddPixel(sx, sy + 1, colour);
      target.AddPixel(sx + 1, sy + 1, colour);
    }
    const BurstTrail* trail = static_cast<const BurstTrail*>(p.payload);
    if (trail)
      for (int k = 0; k < 4; ++k)
        target.AddPixel(trail->x[k] - viewX, trail->y[k] - viewY, colour);
  }
}
