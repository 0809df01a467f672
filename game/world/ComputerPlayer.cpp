// The computer player: a cheap trajectory simulation (also the camera's landing prediction and the aim preview),
// the aim search over sweeps of angles and powers, target choice, and the turn itself: careful aim or not, the
// level's error, the weapon, sentries aiming straight, and driving when a move range was given.
#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {

const int kMaxSteps = 1000;
const int kStepRefresh = 20;              // the step time follows the speed every this many steps
const float kFirstMissDistance = 100000.0f;
const int kIgnoredWorseMiss = 3;          // from this worse miss of a sweep on, worse misses are not taken

struct SweepPlan {
  float power;
  int width;
};

// The sweeps after the window around the current aim, in the order tried.
const SweepPlan kSweeps[] = {{150, 20}, {200, 20}, {250, 20}, {300, 30}, {350, 40}, {400, 45},
                             {450, 30}, {500, 20}, {300, 35}, {600, 15}, {200, 35}, {100, 35},
                             {700, 10}, {800, 15}, {900, 10}, {1000, 15}};

float SquaredDistance(const Vector2& a, const Vector2& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

float StepTime(const Vector2& velocity, float stepLength) {
  const float length = ApproxLength(velocity.x, velocity.y);
  return length == 0.0f ? 0.5f : stepLength / length;
}

bool IsPlaying(const Tank* t) { return t->m_state == TankPlaying; }

}  // namespace

// The flight a tank's current aim would start: muzzle, whole-degree barrel direction, power.
static void StartFlight(const Game& game, Tank* tank, Vector2* position, Vector2* velocity) {
  *position = tank->MuzzlePoint();
  const int angle = (int)tank->BarrelAngle();
  const float speed = tank->m_power * game.m_speedScale * 0.1f;
  *velocity = Vector2(CosDeg(angle) * speed, SinDeg(angle) * speed);
}

// One flight of the simulation. Stops when the point leaves the field or goes below the land, or (with a
// target) comes within the step length of it; points, when given, collect every new position.
// The result: 1 hit, 0 landed or left the field, -1 ran out of steps.
static int Fly(const Game& game, Vector2& position, Vector2& velocity, const Vector2* target, float stepLength,
               int maxSteps, GrowArray<Vector2>* points) {
  const Landscape& land = game.m_landscape;
  const float ax = game.m_wind.x, ay = game.m_gravity + game.m_wind.y;
  const float left = -(float)game.m_shotMargin;
  const float right = (float)(land.LandWidth() + game.m_shotMargin);
  const float top = -4.0f * (float)game.m_screenHeight;
  const float bottom = (float)(game.m_screenHeight - game.m_hudHeight);
  const float hitSquared = stepLength * stepLength;
  float dt = StepTime(velocity, stepLength);
  for (int step = 0; step < maxSteps; ++step) {
    if (step > 0 && step % kStepRefresh == 0)
      dt = StepTime(velocity, stepLength);
    velocity.x += ax * dt;
    velocity.y += ay * dt;
    position.x += velocity.x * dt;
    position.y += velocity.y * dt;
    if (points)
      points->Append(position);
    // Written as "inside" so that a non-finite position counts as gone, before it is cut to a column.
    if (!(position.x >= left && position.x <= right && position.y >= top && position.y <= bottom) ||
        position.y > (float)land.HeightAt((int)position.x))
      return 0;
    if (target && SquaredDistance(position, *target) < hitSquared)
      return 1;
  }
  return -1;
}

// ================
// Game::SimulateShot
// The step length is also the hit radius; the computer passes the target tank's radius, so a flight takes few
// steps and no square roots.
// ================
bool Game::SimulateShot(Vector2& position, Vector2& velocity, const Vector2& targetPoint, float radius,
                        float* distanceOut) {
  if (Fly(*this, position, velocity, &targetPoint, radius, kMaxSteps, nullptr) == 1) {
    if (distanceOut)
      *distanceOut = 0.0f;
    return true;
  }
  if (distanceOut)
    *distanceOut = SquaredDistance(position, targetPoint);
  return false;
}

void Game::PredictShotPath(Tank* tank, GrowArray<Vector2>& points) {
  if (!tank)
    return;
  Vector2 position, velocity;
  StartFlight(*this, tank, &position, &velocity);
  Fly(*this, position, velocity, nullptr, tank->m_radius, kMaxSteps, &points);
}

// Where a shot of the tank's current aim comes down (for the camera): steps of 10 pixels, up to 10000.
bool Game::PredictLanding(Tank* tank, Vector2* point) {
  if (!tank || !point)
    return false;
  Vector2 position, velocity;
  StartFlight(*this, tank, &position, &velocity);
  const int result = Fly(*this, position, velocity, nullptr, 10.0f, 10000, nullptr);
  *point = position;
  return result == 0;
}

// Simulates the tank's current aim at the target point.
static bool SimulateAim(Game& game, Tank* tank, const Vector2& targetPoint, float radius, float* distance) {
  Vector2 position, velocity;
  StartFlight(game, tank, &position, &velocity);
  return game.SimulateShot(position, velocity, targetPoint, radius, distance);
}

// ================
// Game::SweepAngles
// One record per sweep. A run of misses that grow worse is followed only twice, so one bad angle does not make
// the sweep forget its best direction.
// ================
void Game::SweepAngles(Tank* tank, const Vector2& targetPoint, float radius, float power, int centreAngle,
                       int width, GrowArray<AimResult*>& results) {
  AimResult* record = new AimResult;
  record->power = power;
  if (!results.Append(record)) {
    delete record;
    return;
  }
  const float savedAngle = tank->m_angle, savedPower = tank->m_power;
  tank->m_power = power;
  float previous = kFirstMissDistance;
  int worse = 0;
  for (int a = centreAngle - width / 2; a < centreAngle + width / 2; ++a) {
    tank->m_angle = (float)a;
    float d = 0.0f;
    if (SimulateAim(*this, tank, targetPoint, radius, &d)) {
      record->hitAngles.Append(a);
      break;
    }
    if (d > previous && ++worse >= kIgnoredWorseMiss)
      continue;
    previous = d;
    if (!record->nearFlag || d < record->nearDistance) {
      record->nearFlag = true;
      record->nearAngle = a;
      record->nearDistance = d;
    }
  }
  tank->m_angle = savedAngle;
  tank->m_power = savedPower;
}

static bool LastRecordHit(const GrowArray<AimResult*>& results) {
  return results.Count() > 0 && results[results.Count() - 1]->hitAngles.Count() > 0;
}

// ================
// Game::SolveAim
// The current aim first, then a wide window around it, then the fixed sweeps, each ending the search on a hit.
// ================
void Game::SolveAim(Tank* tank, Tank* target, GrowArray<AimResult*>& results) {
  const Vector2 targetPoint = target->Centre();
  const float radius = target->m_radius;
  if (SimulateAim(*this, tank, targetPoint, radius, nullptr)) {
    AimResult* record = new AimResult;
    record->power = tank->m_power;
    record->hitAngles.Append((int32_t)tank->m_angle);
    if (!results.Append(record))
      delete record;
    return;
  }
  SweepAngles(tank, targetPoint, radius, tank->m_power, (int)tank->m_angle, 45, results);
  if (LastRecordHit(results))
    return;
  const bool right = target->m_pos.x >= tank->m_pos.x;
  for (const SweepPlan& plan : kSweeps) {
    int centre = right ? 270 + plan.width : 270 - plan.width;
    if (m_relativeTurrets)
      centre -= (int)tank->m_tilt + 90;
    SweepAngles(tank, targetPoint, radius, plan.power, centre, plan.width, results);
    if (LastRecordHit(results))
      return;
  }
}

// ================
// Game::AimAtTarget
// The lowest power that hits; without a hit, the closest miss (earlier records win ties).
// ================
bool Game::AimAtTarget(Tank* tank, Tank* target) {
  if (!tank || !target)
    return false;
  GrowArray<AimResult*> results;
  SolveAim(tank, target, results);
  const AimResult* best = nullptr;
  for (const AimResult* r : results)
    if (r->hitAngles.Count() > 0 && (!best || r->power < best->power))
      best = r;
  bool hit = false;
  if (best) {
    tank->m_angle = (float)best->hitAngles[0];
    tank->m_power = best->power;
    hit = true;
  } else {
    for (const AimResult* r : results)
      if (r->nearFlag && (!best || r->nearDistance < best->nearDistance))
        best = r;
    if (best) {
      tank->m_angle = (float)best->nearAngle;
      tank->m_power = best->power;
    }
  }
  for (AimResult* r : results)
    delete r;
  return hit;
}

// Tanks of other teams still on the field, in tank order; in a death match only those not destroyed.
static void EnemiesOf(const Game& game, const Tank* tank, GrowArray<Tank*>* out) {
  out->SetGrowStep(64);      // a long battle holds hundreds of sentries; one step each would copy the list each time
  for (Tank* t : game.m_tanks)
    if (t != tank && t->m_team != tank->m_team && IsPlaying(t) &&
        !(game.m_gameType == GameDeathmatch && t->m_dead))
      out->Append(t);
}

static Tank* Nearest(const GrowArray<Tank*>& candidates, const Tank* tank) {
  Tank* best = nullptr;
  float bestDistance = 0.0f;
  for (Tank* t : candidates) {
    const float d = SquaredDistance(t->m_pos, tank->m_pos);
    if (!best || d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return best;
}

// ================
// Game::ChooseTarget
// Skilled death-match players go for the weakest or the nearest tank most of the time.
// ================
Tank* Game::ChooseTarget(Tank* tank) {
  if (!tank)
    return nullptr;
  GrowArray<Tank*> candidates;
  EnemiesOf(*this, tank, &candidates);
  if (candidates.Count() == 0)
    return nullptr;
  if (m_gameType == GameDeathmatch && m_difficulty > 7) {
    const int r = Rand() % 10;
    if (r < 4) {
      Tank* weakest = candidates[0];
      for (Tank* t : candidates)
        if (t->m_health < weakest->m_health)
          weakest = t;
      return weakest;
    }
    if (r < 8)
      return Nearest(candidates, tank);
  }
  return candidates[Rand() % candidates.Count()];
}

Tank* Game::NearestEnemy(Tank* tank) {
  if (!tank)
    return nullptr;
  GrowArray<Tank*> candidates;
  EnemiesOf(*this, tank, &candidates);
  return Nearest(candidates, tank);
}

static int FindEntry(const Tank* tank, const char* name, const char* type, int extType) {
  for (int i = 0; i < tank->m_inventory.Count(); ++i) {
    const WeaponDef* w = tank->m_inventory[i];
    if ((!name || w->m_name == name) && (!type || w->m_type == type) && (!extType || w->Ext() == extType))
      return i;
  }
  return -1;
}

static void FireEntry(Game& game, Tank* tank, int entry) {
  tank->m_selected = entry;
  game.UseItem(tank, tank->m_inventory[entry], false);
}

// A sentry turns straight to the nearest enemy and fires at full power.
static void SentryTurn(Game& game, Tank* tank) {
  tank->m_power = 1000.0f;
  Tank* target = game.NearestEnemy(tank);
  if (!target) {
    game.UseItem(tank, nullptr, false);
    return;
  }
  const Vector2 from = tank->Centre(), to = target->Centre();
  float angle = VectorAngle(to.x - from.x, to.y - from.y);
  if (game.m_relativeTurrets)
    angle -= tank->m_tilt + 90.0f;
  tank->m_angle = WrapDegrees(angle);
  int entry = 0;
  if (tank->m_sentryKind == 2) {
    const int gun = FindEntry(tank, "Machine Gun", nullptr, 0);
    if (gun >= 0)
      entry = gun;
  }
  FireEntry(game, tank, entry);
}

// The weapon of a computer turn: a random entry other than the first (never a trigger-only one), the heaviest
// one often at the top levels, and a way out of the ground for a buried tank that found no hit.
static int ChooseEntry(Game& game, Tank* tank, bool aimHit) {
  const GrowArray<WeaponDef*>& inv = tank->m_inventory;
  const int count = inv.Count();
  const int difficulty = game.m_difficulty;
  int entry = 0;
  if (count > 1) {
    entry = 1 + Rand() % (count - 1);
    for (int tries = 0; inv[entry]->Ext() == ExtTriggerOnly; ++tries) {
      if (tries == 100) {
        entry = 0;
        break;
      }
      entry = 1 + Rand() % (count - 1);
    }
  }
  if (difficulty > 8 && Rand() % 100 < 70) {
    int heaviest = -1;
    for (int i = 0; i < count; ++i)
      if (inv[i]->Ext() != ExtTriggerOnly &&
          (heaviest < 0 || inv[i]->Value(WvTotalDamage) > inv[heaviest]->Value(WvTotalDamage)))
        heaviest = i;
    if (heaviest >= 0)
      entry = heaviest;
  }
  if (!tank->IsUnburied(game.m_landscape)) {
    if (inv[entry]->Ext() == ExtMoveRange || inv[entry]->Ext() == ExtFuel)
      entry = 0;
    if (difficulty >= 5 && !aimHit) {
      int out = FindEntry(tank, nullptr, nullptr, ExtDigUp);
      if (out < 0)
        out = FindEntry(tank, nullptr, "Cleaner", 0);
      if (out < 0)
        out = FindEntry(tank, nullptr, nullptr, ExtBurrow);
      if (out < 0)
        out = FindEntry(tank, nullptr, nullptr, ExtLongBeam);
      if (out < 0)
        out = FindEntry(tank, nullptr, "Shell", 0);
      if (out >= 0)
        entry = out;
    }
  }
  return entry;
}

// ================
// Game::AiTurn
// ================
void Game::AiTurn() {
  Tank* tank = CurrentTank();
  if (!tank || tank->m_level <= 0 || !IsEverythingAtRest() || tank->m_inventory.Count() == 0 || m_battleOver)
    return;
  if (tank->m_dead) {
    NextTurn();
    return;
  }
  if (tank->IsSentry()) {
    SentryTurn(*this, tank);
    return;
  }
  const int difficulty = m_difficulty;
  bool careful = Rand() % 10 < difficulty || Rand() % 10 < difficulty;
  if (m_roundNumber == 1 && difficulty > 3)
    careful = true;
  bool hit = false;
  if (careful)
    hit = AimAtTarget(tank, ChooseTarget(tank));
  if (difficulty < 10) {
    const float e = (float)(10 - difficulty) * 0.8f;
    float error = e * 0.25f + (e - e * 0.25f) * (float)Rand() / (float)kRandMax;
    if (Rand() % 2 == 0)
      error = -error;
    tank->m_angle += error;
  }
  const int entry = ChooseEntry(*this, tank, hit);
  if (tank->m_inventory[entry]->Ext() == ExtSentry)
    tank->m_angle = WrapDegrees(tank->m_angle + (float)(Rand() % 40 - 20));
  FireEntry(*this, tank, entry);
}

// ================
// Game::AiRelocate
// A computer tank that holds a move range drives a uniform distance either way.
// ================
bool Game::AiRelocate() {
  Tank* tank = CurrentTank();
  if (m_moveRange <= 0.0f || !tank)
    return false;
  const float range = m_moveRange;
  const float d = range * 2.0f * (float)Rand() / (float)kRandMax - range;
  MoveTank(tank, d);
  return true;
}
