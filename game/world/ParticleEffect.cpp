// ParticleEffect: the defaults and the reading of one table row.
#include "game/world/ParticleEffect.h"

#include <cstdio>

// Holds an emitter's settings and fills them from one row of a text table. The constructor sets
// zeros except for a full 0..360 angle range and a colour spread of 64, and ReadRow then
// overwrites only what the row supplies, so a sparse row keeps these defaults.
ParticleEffect::ParticleEffect()
    : m_posVar(0.0f), m_density(0.0f), m_minV(0.0f), m_maxV(0.0f), m_minLife(0.0f), m_maxLife(0.0f),
      m_minTheta(0.0f), m_maxTheta(360.0f), m_colorVar(64.0f), m_colorR(0.0f), m_colorG(0.0f), m_colorB(0.0f) {
}

void ParticleEffect::ReadRow(const StringArray& columns, const StringArray& cells) {
  // Pairs a column name with a member pointer, so one loop serves all the float fields; a new
  // field needs an entry here.
  struct Key {
    const char* name;
    float ParticleEffect::*field;
  };
  static const Key keys[] = {
      {"posVar", &ParticleEffect::m_posVar},     {"density", &ParticleEffect::m_density},
      {"minv", &ParticleEffect::m_minV},         {"maxv", &ParticleEffect::m_maxV},
      {"minlife", &ParticleEffect::m_minLife},   {"maxlife", &ParticleEffect::m_maxLife},
      {"minTheta", &ParticleEffect::m_minTheta}, {"maxTheta", &ParticleEffect::m_maxTheta},
      {"colorVar", &ParticleEffect::m_colorVar}, {"colorr", &ParticleEffect::m_colorR},
      {"colorg", &ParticleEffect::m_colorG},     {"colorb", &ParticleEffect::m_colorB},
  };
  const int nameColumn = columns.IndexOf("name");
  if (nameColumn >= 0 && nameColumn < cells.Count())
    m_name = cells[nameColumn];
  for (const Key& key : keys) {
    const int c = columns.IndexOf(key.name);
    if (c < 0 || c >= cells.Count() || cells[c].IsEmpty())
      continue;
    // Set only when a number is read, so a cell such as "abc" leaves the field unchanged.
    float value;
    if (sscanf(cells[c].c_str(), "%f", &value) == 1)
      this->*key.field = value;
  }
}
