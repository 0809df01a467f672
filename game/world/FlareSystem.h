// FlareSystem: explosion sprites (additive bitmaps), sparks, filled circles and full-screen flashes.
#pragma once
#include "game/world/ParticleSystem.h"

class Surface;

// The payload of one sprite.
struct FlareSprite {
  float size;
  float growth;        // size per game second
  Surface* bitmap;     // not owned
  int32_t kind;        // 0 filled circle, 1 additive bitmap, 3 full-screen flash
};

// The bitmap scaled to a square of side width x scale, centred on (x, y), added with saturation.
void DrawBitmapCentredScaled(Surface& target, const Surface& bitmap, float x, float y, int viewX, int viewY,
                             float scale);

class FlareSystem : public ParticleSystem {
public:
                FlareSystem();
                ~FlareSystem() override;

  void          OnAdd(Particle& p) override;
  void          OnRemove(Particle& p) override;
  bool          UpdateParticle(Particle& p, float dt) override;

  void          AddSprite(Surface* bitmap, float x, float y, float vx, float vy, float size, float growth, float life,
                          int kind, uint16_t colour);
  void          Emit(Surface* bitmap, float x, float y, float size, int style, float life, uint16_t colour);
  void          Draw(Surface& target, int viewX, int viewY) const;

private:
  void          Scatter(Surface* bitmap, float x, float y, float near, float far, float sizeBase,
                        float life, float count, uint16_t colour);
};
