// Particle: the plain record every particle list holds, copied by value; the payload belongs to the system.
#pragma once
#include <cstdint>

struct Particle {
  float x, y;          // land pixels
  float vx, vy;        // pixels per game second
  uint16_t colour;     // 565
  float age;           // game seconds since creation
  float life;          // age at which it dies
  float param;         // emission angle as a fraction of the span, or a smoke source's puff rate
  void* payload;       // owned by the particle system subclass, null in the base
};
