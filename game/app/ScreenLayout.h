// Small drawing and hit helpers shared by the full-screen pages.
#pragma once
#include <cstdint>

#include "engine/graphics/Surface.h"
#include "engine/gui/Panels.h"

// A point inside a button's rectangle: left and top edges in, right and bottom out.
inline bool RectContains(const PanelRect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

// Rows of one colour over a rectangle: every even row opaque, every odd one at the given alpha.
inline void StripedRows(Surface& s, int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alternateAlpha) {
  for (int y = y0; y < y1; ++y) s.HLine(y, x0, x1 - 1, colour, ((y - y0) & 1) ? alternateAlpha : 255);
}
