// Tank: one vehicle of a battle (a human's, a computer's or a sentry gun): scores and economy, aim, defences,
// motion on the destructible land, geometry from its bitmaps, and its drawing. 132 bytes of it travel on the
// network; WriteWire and ReadWire move them field by field, little-endian, in the block's own order.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/GrowArray.h"
#include "engine/core/MathTables.h"
#include "engine/core/String.h"
#include "engine/graphics/Surface.h"
#include "game/world/Landscape.h"

class WeaponDef;
struct _ENetPeer;

enum TankState { TankGone = 0, TankPlaying = 1, TankWaiting = 2 };

// A queued launch of a volley weapon.
struct VolleyEntry {
  WeaponDef* weapon;
  float delay;                  // game time until it launches
};

const int kTankWireSize = 132;

// Line-aligned, so the fields a frame reads of every tank take as few cache lines as they can.
class alignas(64) Tank {
public:
  Tank();
  ~Tank();
  // Tanks made with new lie one after another in blocks of their own, so that a walk over the list reads memory in
  // a steady stride (a long battle's sentries are made among shots and particles).
  static void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept;
  static void* operator new(size_t size, std::align_val_t align);
  static void operator delete(void* p, std::align_val_t align) noexcept;
  static void operator delete(void* p, std::align_val_t align, const std::nothrow_t&) noexcept;

  void Setup(const Surface* body, const Surface* turret, Surface* wreck, uint16_t colour, float scale);
  void Recolour(const Surface* body, const Surface* turret, uint16_t colour);
  void SetScale(float scale);
  void SetRelativeTurret(bool on) { m_relativeTurret = on ? 1 : 0; }
  void SetKick(const Vector2& velocity, float time) { m_kickVel = velocity; m_kickTime = time; }
  void SetRecoil(float offset, float time) { m_recoil = offset; m_recoilTime = time; }
  bool StartMove(const Landscape& land, const Vector2& velocity, float time);
  void StopMove();

  float GroundOffset(const Landscape& land) const;   // > 0 above the ground, < 0 buried
  bool IsUnburied(const Landscape& land) const { return GroundOffset(land) > -5.0f; }
  void SettleOnGround(const Landscape& land);
  float BarrelAngle() const;
  float FiringAngle() const;
  float BeamAngle() const;
  Vector2 MuzzlePoint();
  // One frame of physics. A tank that stays at rest (most tanks of a long battle, every frame) is done inline where
  // a frame updates every tank; any other goes through UpdateMoving.
  void Update(const Landscape& land, bool buryTanks, float dt, float ax, float ay, float gravity);
  // Update's work for a tank that stays at rest, with nothing pushing it (no jet), a time step other than 0 and
  // the land's steady stamp (not 0); false, and nothing changed, for a tank that does not stay at rest.
  bool UpdateAtRest(uint32_t stamp, bool buryTanks, float dt);
  // UpdateAtRest for a tank in play and not destroyed, already resting, neither driving, fuelled nor kicked (so
  // neither moving nor flying after it): most tanks of a long battle, every frame. False, and nothing changed,
  // for any other.
  bool UpdateIdle(uint32_t stamp, bool buryTanks, float dt);
  // In play, not destroyed, and not resting on the ground or driving or flying: what keeps a turn from passing.
  bool IsMoving() const {
    return !m_dead && m_state == TankPlaying && (!m_resting || m_driveTime > 0.0f || m_jetFuel > 0.0f);
  }
  // In the battle and destroyed less than 20 seconds ago: the camera looks at the last such tank.
  bool FellLately() const { return m_state != TankWaiting && m_dead && m_deathTime < 20.0f; }
  bool IsLivingHuman() const { return m_level == 0 && !m_dead; }
  float TakeDamage(float amount, bool irradiating);
  int TakeWholeDamagePoints();
  void Draw(Surface& target, int viewX, int viewY, bool outlined);

  Vector2 Centre() const;
  void CentreInt(int* x, int* y) const;
  bool ContainsPoint(int x, int y) const;
  bool IsSentry() const { return m_model == "Sentry"; }

  void WriteWire(uint8_t* out) const;              // the 132-byte block
  void ReadWire(const uint8_t* in);

  // ---- what a frame reads of every tank, first and together in two cache lines: a long battle updates hundreds of
  // tanks a frame. Fields marked "wire" belong to the 132-byte block.
  int32_t m_state;                                  // wire
  int32_t m_dead;                                   // wire
  int32_t m_resting;                                // wire
  int32_t m_level;                                  // 0 human, 1..10 computer (sentries 10)
  float m_health;                                   // wire
  float m_maxHealth;                                // wire
  float m_deathTime;                                // wire
  float m_driveTime;                                // wire
  float m_jetFuel;                                  // wire
  float m_tilt;                                     // wire
  float m_kickTime;
  float m_recoilTime;
  Vector2 m_pos;                                    // wire
  Vector2 m_bodySize;
  Vector2 m_turretPivot;
  Vector2 m_centreOffset;
  float m_radius;

private:
  // The turret arm: the turret offset turned by m_armTurn degrees (a NaN turn: nothing kept yet).
  Vector2 m_arm;
  float m_armTurn = NAN;
  // The last support line found: the x it was found at and its height there, the land's steady stamp its heights
  // were last seen under, and the hull width seen with that stamp, or NaN where the line is too steep to hold the
  // tank or x is outside the side limits. What a resting tank's frame would otherwise work out again every frame.
  // Its x, height and width lie as the position's x and y and the hull's width do, so that one compare tests all
  // three (see RestsOnKey).
  struct RestKey {
    float x = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    uint32_t stamp = 0;
  };
  mutable RestKey m_restKey;

public:
  GrowArray<VolleyEntry*> m_volleys;                // owned; its count ends the second line

private:
  // The rest of what the support line was found from (the land, the columns, their heights) and its slope.
  struct SupportCache {
    static const int kColumns = 64;
    const Landscape* land = nullptr;
    int first = 0, count = 0;
    float slope = 0.0f;
    int16_t heights[kColumns];
  };
  mutable SupportCache m_supportCache;
  Vector2 m_turretOffset;                           // the pivot's offset from the position, before the tilt

public:
  String m_name;
  String m_model;
  uint16_t m_colour;
  int32_t m_team;
  _ENetPeer* m_peer;
  // ---- the rest of the wire block
  uint32_t m_id;
  int32_t m_points;
  int32_t m_falloutDamage;
  int32_t m_kills;
  int32_t m_deaths;
  int32_t m_mayBuy;
  int32_t m_shots;
  int32_t m_hits;
  int32_t m_damageDealt;
  float m_angle;
  float m_power;
  float m_shield;
  float m_armour;
  float m_hazmat;
  float m_damageFraction;
  float m_credits;
  float m_firingPower;
  float m_firingAngle;
  Vector2 m_vel;
  Vector2 m_driveVel;
  // ---- end of the wire block
  int32_t m_missedTurns;
  int32_t m_selected;
  float m_scale;
  Vector2 m_turretSize;
  Vector2 m_muzzle;
  Vector2 m_kickVel;
  float m_recoil;
  uint8_t m_relativeTurret;
  Tank* m_lastAttacker;
  int32_t m_sentryKind;                             // 0 tank, 1 sentry, 2 machine-gun sentry
  Surface m_body;
  Surface m_turret;
  Surface m_composite;
  Surface* m_wreck;                                 // the image cache owns it
  GrowArray<WeaponDef*> m_inventory;                // one entry per unit owned

private:
  static constexpr float kMaxSlope = 1.2f;          // tracks hold no steeper slope (about 50 degrees)

  void ColumnRange(int* a, int* b) const;
  void SupportLine(const Landscape& land, float* height, float* slope) const;
  void NoteSupportStamp(const Landscape& land, uint32_t stamp) const;
  void FindSupportLine(const Landscape& land, int a, int b, float* height, float* slope) const;  // columns a..b

  void SettleOn(float height, float slope);        // SettleOnGround with the support line found
  bool StaysAtRest(const Landscape& land, bool buryTanks, float ay) const;
  bool RestsOnKey(uint32_t stamp, bool buryTanks) const;
  void RestFrame(float dt);
  void UpdateMoving(const Landscape& land, bool buryTanks, float dt, float ax, float ay, float gravity);
  void PlaceTurret();                               // the turret pivot from the position and the turned arm
  void TurnArm(float turn);
  void SlideDownSteepGround(const Landscape& land, float dt, float height, float slope);

  Tank(const Tank&) = delete;
  Tank& operator=(const Tank&) = delete;
};

// RestsOnKey reads the position and the hull's size as four floats in a row.
static_assert(sizeof(Vector2) == 2 * sizeof(float), "a Vector2 is two floats");

// The columns under the wheels: the hull's bottom without its rounded ends.
inline void Tank::ColumnRange(int* a, int* b) const {
  const float reach = 0.4f * m_bodySize.x;
  *a = (int)(m_pos.x - reach);
  *b = (int)(m_pos.x + reach);
  if (*b < *a)
    *b = *a;
}

// ================
// Tank::StaysAtRest
// Whether a frame of physics would leave the tank exactly as it is but for its clocks: nothing pushes or drives
// it, the heights under its wheels are known unchanged since its support line was found (the land's steady
// stamp: stamps are counted across all lands, so the same stamp is the same heights), and it stands on that line
// (or lies buried under it where tanks may be buried). The columns under the wheels and the side limits follow
// from x, the hull's width and the land's width alone, so with x and the width as they were under the stamp, the
// steepness and the limits found then still hold. Most tanks of a long battle stay at rest, every frame.
// ================
inline bool Tank::StaysAtRest(const Landscape& land, bool buryTanks, float ay) const {
  const uint32_t stamp = land.SteadyStamp();
  return stamp != 0 && ay == 0.0f && !(m_kickTime > 0.0f) && m_driveTime == 0.0f && RestsOnKey(stamp, buryTanks);
}

// Most tanks keep their tilt from frame to frame, so the turned arm is kept with its turn (SetScale, which alone
// changes the offset it is turned from, forgets the turn).
inline void Tank::PlaceTurret() {
  const float turn = m_tilt + 270.0f;
  if (turn != m_armTurn)
    TurnArm(turn);
  m_turretPivot = Vector2(m_pos.x + m_arm.x, m_pos.y + m_arm.y);
}

inline void Tank::Update(const Landscape& land, bool buryTanks, float dt, float ax, float ay, float gravity) {
  if (dt == 0.0f || !StaysAtRest(land, buryTanks, ay)) {
    UpdateMoving(land, buryTanks, dt, ax, ay, gravity);
    return;
  }
  RestFrame(dt);
}

// A frame of a tank that stays at rest: only the clocks run.
inline void Tank::RestFrame(float dt) {
  if (m_dead)
    m_deathTime += dt;
  m_driveTime = 0.0f;
  m_resting = 1;
  m_recoilTime -= dt;
  PlaceTurret();
}

// StaysAtRest and the clocks in as few steps as they take: a long battle's frame runs this for hundreds of tanks.
inline bool Tank::UpdateAtRest(uint32_t stamp, bool buryTanks, float dt) {
  if (m_kickTime > 0.0f || m_driveTime != 0.0f || !RestsOnKey(stamp, buryTanks))
    return false;
  RestFrame(dt);
  return true;
}

// ================
// Tank::UpdateIdle
// Its tests are made on the bits, stricter than the float tests they stand for (a tank they turn away takes
// UpdateAtRest or Update): exactly +0 for the drive, no bits above +0 for the fuel and the kick (so a NaN of either
// sign bit is turned away or is no more than the float test lets through).
// ================
inline bool Tank::UpdateIdle(uint32_t stamp, bool buryTanks, float dt) {
  int32_t drive, fuel, kick;
  memcpy(&drive, &m_driveTime, sizeof drive);
  memcpy(&fuel, &m_jetFuel, sizeof fuel);
  memcpy(&kick, &m_kickTime, sizeof kick);
  if (m_state != TankPlaying || m_dead || m_resting != 1 || drive != 0 || fuel > 0 || kick > 0 ||
      !RestsOnKey(stamp, buryTanks))
    return false;
  m_recoilTime -= dt;
  PlaceTurret();
  return true;
}

// ================
// Tank::RestsOnKey
// The key's stamp, and the tank on the support line the key holds. Its x, height and width are compared with the
// position and the hull's width in one go: x and the width must equal (a NaN width, a line too steep to hold or an
// x past the side limits, equals nothing), and the height must equal y, or lie no lower than it where tanks may be
// buried. For heights of the land (never infinite) that is the test on their difference the other build makes.
// ================
inline bool Tank::RestsOnKey(uint32_t stamp, bool buryTanks) const {
  const RestKey& k = m_restKey;
  if (k.stamp != stamp)
    return false;
#if defined(__SSE2__)
  const __m128 hull = _mm_loadu_ps(&m_pos.x);       // x, y, width, height
  const __m128 key = _mm_loadu_ps(&k.x);            // x, height, width, stamp
  const int same = _mm_movemask_ps(_mm_cmpeq_ps(key, hull));
  const int onLine = buryTanks ? _mm_movemask_ps(_mm_cmple_ps(key, hull)) : same;
  return (same & 5) == 5 && (onLine & 2);
#else
  const float g = k.height - m_pos.y;
  return k.x == m_pos.x && k.width == m_bodySize.x && g <= 0.0f && (buryTanks || !(g < 0.0f));
#endif
}
