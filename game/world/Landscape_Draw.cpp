// Landscape drawing: the four looks of the land chosen by "Detail" (Old School, the picture, Wargame) and the
// High Contrast outline, each with the debris, falling chunks and (in the picture) the glowing fallout.
#include "game/world/Landscape.h"

namespace {

const uint16_t kOldSchoolSky = 0x4118;
const uint16_t kOldSchoolGround = 0x8200;
const uint16_t kWargameGreen = 0x07E0;

// Only the land columns that can reach the target: a line to the next column may start one column left of it.
void VisibleColumns(const Landscape& land, const Surface& target, int viewX, int* first, int* last) {
  *first = viewX - 1 < 0 ? 0 : viewX - 1;
  *last = viewX + target.Width() + 1;
  if (*last > land.Width())
    *last = land.Width();
}

void DrawDebris(const Landscape& land, Surface& target, int viewX, int viewY, bool ownColour, uint16_t colour) {
  for (const Debris& d : land.m_debris)
    target.PutPixel((int)d.x - viewX, (int)d.y - viewY, ownColour ? d.colour : colour);
}

// A falling chunk shows pixel k at row (int)y - k.
void DrawChunks(const Landscape& land, Surface& target, int viewX, int viewY, bool ownColour, uint16_t colour) {
  for (const FallingChunk* c : land.m_chunks) {
    if (!c)
      continue;
    const int x = (int)c->x - viewX, y = (int)c->y - viewY;
    for (int k = 0; k < c->pixels.Count(); ++k)
      target.PutPixel(x, y - k, ownColour ? c->pixels[k] : colour);
  }
}

}  // namespace

void Landscape::DrawOldSchool(Surface& target, int viewX, int viewY) const {
  target.Fill(kOldSchoolSky);
  int first, last;
  VisibleColumns(*this, target, viewX, &first, &last);
  const int H = m_height;
  for (int x = first; x < last && x < m_heights.Count(); ++x) {
    int y0 = m_heights[x];
    if (y0 >= H)
      continue;
    if (y0 < viewY)
      y0 = viewY;
    int y1 = viewY + target.Height();
    if (y1 > H)
      y1 = H;
    for (int y = y0; y < y1; ++y)
      target.PutPixel(x - viewX, y - viewY, kOldSchoolGround);
  }
  DrawDebris(*this, target, viewX, viewY, false, kOldSchoolGround);
  DrawChunks(*this, target, viewX, viewY, false, kOldSchoolGround);
}

void Landscape::DrawPicture(Surface& target, int viewX, int viewY) const {
  if (viewX < 0)
    target.BlitRect(*this, 0, viewY, m_width, m_height, -viewX, 0);
  else
    target.BlitRect(*this, viewX, viewY, m_width, m_height, 0, 0);
  DrawDebris(*this, target, viewX, viewY, true, 0);
  for (const FalloutParticle& p : m_fallout) {
    int f = 255 - (int)(p.fadeRate * p.age);
    if (f <= 0)
      continue;
    if (f > 255)
      f = 255;
    const uint16_t colour = (uint16_t)((((p.red * f) >> 11) << 11) | (((p.green * f) >> 10) << 5) |
                                       ((p.blue * f) >> 11));
    const int x = (int)p.x - viewX, y = (int)p.y - viewY;
    target.AddPixel(x, y, colour);
    target.AddPixel(x - 1, y, colour);
    target.AddPixel(x + 1, y, colour);
    target.AddPixel(x, y - 1, colour);
    target.AddPixel(x, y + 1, colour);
  }
  DrawChunks(*this, target, viewX, viewY, true, 0);
}

void Landscape::DrawWargame(Surface& target, int viewX, int viewY) const {
  target.Fill(0);
  int first, last;
  VisibleColumns(*this, target, viewX, &first, &last);
  for (int x = first; x + 1 < last && x + 1 < m_heights.Count(); ++x) {
    const int sx = x - viewX, y0 = m_heights[x] - viewY, y1 = m_heights[x + 1] - viewY;
    target.Line(sx, y0, sx + 1, y1, kWargameGreen);
    target.Line(sx, y0 + 1, sx + 1, y1 + 1, kWargameGreen);
  }
  DrawDebris(*this, target, viewX, viewY, false, kWargameGreen);
  DrawChunks(*this, target, viewX, viewY, false, kWargameGreen);
}

// A rim of the colour one and two rows above the surface, and of its complement three and four rows above.
void Landscape::DrawOutline(Surface& target, int viewX, int viewY, uint16_t colour) const {
  int first, last;
  VisibleColumns(*this, target, viewX, &first, &last);
  const uint16_t edge = (uint16_t)~colour;
  for (int x = first; x + 1 < last && x + 1 < m_heights.Count(); ++x) {
    const int sx = x - viewX, y0 = m_heights[x] - viewY, y1 = m_heights[x + 1] - viewY;
    target.Line(sx, y0 - 1, sx + 1, y1 - 1, colour);
    target.Line(sx, y0 - 2, sx + 1, y1 - 2, colour);
    target.Line(sx, y0 - 3, sx + 1, y1 - 3, edge);
    target.Line(sx, y0 - 4, sx + 1, y1 - 4, edge);
  }
}
