// Mockup: a battle screen composed from the generated pictures (sky, land layers, tanks, explosion, HUD, fonts)
// for the contact sheet, so the set can be judged together. Not part of the game's data.
#pragma once

#include "DataSet.h"

#include <string>
#include <utility>
#include <vector>

// layers: the ground layers of one land table (picture name below land\, depth in rows), top first.
void AddBattleMockup(DataSet& set, const std::string& background, const std::vector<std::pair<std::string, int>>& layers);
