// ParticleSystem: the per-frame update, trimming and removal, and the general emitter shared by every system.
#include "game/world/ParticleSystem.h"

#include "engine/core/MathTables.h"
#include "engine/graphics/Pixel565.h"

float EnvelopeRamp(float t, float t0, float t1, float t2, float t3) {
  if (t < t0 || t >= t3)
    return 0.0f;
  if (t < t1)
    return (t - t0) / (t1 - t0);
  if (t <= t2)
    return 1.0f;
  return (t3 - t) / (t3 - t2);
}

ParticleSystem::ParticleSystem()
    : m_x0(0), m_y0(0), m_x1(0), m_y1(0), m_drift(0.2f), m_maxCount(0), m_keepOrder(false) {
  m_particles.SetGrowStep(128);
}

ParticleSystem::~ParticleSystem() {
  // A subclass destructor runs its own Clear first; this one frees whatever the base knows.
  ParticleSystem::Clear();
}

void ParticleSystem::OnAdd(Particle&) {
  TrimTo(0);
}

void ParticleSystem::OnRemove(Particle&) {
}

bool ParticleSystem::UpdateParticle(Particle&, float) {
  return false;
}

void ParticleSystem::Clear() {
  for (int i = 0; i < m_particles.Count(); ++i)
    OnRemove(m_particles[i]);
  m_particles.Free();
}

void ParticleSystem::SetBounds(int x0, int y0, int x1, int y1) {
  m_x0 = x0;
  m_y0 = y0;
  m_x1 = x1;
  m_y1 = y1;
}

void ParticleSystem::TrimTo(int n) {
  const int limit = n != 0 ? n : m_maxCount;
  if (limit <= 0 || m_particles.Count() <= limit)
    return;
  const int excess = m_particles.Count() - limit;
  for (int i = 0; i < excess; ++i)
    OnRemove(m_particles[i]);
  m_particles.RemoveRange(0, excess);
}

void ParticleSystem::RemoveAt(int& index) {
  if (index < 0 || index >= m_particles.Count())
    return;
  OnRemove(m_particles[index]);
  if (m_keepOrder) {
    m_particles.RemoveRange(index, 1);
    --index;
  } else {
    m_particles.RemoveAtSwap(index);
  }
}

void ParticleSystem::AddParticle(float x, float y, float vx, float vy, uint16_t colour, float life, float param) {
  Particle p = {x, y, vx, vy, colour, 0.0f, life, param, nullptr};
  if (!m_particles.Append(p))
    return;
  OnAdd(m_particles[m_particles.Count() - 1]);
}

static int ClampChannel(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// ================
// ParticleSystem::Emit
// The draws come in a fixed order per particle (angle, speed, the two jittered directions, colour, y, x, life) so
// a battle replays the same from its seed. A span of no whole degree emits straight along the minimum angle with
// param 0 rather than dividing by zero.
// ================
void ParticleSystem::Emit(float x, float y, int posSpread, int count, float minSpeed, float maxSpeed, float minLife,
                          float maxLife, float minAngle, float maxAngle, int red, int green, int blue,
                          int colourSpread) {
  const int a0 = (int)minAngle;
  const int span = (int)maxAngle - a0;
  for (int n = 0; n < count; ++n) {
    const int a = span != 0 ? a0 + Rand() % span : a0;
    const float speed = minSpeed + RandFraction() * (maxSpeed - minSpeed);
    const float dirX = JitterCosDeg(a);
    const float dirY = JitterSinDeg(a);
    int r = red, g = green, b = blue;
    if (colourSpread > 0) {
      r += Rand() % (2 * colourSpread) - colourSpread;
      g += Rand() % (2 * colourSpread) - colourSpread;
      b += Rand() % (2 * colourSpread) - colourSpread;
      r = ClampChannel(r);
      g = ClampChannel(g);
      b = ClampChannel(b);
    }
    float px = x, py = y;
    if (posSpread > 0) {
      py += (float)(Rand() % (2 * posSpread) - posSpread);
      px += (float)(Rand() % (2 * posSpread) - posSpread);
    }
    Particle p;
    p.x = px;
    p.y = py;
    p.vx = speed * dirX;
    p.vy = speed * dirY;
    p.colour = Pack565(r, g, b);
    p.age = 0.0f;
    p.life = minLife + RandFraction() * (maxLife - minLife);
    p.param = span != 0 ? (float)(a - a0) / (float)span : 0.0f;
    p.payload = nullptr;
    if (!m_particles.Append(p))
      continue;
    OnAdd(m_particles[m_particles.Count() - 1]);
  }
}
