// ParticleEffect: a named emitter description from the "ParticleEffectTable", twelve numbers and a name.
#pragma once
#include "engine/core/String.h"
#include "engine/core/StringArray.h"

class ParticleEffect {
public:
                ParticleEffect();

  // The "name" column names the effect; every key whose column exists and whose cell is not empty is read as a
  // float; the others keep their values. Columns may come in any order.
  void          ReadRow(const StringArray& columns, const StringArray& cells);

  float         m_posVar;       // "posVar": position spread in pixels
  float         m_density;      // "density": particles per emission
  float         m_minV;         // "minv"
  float         m_maxV;         // "maxv"
  float         m_minLife;      // "minlife"
  float         m_maxLife;      // "maxlife"
  float         m_minTheta;     // "minTheta", degrees
  float         m_maxTheta;     // "maxTheta"
  float         m_colorVar;     // "colorVar", per channel 0..255
  float         m_colorR;       // "colorr"
  float         m_colorG;       // "colorg"
  float         m_colorB;       // "colorb"
  String        m_name;         // "name"
};
