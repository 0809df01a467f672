// WeaponDef: the defaults of every key, reading one table row by column names, the derived values, and the
// comparator and search helpers of weapon lists.
#include "game/world/WeaponDef.h"

#include <algorithm>
#include <climits>
#include <cstdio>

// The order must match enum WeaponValue, because Read uses the position as the slot. The four
// "dummy" entries hold the places of the derived slots, which ComputeDerived overwrites whatever a
// column put there.
const char* const WeaponDef::kValueKeys[WeaponValueCount] = {
  "radius", "damage", "size", "fodder", "streak", "earth", "crackle", "spawn", "variance", "spread",
  "cluNum", "cluStart", "cluEnd", "cluVariance", "cluRecurse", "batSec", "sucNum", "sucSec", "secret",
  "expType", "trailType", "trailLength", "iradiate", "irDmg", "irTime", "irRed", "irGreen", "irBlue",
  "extType", "rayScroll", "flareType", "flareSize", "muzzleFlash", "muzzleSmoke", "cost", "flareParam",
  "dummy", "dummy", "dummy", "dummy"
};
const char* const WeaponDef::kTextKeys[WeaponTextCount] = {
  "name", "cluName", "batName", "soundFire", "soundHit", "type", "desc"
};
const char* const WeaponDef::kBitmapKeys[WeaponBitmapCount] = {
  "bitmap", "expBitmap", "rayMask", "rayColor", "flareBmp"
};

// CompareWeapons reads all three globals, so set them together before calling SortWeapons; a field
// number means a text or a value slot depending on the kind.
int g_weaponSortField = 0;
int g_weaponSortKind = 1;
int g_weaponSortDescending = 0;

WeaponDef::WeaponDef() : m_icon(nullptr), m_enabled(1), m_index(0) {
  for (int i = 0; i < WeaponValueCount; ++i)
    m_values[i] = 0.0f;
  m_values[WvRadius] = 20.0f;
  m_values[WvDamage] = 10.0f;
  m_values[WvSize] = 1.0f;
  m_values[WvSpawn] = 1.0f;
  m_values[WvCluEnd] = 360.0f;
  m_values[WvSucSec] = 10.0f;
  for (int i = 0; i < WeaponBitmapCount; ++i)
    m_bitmaps[i] = nullptr;
  // These pointers aim at this object's own strings; a memberwise copy would still point into its
  // source, which is why copying is deleted.
  m_texts[WtName] = &m_name;
  m_texts[WtCluName] = &m_cluName;
  m_texts[WtBatName] = &m_batName;
  m_texts[WtSoundFire] = &m_soundFire;
  m_texts[WtSoundHit] = &m_soundHit;
  m_texts[WtType] = &m_type;
  m_texts[WtDesc] = &m_desc;
}

WeaponDef::~WeaponDef() {}

// The float is truncated before the range test, so 3.7 becomes 3, while 19 or -1 falls back to
// ExtPlain.
int WeaponDef::Ext() const {
  int e = (int)m_values[WvExtType];
  return (e >= 0 && e < ExtTypeCount) ? e : ExtPlain;
}

// Index of the column of exactly that name, or -1.
static int ColumnOf(const StringArray& header, const char* key) {
  // With duplicate column names the leftmost one wins.
  for (int i = 0; i < header.Count(); ++i)
    if (header[i] == key)
      return i;
  return -1;
}

// ================
// WeaponDef::Read
// A column the row does not reach, or an empty cell, keeps the default; a malformed number keeps whatever
// "%f" stored, which is the default when nothing was converted.
// ================
void WeaponDef::Read(const StringArray& header, const StringArray& fields) {
  for (int t = 0; t < WeaponTextCount; ++t) {
    int c = ColumnOf(header, kTextKeys[t]);
    if (c >= 0 && c < fields.Count())
      *m_texts[t] = fields[c];
  }
  // Prefixes follow the order of enum WeaponBitmap: "a.bmp" under "flareBmp" is stored as
  // "flares\a.bmp". Only paths are set here; the bitmap pointers stay as they are.
  static const char* const kFolders[WeaponBitmapCount] = {"weapons\\", "", "weapons\\", "weapons\\", "flares\\"};
  for (int b = 0; b < WeaponBitmapCount; ++b) {
    int c = ColumnOf(header, kBitmapKeys[b]);
    if (c >= 0 && c < fields.Count() && !fields[c].IsEmpty())
      m_bitmapPaths[b] = String(kFolders[b]) + fields[c];
  }
  for (int v = 0; v < WeaponValueCount; ++v) {
    int c = ColumnOf(header, kValueKeys[v]);
    if (c >= 0 && c < fields.Count() && !fields[c].IsEmpty())
      sscanf(fields[c].c_str(), "%f", &m_values[v]);
  }
  // Has to come last, because it needs both the numbers and m_type, which decides IsItem.
  ComputeDerived();
}

// ================
// WeaponDef::Multiplicity
// The power of the cluster count is taken in integers and saturates instead of wrapping.
// ================
float WeaponDef::Multiplicity() const {
  const float* v = m_values;
  float m = v[WvSpawn] > 0.0f ? v[WvSpawn] : 1.0f;
  // A battery multiplies by three times its seconds: spawn 4 with batSec 2 gives 24.
  if (v[WvBatSec] > 0.0f)
    m = v[WvBatSec] * m * 3.0f;
  // The first shot counts besides its sucNum repeats, so sucNum 2 triples the figure.
  if (v[WvSucNum] > 0.0f)
    m = (v[WvSucNum] + 1.0f) * m;
  // A cluster count of exactly 1 replaces the product so far with cluRecurse, dropping the spawn,
  // battery and repeat factors.
  if (v[WvCluNum] == 1.0f) {
    m = v[WvCluRecurse];
  } else if (v[WvCluNum] > 0.0f) {
    int n = (int)v[WvCluRecurse];
    if (n < 1)
      n = 1;
    // cluNum 3 with cluRecurse 2 multiplies by 9. The loop stops once p passes INT_MAX, so 100000
    // squared is 10000000000 in 64 bits and is then cut to 2147483647.
    int64_t base = (int64_t)v[WvCluNum];
    int64_t p = 1;
    for (int i = 0; i < n && p <= INT_MAX; ++i)
      p *= base;
    if (p > INT_MAX)
      p = INT_MAX;
    m = m * (float)p;
  }
  return m;
}

void WeaponDef::ComputeDerived() {
  float* v = m_values;
  const float m = Multiplicity();
  float total = v[WvDamage] * m;
  // The irradiation bonus is flat, added after the multiplication: damage 10 with multiplicity 3
  // gives 230.
  if (v[WvIradiate] > 0.0f)
    total += 200.0f;
  // Items ignore multiplicity and bonus and keep their plain damage value.
  if (IsItem())
    total = v[WvDamage];
  v[WvOwnedCount] = 0.0f;
  v[WvVarianceCopy] = v[WvVariance];
  v[WvTotalDamage] = total;
  // Multiplicity divides out again, leaving damage per area of one projectile: damage 10, radius
  // 20 and m = 1 give 100000 / 2512, about 39.8. The test avoids a division by zero.
  v[WvDensity] = (m > 0.0f && v[WvRadius] > 0.0f)
                     ? total * 10000.0f / (v[WvRadius] * v[WvRadius] * m * 6.28f) : 0.0f;
}

// ================
// CompareWeapons
// ================
int CompareWeapons(const WeaponDef* a, const WeaponDef* b) {
  int r = 0;
  if (g_weaponSortKind == 1) {
    int f = g_weaponSortField;
    if (f < 0 || f >= WeaponTextCount)
      return 0;
    const String& ta = a->Text(f);
    const String& tb = b->Text(f);
    if (ta < tb)
      r = -1;
    else if (ta > tb)
      r = 1;
  } else if (g_weaponSortKind == 2) {
    int f = g_weaponSortField;
    if (f < 0 || f >= WeaponValueCount)
      return 0;
    if (a->m_values[f] < b->m_values[f])
      r = -1;
    else if (a->m_values[f] > b->m_values[f])
      r = 1;
  }
  // Equal stays 0 when negated, so ties keep their list order in descending sorts too.
  return g_weaponSortDescending ? -r : r;
}

// Stable, so weapons that compare equal keep their table order on every machine.
void SortWeapons(GrowArray<WeaponDef*>& list) {
  if (list.Count() < 2)
    return;
  std::stable_sort(list.begin(), list.end(),
                   [](const WeaponDef* a, const WeaponDef* b) { return CompareWeapons(a, b) < 0; });
}

// The criteria are combined with AND. As extType 0 means no criterion, ExtPlain cannot be searched
// for; passing only a pointer tests whether the list holds that definition.
WeaponDef* FindWeapon(const GrowArray<WeaponDef*>& list, const WeaponDef* pointer, const char* name,
                      const char* type, int extType) {
  for (int i = 0; i < list.Count(); ++i) {
    WeaponDef* w = list[i];
    if (pointer && w != pointer)
      continue;
    if (name && !(w->m_name == name))
      continue;
    if (type && !(w->m_type == type))
      continue;
    if (extType && w->Ext() != extType)
      continue;
    return w;
  }
  return nullptr;
}
