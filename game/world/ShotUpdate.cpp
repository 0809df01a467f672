// Game operations of the simulation substep: volley launches, the flight of every shot, the behaviour codes on
// contact with tanks and land, the impact sequence and the crater of a blast.
#include "engine/core/Random.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

// Runs one simulation substep for everything fired. UpdateShots first lets UpdateVolleys launch
// the volley entries that are due, then steps each shot, tests it against tanks and land, and lets
// the weapon's Ext code choose between flying on, carving, rolling, setting something down or
// exploding. An explosion goes through Impact, which damages tanks before it carves the land with
// Crater and adds cluster children and dirt. Children join m_shots while it is being walked, so
// the walk is bounded by a count taken beforehand. Rows grow downwards: a larger y is deeper.
static float Uniform() { return (float)Rand() * (1.0f / 32767.0f); }

// The weapon named by a text of the shot's weapon, or the shot's own weapon.
static WeaponDef* NamedOrOwn(const Game& game, const String& name, WeaponDef* own) {
  // When no weapon is found under the name, the shot's own weapon stands in, so a child without a
  // named weapon copies its parent's.
  WeaponDef* w = game.FindWeaponByName(name.c_str());
  return w ? w : own;
}

// ================
// Game::UpdateShots
// Every shot present when the substep begins is stepped exactly once, in list order; shots created during the
// substep (spread, bomblets, clusters) wait at the end of the list for the next substep. A removed shot's slot
// takes the last shot present at the start, never one created since.
// ================
void Game::UpdateShots(float dt, const GrowArray<Tank*>* volleyTanks, ShotTargets* targets) {
  // Most tanks have no volley waiting; a long battle holds many (sentries among them) and runs this 20 times a frame.
  const GrowArray<Tank*>& volleying = volleyTanks ? *volleyTanks : m_tanks;
  for (int t = 0; t < volleying.Count(); ++t)
    if (volleying[t]->m_volleys.Count() > 0)
      UpdateVolleys(dt, volleying[t], m_shots);

  const float kickScale = (float)m_kickback * m_speedScale / 3.0f;
  const int W = m_landscape.LandWidth();
  const int H = m_landscape.LandHeight();
  // Counted after the volleys have launched, so their shots already fly in this substep, while
  // children added further down lie beyond the count.
  int present = m_shots.Count();
  for (int i = 0; i < present; ++i) {
    Shot* shot = m_shots[i];
    WeaponDef* w = shot->m_weapon;
    const int ext = shot->Ext();
    bool hit = false;
    bool remove = false;

    if (shot->IsBeam() && shot->m_owner)
      shot->m_pos = shot->m_owner->m_muzzle;        // beams stay at the muzzle
    shot->Step(dt, m_wind, m_gravity);
    ShotExhaust(dt, shot, w);
    shot->DropChild(NamedOrOwn(*this, w->m_batName, w), m_shots, m_variance != 0, m_speedScale);

    // Only x takes a shot out of play, 50 columns past either edge; one that climbs far above the
    // land stays in flight until it comes down.
    const int x = (int)shot->m_pos.x;
    if (x < -50 || x >= W + 50) {
      remove = true;
    } else {
      // Mine layers and sentry carriers pass through tanks and act only on touching land; a beam
      // deals its damage through FireBeam instead.
      if (!shot->IsBeam() && ext != ExtMineLayer && ext != ExtSentry)
        hit = targets ? targets->AnyHit(*shot, m_tanks) : shot->HitsPlayingTank(m_tanks);
      const int h = m_landscape.HeightAt(x);
      if (!shot->m_underground && shot->m_pos.y > (float)h)
        shot->m_underground = 1;
      // The stage moves from 0 to 1 to 2, at most one step a substep. It reaches 2 only while the
      // shot is at or above the surface, so the explosion in the switch below waits for the next
      // time it goes under.
      if (ext == ExtBurrow) {
        if (shot->m_pos.y > (float)h && shot->m_surfaced == 0)
          shot->m_surfaced = 1;                     // went under
        else if (shot->m_pos.y <= (float)h && shot->m_surfaced == 1)
          shot->m_surfaced = 2;                     // came back out
      }
      // A rolling shot is pinned to the surface, so the land contact test below no longer fires
      // for it. It climbs a rise of one pixel a column but explodes against a steeper one: at
      // height 200, a next column at 199 lets it pass and one at 198 stops it.
      if (ext == ExtRoller && shot->m_rolling) {
        shot->m_pos.y = (float)h;
        const int next = shot->m_vel.x > 0.0f ? x + 1 : x - 1;
        if (m_landscape.HeightAt(next) + 1 < h)
          hit = true;
      }
      if (shot->IsBeam()) {
        // m_beamFired lets the body run only once. The beam fires in the substep its age passes
        // 10, and the shot is then ended by the test that follows, even if it has no owner to fire
        // from.
        while (!shot->m_beamFired && shot->m_age > 10.0f) {
          shot->m_beamFired = 1;
          Surface* mask = w->m_bitmaps[WbRayMask];
          if (shot->m_owner)
            FireBeam(shot, mask, (int)shot->m_owner->m_muzzle.x, (int)shot->m_owner->m_muzzle.y, 0.0f,
                     mask ? (float)(mask->m_height / 2) : 0.0f, shot->m_owner->BeamAngle(), 1.0f,
                     ext == ExtLongBeam);
        }
        if (shot->m_age > 10.0f)
          hit = true;
      } else {
        // Only the launched shot, generation 0, bursts on its way down; its children have higher
        // generations and fly on to a target, otherwise each would burst again.
        if (ext == ExtAirburst && shot->m_generation == 0 && shot->m_descending)
          hit = true;
        bool carve = false;
        if (!hit && shot->m_pos.y > (float)h) {
          switch (ext) {
            case ExtRoller:
              if (!shot->m_rolling) {
                shot->m_pos.y = (float)h;
                shot->m_rolling = 1;
                // Negative means the neighbouring column is higher. With both higher the shot sits
                // in a pit and explodes; otherwise it rolls away from the higher side. At height
                // 200 with 195 on the left and 205 on the right, dl is -5 and dr is 5, so it rolls
                // right; a tie also goes right.
                const int dl = m_landscape.HeightAt(x - 1) - (int)shot->m_pos.y;
                const int dr = m_landscape.HeightAt(x + 1) - (int)shot->m_pos.y;
                if (dl < 0 && dr < 0)
                  hit = true;
                else
                  shot->m_vel = dl <= dr ? Vector2(10.0f, 0.0f) : Vector2(-10.0f, 0.0f);
              }
              break;
            // A tunneller carves while descending, until it passes the bottom of the land, and
            // explodes if it is under the surface while rising. ExtDigUp is the reverse: it carves
            // while rising and explodes while descending.
            case ExtTunnel:
              if (shot->m_descending) {
                if (shot->m_pos.y > (float)H)
                  hit = true;
                else
                  carve = true;
              } else {
                hit = true;
              }
              break;
            case ExtDigUp:
              if (shot->m_descending)
                hit = true;
              else
                carve = true;
              break;
            case ExtBurrow:
              // A burrower that came back out explodes where it lands again, so it cannot bounce for ever.
              if (shot->m_pos.y > (float)H || shot->m_surfaced == 2)
                hit = true;
              break;
            case ExtMineLayer:
              LayMine((int)shot->m_pos.x, (int)shot->m_pos.y, w->m_index);
              remove = true;
              break;
            case ExtSentry:
              // In a network game only the server creates the sentry; a client just drops the
              // shot. The weapon's damage value serves as the sentry's health, and the tank is
              // sent only once its fields are filled in.
              if (!m_networkGame || m_isServer) {
                Tank* owner = shot->m_owner;
                Tank* sentry = owner ? CreateTank(owner->m_team, 10, owner->m_name.c_str(), "Sentry", 0) : nullptr;
                if (sentry) {
                  sentry->m_pos = shot->m_pos;
                  sentry->m_credits = owner->m_credits;
                  sentry->m_maxHealth = sentry->m_health = w->Value(WvDamage);
                  sentry->m_state = TankPlaying;
                  sentry->m_sentryKind = w->m_name == "Sentry Minigun" ? 2 : 1;
                  ShareTeamInventory(owner);
                  if (m_isServer)
                    NetSendTank(sentry);
                }
              }
              remove = true;
              break;
            default:
              hit = true;
              break;
          }
        }
        if (carve)
          Crater((int)shot->m_pos.x, (int)shot->m_pos.y, w->Value(WvSize) * shot->m_multiplier,
                 w->Value(WvCrackle), w->Value(WvFodder), false);
      }
    }
    // Impact still reads the shot and may append children, so it must run before the delete.
    // Appending leaves the indices i and present - 1 valid.
    if (hit && !remove) {
      Impact(shot, kickScale);
      remove = true;
    }
    if (remove) {
      delete shot;
      // The last shot present at the start fills the slot; shots created since keep their order behind it.
      const int last = present - 1;
      // With A, B, C present and X created since, removing A gives C, B, X. Stepping i back makes
      // C, now in A's slot, the next to be stepped.
      m_shots[i] = m_shots[last];
      m_shots.RemoveRange(last, 1);
      --present;
      --i;
    }
  }
}

// ================
// Game::Impact
// ================
void Game::Impact(Shot* shot, float kickScale) {
  WeaponDef* w = shot->m_weapon;
  Tank* owner = shot->m_owner;
  const int x = (int)shot->m_pos.x, y = (int)shot->m_pos.y;
  if (!shot->IsBeam()) {
    if (shot->Ext() == ExtTracer)
      m_floatingNumbers.AddSigned(x, y, (int)shot->m_launchAngle, 1.0f, (float)(m_landscape.LandWidth() - 1),
                                  100.0f);
    for (int t = 0; t < m_tanks.Count(); ++t) {
      Tank* tank = m_tanks[t];
      // A wreck still stops a shot but takes no more damage, so hitting it earns no points.
      if (tank->m_state != TankPlaying || tank->m_dead)
        continue;
      // The sideways kick comes from the tank's id, the weapon's index and the shot number rather
      // than a random draw, so equal numbers give equal kicks. A sum of 48 leaves 16, which gives
      // 16 * 0.0625 - 1 = 0.
      const float v = (float)(((int)tank->m_id + w->m_index + m_shotNumber) % 32) * 0.0625f - 1.0f;
      const int result = shot->DamageTank(*tank, m_blastScale, v, kickScale);
      // A network client never leaves a tank it has just hit at zero health; it holds it at 1.
      if (m_networkGame && !m_isServer && tank->m_health <= 0.0f)
        tank->m_health = 1.0f;
      if (!tank->m_dead) {
        if (m_showPoints && result != 0)
          ShowDamageNumber(tank->m_pos.x, tank->m_pos.y, result);
        CreditDamage(owner, tank, result);
      }
    }
  }
  m_impactSeen = 1;
  const float R = w->Value(WvRadius) * m_blastScale;
  const float dirt = w->Value(WvEarth) * m_blastScale;
  if (m_showBlastCircles)
    m_floatingNumbers.AddCircle(x, y, (int)R, owner ? owner->m_colour : 0xFFFF);
  Crater(x, y, R, m_craterCrackle ? w->Value(WvCrackle) : 0.0f, m_craterDebris ? w->Value(WvFodder) : 0.0f, false);
  // Damage is divided by the update scale and time multiplied by it, so their product is
  // unchanged: at scale 4, damage 8 for time 10 becomes 2 for 40.
  if (w->Value(WvIradiate) > 0.0f && w->Value(WvIrTime) > 0.0f)
    m_landscape.SpawnFallout(x, y, (int)R, w->Value(WvIradiate), w->Value(WvIrDmg) / m_updateScale,
                             w->Value(WvIrTime) * m_updateScale, (int)w->Value(WvIrRed), (int)w->Value(WvIrGreen),
                             (int)w->Value(WvIrBlue), owner);
  if (!w->m_soundHit.IsEmpty())
    WorldSound(w->m_soundHit.c_str(), false);
  const float offset = (float)((w->m_index + m_shotNumber) % 32) * 0.0625f - 0.5f;
  shot->SpawnCluster(NamedOrOwn(*this, w->m_cluName, w), m_shots, m_variance != 0, m_speedScale, offset);
  // Dirt goes on after the crater is carved; the other way round the carve would cut into it.
  if (dirt > 0.0f)
    m_landscape.AddDirt(x, y, (int)dirt);
  StartExplosionVisuals(shot->m_pos, w);
  m_hudStaticTimer.Reset();
  m_hudStatic = w->Value(WvDamage) / 30.0f;
}

// ================
// Game::Crater
// ================
void Game::Crater(int x, int y, float radius, float crackle, float debris, bool keepCrates) {
  const int r = (int)radius;
  if (crackle > 0.0f)
    m_landscape.Crackle(x, y, r, (int)(radius * 1.5f), (int)(crackle * 100.0f));
  // The columns have to be saved before the carve, because ChangedRange is asked afterwards for
  // the span the smoke loop walks.
  m_landscape.SaveColumns(x, r);
  m_landscape.Carve(x, y, r, debris);
  int first, last;
  m_landscape.ChangedRange(x, r, &first, &last);
  if (!keepCrates)
    RemoveCratesInBlast(x, y, radius);
  // Impact passes a radius already multiplied by the blast scale, so for an explosion this
  // compares the weapon's unscaled radius with 30.
  if (m_drawSmoke && radius > m_blastScale * 30.0f) {
    for (int col = first; col < last; col += 6) {
      bool nearTank = false;
      for (int t = 0; t < m_tanks.Count() && !nearTank; ++t) {
        const Tank* tank = m_tanks[t];
        if (tank->m_state != TankPlaying)
          continue;
        int cx, cy;
        tank->CentreInt(&cx, &cy);
        const int d = cx - col;
        nearTank = (d < 0 ? -d : d) <= 2 * (int)tank->m_radius;
      }
      const int h = m_landscape.HeightAt(col);
      if (nearTank) {
        AddCraterSmoke(col, h, 0.4f, 0.4f * radius);
      } else {
        // Two separate statements fix the order of the draws; as arguments of one call their order
        // would be up to the compiler.
        const float u0 = Uniform();
        const float u1 = Uniform();
        AddCraterSmoke(col, h, 1.0f + 0.5f * u1, (1.0f + u0) * radius);
      }
    }
  }
}

// ================
// Game::UpdateVolleys
// ================
void Game::UpdateVolleys(float dt, Tank* tank, GrowArray<Shot*>& shots) {
  for (int i = 0; i < tank->m_volleys.Count(); ++i) {
    VolleyEntry* e = tank->m_volleys[i];
    e->delay -= dt;
    if (e->delay > 0.0f)
      continue;
    Shot* shot = new (std::nothrow) Shot;
    // The entry stays in the tank's list, which still owns it, and the game is told to quit.
    if (!shot) {
      ReportError("Out of memory.\r\nError code 0x%05d.", 5125);
      m_quit = 1;
      return;
    }
    WeaponDef* w = e->weapon;
    // Only a volley with more than half a unit between shots gets sound, flare, smoke and recoil
    // for each shot; faster ones launch without them here.
    if (w->Value(WvSucSec) > 0.5f) {
      if (!w->m_soundFire.IsEmpty())
        WorldSound(w->m_soundFire.c_str(), false);
      if (w->Value(WvTrailType) < 2.0f) {
        if (m_flaresOn)
          EmitMuzzleFlare(tank);
        if (m_drawSmoke)
          EmitMuzzleSmoke(tank, 2.0f);          // slow puffs: speed 2, 15 units of life, 30 of them
      }
      tank->SetRecoil((tank->m_angle > 90.0f && tank->m_angle < 270.0f) ? 5.0f : -5.0f, 2.0f);
    }
    shot->FireFrom(tank, w, shots, m_shotScale, m_variance != 0, m_speedScale);
    delete e;
    tank->m_volleys.RemoveAtSwap(i);
  }
}
