// ParticleSystem: a list of plain particle records with one per-frame update that moves, ages and culls them, the
// general emitter, and four virtual hooks the smoke, trail, flare, burst and weather systems refine.
#pragma once
#include <cstdint>

#include "engine/core/Random.h"
#include "game/world/Particle.h"
#include "game/world/ParticleList.h"

// 0 before t0, up from 0 to 1 over t0..t1, 1 over t1..t2, down to 0 over t2..t3, 0 from t3 on.
float EnvelopeRamp(float t, float t0, float t1, float t2, float t3);

// A uniform draw in 0..1 of the game's generator.
inline float Fraction(int draw) { return (float)draw * (1.0f / 32767.0f); }  // a draw of Rand() as 0..1
inline float RandFraction() { return Fraction(Rand()); }

class ParticleSystem {
public:
                ParticleSystem();
  virtual       ~ParticleSystem();

  // --- hooks, in slot order
  virtual void  OnAdd(Particle& p);                      // base: TrimTo(0)
  virtual void  OnRemove(Particle& p);                   // base: nothing
  virtual bool  UpdateParticle(Particle& p, float dt);   // true removes; base: false
  virtual void  Clear();                                 // OnRemove for each, then the list is freed

  void          SetBounds(int x0, int y0, int x1, int y1);
  void          ShiftParticles(float dt, float ax, float ay) {
                  ShiftParticlesWith(dt, ax, ay, [this](Particle& p, float t) { return UpdateParticle(p, t); });
                }
  void          TrimTo(int n);                           // oldest go first; n 0 means the maximum count
  void          RemoveAt(int& index);                    // index steps back for a forward scan
  void          Emit(float x, float y, int posSpread, int count, float minSpeed, float maxSpeed, float minLife,
                     float maxLife, float minAngle, float maxAngle, int red, int green, int blue, int colourSpread);
  void          AddParticle(float x, float y, float vx, float vy, uint16_t colour, float life, float param);

  int           Count() const { return m_particles.Count(); }
  Particle&     At(int i) { return m_particles[i]; }
  const Particle& At(int i) const { return m_particles[i]; }

  ParticleList  m_particles;                            // grow step 128
  int32_t       m_x0, m_y0, m_x1, m_y1;                  // a particle dies when its truncated position leaves
  float         m_drift;                                 // vertical pull per game second
  int32_t       m_maxCount;                              // 0: unlimited
  bool          m_keepOrder;

protected:
  // ShiftParticles with the per-particle hook given: a system that knows its own hook calls it directly, since its
  // lists hold up to hundreds of particles a frame.
  template <class Hook>
  void          ShiftParticlesWith(float dt, float ax, float ay, Hook&& updateParticle);

private:
                ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;
};

// ================
// ParticleSystem::ShiftParticlesWith
// The stored drift is only read: weather and smoke keep theirs across frames.
// ================
template <class Hook>
void ParticleSystem::ShiftParticlesWith(float dt, float ax, float ay, Hook&& updateParticle) {
  const bool accel = ax != 0.0f || ay != 0.0f;
  const bool drift = m_drift != 0.0f;
  for (int i = 0; i < m_particles.Count(); ++i) {
    Particle& p = m_particles[i];
    if (accel) {
      p.vx += ax * dt;
      p.vy += ay * dt;
    }
    if (drift)
      p.vy += m_drift * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.age += dt;
    const int ix = (int)p.x, iy = (int)p.y;
    if (ix < m_x0 || ix >= m_x1 || iy < m_y0 || iy >= m_y1 || p.age > p.life) {
      RemoveAt(i);
      continue;
    }
    if (updateParticle(p, dt))
      RemoveAt(i);
  }
}
