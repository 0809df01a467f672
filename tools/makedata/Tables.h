// Tables: reads the hand-written tables makedata needs names from (the weapon table, the land layers) and the
// manifest, with the same block rules as the game: a named block, "{" after it, the first "}" ends it.
#pragma once

#include "Art.h"

#include <string>
#include <vector>

bool ReadFile(const std::string& path, std::string& text);
// The lines of a named block (runs of CR and LF skipped); false when the block is missing.
bool BlockLines(const std::string& text, const std::string& name, std::vector<std::string>& lines);
std::vector<std::string> SplitTabs(const std::string& line);
bool ReadWeaponRows(const std::string& text, std::vector<WeaponRow>& rows);
// Layer picture names of every table of land.txt, without duplicates, in order of appearance.
std::vector<std::string> LandLayers(const std::string& text, const std::vector<std::string>& tables);

struct ManifestEntry {
    std::string name, where;
};
bool ReadManifest(const std::string& path, std::vector<ManifestEntry>& entries);
