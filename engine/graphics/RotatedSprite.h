// DrawRotatedSprite: the one way tanks, shots and dials draw a bitmap turned about a pivot, nearest or smooth.
#pragma once

class Surface;

// Smooth (key-aware bilinear) drawing of every tank and shot sprite; the Detail preset sets it.
extern bool g_smoothSprites;

// The bitmap scaled about its pivot and turned by -a degrees (truncated to whole degrees), the pivot landing on
// (x, y), alpha 255 and key 0xF81F.
void DrawRotatedSprite(Surface& target, const Surface& bitmap, int x, int y, float pivotX, float pivotY, float a,
                       float scale, bool smooth);
