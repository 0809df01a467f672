// ShockWave: a growing distortion of the screen picture around a nuke's blast, drawn through an offset map.
#pragma once
#include "engine/core/Vector2.h"
#include "engine/graphics/Surface.h"

class ShockWave {
public:
  ShockWave() : size(1.0f, 1.0f), life(0.0f), age(0.0f) {}

  Vector2 position;
  Vector2 velocity;
  Vector2 size;          // w, h in pixels
  Vector2 growth;        // size per game second
  float life;            // game seconds
  float age;
  Surface offsetMap;     // freed with the wave
};
