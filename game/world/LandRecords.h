// The plain records that live in the landscape's moving lists: loose debris pixels, falling column segments and
// irradiation specks, and the dirt colour they share.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"

class Tank;

// One loose ground pixel in flight.
struct Debris {
  float x, y;
  float vx, vy;
  uint16_t colour;
};

// One falling column segment: it occupies rows (int)y - count .. (int)y - 1, lowest pixel first.
struct FallingChunk {
  float x;                      // its column; never changes
  float y;                      // the row just below its lowest pixel
  float vx, vy;
  GrowArray<uint16_t> pixels;
};

// One irradiation speck on or above the ground.
struct FalloutParticle {
  float age, life, fadeRate, damageRate;
  float x, y, vx, vy;
  uint8_t red, green, blue;
  uint8_t landed;
  Tank* owner;                  // not owned
};

// The dirt colour of a grey level: red g >> 3, the same value in the 6-bit green field, no blue.
inline uint16_t DirtColour(int g) {
  return (uint16_t)(((g >> 3) << 11) | ((g >> 3) << 5));
}

const uint16_t kCrackleColour = 0x1082;
