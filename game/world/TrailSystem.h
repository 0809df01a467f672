// TrailSystem: shot exhaust, each particle coloured from the plume bitmap by its age and its place in the spread.
#pragma once
#include "game/world/ParticleSystem.h"

class Surface;

class TrailSystem : public ParticleSystem {
public:
                TrailSystem();
                ~TrailSystem() override;

  void          SetPlumeBitmap(Surface* bitmap) { m_plume = bitmap; }
  void          Draw(Surface& target, int viewX, int viewY, float scale) const;

  Surface*      m_plume;                                 // the colour table, not owned
  int32_t       m_topRow;                                // particles above this screen row are not drawn
};
