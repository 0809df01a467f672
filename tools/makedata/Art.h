// Art: the picture generators of makedata, one function per family of pictures, and shared drawing helpers.
#pragma once

#include "Canvas.h"
#include "DataSet.h"
#include "FontMaker.h"

#include <string>
#include <vector>

// A bevelled metal plate over the rectangle: base colour, light top-left edge, dark bottom-right edge.
void BevelPlate(Canvas& c, int x0, int y0, int x1, int y1, const Rgba& base, float noise, uint32_t seed, int bevel = 1);
// A dark recessed display cell (the HUD's text cells).
void Recess(Canvas& c, int x0, int y0, int x1, int y1, const Rgba& base);
// A round rivet head.
void Rivet(Canvas& c, float x, float y, float r);

void MakeGuiPictures(DataSet& out);
void MakeHudPictures(DataSet& out);
void MakeLogoPictures(DataSet& out);
void MakePanelPictures(DataSet& out);
void MakeTankPictures(DataSet& out);
void MakeEffectPictures(DataSet& out);  // flares, bursts, effects, smoke, plume
void MakeSkyPictures(DataSet& out);     // bg\NN.jpg
// Land layers named by land.txt; returns false when a name has no generator.
void MakeLandPictures(DataSet& out, const std::vector<std::string>& layerNames);

struct WeaponRow {
    std::string name, type, bitmap, expBitmap, rayMask, rayColor, flareBmp, soundFire, soundHit;
    int extType = 0;
};
// Weapon sprites, beam masks and the 12 x 12 icon of every row.
void MakeWeaponPictures(DataSet& out, const std::vector<WeaponRow>& rows);
