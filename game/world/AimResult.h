// AimResult: one sweep of the computer player's aim search: the power it used, the angle that hit (a sweep ends
// at its first hit) and the best miss it saw.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"

struct AimResult {
  float power = 0.0f;
  GrowArray<int32_t> hitAngles;        // whole degrees in the tank's own angle frame
  bool nearFlag = false;
  int32_t nearAngle = 0;
  float nearDistance = 0.0f;           // squared pixels
};
