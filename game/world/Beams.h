// The free helpers of the beam weapons: the hit list of tanks and the point-to-segment distance.
#pragma once
#include "engine/core/GrowArray.h"
#include "engine/core/Vector2.h"

class Tank;

bool CopyPointerList(GrowArray<Tank*>& destination, const GrowArray<Tank*>& source);
void RemovePointer(GrowArray<Tank*>& list, Tank* pointer);       // the first equal element; the rest moves down
int FindPointer(const GrowArray<Tank*>& list, const Tank* pointer); // -1 when absent
// False for a segment shorter than 0.1 or a projection outside it; else the squared distance to the projection.
bool SegmentPointDistance(const Vector2& point, const Vector2& a, const Vector2& b, float* squaredDistance);
