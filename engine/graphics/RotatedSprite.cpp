// DrawRotatedSprite over the rasterizer, with the table trigonometry so every machine turns sprites alike.
#include "engine/graphics/RotatedSprite.h"

#include "engine/core/MathTables.h"
#include "engine/graphics/Surface.h"

bool g_smoothSprites = true;

void DrawRotatedSprite(Surface& target, const Surface& bitmap, int x, int y, float pivotX, float pivotY, float a,
                       float scale, bool smooth) {
  const int degrees = -(int)a;
  const float c = CosDeg(degrees), s = SinDeg(degrees);
  if (smooth)
    target.DrawTransformedSmooth(bitmap, x, y, pivotX, pivotY, c, s, scale, 255, kColourKey);
  else
    target.DrawTransformed(bitmap, x, y, pivotX, pivotY, c, s, scale, 255, kColourKey);
}
