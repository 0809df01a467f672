// LandscapeEntry: one available landscape of the "Define Landscapes" table.
#pragma once
#include <cstdint>

class Surface;

struct LandscapeEntry {
  Surface* thumbnail;    // owned; loaded only while the landscape page is shown
  uint8_t enabled;       // stored in "settings.dat"
  int32_t background;    // NN of "bg\%02d.jpg"
};
