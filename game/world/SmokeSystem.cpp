// SmokeSystem: puffs at a steady rate or in a blast, smoke sources whose puffs live longest in their middle, and the
// drawing of each puff as the smoke bitmap turned, scaled and faded.
#include "game/world/SmokeSystem.h"

#include <new>

#include "engine/core/MathTables.h"
#include "engine/graphics/Surface.h"

// Emits smoke puffs, recycles their payloads and draws them. Steady smoke adds rate times dt to
// m_accumulator, and PuffOwed turns each whole unit into a particle with a SmokePuff payload;
// AddPuffs makes a burst directly. Update ages only the sources and puffs from them, while
// ShiftParticles moves the puffs themselves. Payloads of dropped particles go to m_sparePuffs,
// where NewPuff looks first.
SmokeSystem::SmokeSystem() : m_bitmap(nullptr), m_accumulator(0.0f), m_maxSources(0) {
  m_drift = -0.1f;
  m_maxCount = 128;
  m_sparePuffs.SetGrowStep(128);
}

SmokeSystem::~SmokeSystem() {
  // Has to come before the loop, since clearing hands the live puffs to the spares that the loop
  // then frees.
  Clear();
  for (SmokePuff* puff : m_sparePuffs)
    delete puff;
}

void SmokeSystem::OnAdd(Particle&) {
}

void SmokeSystem::OnRemove(Particle& p) {
  KeepSpare(static_cast<SmokePuff*>(p.payload));
  p.payload = nullptr;
}

void SmokeSystem::KeepSpare(SmokePuff* puff) {
  // If the spare list cannot grow, the puff is freed here, as nothing else would still point to
  // it.
  if (puff && !m_sparePuffs.Append(puff))
    delete puff;
}

SmokePuff* SmokeSystem::AllocatePuff() {
  return new (std::nothrow) SmokePuff;
}

void SmokeSystem::TrimPuffs() {
  // A maximum of 0 or less means no limit. New particles join at the end, so the front holds the
  // oldest: with 130 particles and a maximum of 128, the first two go. Their payloads are saved by
  // hand because RemoveRange does not go through OnRemove.
  const int excess = m_maxCount > 0 ? m_particles.Count() - m_maxCount : 0;
  if (excess <= 0)
    return;
  for (int i = 0; i < excess; ++i)
    KeepSpare(static_cast<SmokePuff*>(m_particles[i].payload));
  m_particles.RemoveRange(0, excess);
}

void SmokeSystem::Clear() {
  m_sources.Clear();
  ParticleSystem::Clear();
}

void SmokeSystem::SetLimits(int maxParticles, int maxSources) {
  m_maxCount = maxParticles;
  m_maxSources = maxSources;
}

void SmokeSystem::AddSource(float x, float y, float rate, float life) {
  // Bounds and limit are copied over each time a source is added, so a change made by SetLimits
  // reaches the sources with the next one.
  m_sources.SetBounds(m_x0, m_y0, m_x1, m_y1);
  m_sources.m_drift = 0.0f;
  m_sources.m_maxCount = m_maxSources;
  m_sources.AddParticle(x, y, 0.0f, 0.0f, 0, life, rate);
}

void SmokeSystem::Puff(float x, float y, float baseLife, float lifeSpread, float rate, float dt) {
  PuffUntrimmed(x, y, baseLife, lifeSpread, rate, dt);
  TrimPuffs();
}

void SmokeSystem::PuffOwed(float x, float y, float baseLife, float lifeSpread) {
  // The remainder is carried over and shared by all callers: 2.5 owed gives puffs at 2.5 and 1.5
  // and leaves 0.5. The count drops even when memory runs out, so the loop ends.
  while (m_accumulator > 1.0f) {
    // A long battle's weak tanks puff dozens of times a frame: the puff's six draws are taken at once, and the
    // particle is written where it lives.
    int r[6];
    RandDraws(r);
    const float vy = Fraction(r[0]) - 3.0f;
    // The fraction spreads the life around its base: base 32, spread 2 and fraction 0.25 give 32 +
    // 1 - 2 = 31.
    const float life = baseLife + Fraction(r[1]) * 2.0f * lifeSpread - lifeSpread;
    const float angle = 360.0f * Fraction(r[2]);
    const float spin = 14.0f * Fraction(r[3]) - 7.0f;
    const float size = 3.0f * Fraction(r[4]) + 8.0f;
    const float growth = 0.2f * Fraction(r[5]) + 0.5f;
    SmokePuff* puff = NewPuff();
    if (puff) {
      *puff = {size, growth, angle, spin};
      if (Particle* p = m_particles.AppendSlot())
        *p = {x, y, 0.0f, vy, 0, 0.0f, life, 0.0f, puff};
      else
        KeepSpare(puff);
    }
    m_accumulator -= 1.0f;
  }
}

void SmokeSystem::AddPuffs(float x, float y, float speed, float life, int count) {
  for (int n = 0; n < count; ++n) {
    Particle p = {x, y, 0.0f, 0.0f, 0, 0.0f, life, 0.0f, nullptr};
    p.vx = RandFraction() * 2.0f * speed - speed;
    p.vy = RandFraction() * 2.0f * speed - speed;
    if (!m_particles.Append(p))
      continue;
    Particle& added = m_particles[m_particles.Count() - 1];
    OnAdd(added);
    const float angle = 360.0f * RandFraction();
    const float spin = 14.0f * RandFraction() - 7.0f;
    const float size = 5.0f * RandFraction() + 10.0f;
    const float growth = 0.2f * RandFraction() + 0.4f;
    SmokePuff* puff = NewPuff();
    if (puff)
      *puff = {size, growth, angle, spin};
    // Without memory the payload stays null; the particle lives on and Draw skips it.
    added.payload = puff;
  }
}

// ================
// SmokeSystem::Update
// Every source puffs at its own rate; the envelope makes its first and last puffs short-lived.
// ================
void SmokeSystem::Update(float dt) {
  m_sources.ShiftParticles(dt, 0.0f, 0.0f);
  for (int i = 0; i < m_sources.Count(); ++i) {
    const Particle& s = m_sources.At(i);
    const float a = s.age, L = s.life;
    // A source of life 40 has its envelope corners at ages 0, 10, 30 and 40. Puff changes only
    // this system's own particles, so the reference to the source stays valid.
    Puff(s.x, s.y, 32.0f * EnvelopeRamp(a, 0.0f, L / 4.0f, L - L / 4.0f, L), 2.0f, s.param, dt);
  }
}

void SmokeSystem::Draw(Surface& target, int viewX, int viewY) const {
  const Surface* b = m_bitmap;
  // A bitmap of zero width would make the scale below divide by zero.
  if (!b || b->Width() == 0)
    return;
  for (int i = 0; i < m_particles.Count(); ++i) {
    const Particle& p = m_particles[i];
    const SmokePuff* puff = static_cast<const SmokePuff*>(p.payload);
    if (!puff)
      continue;
    const int alpha = (int)(EnvelopeRamp(p.age, 0.0f, 0.2f * p.life, 0.3f * p.life, p.life) * 200.0f);
    float size = puff->size;
    // A particle without a life counts as finished, which avoids the division and shrinks it to
    // nothing.
    const float f = p.life > 0.0f ? p.age / p.life : 1.0f;
    // The last 40% of the life shrinks the drawn size to zero, leaving the stored size alone: at f
    // = 0.8 the factor is 1 - 0.2 * 2.5 = 0.5.
    if (f > 0.6f)
      size *= 1.0f - (f - 0.6f) * 2.5f;
    target.DrawTransformed(*b, (int)p.x - viewX, (int)p.y - viewY, b->Width() / 2.0f, b->Height() / 2.0f,
                           CosDegF(puff->angle), SinDegF(puff->angle), size / b->Width(), (uint8_t)alpha,
                           kColourKey);
  }
}
