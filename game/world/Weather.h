// Weather: rain or snow over the battle field, a particle system topped up every frame and blown by the wind.
#pragma once
#include "game/world/ParticleSystem.h"

class Surface;

enum WeatherKind { WeatherNone = 0, WeatherRain = 1, WeatherSnow = 2 };

class Weather : public ParticleSystem {
public:
                Weather();
                ~Weather() override;

  void          Set(int kind, int amount) { m_kind = kind; m_amount = amount; }
  void          Update(float windX, float windY, bool fullSpawn);  // refills the sky; moves nothing
  void          Draw(Surface& target, int viewX, int viewY) const;

  int32_t       m_kind;
  int32_t       m_amount;                                // particles kept in the sky
};
