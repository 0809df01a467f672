// FlareSystem: the flare styles of an explosion and their drawing.
#include "game/world/FlareSystem.h"

#include <new>

#include "engine/core/MathTables.h"
#include "engine/graphics/Surface.h"

// The bitmap's width sets both sides, so a picture that is not square is drawn as a square.
void DrawBitmapCentredScaled(Surface& target, const Surface& bitmap, float x, float y, int viewX, int viewY,
                             float scale) {
  const float side = bitmap.Width() * scale;
  const int s = (int)side;
  target.BlitScaledAdditive(bitmap, (int)(x - side / 2.0f - viewX), (int)(y - side / 2.0f - viewY), s, s);
}

FlareSystem::FlareSystem() {
  m_drift = 0.2f;
}

// Clear has to run here: once the base destructor is running, a virtual call to OnRemove no longer
// reaches this class, and the payloads would not be deleted.
FlareSystem::~FlareSystem() {
  Clear();
}

void FlareSystem::OnAdd(Particle&) {
}

// The particle owns its sprite record but not the bitmap the record points to.
void FlareSystem::OnRemove(Particle& p) {
  delete static_cast<FlareSprite*>(p.payload);
  p.payload = nullptr;
}

// A negative growth shrinks the sprite; Draw skips a bitmap whose side has fallen to 0 or below.
bool FlareSystem::UpdateParticle(Particle& p, float dt) {
  FlareSprite* sprite = static_cast<FlareSprite*>(p.payload);
  if (sprite)
    sprite->size += sprite->growth * dt;
  return false;
}

void FlareSystem::AddSprite(Surface* bitmap, float x, float y, float vx, float vy, float size, float growth,
                            float life, int kind, uint16_t colour) {
  FlareSprite* sprite = new (std::nothrow) FlareSprite;
  if (!sprite)
    return;
  *sprite = {size, growth, bitmap, kind};
  // The particle takes over the sprite once it is appended; on failure no OnRemove will come for
  // it, so it is freed here.
  Particle p = {x, y, vx, vy, colour, 0.0f, life, 0.0f, sprite};
  if (!m_particles.Append(p))
    delete sprite;
}

// Sprites scattered around (x, y) at distances near + u * far, each of size sizeBase + u * sizeBase, shrinking to
// nothing over their life; they drift outwards at a tenth of their offset per second.
void FlareSystem::Scatter(Surface* bitmap, float x, float y, float near, float far, float sizeBase,
                          float life, float count, uint16_t colour) {
  // A fractional count rounds up, so 2.5 makes three sprites; 0 or less makes none.
  for (int made = 0; (float)made < count; ++made) {
    const int a = Rand() % 360;
    const float d = near + RandFraction() * far;
    const float ox = d * JitterCosDeg(a);
    const float oy = d * JitterSinDeg(a);
    const float z = sizeBase + RandFraction() * sizeBase;
    // The life must not be 0, as it divides the size; Emit replaces 0 before calling. A size of 18
    // over a life of 6 shrinks by 3 per unit.
    AddSprite(bitmap, x + ox, y + oy, 0.1f * ox, 0.1f * oy, z, -z / life, life, 1, colour);
  }
}

void FlareSystem::Emit(Surface* bitmap, float x, float y, float size, int style, float life, uint16_t colour) {
  if (!bitmap)
    return;
  switch (style) {
  case 1:
    // The size argument is ignored: the sprite goes from 35 to 15 over the default life of 4.
    AddSprite(bitmap, x, y, 0.0f, 0.0f, 35.0f, -5.0f, life != 0.0f ? life : 4.0f, 1, colour);
    break;
  case 3: {
    const float L = life != 0.0f ? life : 6.0f;
    Scatter(bitmap, x, y, 0.0f, 0.7f * size, 0.25f * size, L, 2.0f * size, colour);
    break;
  }
  case 2:
  case 4: {
    const float L = life != 0.0f ? life : 6.0f;
    Scatter(bitmap, x, y, 0.5f * size, 0.3f * size, size / 6.0f, L, 0.5f * size, 0xFFFF);
    // The central sprite shrinks to nothing over its fixed life of 12, whatever life was passed
    // in.
    AddSprite(bitmap, x, y, 0.0f, 0.0f, 1.4f * size, -1.4f * size / 12.0f, 12.0f, 1, colour);
    // Style 4 is style 2 plus a full-screen flash, which needs no bitmap and outlasts the central
    // sprite by 1.
    if (style == 4)
      AddSprite(nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 13.0f, 3, colour);
    break;
  }
  default:
    break;
  }
  TrimTo(0);
}

// The flash runs from white to the colour over its first half, then fades the colour to black.
static uint16_t FlashColour(uint16_t c, int f) {
  // At f = 0 the result is white, at 128 the colour itself, and at 255 almost black: red 31
  // becomes 31 - 30 = 1. An f above 255 could turn channels negative, which is why Draw limits the
  // level.
  const int cr = c >> 11, cg = (c >> 5) & 63, cb = c & 31;
  int r, g, b;
  if (f < 128) {
    const int a = f / 2;
    r = 31 + (cr - 31) * a / 64;
    g = 63 + (cg - 63) * a / 64;
    b = 31 + (cb - 31) * a / 64;
  } else {
    const int a = (f - 128) / 2;
    r = cr - cr * a / 64;
    g = cg - cg * a / 64;
    b = cb - cb * a / 64;
  }
  return (uint16_t)((r << 11) | (g << 5) | b);
}

void FlareSystem::Draw(Surface& target, int viewX, int viewY) const {
  for (int i = 0; i < m_particles.Count(); ++i) {
    const Particle& p = m_particles[i];
    const FlareSprite* sprite = static_cast<const FlareSprite*>(p.payload);
    if (!sprite)
      continue;
    const int sx = (int)p.x - viewX, sy = (int)p.y - viewY;
    // A life of 0 counts as fully aged, which avoids the division.
    const float f = p.life > 0.0f ? p.age / p.life : 1.0f;
    switch (sprite->kind) {
    case 0: {
      int alpha = 255 - (int)(f * 255.0f);
      alpha = alpha < 0 ? 0 : alpha;
      target.FillCircle(sx, sy, (int)sprite->size, p.colour, (uint8_t)alpha);
      break;
    }
    case 1:
      if (sprite->bitmap) {
        // The size is half the drawn side, so a sprite of size 35 covers 70 pixels.
        const int side = (int)(2.0f * sprite->size);
        if (side > 0)
          target.BlitScaledAdditive(*sprite->bitmap, sx - (int)sprite->size, sy - (int)sprite->size, side, side);
      }
      break;
    case 3: {
      int level = (int)(f * 255.0f);
      level = level < 0 ? 0 : (level > 255 ? 255 : level);
      target.AddColour(FlashColour(p.colour, level));
      break;
    }
    default:
      break;
    }
  }
}
