// Tank: set-up and geometry, ground contact, one frame of physics, the damage rule, the wire block and drawing.
#include "game/world/Tank.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/graphics/Pixel565.h"
#include "engine/graphics/RotatedSprite.h"
#include "game/world/Landscape.h"
#include "game/world/WeaponDef.h"

namespace {

// Blocks of tank slots taken in order; the lowest freed slot is taken again first, so that the tanks of a new
// match fill the slots of the last one in order. The blocks last as long as the program.
class TankPool {
public:
  void* Take() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_free.empty()) {
      void* p = m_free.back();       // the free slots run from the highest address down
      m_free.pop_back();
      return p;
    }
    if (m_used == kSlots) {
      void* block = ::operator new(kSlots * sizeof(Tank), std::align_val_t(alignof(Tank)), std::nothrow);
      if (!block)
        return nullptr;
      m_blocks.push_back(block);
      m_used = 0;
    }
    return static_cast<char*>(m_blocks.back()) + sizeof(Tank) * m_used++;
  }
  void Give(void* p) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_free.insert(std::lower_bound(m_free.begin(), m_free.end(), p, std::greater<void*>()), p);
  }

private:
  static const size_t kSlots = 64;
  std::mutex m_lock;
  std::vector<void*> m_blocks;
  std::vector<void*> m_free;
  size_t m_used = kSlots;
};

TankPool& Pool() {
  static TankPool* pool = new TankPool;   // never destroyed: tanks may outlive any static
  return *pool;
}

}  // namespace

// Under the address sanitizer tanks come from the heap, so that a freed tank is caught being used.
#if defined(__SANITIZE_ADDRESS__)
#define KABOLTER_TANK_POOL 0
#else
#define KABOLTER_TANK_POOL 1
#endif

void* Tank::operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  if (!KABOLTER_TANK_POOL)
    return ::operator new(size, align, std::nothrow);
  return Pool().Take();   // nothing derives from Tank: every request is for one
}

void* Tank::operator new(size_t size, std::align_val_t align) {
  void* p = operator new(size, align, std::nothrow);
  if (!p)
    std::abort();           // as a plain new without memory ends a program built without exceptions
  return p;
}

void Tank::operator delete(void* p, std::align_val_t align) noexcept {
  if (!KABOLTER_TANK_POOL)
    ::operator delete(p, align);
  else if (p)
    Pool().Give(p);
}

void Tank::operator delete(void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
  operator delete(p, align);
}

Tank::Tank()
    : m_state(TankGone), m_dead(0), m_resting(0), m_level(0), m_health(1000.0f), m_maxHealth(1000.0f),
      m_deathTime(0.0f), m_driveTime(0.0f), m_jetFuel(0.0f), m_tilt(-90.0f), m_kickTime(0.0f), m_recoilTime(0.0f),
      m_pos(0.0f, 0.0f), m_bodySize(0.0f, 0.0f), m_turretPivot(0.0f, 0.0f), m_centreOffset(0.0f, 0.0f),
      m_radius(0.0f), m_turretOffset(0.0f, 0.0f), m_colour(0), m_team(0), m_peer(nullptr), m_id(0), m_points(0),
      m_falloutDamage(0), m_kills(0), m_deaths(0), m_mayBuy(0), m_shots(0), m_hits(0), m_damageDealt(0),
      m_angle(0.0f), m_power(10.0f), m_shield(0.0f), m_armour(0.0f), m_hazmat(0.0f), m_damageFraction(0.0f),
      m_credits(0.0f), m_firingPower(0.0f), m_firingAngle(0.0f), m_vel(0.0f, 0.0f), m_driveVel(0.0f, 0.0f),
      m_missedTurns(0), m_selected(-1), m_scale(0.5f), m_turretSize(0.0f, 0.0f), m_muzzle(0.0f, 0.0f),
      m_kickVel(0.0f, 0.0f), m_recoil(0.0f), m_relativeTurret(1), m_lastAttacker(nullptr), m_sentryKind(0),
      m_wreck(nullptr) {}

Tank::~Tank() {
  for (int i = 0; i < m_volleys.Count(); ++i)
    delete m_volleys[i];
  m_volleys.Free();
  m_inventory.Free();
}

void Tank::Setup(const Surface* body, const Surface* turret, Surface* wreck, uint16_t colour, float scale) {
  m_wreck = wreck;
  Recolour(body, turret, colour);
  SetScale(scale);
  m_lastAttacker = nullptr;
  m_deathTime = 0.0f;
}

// The model's two key greys become the team colour and the team colour half-way to black.
void Tank::Recolour(const Surface* body, const Surface* turret, uint16_t colour) {
  if (body)
    m_body.Copy(*body);
  if (turret)
    m_turret.Copy(*turret);
  m_colour = colour;
  const uint16_t dark = Blend565(0x0000, colour, AlphaWeight(128));
  Surface* parts[2] = {&m_body, &m_turret};
  for (Surface* s : parts) {
    const int n = s->m_width * s->m_height;
    for (int i = 0; i < n; ++i) {
      if (s->m_pixels[i] == 0xC618)
        s->m_pixels[i] = colour;
      else if (s->m_pixels[i] == 0x630C)
        s->m_pixels[i] = dark;
    }
  }
}

void Tank::SetScale(float scale) {
  m_scale = scale;
  m_bodySize = Vector2((float)m_body.m_width * scale, (float)m_body.m_height * scale);
  m_turretSize = Vector2((float)m_turret.m_width * scale, (float)m_turret.m_height * scale);
  m_radius = 0.4f * m_bodySize.x;
  m_centreOffset = Vector2(0.0f, (IsSentry() ? -0.5f : -0.25f) * m_bodySize.y);
  m_turretOffset = Vector2(0.0f, 0.75f * m_bodySize.y);
  m_armTurn = NAN;                                   // the arm is turned again from the new offset
}

bool Tank::StartMove(const Landscape& land, const Vector2& velocity, float time) {
  if (!IsUnburied(land))
    return false;
  m_driveVel = velocity;
  m_driveTime = time;
  return true;
}

void Tank::StopMove() {
  m_driveVel = Vector2(0.0f, 0.0f);
  m_driveTime = 0.0f;
}

// ================
// Tank::SupportLine
// The line the wheels rest on: the edge of the surface's upper hull over the columns under the wheels that spans
// the tank's x. The surface touches it at two points either side of x and nowhere rises above it, so the tank
// stands on its highest bumps, bridges holes narrower than itself and tips over an edge once its middle is past
// it. Averaging heights and normals over the columns instead sank the hull into the bumps and tilted it by the
// slope of whichever bump lay under its middle. A peak right under x gives the mean of its two sides' slopes.
// ================
void Tank::SupportLine(const Landscape& land, float* height, float* slope) const {
  int a, b;
  ColumnRange(&a, &b);
  static const int kMaxColumns = 512;
  if (b - a + 1 > kMaxColumns)
    b = a + kMaxColumns - 1;
  // A tank at rest asks about the same columns frame after frame, and a long battle holds many tanks: the last
  // answer stands while x and every height under the wheels are as they were. Under the land's steady stamp they
  // were last seen under, they are known to be, without looking.
  const int count = b - a + 1;
  const int16_t* heights = land.m_heights.Data();
  const bool cacheable = heights && count <= SupportCache::kColumns && a >= 0 && b < land.m_heights.Count();
  const uint32_t stamp = land.SteadyStamp();
  SupportCache& c = m_supportCache;
  RestKey& k = m_restKey;
  if (cacheable && c.land == &land && k.x == m_pos.x && c.first == a && c.count == count &&
      ((stamp != 0 && k.stamp == stamp) || memcmp(c.heights, heights + a, sizeof(int16_t) * (size_t)count) == 0)) {
    NoteSupportStamp(land, stamp);
    *height = k.height;
    *slope = c.slope;
    return;
  }
  FindSupportLine(land, a, b, height, slope);
  if (cacheable) {
    c.land = &land;
    c.first = a;
    c.count = count;
    memcpy(c.heights, heights + a, sizeof(int16_t) * (size_t)count);
    c.slope = *slope;
    k.x = m_pos.x;
    k.height = *height;
    NoteSupportStamp(land, stamp);
  }
}

// What StaysAtRest takes from the support line for as long as the stamp stands.
void Tank::NoteSupportStamp(const Landscape& land, uint32_t stamp) const {
  RestKey& k = m_restKey;
  const float slope = m_supportCache.slope;
  const float half = m_bodySize.x / 2.0f;
  const bool holds = slope <= kMaxSlope && slope >= -kMaxSlope && !(m_pos.x > (float)land.LandWidth() - half) &&
                     !(m_pos.x < half);
  k.stamp = stamp;
  k.width = holds ? m_bodySize.x : NAN;
}

void Tank::FindSupportLine(const Landscape& land, int a, int b, float* height, float* slope) const {
  static const int kMaxColumns = 512;
  int hx[kMaxColumns], hy[kMaxColumns];
  int n = 0;
  for (int x = a; x <= b; ++x) {
    const int y = land.HeightAt(x);
    // Upper hull in y-down rows: drop the last point while it lies on or below the chord to the new one.
    while (n >= 2 && (long long)(hx[n - 1] - hx[n - 2]) * (y - hy[n - 2]) -
                             (long long)(hy[n - 1] - hy[n - 2]) * (x - hx[n - 2]) <= 0)
      --n;
    hx[n] = x;
    hy[n] = y;
    ++n;
  }
  const float px = m_pos.x;
  if (n == 1) {
    *height = (float)hy[0];
    *slope = 0.0f;
    return;
  }
  int k = 1;
  while (k < n - 1 && (float)hx[k] < px)
    ++k;
  const float s = (float)(hy[k] - hy[k - 1]) / (float)(hx[k] - hx[k - 1]);
  if ((float)hx[k] == px && k < n - 1) {
    const float next = (float)(hy[k + 1] - hy[k]) / (float)(hx[k + 1] - hx[k]);
    *slope = 0.5f * (s + next);
    *height = (float)hy[k];
    return;
  }
  *slope = s;
  *height = (float)hy[k - 1] + s * (px - (float)hx[k - 1]);
}

float Tank::GroundOffset(const Landscape& land) const {
  float height, slope;
  SupportLine(land, &height, &slope);
  return height - m_pos.y;
}

// The hull stands on the support line, turned along its normal.
void Tank::SettleOnGround(const Landscape& land) {
  float height, slope;
  SupportLine(land, &height, &slope);
  SettleOn(height, slope);
}

void Tank::SettleOn(float height, float slope) {
  Vector2 n(slope, -1.0f);
  n.Normalize();
  m_tilt = VectorAngle(n.x, n.y);
  m_pos.y = height;
}

// ================
// Tank::SlideDownSteepGround
// Tracks hold no slope steeper than about 50 degrees: a tank resting on one slides down it at driving speed. Every
// step must end lower than it began, so a slide always stops (at the foot of the slope or at the land's edge).
// ================
void Tank::SlideDownSteepGround(const Landscape& land, float dt, float height, float slope) {
  static const float kSlideSpeed = 6.0f;     // land pixels per game second
  if (slope <= kMaxSlope && slope >= -kMaxSlope)
    return;
  const float half = m_bodySize.x / 2.0f;
  float x = m_pos.x + (slope > 0.0f ? kSlideSpeed : -kSlideSpeed) * dt;
  if (x > (float)land.LandWidth() - half)
    x = (float)land.LandWidth() - half;
  if (x < half)
    x = half;
  const float oldX = m_pos.x;
  m_pos.x = x;
  float lower, unused;
  SupportLine(land, &lower, &unused);
  if (lower <= height) {
    m_pos.x = oldX;
    return;
  }
  SettleOnGround(land);
  m_resting = 0;
}

float Tank::BarrelAngle() const {
  return m_relativeTurret ? m_tilt + m_angle + 90.0f : m_angle;
}

float Tank::FiringAngle() const {
  return m_relativeTurret ? m_tilt + m_firingAngle + 90.0f : m_firingAngle;
}

float Tank::BeamAngle() const {
  float a = 360.0f - m_angle;
  if (m_relativeTurret)
    a += 270.0f - m_tilt;
  return a;
}

// Whole-degree rotations through the sine table, the same on every machine.
Vector2 Tank::MuzzlePoint() {
  Vector2 arm(m_turretSize.x, 0.0f);
  arm.Rotate(BarrelAngle());
  m_muzzle = Vector2(m_turretPivot.x + arm.x, m_turretPivot.y + arm.y);
  return m_muzzle;
}

// ================
// Tank::UpdateMoving
// One frame of physics of a tank that may move: kickback, driving, falling or resting, landing, jet levelling,
// recoil, the side limits and the turret pivot. With dt 0 only the pivot is recomputed.
// ================
void Tank::UpdateMoving(const Landscape& land, bool buryTanks, float dt, float ax, float ay, float gravity) {
  if (dt != 0.0f) {
    if (m_dead)
      m_deathTime += dt;
    if (m_kickTime > 0.0f) {
      m_pos.x += m_kickVel.x * dt;
      m_pos.y += m_kickVel.y * dt;
      m_kickTime -= dt;
    }
    m_driveTime -= dt;
    if (m_driveTime > 0.0f) {
      m_pos.x += m_driveVel.x * dt;
      m_pos.y += m_driveVel.y * dt;
    } else {
      m_driveTime = 0.0f;
    }
    // The support line depends on x alone (the land stays as it is during the update), so it is found again only
    // when x moved: a tank at rest, as most are, looks at the land under it once a frame rather than three times.
    float height, slope;
    SupportLine(land, &height, &slope);
    float supportX = m_pos.x;
    auto support = [&]() {
      if (m_pos.x != supportX) {
        SupportLine(land, &height, &slope);
        supportX = m_pos.x;
      }
    };
    const float g0 = height - m_pos.y;
    m_resting = 0;
    if (g0 <= 0.0f && ay == 0.0f) {
      m_resting = 1;
    } else {
      m_vel.y += gravity * dt;
      m_vel.x += ax * dt;
      m_vel.y += ay * dt;
      m_pos.x += m_vel.x * dt;
      m_pos.y += m_vel.y * dt;
    }
    support();
    const float g1 = height - m_pos.y;
    const bool driving = m_driveTime > 0.0f;
    if ((g0 > 0.0f && g1 < 0.0f) || driving || (!buryTanks && g1 < 0.0f)) {
      SettleOn(height, slope);
      m_vel = Vector2(0.0f, 0.0f);
      if (!driving)
        m_resting = 1;
    }
    if (m_resting && g1 > -1.0f)
      SlideDownSteepGround(land, dt, height, slope);
    if (m_jetFuel > 0.0f && g1 > 0.0f) {
      float t = m_tilt;
      if (t < 0.0f)
        t += 360.0f;
      const float step = 3.0f * dt;
      if (t >= 90.0f && t < 270.0f)
        t = t + step > 270.0f ? 270.0f : t + step;
      else if (t > 270.0f)
        t = t - step < 270.0f ? 270.0f : t - step;
      m_tilt = t;
    }
    m_recoilTime -= dt;
    const float half = m_bodySize.x / 2.0f;
    const float right = (float)land.LandWidth() - half;
    if (m_pos.x > right)
      m_pos.x = right;
    if (m_pos.x < half)
      m_pos.x = half;
  }
  PlaceTurret();
}

void Tank::TurnArm(float turn) {
  m_arm = m_turretOffset;
  m_arm.Rotate(turn);
  m_armTurn = turn;
}

// ================
// Tank::TakeDamage
// The shield first: a shield at least as large as the hit takes all of it; a smaller one is emptied and lets the
// whole hit through. Then hazmat (irradiating hits only) and armour.
// ================
float Tank::TakeDamage(float amount, bool irradiating) {
  float hit = amount;
  if (m_shield >= hit) {
    m_shield -= hit;
    hit = 0.0f;
  } else {
    m_shield = 0.0f;
  }
  if (irradiating)
    hit *= 1.0f - m_hazmat;
  hit *= 1.0f - m_armour;
  m_damageFraction += hit;
  m_health -= hit;
  if (m_health < 0.0f)
    m_health = 0.0f;
  return hit;
}

int Tank::TakeWholeDamagePoints() {
  const int whole = (int)m_damageFraction;
  m_damageFraction -= (float)whole;
  return whole;
}

Vector2 Tank::Centre() const {
  return Vector2(m_pos.x + m_centreOffset.x, m_pos.y + m_centreOffset.y);
}

void Tank::CentreInt(int* x, int* y) const {
  *x = (int)m_pos.x + (int)m_centreOffset.x;
  *y = (int)m_pos.y + (int)m_centreOffset.y;
}

bool Tank::ContainsPoint(int x, int y) const {
  int cx, cy;
  CentreInt(&cx, &cy);
  const int r = (int)m_radius;
  const int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy < r * r;
}

// ---- the wire block, little-endian field by field
static void PutU32(uint8_t*& p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)(v >> 16);
  p[3] = (uint8_t)(v >> 24);
  p += 4;
}
static void PutF32(uint8_t*& p, float f) {
  uint32_t v;
  memcpy(&v, &f, 4);
  PutU32(p, v);
}
static uint32_t GetU32(const uint8_t*& p) {
  const uint32_t v = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
  p += 4;
  return v;
}
static float GetF32(const uint8_t*& p) {
  const uint32_t v = GetU32(p);
  float f;
  memcpy(&f, &v, 4);
  return f;
}

void Tank::WriteWire(uint8_t* out) const {
  uint8_t* p = out;
  PutU32(p, m_id);
  const int32_t ints[11] = {m_points, m_falloutDamage, m_kills, m_deaths, m_mayBuy, m_resting,
                            m_shots, m_hits, m_damageDealt, m_state, m_dead};
  for (int32_t v : ints)
    PutU32(p, (uint32_t)v);
  const float floats[21] = {m_angle, m_power, m_deathTime, m_shield, m_armour, m_hazmat, m_maxHealth,
                            m_health, m_damageFraction, m_credits, m_tilt, m_firingPower, m_firingAngle,
                            m_driveTime, m_jetFuel, m_pos.x, m_pos.y, m_vel.x, m_vel.y, m_driveVel.x,
                            m_driveVel.y};
  for (float f : floats)
    PutF32(p, f);
}

void Tank::ReadWire(const uint8_t* in) {
  const uint8_t* p = in;
  m_id = GetU32(p);
  int32_t* ints[11] = {&m_points, &m_falloutDamage, &m_kills, &m_deaths, &m_mayBuy, &m_resting,
                       &m_shots, &m_hits, &m_damageDealt, &m_state, &m_dead};
  for (int32_t* v : ints)
    *v = (int32_t)GetU32(p);
  float* floats[21] = {&m_angle, &m_power, &m_deathTime, &m_shield, &m_armour, &m_hazmat, &m_maxHealth,
                       &m_health, &m_damageFraction, &m_credits, &m_tilt, &m_firingPower, &m_firingAngle,
                       &m_driveTime, &m_jetFuel, &m_pos.x, &m_pos.y, &m_vel.x, &m_vel.y, &m_driveVel.x,
                       &m_driveVel.y};
  for (float* f : floats)
    *f = GetF32(p);
}

// ================
// Tank::Draw
// ================
void Tank::Draw(Surface& target, int viewX, int viewY, bool outlined) {
  const int px = (int)m_pos.x - viewX, py = (int)m_pos.y - viewY;
  if (m_dead) {
    if (m_wreck)
      DrawRotatedSprite(target, *m_wreck, px, py, (float)(m_body.m_width / 2), (float)m_body.m_height,
                        270.0f - m_tilt, m_scale, g_smoothSprites);
    return;
  }
  // Drawing changes nothing of the tank, so a battle runs the same with drawing on and off.
  float hull = m_tilt;
  if (m_recoilTime > 0.0f)
    hull += m_recoil;
  const float turretAngle = BeamAngle();
  const int tx = (int)m_turretPivot.x - viewX, ty = (int)m_turretPivot.y - viewY;
  if (!outlined) {
    DrawRotatedSprite(target, m_turret, tx, ty, 0.0f, (float)(m_turret.m_height / 2), turretAngle, m_scale,
                      g_smoothSprites);
    DrawRotatedSprite(target, m_body, px, py, (float)(m_body.m_width / 2), (float)m_body.m_height,
                      270.0f - hull, m_scale, g_smoothSprites);
  } else {
    const float big = m_bodySize.y + m_turretSize.x > m_bodySize.x ? m_bodySize.y + m_turretSize.x : m_bodySize.x;
    const int s = 2 * (int)big;
    if (s > 0) {
      if (m_composite.m_width != s)
        m_composite.Create(s, s);
      m_composite.Fill(kColourKey);
      const int c = s / 2;
      DrawRotatedSprite(m_composite, m_turret, c + (tx - px), c + (ty - py), 0.0f,
                        (float)(m_turret.m_height / 2), turretAngle, m_scale, false);
      DrawRotatedSprite(m_composite, m_body, c, c, (float)(m_body.m_width / 2), (float)m_body.m_height,
                        270.0f - hull, m_scale, false);
      m_composite.Outline(kColourKey, 0x0000);
      m_composite.Outline(kColourKey, 0xFFFF);
      target.BlitKeyed(m_composite, px - c, py - c, kColourKey);
    }
  }
  if (m_shield > 0.0f) {
    const int r = (int)m_radius * 5 / 2;
    if (m_shield > 800.0f)
      target.CircleAlpha(tx, ty, r + 7, m_colour, 50);
    if (m_shield > 600.0f)
      target.CircleAlpha(tx, ty, r + 5, m_colour, 100);
    if (m_shield > 400.0f)
      target.CircleAlpha(tx, ty, r + 3, m_colour, 200);
    if (m_shield > 200.0f)
      target.CircleAlpha(tx, ty, r + 1, m_colour, 150);
    target.CircleAlpha(tx, ty, r - 1, m_colour, 100);
  }
}
