// Game operations of the weapon table: loading "weapons.txt" (the particle effects first, then the weapons), the
// named-table reader, the enabled list sorted by cost, lookups, and the weapon bitmaps and icons.
#include <cstdio>

#include "engine/core/TextTable.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/LogFile.h"
#include "engine/platform/PakArchive.h"
#include "engine/platform/TextLoader.h"
#include "game/app/Game.h"
#include "game/world/ParticleEffect.h"
#include "game/world/WeaponDef.h"

// ================
// Game::LoadWeaponDefinitions
// A missing or unreadable file is a clear error in the log and keeps nothing from it.
// ================
int Game::LoadWeaponDefinitions() {
  char* text = nullptr;
  const host::HRESULT hr = LoadTextFile("weapons.txt", &text, m_dataPath.c_str());
  if (hr < 0 || !text) {
    g_log.Printf("LoadTextFile returned: %08x\n", (unsigned)hr);
    g_log.Printf("g_loaderstatus: %d\n", (int)g_loaderstatus);
    g_log.Printf("g_pakstatus: %d\n", (int)g_pakstatus);
    g_log.Printf("file: %s\n", m_dataPath.c_str());
    delete[] text;
    return -1;
  }
  const int result = ParseWeaponDefinitions(text);
  delete[] text;
  return result;
}

// Splits every line of a table after its header at TAB.
static void SplitFields(const String& line, StringArray* fields) {
  fields->Free();
  SplitString(line.c_str(), "\t", fields);
}

// ================
// Game::ParseWeaponDefinitions
// The WeaponTable is looked for behind the effect table's block; a missing WeaponTable leaves the list empty.
// ================
int Game::ParseWeaponDefinitions(char* text) {
  char* searchFrom = text;
  char* start = nullptr;
  char* end = nullptr;
  StringArray lines, columns, fields;
  if (ReadNamedTable(text, "ParticleEffectTable", &start, &end, &lines, &columns) == 1) {
    for (int i = 1; i < lines.Count(); ++i) {
      SplitFields(lines[i], &fields);
      ParticleEffect* effect = new (std::nothrow) ParticleEffect;
      if (!effect) {
        ReportError("Out of memory.\r\nError code 0x%05d.", 11694);
        m_quit = 1;
        return -2;
      }
      effect->ReadRow(columns, fields);
      m_particleEffects.Append(effect);
    }
    RestoreBlockEnd(end);
    searchFrom = end;
  }
  lines.Free();
  columns.Free();
  if (ReadNamedTable(searchFrom, "WeaponTable", &start, &end, &lines, &columns) == 1) {
    for (int i = 1; i < lines.Count(); ++i) {
      SplitFields(lines[i], &fields);
      WeaponDef* w = new (std::nothrow) WeaponDef;
      if (!w) {
        ReportError("Out of memory.\r\nError code 0x%05d.", 11733);
        m_quit = 1;
        return -3;
      }
      w->Read(columns, fields);
      w->m_index = (uint16_t)i;
      if (w->m_type == "Organic")
        w->m_enabled = 0;
      m_weapons.Append(w);
    }
    RestoreBlockEnd(end);
  }
  g_weaponSortField = WtName;
  g_weaponSortKind = 1;
  g_weaponSortDescending = 0;
  SortWeapons(m_weapons);
  BuildEnabledWeaponList(m_weapons, &m_enabledWeapons);
  return 0;
}

// ================
// Game::ReadNamedTable
// The named block's lines (runs of line ends skipped; a line over 1024 characters ends the table there) and its
// first line split at TAB into column names. The block's closing brace stays overwritten with 0 for the caller.
// ================
int Game::ReadNamedTable(char* text, const char* tableName, char** blockStart, char** blockEnd, StringArray* lines,
                         StringArray* columns) {
  if (FindBlock(text, tableName, blockStart, blockEnd) != 0)
    return -1;
  const char* p = *blockStart;
  SkipBlanks(&p);
  SkipLineEnds(&p);
  char line[kMaxTableLine + 1];
  for (;;) {
    const int n = CopyLine(p, line, kMaxTableLine);
    if (n < 1)
      break;
    lines->Append(String(line));
    p += n;
    SkipLineEnds(&p);
  }
  if (lines->Count() > 0)
    SplitString((*lines)[0].c_str(), "\t", columns);
  return 1;
}

// ================
// Game::BuildEnabledWeaponList
// ================
void Game::BuildEnabledWeaponList(const GrowArray<WeaponDef*>& all, GrowArray<WeaponDef*>* enabled) {
  enabled->Free();
  for (int i = 0; i < all.Count(); ++i)
    if (all[i]->m_enabled)
      enabled->Append(all[i]);
  g_weaponSortField = WvCost;
  g_weaponSortKind = 2;
  g_weaponSortDescending = 0;
  SortWeapons(*enabled);
}

WeaponDef* Game::FindWeaponByName(const char* name) const {
  if (!name || !*name)
    return nullptr;
  return FindWeapon(m_weapons, nullptr, name, nullptr, 0);
}

WeaponDef* Game::FindWeaponByIndex(int index) const {
  for (int i = 0; i < m_weapons.Count(); ++i)
    if (m_weapons[i]->m_index == index)
      return m_weapons[i];
  return nullptr;
}

bool Game::LoadWeaponBitmaps() {
  for (int i = 0; i < m_weapons.Count(); ++i) {
    WeaponDef* w = m_weapons[i];
    for (int b = 0; b < WeaponBitmapCount; ++b) {
      if (w->m_bitmaps[b] || w->m_bitmapPaths[b].IsEmpty())
        continue;
      w->m_bitmaps[b] = WorldImage(w->m_bitmapPaths[b].c_str());
      if (!w->m_bitmaps[b])
        return false;
    }
  }
  return true;
}

Surface* Game::LoadWeaponIcon(WeaponDef* weapon, int size) {
  if (!weapon)
    return nullptr;
  char path[300];
  snprintf(path, sizeof(path), "icons\\%dx%d\\%s.bmp", size, size, weapon->m_name.c_str());
  String lower(path);
  lower.MakeLower();
  return WorldImage(lower.c_str());
}
