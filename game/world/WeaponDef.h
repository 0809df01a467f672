// WeaponDef: one weapon or item, a row of the "WeaponTable" in "weapons.txt": forty numbers (the last four
// derived), seven texts and five bitmaps. ExtType is the behaviour code that the flight, impact and item rules test.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"
#include "engine/core/StringArray.h"

class Surface;

// Behaviour codes; any value outside the table behaves as ExtPlain.
enum ExtType {
  ExtPlain = 0,
  ExtTunnel = 1,
  ExtRoller = 2,
  ExtMoveRange = 3,
  ExtTracer = 4,
  ExtLongBeam = 5,
  ExtShortBeam = 6,
  ExtShield = 7,
  ExtDigUp = 8,
  ExtBurrow = 9,
  ExtRepair = 10,
  ExtArmor = 11,
  ExtTriggerOnly = 12,
  ExtAirburst = 13,
  ExtHazmat = 14,
  ExtLandShape = 15,
  ExtMineLayer = 16,
  ExtFuel = 17,
  ExtSentry = 18,
  ExtTypeCount = 19
};

// Slots of WeaponDef::m_values, in the key order of the table.
enum WeaponValue {
  WvRadius = 0, WvDamage, WvSize, WvFodder, WvStreak, WvEarth, WvCrackle, WvSpawn, WvVariance, WvSpread,
  WvCluNum, WvCluStart, WvCluEnd, WvCluVariance, WvCluRecurse, WvBatSec, WvSucNum, WvSucSec, WvSecret,
  WvExpType, WvTrailType, WvTrailLength, WvIradiate, WvIrDmg, WvIrTime, WvIrRed, WvIrGreen, WvIrBlue,
  WvExtType, WvRayScroll, WvFlareType, WvFlareSize, WvMuzzleFlash, WvMuzzleSmoke, WvCost, WvFlareParam,
  WvOwnedCount, WvVarianceCopy, WvTotalDamage, WvDensity,
  WeaponValueCount
};

// Text fields, in the order CompareWeapons numbers them.
enum WeaponText { WtName = 0, WtCluName, WtBatName, WtSoundFire, WtSoundHit, WtType, WtDesc, WeaponTextCount };

// Bitmaps of a weapon, with their data-file paths.
enum WeaponBitmap { WbBitmap = 0, WbExpBitmap, WbRayMask, WbRayColor, WbFlareBmp, WeaponBitmapCount };

class WeaponDef {
public:
  WeaponDef();                                   // defaults of every key, enabled
  ~WeaponDef();

  // Reads one row by the header's column names; columns may come in any order, unknown ones are ignored, a
  // column beyond the row's last field counts as missing. The derived values are computed afterwards.
  void Read(const StringArray& header, const StringArray& fields);
  void ComputeDerived();                         // multiplicity, total damage and damage density

  float Value(int slot) const { return m_values[slot]; }
  int Ext() const;                               // the behaviour code as an integer, ExtPlain when unknown
  bool IsItem() const { return m_type == "Utility"; }
  const String& Text(int field) const { return *m_texts[field]; }
  float Multiplicity() const;                    // projectiles one purchase puts in the air

  float m_values[WeaponValueCount];
  String m_name;
  String m_cluName;
  String m_batName;
  String m_soundFire;
  String m_soundHit;
  String m_type;
  String m_desc;
  Surface* m_bitmaps[WeaponBitmapCount];         // from the image cache, null until loaded
  String m_bitmapPaths[WeaponBitmapCount];
  Surface* m_icon;                               // 12 x 12, loaded on first use
  uint8_t m_enabled;
  uint16_t m_index;                              // row number in the table, 1 upward; used on the network

  static const char* const kValueKeys[WeaponValueCount];
  static const char* const kTextKeys[WeaponTextCount];
  static const char* const kBitmapKeys[WeaponBitmapCount];

private:
  String* m_texts[WeaponTextCount];

  WeaponDef(const WeaponDef&) = delete;
  WeaponDef& operator=(const WeaponDef&) = delete;
};

// The sort order of weapon lists: a field number and its kind (1 text, 2 number, 0 all equal).
extern int g_weaponSortField;
extern int g_weaponSortKind;
extern int g_weaponSortDescending;
extern int g_weaponSortColumn;                  // the depot column the list is sorted by
int CompareWeapons(const WeaponDef* a, const WeaponDef* b);
void SortWeapons(GrowArray<WeaponDef*>& list);  // stable, by the sort globals

// First definition of the list matching every given criterion; 0 or null criteria are skipped.
WeaponDef* FindWeapon(const GrowArray<WeaponDef*>& list, const WeaponDef* pointer, const char* name,
                      const char* type, int extType);
