// Surface life cycle: creating, copying, viewing foreign pixels, the clip rectangle and whole-surface fills.
#include "engine/graphics/Surface.h"

#include "engine/graphics/Pixel565.h"

#include <cstring>
#include <new>

// Manages the pixel memory, size and clip of a surface. Create, CreateFrom and Copy allocate
// pixels that the surface then owns, while Attach stores a pointer it is given. No field tells the
// two apart: Free, which the destructor and Create both call, deletes whatever is held, so a view
// must go through Detach first. Each change of size resets the clip to the whole surface, and
// Clear and Fill use that to choose between a straight memory fill and the clipped FillRect.
Surface g_screen;

Surface::Surface()
    : m_width(0), m_height(0), m_pixels(nullptr), m_runList(nullptr), m_clipX0(0), m_clipY0(0), m_clipX1(0),
      m_clipY1(0), m_shapeOnly(0), m_runRow(0) {}

Surface::~Surface() { Free(); }

// Sizes are 16-bit fields: anything outside 0..65535 cannot be represented and fails like an allocation.
int Surface::Create(int width, int height) {
  // The old picture goes first, so a failed Create leaves the surface empty rather than unchanged.
  Free();
  if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF) return 0;
  const size_t count = (size_t)width * (size_t)height;
  // A size with a zero side succeeds with null pixels, which is why the other methods test
  // m_pixels and not the size.
  if (count > 0) {
    m_pixels = new (std::nothrow) uint16_t[count];
    if (!m_pixels) return 0;
  }
  m_width = (uint16_t)width;
  m_height = (uint16_t)height;
  // SetClip clamps to m_width and m_height, so both must be set before it.
  SetClip(0, 0, width, height);
  return 1;
}

int Surface::CreateFrom(const uint16_t* pixels, int width, int height) {
  if (!Create(width, height)) return 0;
  if (m_pixels && pixels) memcpy(m_pixels, pixels, (size_t)width * (size_t)height * sizeof(uint16_t));
  return 1;
}

int Surface::Copy(const Surface& other) {
  // Create would free the very pixels about to be copied.
  if (&other == this) return 1;
  return CreateFrom(other.m_pixels, other.m_width, other.m_height);
}

int Surface::Attach(uint16_t* pixels, int width, int height) {
  // The previous pointer is overwritten without being freed, so the surface should be empty or
  // detached beforehand.
  m_pixels = pixels;
  m_width = (uint16_t)(width < 0 ? 0 : width > 0xFFFF ? 0xFFFF : width);
  m_height = (uint16_t)(height < 0 ? 0 : height > 0xFFFF ? 0xFFFF : height);
  SetClip(0, 0, m_width, m_height);
  return 0;
}

void Surface::Detach() {
  m_pixels = nullptr;
  m_runList = nullptr;
  m_width = m_height = 0;
  m_clipX0 = m_clipY0 = m_clipX1 = m_clipY1 = 0;
  m_runRow = 0;
}

void Surface::Free() {
  delete[] m_pixels;
  delete[] m_runList;
  Detach();
  m_shapeOnly = 0;
}

void Surface::Take(Surface& other) {
  Attach(other.m_pixels, other.m_width, other.m_height);
  // Detaching the other surface leaves the pixels with one holder, so they are not deleted twice.
  other.Detach();
}

void Surface::SetClip(int x0, int y0, int x1, int y1) {
  const int w = m_width, h = m_height;
  x0 = x0 < 0 ? 0 : x0 > w ? w : x0;
  y0 = y0 < 0 ? 0 : y0 > h ? h : y0;
  // The right edge is held against the already clamped left one, so a reversed or outside
  // rectangle becomes an empty clip: at width 100, x0 = 120 and x1 = 50 both end as 100.
  x1 = x1 < x0 ? x0 : x1 > w ? w : x1;
  y1 = y1 < y0 ? y0 : y1 > h ? h : y1;
  m_clipX0 = (uint16_t)x0;
  m_clipY0 = (uint16_t)y0;
  m_clipX1 = (uint16_t)x1;
  m_clipY1 = (uint16_t)y1;
}

void Surface::SetClipRect(int x, int y, int width, int height) { SetClip(x, y, x + width, y + height); }

void Surface::GetClip(int* x0, int* y0, int* x1, int* y1) const {
  *x0 = m_clipX0;
  *y0 = m_clipY0;
  *x1 = m_clipX1;
  *y1 = m_clipY1;
}

bool Surface::HasClip() const {
  return m_clipX0 != 0 || m_clipY0 != 0 || m_clipX1 != m_width || m_clipY1 != m_height;
}

void Surface::Clear() {
  if (HasClip()) {
    FillRect(0, 0, m_width, m_height, 0, 255);
    return;
  }
  if (m_pixels) memset(m_pixels, 0, (size_t)m_width * m_height * sizeof(uint16_t));
}

void Surface::Fill(uint16_t colour) {
  if (HasClip()) {
    FillRect(0, 0, m_width, m_height, colour, 255);
    return;
  }
  if (m_pixels) FillPixels(m_pixels, (size_t)m_width * m_height, colour);
}
