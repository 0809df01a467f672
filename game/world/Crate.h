// Crate: one bonus crate or mine of the battlefield, held by value in the game's crate list.
#pragma once
#include <cstdint>

enum CrateKind { CrateCredits = 0, CrateWeapon = 1, CrateHealth = 2, CrateTrap = 3, CrateMine = 4 };

struct Crate {
  float x, y;            // bottom centre on the battlefield
  float vx, vy;          // only vy is used: a landed crate whose ground fell away
  uint16_t kind;         // CrateKind
  uint16_t value;        // credits or health; the weapon index of a weapon crate or a mine; 0 for a trap
  uint16_t landed;       // 1 once it has touched the ground
  uint16_t id;           // from g_nextCrateId
};

// The id counter crates and mines share; the first id is 1 and it wraps after 65535.
extern uint16_t g_nextCrateId;
