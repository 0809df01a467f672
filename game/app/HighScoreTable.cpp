// HighScoreTable: ordered inserts, running totals, trimming and the stored record.
#include "game/app/HighScoreTable.h"

#include <utility>

// Built before the game object (whose constructor sets their maximum), whatever order the linker gives the files.
HighScoreTable g_highScores __attribute__((init_priority(1000)));
HighScoreTable g_highKills __attribute__((init_priority(1000)));

static const int32_t kHighScoreVersion = 1;

HighScoreTable::HighScoreTable() : m_maxCount(10) {
}

HighScoreTable::~HighScoreTable() {
  m_names.Free();
  m_values.Free();
}

void HighScoreTable::Trim() {
  if (m_maxCount < 0)
    return;
  if (m_values.Count() > m_maxCount) {
    m_names.RemoveRange(m_maxCount, m_names.Count() - m_maxCount);
    m_values.RemoveRange(m_maxCount, m_values.Count() - m_maxCount);
  }
}

void HighScoreTable::Insert(const char* name, int32_t value) {
  if (value <= 0)
    return;
  int at = 0;
  while (at < m_values.Count() && m_values[at] > value)
    ++at;
  m_names.InsertAt(String(name), at);
  m_values.InsertAt(value, at);
  Trim();
}

void HighScoreTable::AddToTotal(const char* name, int32_t value) {
  if (value <= 0)
    return;
  const int i = m_names.IndexOf(name);
  if (i >= 0 && i < m_values.Count()) {
    m_values[i] += value;
  } else {
    m_names.Append(String(name));
    m_values.Append(value);
  }
  const int n = m_values.Count() < m_names.Count() ? m_values.Count() : m_names.Count();
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b)
      if (m_values[b] > m_values[a]) {
        std::swap(m_values[a], m_values[b]);
        std::swap(m_names[a], m_names[b]);
      }
  Trim();
}

// ================
// HighScoreTable::Serialize
// Inside "settings.dat" whatever follows the table is read from where the table ends, so a table that cannot be
// read fails the record instead of leaving the rest misaligned. Names and values always stay paired.
// ================
int HighScoreTable::Serialize(Stream& stream) {
  int32_t version = kHighScoreVersion, reserved = 0;
  int total = stream.TransferValue(version);
  if (total < 0)
    return total;
  if (version != kHighScoreVersion)
    return kSerializeOverflow;
  int r = stream.TransferValue(reserved);
  if (r < 0)
    return r;
  total += r;
  if (!stream.IsReading()) {
    if ((r = m_names.Serialize(stream)) < 0)
      return r;
    total += r;
    if ((r = m_values.Serialize(stream)) < 0)
      return r;
    return total + r;
  }
  StringArray names;
  GrowArray<int32_t> values;
  if ((r = names.Serialize(stream)) < 0)
    return r;
  total += r;
  if ((r = values.Serialize(stream)) < 0)
    return r;
  total += r;
  const int n = names.Count() < values.Count() ? names.Count() : values.Count();
  names.RemoveRange(n, names.Count() - n);
  values.RemoveRange(n, values.Count() - n);
  m_names = names;
  m_values = values;
  m_names.SetGrowStep(1);
  m_values.SetGrowStep(1);
  Trim();
  return total;
}
