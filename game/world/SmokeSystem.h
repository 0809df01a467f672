// SmokeSystem: smoke puffs drawn with a turning, growing smoke bitmap, fed directly or by timed smoke sources.
#pragma once
#include "engine/core/GrowArray.h"
#include "game/world/ParticleSystem.h"

class Surface;

// The payload of one puff.
struct SmokePuff {
  float size;      // pixels
  float growth;    // pixels per game second
  float angle;     // degrees
  float spin;      // degrees per game second
};

class SmokeSystem : public ParticleSystem {
public:
                SmokeSystem();
                ~SmokeSystem() override;

  void          OnAdd(Particle& p) override;
  void          OnRemove(Particle& p) override;
  bool          UpdateParticle(Particle& p, float dt) override { TurnAndGrow(p, dt); return false; }
  // ShiftParticles with the puffs turned and grown directly: the list is full of them in a long battle.
  void          ShiftParticles(float dt, float ax, float ay) {
                  ShiftParticlesWith(dt, ax, ay, [](Particle& p, float t) { TurnAndGrow(p, t); return false; });
                }
  void          Clear() override;                        // the sources too

  void          SetBitmap(Surface* bitmap) { m_bitmap = bitmap; }
  void          SetLimits(int maxParticles, int maxSources);
  void          AddSource(float x, float y, float rate, float life);
  void          Puff(float x, float y, float baseLife, float lifeSpread, float rate, float dt);
  // Puff without the trim to the maximum count: a caller puffing many times in a row trims once afterwards, which
  // leaves the same particles in the same order (the oldest go first either way) without shifting the list each time.
  void          PuffUntrimmed(float x, float y, float baseLife, float lifeSpread, float rate, float dt) {
    m_accumulator += rate * dt;
    if (m_accumulator > 1.0f)
      PuffOwed(x, y, baseLife, lifeSpread);
  }
  // TrimTo(0), the dropped puffs kept for the next ones without a call each.
  void          TrimPuffs();
  void          AddPuffs(float x, float y, float speed, float life, int count);
  void          Update(float dt);
  void          Draw(Surface& target, int viewX, int viewY) const;

  ParticleSystem m_sources;                              // a source's param is its puff rate
  // Puffs of removed particles, kept for the next ones: a long battle's weak tanks puff dozens a frame, each pushing
  // the oldest out of the list.
  GrowArray<SmokePuff*> m_sparePuffs;
  Surface*      m_bitmap;                                // from the image cache, not owned
  float         m_accumulator;                           // puffs owed by the steady emitter
  int32_t       m_maxSources;

private:
  static void   TurnAndGrow(Particle& p, float dt) {
                  if (SmokePuff* puff = static_cast<SmokePuff*>(p.payload)) {
                    puff->angle += puff->spin * dt;
                    puff->size += puff->growth * dt;
                  }
                }
  SmokePuff*    NewPuff() {                              // a spare one, or a new one; null without memory
                  const int n = m_sparePuffs.Count();
                  if (n == 0)
                    return AllocatePuff();
                  SmokePuff* puff = m_sparePuffs[n - 1];
                  m_sparePuffs.m_count = n - 1;
                  return puff;
                }
  static SmokePuff* AllocatePuff();
  void          KeepSpare(SmokePuff* puff);              // into the spares, or freed without memory for them
  void          PuffOwed(float x, float y, float baseLife, float lifeSpread);  // while the accumulator is over 1
};
