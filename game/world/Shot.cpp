// Shot: the flight step, launching with spread and variance, bomblets and clusters, the tank hit test, blast
// damage with linear falloff and kickback, and the trail and sprite drawing.
#include "game/world/Shot.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/graphics/RotatedSprite.h"
#include "engine/graphics/Surface.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

// Moves projectiles under gravity and wind, creates them in groups and turns a blast into damage,
// points and a kick. A shot starts through Launch, reached from FireFrom for a tank and from
// DropChild and SpawnCluster for children; Launch appends the shot and its companions to the
// caller's list. Step has to run before DropChild, because it sets the descending flag and the
// timer DropChild reads. Ext and TailPoint accept a shot without a weapon; damage, hit tests and
// drawing need one set.
static float Uniform() { return (float)Rand() * (1.0f / 32767.0f); }

Shot::Shot()
    : m_weapon(nullptr), m_owner(nullptr), m_generation(0), m_age(0.0f), m_pos(0.0f, 0.0f), m_vel(0.0f, 0.0f),
      m_lastTrailPoint(0.0f, 0.0f), m_prevPos(0.0f, 0.0f), m_descending(0), m_underground(0), m_dropTimer(0.0f),
      m_rolling(0), m_launchAngle(0.0f), m_beamFired(0), m_start(0.0f, 0.0f), m_fraction(0.0f),
      m_multiplier(1.0f), m_surfaced(0) {}

Shot::~Shot() {}

// Without a weapon the answer is ExtPlain, so IsBeam and Step work even before Launch has run.
int Shot::Ext() const { return m_weapon ? m_weapon->Ext() : ExtPlain; }

bool Shot::IsBeam() const {
  const int e = Ext();
  return e == ExtLongBeam || e == ExtShortBeam;
}

// ================
// Shot::Step
// A burrowing shot that has been under the surface in this frame feels gravity upward, so it turns and comes out.
// ================
void Shot::Step(float dt, const Vector2& wind, float gravity) {
  m_prevPos = m_pos;
  // Velocity changes before position, so the step already moves at the new speed: vel.y 10,
  // gravity 2 and dt 0.5 give 11 and a move of 5.5. Beams skip the motion but still age.
  if (!IsBeam()) {
    if (Ext() == ExtBurrow && m_underground)
      m_vel.y -= gravity * dt;
    else
      m_vel.y += gravity * dt;
    m_vel.x += wind.x * dt;
    m_vel.y += wind.y * dt;
    m_pos.x += m_vel.x * dt;
    m_pos.y += m_vel.y * dt;
  }
  // Judged by the distance moved, not by velocity, so a beam, which stays put here, is never
  // descending and neither is level flight.
  m_descending = m_pos.y > m_prevPos.y ? 1 : 0;
  m_dropTimer += dt;
  m_age += dt;
}

void Shot::FireFrom(Tank* tank, WeaponDef* weapon, GrowArray<Shot*>& shots, float multiplier, bool useVariance,
                    float speedScale) {
  // Has to be set before Launch, which copies it into the spread companions.
  m_multiplier = multiplier;
  const Vector2 muzzle = tank->MuzzlePoint();
  Launch(muzzle.x, muzzle.y, tank->BarrelAngle(), tank->m_power, tank, weapon, shots, useVariance, speedScale);
}

// ================
// Shot::Launch
// The main shot draws its variance first; each spread companion draws its own, and they are appended in offset
// order before the main shot. One launch counts as one shot of the owner.
// ================
void Shot::Launch(float x, float y, float angle, float power, Tank* owner, WeaponDef* weapon,
                  GrowArray<Shot*>& shots, bool useVariance, float speedScale) {
  const float var = useVariance ? weapon->Value(WvVariance) : 0.0f;
  // The draw is made even when var is 0, so turning variance off does not change how many numbers
  // are taken from the generator.
  const float u = Uniform();
  m_weapon = weapon;
  m_owner = owner;
  m_pos = Vector2(x, y);
  m_start = m_pos;
  // Maps u from 0..1 to -var..+var: with var 4, a draw of 0.75 turns the shot by +2 degrees.
  const float a = angle + u * 2.0f * var - var;
  const float speed = power * speedScale * 0.1f;
  // y grows downward, so the sine is used as it is and 90 degrees points at the ground.
  m_vel = Vector2(CosDegF(a) * speed, SinDegF(a) * speed);
  m_launchAngle = a;
  const float spawn = weapon->Value(WvSpawn);
  if (spawn <= 1.0f) {
    // Bomblets and cluster children come through Launch too, so each of them also adds one to the
    // owner's count.
    if (owner)
      owner->m_shots += 1;
    shots.Append(this);
    return;
  }
  // Offsets run from -h until spawn places are used, 0 being the main shot. Spawn 3 gives h 1 and
  // companions at -1 and 1; spawn 4 also has h 1 and gives -1, 1 and 2, so an even count leans to
  // the positive side.
  const int h = (int)((spawn - 1.0f) * 0.5f);
  const float spread = weapon->Value(WvSpread);
  for (int i = -h;; ++i) {
    const bool more = (float)(i + h + 1) < spawn;
    if (i != 0) {
      Shot* s = new Shot;
      s->m_weapon = weapon;
      s->m_owner = owner;
      s->m_pos = m_pos;
      s->m_start = m_start;
      s->m_multiplier = m_multiplier;
      const float ui = Uniform();
      // The offset counts from the aimed angle, not from the main shot's varied one: with spread
      // 5, companions -1 and 1 sit 5 degrees to either side before their own variance.
      const float ai = angle + ui * 2.0f * var - var + (float)i * spread;
      s->m_vel = Vector2(CosDegF(ai) * speed, SinDegF(ai) * speed);
      s->m_launchAngle = ai - angle;
      // A companion the list could not take has no other holder, so it is freed here.
      if (!shots.Append(s))
        delete s;
    }
    if (!more)
      break;
  }
  if (owner)
    owner->m_shots += 1;
  shots.Append(this);
}

// Marks every shot appended since `from` as a child of this one.
static void MarkChildren(GrowArray<Shot*>& shots, int from, int generation) {
  // Starting at the old count also reaches the child's spread companions, which Launch put in the
  // list with generation 0.
  for (int i = from; i < shots.Count(); ++i)
    shots[i]->m_generation = generation;
}

void Shot::DropChild(WeaponDef* weapon, GrowArray<Shot*>& shots, bool useVariance, float speedScale) {
  // Only launched shots drop, so bomblets never drop more. The timer also runs during the climb:
  // with an interval of 5 and a climb of 12, the first bomblet leaves on the first descending step
  // and the next after more than 5 further units.
  if (!m_descending || !(m_weapon->Value(WvBatSec) > 0.0f) || m_generation != 0 ||
      !(m_dropTimer > m_weapon->Value(WvBatSec)))
    return;
  const int from = shots.Count();
  Shot* child = new Shot;
  // With power 0 the child starts at rest and falls from the parent's position; the angle matters
  // only for its spread and recorded launch angle. Its multiplier stays at 1.
  child->Launch(m_pos.x, m_pos.y, 90.0f, 0.0f, m_owner, weapon, shots, useVariance, speedScale);
  MarkChildren(shots, from, m_generation + 1);
  m_dropTimer = 0.0f;
}

// ================
// Shot::SpawnCluster
// The child angles run from cluStart downward by (cluEnd - cluStart) / cluNum, all turned by one common offset.
// ================
void Shot::SpawnCluster(WeaponDef* weapon, GrowArray<Shot*>& shots, bool useVariance, float speedScale,
                        float offsetFactor) {
  const WeaponDef* w = m_weapon;
  const float num = w->Value(WvCluNum);
  // This ends the recursion when children use the same weapon: with a limit of 1 only the launched
  // shot splits, with 2 its children split once more.
  if (!((float)m_generation < w->Value(WvCluRecurse)) || !(num > 0.0f))
    return;
  const float step = (w->Value(WvCluEnd) - w->Value(WvCluStart)) / num;
  const float c = offsetFactor * w->Value(WvCluVariance);
  // Read when the shot splits, so it is half the owner's power setting at that moment, not at
  // launch. Without an owner the children start at rest.
  const float power = m_owner ? m_owner->m_power * 0.5f : 0.0f;
  float a = w->Value(WvCluStart);
  // With start 0, end 90 and number 3 the step is 30, and the children leave at 0, -30 and -60
  // plus the common offset.
  for (int k = 0; (float)k < num; ++k) {
    const int from = shots.Count();
    Shot* child = new Shot;
    child->Launch(m_pos.x, m_pos.y, a + c, power, m_owner, weapon, shots, useVariance, speedScale);
    MarkChildren(shots, from, m_generation + 1);
    a -= step;
  }
}

// The shot's own half size is passed in so a test against many tanks reads the weapon once; the tank's centre and
// radius too, so the tanks filed for a frame's shots are tested with the very same operations.
static bool TouchesAt(const Shot& shot, const Tank* tank, float cx, float cy, float radius, float halfSize) {
  if (shot.m_age < 1.0f && tank == shot.m_owner)
    return false;
  const float dx = shot.m_pos.x - cx, dy = shot.m_pos.y - cy;
  const float reach = halfSize + radius;
  return dx * dx + dy * dy < reach * reach;
}

static void CentreOf(const Tank& tank, float* cx, float* cy) {  // Centre()
  *cx = tank.m_pos.x + tank.m_centreOffset.x;
  *cy = tank.m_pos.y + tank.m_centreOffset.y;
}

static bool Touches(const Shot& shot, const Tank& tank, float halfSize) {
  float cx, cy;
  CentreOf(tank, &cx, &cy);
  return TouchesAt(shot, &tank, cx, cy, tank.m_radius, halfSize);
}

bool Shot::HitsTank(const Tank& tank) const { return Touches(*this, tank, m_weapon->Value(WvSize) * 0.5f); }

static bool AnyPlayingTankTouches(const Shot& shot, const GrowArray<Tank*>& tanks, int first, float halfSize) {
  for (int t = first; t < tanks.Count(); ++t)
    if (tanks[t]->m_state == TankPlaying && Touches(shot, *tanks[t], halfSize))
      return true;
  return false;
}

bool Shot::HitsPlayingTank(const GrowArray<Tank*>& tanks) const {
  return AnyPlayingTankTouches(*this, tanks, 0, m_weapon->Value(WvSize) * 0.5f);
}

int ShotTargets::CellOf(float x) const {
  const float c = x * (1.0f / kCellWidth);
  if (!(c >= 0.0f))
    return 0;
  return c < (float)(m_cells - 1) ? (int)c : m_cells - 1;
}

// ================
// ShotTargets::File
// A counting sort by cell: every tank is filed whatever its state, which is read at the test, where a tank's
// state may have changed since.
// ================
void ShotTargets::File(const GrowArray<Tank*>& tanks) {
  float right = 0.0f, maxRadius = 0.0f;
  for (const Tank* tank : tanks) {
    float cx, cy;
    CentreOf(*tank, &cx, &cy);
    if (cx > right)
      right = cx;
    const float r = fabsf(tank->m_radius);
    if (!(r <= maxRadius))
      maxRadius = r;                          // a NaN stays
  }
  m_maxRadius = maxRadius;
  m_filed = tanks.Count();
  // The cells cover the centres, not the land; centres left of the first or right of the last file into it.
  m_cells = right < 65536.0f ? (int)(right * (1.0f / kCellWidth)) + 1 : 4096;
  if (!m_cellStart.SetCapacity(m_cells + 1, false) || !m_targets.SetCapacity(m_filed, false)) {
    m_maxRadius = NAN;                        // without memory every test is made one by one
    return;
  }
  m_cellStart.m_count = m_cells + 1;
  m_targets.m_count = m_filed;
  int32_t* start = m_cellStart.Data();
  for (int c = 0; c <= m_cells; ++c)
    start[c] = 0;
  for (const Tank* tank : tanks) {
    float cx, cy;
    CentreOf(*tank, &cx, &cy);
    ++start[CellOf(cx) + 1];
  }
  for (int c = 0; c < m_cells; ++c)
    start[c + 1] += start[c];
  // Each cell's count moves its start on as it fills, to where the next cell starts; then every start moves back.
  for (const Tank* tank : tanks) {
    Target target;
    CentreOf(*tank, &target.cx, &target.cy);
    target.radius = tank->m_radius;
    target.tank = tank;
    m_targets[start[CellOf(target.cx)]++] = target;
  }
  for (int c = m_cells; c > 0; --c)
    start[c] = start[c - 1];
  start[0] = 0;
}

// ================
// ShotTargets::AnyHit
// A tank the test could find touching has its centre within the shot's half size and its own radius of the shot
// (with room to spare for rounding), so only the cells that span reaches are tested.
// ================
bool ShotTargets::AnyHit(const Shot& shot, const GrowArray<Tank*>& tanks) {
  const float halfSize = shot.m_weapon->Value(WvSize) * 0.5f;
  if (m_filed < 0 && tanks.Count() < kFewTanks)
    return AnyPlayingTankTouches(shot, tanks, 0, halfSize);
  if (m_filed < 0)
    File(tanks);
  if (tanks.Count() < m_filed)
    return AnyPlayingTankTouches(shot, tanks, 0, halfSize);
  const float span = (fabsf(halfSize) + m_maxRadius) * 1.001f + 1.0f;
  if (!(span < 1e6f))                         // no number, or wider than any land: every tank
    return AnyPlayingTankTouches(shot, tanks, 0, halfSize);
  const int32_t* start = m_cellStart.Data();
  const int last = CellOf(shot.m_pos.x + span) + 1;
  for (int i = start[CellOf(shot.m_pos.x - span)]; i < start[last]; ++i) {
    const Target& t = m_targets[i];
    if (t.tank->m_state == TankPlaying && TouchesAt(shot, t.tank, t.cx, t.cy, t.radius, halfSize))
      return true;
  }
  return AnyPlayingTankTouches(shot, tanks, m_filed, halfSize);
}

// ================
// Shot::DamageTank
// Linear falloff to 0 at the blast radius plus the tank's radius; direct hits and beams take the full damage.
// A blast without reach (radius 0 on a tank of radius 0) hurts nothing instead of dividing by zero.
// ================
int Shot::DamageTank(Tank& tank, float blastScale, float kickX, float kickScale) {
  const WeaponDef* w = m_weapon;
  float dmg = w->Value(WvDamage);
  const Vector2 c = tank.Centre();
  const float dx = m_pos.x - c.x, dy = m_pos.y - c.y;
  const float d2 = dx * dx + dy * dy;
  const float direct = w->Value(WvSize) * 0.5f + tank.m_radius;
  // With blast radius 40, tank radius 10 and shot size 4, a distance under 12 takes full damage;
  // at 25 the factor is 1 - 25 / 50, so half; beyond 50 the tank is left untouched and no hit is
  // counted.
  if (!IsBeam() && !(d2 < direct * direct)) {
    const float R = w->Value(WvRadius) * blastScale + tank.m_radius;
    if (d2 > R * R || !(R > 0.0f))
      return 0;
    dmg = (1.0f - sqrtf(d2) / R) * dmg;
  }
  const float applied = tank.TakeDamage(dmg, w->Value(WvIrDmg) > 0.0f);
  tank.m_lastAttacker = m_owner;
  float signedDmg = applied;
  if (m_owner) {
    m_owner->m_damageDealt += (int)applied;
    m_owner->m_hits += 1;
    // Hurting one's own team, oneself included, costs points, while m_damageDealt and m_hits still
    // go up.
    if (m_owner->m_team == tank.m_team)
      signedDmg = -applied;
  }
  const int points = (int)signedDmg;
  if (m_owner)
    m_owner->m_points += points;
  if (kickScale > 0.0f) {
    Vector2 dir(kickX, -1.0f);
    dir.Normalize();
    // Clamping at 0 means friendly fire gives a kick of zero strength. 500 damage gives k 0.5, and
    // with kickScale 1 a strength of 30, directed upward and leaning by kickX.
    float k = signedDmg * 0.001f;
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    const float strength = k * kickScale * 60.0f;
    tank.SetKick(Vector2(dir.x * strength, dir.y * strength), 1.7f);
  }
  return points;
}

Vector2 Shot::TailPoint() const {
  const Surface* bmp = m_weapon ? m_weapon->m_bitmaps[WbBitmap] : nullptr;
  if (!bmp || bmp->m_width == 0 || bmp->m_height == 0)
    return m_pos;
  const float big = (float)(bmp->m_width > bmp->m_height ? bmp->m_width : bmp->m_height);
  // Half the drawn width, using the scale Draw uses: size 12 with a bitmap 24 wide and 8 high and
  // multiplier 1 gives 6 pixels.
  const float L = m_weapon->Value(WvSize) / big * (float)bmp->m_width * m_multiplier * 0.5f;
  Vector2 arm(L, 0.0f);
  // The reversed velocity makes the arm point from the centre to the rear of the sprite.
  arm.Rotate(VectorAngle(-m_vel.x, -m_vel.y));
  return Vector2(m_pos.x + arm.x, m_pos.y + arm.y);
}

int Shot::TakeWholeCount(float amount) {
  // The remainder is carried over so small amounts are not lost: three calls with 0.4 return 0, 0
  // and 1, leaving about 0.2.
  m_fraction += amount;
  const int whole = (int)m_fraction;
  m_fraction -= (float)whole;
  return whole;
}

void Shot::RecordTrailPoint() {
  // The origin stands for no point yet. The first call therefore only sets the reference and
  // records nothing.
  if (m_lastTrailPoint.x == 0.0f && m_lastTrailPoint.y == 0.0f)
    m_lastTrailPoint = m_pos;
  const float dx = m_pos.x - m_lastTrailPoint.x, dy = m_pos.y - m_lastTrailPoint.y;
  // Points are more than 6 pixels apart, which bounds the trail's length by the distance flown
  // rather than by the number of steps.
  if (dx * dx + dy * dy > 36.0f) {
    TrailPoint p = {(int32_t)m_pos.x, (int32_t)m_pos.y};
    m_trail.Append(p);
    m_lastTrailPoint = m_pos;
  }
}

void Shot::DrawTrail(Surface& target, int viewX, int viewY, uint16_t colour) const {
  // Points are taken in pairs, 0 to 1, then 2 to 3, which leaves gaps and draws a dashed trail; a
  // last unpaired point is not drawn.
  for (int i = 1; i < m_trail.Count(); i += 2) {
    const int x0 = m_trail[i - 1].x - viewX, y0 = m_trail[i - 1].y - viewY;
    const int x1 = m_trail[i].x - viewX, y1 = m_trail[i].y - viewY;
    target.Line(x0, y0, x1, y1, colour);
    target.LineAlpha(x0 - 1, y0, x1 - 1, y1, colour, 64);
    target.LineAlpha(x0 + 1, y0, x1 + 1, y1, colour, 64);
    target.LineAlpha(x0, y0 - 1, x1, y1 - 1, colour, 64);
    target.LineAlpha(x0, y0 + 1, x1, y1 + 1, colour, 64);
  }
}

// ================
// Shot::Draw
// Beams are drawn from their owner's muzzle; the simulation keeps their position there, drawing changes nothing.
// ================
void Shot::Draw(Surface& target, int viewX, int viewY, bool outlined) {
  const WeaponDef* w = m_weapon;
  const Surface* bmp = w->m_bitmaps[WbBitmap];
  const int ext = Ext();
  if (ext == ExtShortBeam || ext == ExtLongBeam) {
    if (!bmp || !m_owner)
      return;
    const Vector2 start = m_owner->m_muzzle;
    const float b = m_owner->BeamAngle();
    const int sx = (int)start.x - viewX, sy = (int)start.y - viewY;
    // The pivot is the middle of the bitmap's left edge, so the beam begins at the muzzle and
    // turns about it.
    DrawRotatedSprite(target, *bmp, sx, sy, 0.0f, (float)(bmp->m_height / 2), b, m_multiplier, g_smoothSprites);
    if (ext == ExtLongBeam) {
      const float L = (float)bmp->m_width * m_multiplier;
      // With a length below one pixel the copies would hardly advance and the loop below could run
      // nearly without end.
      if (!(L >= 1.0f))
        return;
      const float stepX = CosDegF(b) * L, stepY = -SinDegF(b) * L;
      for (int k = 1;; ++k) {
        const float px = (float)sx + (float)k * stepX, py = (float)sy + (float)k * stepY;
        // The margin of one length keeps a copy whose start is outside the target but whose body
        // may still reach into it.
        if (px < -L || py < -L || px >= (float)target.m_width + L || py >= (float)target.m_height + L)
          break;
        DrawRotatedSprite(target, *bmp, (int)px, (int)py, 0.0f, (float)(bmp->m_height / 2), b, m_multiplier,
                          g_smoothSprites);
      }
    }
    return;
  }
  const int sx = (int)m_pos.x - viewX, sy = (int)m_pos.y - viewY;
  if (w->m_name == "Cannon" || w->m_name == "Shotgun") {
    target.PutPixel(sx, sy, 0xC618);
    target.PutPixel(sx + 1, sy, 0x5ACB);
    target.PutPixel(sx, sy + 1, 0x5ACB);
    target.PutPixel(sx + 1, sy + 1, 0x0000);
    return;
  }
  if (!bmp || bmp->m_width == 0 || bmp->m_height == 0)
    return;
  const int big = bmp->m_width > bmp->m_height ? bmp->m_width : bmp->m_height;
  // Bitmaps of at most 2 pixels are copied unturned. Larger ones are scaled so their longer side
  // becomes size times multiplier: 24 pixels with size 12 and multiplier 1 draws at 0.5.
  if (big < 3)
    target.Blit(*bmp, sx - 1, sy - 1);
  else
    DrawRotatedSprite(target, *bmp, sx, sy, (float)(bmp->m_width / 2), (float)(bmp->m_height / 2),
                      VectorAngle(m_vel.x, -m_vel.y), m_multiplier / (float)big * w->Value(WvSize),
                      g_smoothSprites);
  if (outlined) {
    const int r = (int)(w->Value(WvSize) * 0.5f);
    target.Circle(sx, sy, r, 0x0000, 255);
    target.Circle(sx, sy, r + 1, 0xFFFF, 255);
  }
}
