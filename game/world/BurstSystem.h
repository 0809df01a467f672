// BurstSystem: firework sparks, each dragging a short trail of four remembered positions.
#pragma once
#include "game/world/ParticleSystem.h"

class Surface;

// The payload of one spark: the positions it passed, refreshed one slot every half game second.
struct BurstTrail {
  int32_t slot;        // 0..3, the next position to overwrite
  float timer;
  int32_t x[4];
  int32_t y[4];
};

class BurstSystem : public ParticleSystem {
public:
                BurstSystem();
                ~BurstSystem() override;

  void          OnAdd(Particle& p) override;
  void          OnRemove(Particle& p) override;
  bool          UpdateParticle(Particle& p, float dt) override;

  void          Draw(Surface& target, int viewX, int viewY) const;
};
