// The run-list form of a surface: encoding the plain pixels into runs of non-key pixels, finding rows in the list,
// and the blits that draw only the runs, so a sparse sprite costs its visible pixels and nothing for its holes.
#include "engine/graphics/Surface.h"

#include <new>

#include "engine/graphics/BlitRows.h"

namespace {

// A run's header: length, x, y; the pixels follow unless the list is shape-only.
const int kRunHeader = 3;

inline const uint16_t* NextRun(const uint16_t* run, bool shapeOnly) {
  return run + kRunHeader + (shapeOnly ? 0 : run[0]);
}

// Calls runOp(dstPixels, runPixels, count) for the part of every run that lies in the clipped source rectangle.
// Runs carry rows of the original surface; a view starts at m_runRow and holds m_height rows of them.
template <typename RunOp>
void ForEachRun(Surface& dst, const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, RunOp runOp) {
  BlitRectArea a;
  if (!src.m_runList || !ClipBlit(dst, src, sx, sy, sw, sh, dx, dy, &a)) return;
  const bool shapeOnly = src.m_shapeOnly != 0;
  const int rowEnd = a.sy + a.h, colEnd = a.sx + a.w;
  const uint16_t* run = src.FindRunRow(a.sy);
  if (a.sx == 0 && a.w == src.m_width) {
    // Whole rows: every run is drawn whole, so the only test left is the last row (sprites drawn unclipped).
    const intptr_t stride = dst.m_width;
    uint16_t* origin = dst.Row(a.dy - a.sy) + a.dx - (intptr_t)src.m_runRow * stride;
    const int lastRow = src.m_runRow + rowEnd;
    for (; run[0] != 0 && run[2] < lastRow; run = NextRun(run, shapeOnly))
      runOp(origin + run[2] * stride + run[1], shapeOnly ? nullptr : run + kRunHeader, run[0]);
    return;
  }
  for (; run[0] != 0; run = NextRun(run, shapeOnly)) {
    const int row = run[2] - src.m_runRow;
    if (row >= rowEnd) break;
    int x0 = run[1], x1 = run[1] + run[0];
    if (x0 < a.sx) x0 = a.sx;
    if (x1 > colEnd) x1 = colEnd;
    if (x1 <= x0) continue;
    const uint16_t* pixels = shapeOnly ? nullptr : run + kRunHeader + (x0 - run[1]);
    runOp(dst.Row(a.dy + row - a.sy) + a.dx + (x0 - a.sx), pixels, x1 - x0);
  }
}

}  // namespace

int Surface::MakeView(const Surface& other, int y, int height) {
  int64_t y0 = y, y1 = (int64_t)y + height;
  if (y0 < 0) y0 = 0;
  if (y1 > other.m_height) y1 = other.m_height;
  // Taken like Attach: what this surface held is not freed.
  Detach();
  m_shapeOnly = 0;
  if (y1 <= y0 || (!other.m_pixels && !other.m_runList)) return 0;
  m_width = other.m_width;
  m_height = (uint16_t)(y1 - y0);
  if (other.m_pixels) m_pixels = const_cast<uint16_t*>(other.Row((int)y0));
  if (other.m_runList) {
    m_runList = const_cast<uint16_t*>(other.FindRunRow((int)y0));
    m_runRow = (uint16_t)(other.m_runRow + y0);
    m_shapeOnly = other.m_shapeOnly;
  }
  SetClip(0, 0, m_width, m_height);
  return 1;
}

int Surface::EncodeRle(uint16_t key, uint8_t shapeOnly) {
  if (!m_pixels) return 0;
  // First pass: the exact size, so the list is one allocation.
  size_t runs = 0, kept = 0;
  for (int y = 0; y < m_height; ++y) {
    const uint16_t* row = Row(y);
    for (int x = 0; x < m_width; ++x) {
      if (row[x] == key) continue;
      if (x == 0 || row[x - 1] == key) ++runs;
      ++kept;
    }
  }
  const size_t size = runs * kRunHeader + (shapeOnly ? 0 : kept) + 1;
  uint16_t* list = new (std::nothrow) uint16_t[size];
  if (!list) return 0;
  uint16_t* out = list;
  for (int y = 0; y < m_height; ++y) {
    const uint16_t* row = Row(y);
    int x = 0;
    while (x < m_width) {
      if (row[x] == key) {
        ++x;
        continue;
      }
      int end = x;
      while (end < m_width && row[end] != key) ++end;
      *out++ = (uint16_t)(end - x);
      *out++ = (uint16_t)x;
      *out++ = (uint16_t)y;
      if (!shapeOnly) {
        memcpy(out, row + x, (size_t)(end - x) * sizeof(uint16_t));
        out += end - x;
      }
      x = end;
    }
  }
  *out = 0;
  delete[] m_runList;
  delete[] m_pixels;
  m_pixels = nullptr;
  m_runList = list;
  m_shapeOnly = shapeOnly ? 1 : 0;
  m_runRow = 0;
  return 1;
}

uint32_t Surface::CountNonKey(uint16_t colour) const {
  if (!m_pixels) return 0;
  const size_t n = (size_t)m_width * m_height;
  uint32_t count = 0;
  for (size_t i = 0; i < n; ++i) count += m_pixels[i] != colour;
  return count;
}

uint32_t Surface::RunListSize() const {
  if (!m_runList) return 0;
  const uint16_t* run = m_runList;
  while (run[0] != 0) run = NextRun(run, m_shapeOnly != 0);
  return (uint32_t)(run - m_runList) + 1;
}

const uint16_t* Surface::FindRunRow(int row) const {
  if (!m_runList) return nullptr;
  const int64_t wanted = (int64_t)m_runRow + row;
  const uint16_t* run = m_runList;
  while (run[0] != 0 && run[2] < wanted) run = NextRun(run, m_shapeOnly != 0);
  return run;
}

void Surface::BlitRunsAlphaRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, uint8_t alpha) {
  if (alpha == 0 || src.m_shapeOnly) return;  // a shape without pixels has nothing to copy
  if (alpha == 255) {
    ForEachRun(*this, src, sx, sy, sw, sh, dx, dy, CopyRow);
    return;
  }
  const int a = AlphaWeight(alpha);
  ForEachRun(*this, src, sx, sy, sw, sh, dx, dy,
             [a](uint16_t* d, const uint16_t* s, int n) { AlphaRow(d, s, n, a); });
}

void Surface::BlitRunsAlpha(const Surface& src, int x, int y, uint8_t alpha) {
  BlitRunsAlphaRect(src, 0, 0, src.m_width, src.m_height, x, y, alpha);
}

void Surface::BlitRunsTintedRect(const Surface& src, uint16_t colour, int sx, int sy, int sw, int sh, int dx,
                                 int dy) {
  if (src.m_shapeOnly) {
    // The shape is full coverage: its pixels take the colour.
    ForEachRun(*this, src, sx, sy, sw, sh, dx, dy,
               [colour](uint16_t* d, const uint16_t*, int n) { FillPixels(d, (size_t)n, colour); });
    return;
  }
  ForEachRun(*this, src, sx, sy, sw, sh, dx, dy,
             [colour](uint16_t* d, const uint16_t* s, int n) { TintRow(d, s, n, colour); });
}

void Surface::BlitRunsBlend(const Surface& src, int x, int y, int mode) {
  if (src.m_shapeOnly) return;
  WithBlendRow(mode, [&](auto rowOp) { ForEachRun(*this, src, 0, 0, src.m_width, src.m_height, x, y, rowOp); });
}
