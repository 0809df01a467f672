// Test helpers of the battle world: a game object with a land of known shape, tanks built from small memory
// bitmaps, and weapons made from key/value pairs, so tests drive the simulation without data files or a window.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace worldtest {

// A solid-colour surface.
inline void MakeSurface(Surface& s, int w, int h, uint16_t colour) {
  s.Create(w, h);
  s.Fill(colour);
}

// Sets every height of the land to the row h (the picture is left as it is).
inline void FlattenLand(Landscape& land, int h) {
  land.m_heights.SetCapacity(land.LandWidth(), false);
  land.m_heights.m_count = land.LandWidth();
  for (int x = 0; x < land.LandWidth(); ++x)
    land.m_heights[x] = (int16_t)h;
  land.m_sentHeights = land.m_heights;
}

// A weapon from (key, value) pairs on top of the defaults.
inline WeaponDef* MakeWeapon(const char* name, std::initializer_list<std::pair<int, float>> values,
                             const char* type = "Shell") {
  WeaponDef* w = new WeaponDef;
  w->m_name = name;
  w->m_type = type;
  for (const auto& kv : values)
    w->m_values[kv.first] = kv.second;
  w->ComputeDerived();
  return w;
}

// A game with a flat land of the given size, and bitmaps for tanks (body 20 x 10, turret 10 x 2).
class World {
public:
  explicit World(int width = 400, int height = 200, int ground = 150) : game(new Game) {
    InitMathTables();
    SRand(1);
    MakeSurface(body, 20, 10, 0xC618);
    MakeSurface(turret, 10, 2, 0x630C);
    MakeSurface(wreck, 20, 10, 0x4208);
    game->m_landscape.Resize(width, height, nullptr);
    FlattenLand(game->m_landscape, ground);
    game->m_variance = 0;
    game->m_chatter = 0;
    game->m_crates = 0;
    game->m_kickback = 0;
    game->m_blastScale = 1.0f;
    game->m_shotScale = 1.0f;
  }
  ~World() {
    game->DeleteWorldObjects();
    for (WeaponDef* w : owned)
      delete w;
  }

  // A playing tank standing on the land at x; scale 1 so its radius is 8 and its centre 2.5 rows up.
  Tank* AddTank(int team, float x, int level = 0, const char* name = "T") {
    Tank* t = game->CreateTankFromBitmaps(team, level, name, "Green", 0, &body, &turret, &wreck);
    t->SetScale(1.0f);
    t->m_pos = Vector2(x, 0.0f);
    t->SettleOnGround(game->m_landscape);
    t->Update(game->m_landscape, true, 0.0f, 0.0f, 0.0f, game->m_gravity);
    return t;
  }

  // A weapon owned by the test, also listed in the game's weapon table.
  WeaponDef* Weapon(const char* name, std::initializer_list<std::pair<int, float>> values,
                    const char* type = "Shell") {
    WeaponDef* w = MakeWeapon(name, values, type);
    w->m_index = (uint16_t)(game->m_weapons.Count() + 1);
    game->m_weapons.Append(w);
    return w;
  }

  // Runs substeps of dt until no shot is left or the limit is reached; the number run.
  int RunShots(float dt = 0.05f, int limit = 20000) {
    int n = 0;
    while (game->m_shots.Count() > 0 && n < limit) {
      if (n % 20 == 0)
        for (int i = 0; i < game->m_shots.Count(); ++i)
          game->m_shots[i]->m_underground = 0;
      game->UpdateShots(dt);
      ++n;
    }
    return n;
  }

  std::unique_ptr<Game> game;
  Surface body, turret, wreck;
  GrowArray<WeaponDef*> owned;
};

}  // namespace worldtest
