// Tank: one vehicle of a battle (a human's, a computer's or a sentry gun): scores and economy, aim, defences,
// motion on the destructible land, geometry from its bitmaps, and its drawing. 132 bytes of it travel on the
// network; WriteWire and ReadWire move them field by field, little-endian, in the block's own order.
#pragma once
#include <cmath>
#include <cstdint>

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
  // In play, not destroyed, and not resting on the ground or driving or flying: what keeps a turn from passing.
  bool IsMoving() const {
    return !m_dead && m_state == TankPlaying && (!m_resting || m_driveTime > 0.0f || m_jetFuel > 0.0f);
  }
  float TakeDamage(float amount, bool irradiating);
  int TakeWholeDamagePoints();
  void Draw(Surface& target, int viewX, int viewY, bool outlined);

  Vector2 Centre() const;
  void CentreInt(int* x, int* y) const;
  bool ContainsPoint(int x, int y) const;
  bool IsSentry() const { return m_model == "Sentry"; }

  void WriteWire(uint8_t* out) const;              // the 132-byte block
  void ReadWire(const uint8_t* in);

  // ---- what a frame reads of every tank, first and together: a long battle updates hundreds of tanks a frame.
  // Fields marked "wire" belong to the 132-byte block.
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
  Vector2 m_turretOffset;
  GrowArray<VolleyEntry*> m_volleys;                // owned

private:
  // The last support line found and what it was found from (the land, x, the heights of its columns).
  struct SupportCache {
    static const int kColumns = 64;
    const Landscape* land = nullptr;
    float x = 0.0f;
    int first = 0, count = 0;
    uint32_t stamp = 0;                             // the land's steady stamp the heights were last seen under
    float height = 0.0f, slope = 0.0f;
    int16_t heights[kColumns];
  };
  // The turret arm turned by m_armTurn degrees from m_armFrom (a NaN turn: nothing kept yet).
  Vector2 m_arm;
  Vector2 m_armFrom;
  float m_armTurn = NAN;
  mutable SupportCache m_supportCache;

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
  void FindSupportLine(const Landscape& land, int a, int b, float* height, float* slope) const;  // columns a..b

  void SettleOn(float height, float slope);        // SettleOnGround with the support line found
  bool StaysAtRest(const Landscape& land, bool buryTanks, float ay) const;
  void UpdateMoving(const Landscape& land, bool buryTanks, float dt, float ax, float ay, float gravity);
  void PlaceTurret();                               // the turret pivot from the position and the turned arm
  void TurnArm(float turn);
  void SlideDownSteepGround(const Landscape& land, float dt, float height, float slope);

  Tank(const Tank&) = delete;
  Tank& operator=(const Tank&) = delete;
};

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
// stamp), it stands on that line (or lies buried under it where tanks may be buried), the line is not too steep to
// hold and the tank is inside the side limits. Most tanks of a long battle are, every frame.
// ================
inline bool Tank::StaysAtRest(const Landscape& land, bool buryTanks, float ay) const {
  const SupportCache& c = m_supportCache;
  const uint32_t stamp = land.SteadyStamp();
  if (stamp == 0 || c.stamp != stamp || c.land != &land || c.x != m_pos.x || ay != 0.0f || m_kickTime > 0.0f ||
      m_driveTime != 0.0f)
    return false;
  int a, b;
  ColumnRange(&a, &b);
  if (c.first != a || c.count != b - a + 1)
    return false;
  const float g = c.height - m_pos.y;
  if (!(g <= 0.0f) || (!buryTanks && g < 0.0f))
    return false;
  if (g > -1.0f && !(c.slope <= kMaxSlope && c.slope >= -kMaxSlope))
    return false;
  const float half = m_bodySize.x / 2.0f;
  return !(m_pos.x > (float)land.LandWidth() - half) && !(m_pos.x < half);
}

// Most tanks keep their tilt from frame to frame, so the turned arm is kept with what it was turned from.
inline void Tank::PlaceTurret() {
  const float turn = m_tilt + 270.0f;
  if (turn != m_armTurn || m_turretOffset.x != m_armFrom.x || m_turretOffset.y != m_armFrom.y)
    TurnArm(turn);
  m_turretPivot = Vector2(m_pos.x + m_arm.x, m_pos.y + m_arm.y);
}

inline void Tank::Update(const Landscape& land, bool buryTanks, float dt, float ax, float ay, float gravity) {
  if (dt == 0.0f || !StaysAtRest(land, buryTanks, ay)) {
    UpdateMoving(land, buryTanks, dt, ax, ay, gravity);
    return;
  }
  // Only the clocks run.
  if (m_dead)
    m_deathTime += dt;
  m_driveTime = 0.0f;
  m_resting = 1;
  m_recoilTime -= dt;
  PlaceTurret();
}
