// Shot: one projectile in flight (or one beam being charged): its flight step, the launch of a tank's weapon with
// its spread companions, bomblet and cluster children, the tank hit test, blast damage, and trail and drawing.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/MathTables.h"

class Surface;
class Tank;
class WeaponDef;

// A trail point in whole pixels.
struct TrailPoint {
  int32_t x, y;
};

class Shot {
public:
  Shot();
  virtual ~Shot();

  virtual void Step(float dt, const Vector2& wind, float gravity);

  void FireFrom(Tank* tank, WeaponDef* weapon, GrowArray<Shot*>& shots, float multiplier, bool useVariance,
                float speedScale);
  void Launch(float x, float y, float angle, float power, Tank* owner, WeaponDef* weapon, GrowArray<Shot*>& shots,
              bool useVariance, float speedScale);
  void DropChild(WeaponDef* weapon, GrowArray<Shot*>& shots, bool useVariance, float speedScale);
  void SpawnCluster(WeaponDef* weapon, GrowArray<Shot*>& shots, bool useVariance, float speedScale,
                    float offsetFactor);
  bool HitsTank(const Tank& tank) const;
  bool HitsPlayingTank(const GrowArray<Tank*>& tanks) const;  // any tank in play, in any order
  int DamageTank(Tank& tank, float blastScale, float kickX, float kickScale);
  Vector2 TailPoint() const;
  int TakeWholeCount(float amount);
  void RecordTrailPoint();
  void DrawTrail(Surface& target, int viewX, int viewY, uint16_t colour) const;
  void Draw(Surface& target, int viewX, int viewY, bool outlined);
  bool IsBeam() const;
  int Ext() const;

  WeaponDef* m_weapon;              // not owned
  Tank* m_owner;                    // not owned
  GrowArray<TrailPoint> m_trail;
  int32_t m_generation;             // 0 launched; children their parent's + 1
  float m_age;
  Vector2 m_pos;
  Vector2 m_vel;
  Vector2 m_lastTrailPoint;
  Vector2 m_prevPos;
  uint8_t m_descending;
  uint8_t m_underground;            // below the surface at some substep of this frame
  float m_dropTimer;
  uint8_t m_rolling;
  float m_launchAngle;
  uint8_t m_beamFired;
  Vector2 m_start;
  float m_fraction;
  float m_multiplier;
  uint8_t m_surfaced;               // a burrowing shot: 1 went under the surface, 2 came back out

private:
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
};

// ShotTargets: the tanks a frame's shots test in its 20 substeps, filed by the x of their centres. A long battle
// holds hundreds of tanks, nearly all far from any shot, and no tank moves between the substeps (their frame of
// physics comes first), so the file is made at the frame's first test and kept for the rest. Tanks added since
// (sentries set down in a substep) are tested one by one; a shorter tank list than the one filed is tested whole,
// and so is a short list, which is quicker tested than filed.
class ShotTargets {
public:
  // Shot::HitsPlayingTank's answer for the frame's tank list, the same float tests made on the tanks near the shot.
  bool AnyHit(const Shot& shot, const GrowArray<Tank*>& tanks);

private:
  static constexpr float kCellWidth = 16.0f;
  static constexpr int kFewTanks = 16;        // fewer are tested one by one, unfiled
  struct Target {
    float cx, cy, radius;
    const Tank* tank;
  };
  void File(const GrowArray<Tank*>& tanks);
  int CellOf(float x) const;                  // clamped to the cells, NaN to the first

  GrowArray<Target> m_targets;                // cell by cell, each cell's tanks in list order
  GrowArray<int32_t> m_cellStart;             // m_cells + 1 entries: the first target of each cell
  int32_t m_cells = 0;
  int32_t m_filed = -1;                       // tanks filed, -1 before the first test
  float m_maxRadius = 0.0f;                   // the largest radius filed, NaN if any is not a number
};
