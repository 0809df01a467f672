// The run-list form of a surface: encoding the plain pixels into runs of non-key pixels, finding rows in the list,
// and the blits that draw only the runs, so a sparse sprite costs its visible pixels and nothing for its holes.
#include "engine/graphics/Surface.h"

#include <new>
#include <type_traits>

#include "engine/graphics/BlitRows.h"
#include "engine/graphics/KeyedBlitPath.h"

namespace {

// A run's header: length, x, y; the pixels follow unless the list is shape-only.
const int kRunHeader = 3;

inline const uint16_t* NextRun(const uint16_t* run, bool shapeOnly) {
  return run + kRunHeader + (shapeOnly ? 0 : run[0]);
}

// Calls runOp(dstPixels, runPixels, count) for every run from `run` on whose row lies below lastRow, each drawn
// whole at origin + row * stride + x. The next run's header is read before the pixels of this one are drawn, so
// the walk along the list never waits behind the stores of the run before.
template <bool ShapeOnly, typename RunOp>
__attribute__((always_inline)) inline void DrawWholeRuns(uint16_t* origin, intptr_t stride, const uint16_t* run,
                                                         int lastRow, RunOp runOp) {
  size_t n = run[0];  // unsigned, so that the step to the next header is a single address computation
  int x = 0, y = 0;
  if (n != 0) x = run[1], y = run[2];
  while (n != 0 && y < lastRow) {
    const uint16_t* next = run + (ShapeOnly ? 0 : n) + kRunHeader;
    const size_t nextN = next[0];
    int nextX = 0, nextY = 0;
    if (nextN != 0) nextX = next[1], nextY = next[2];  // the end mark is a single value
    runOp(origin + y * stride + x, ShapeOnly ? nullptr : run + kRunHeader, (int)n);
    run = next;
    n = nextN, x = nextX, y = nextY;
  }
}

// The usual way of drawing whole runs in ForEachRun: DrawWholeRuns with its row kernel.
struct DrawEachRun {};

// Calls runOp(dstPixels, runPixels, count) for the part of every run that lies in the clipped source rectangle of
// a list that is shape-only or not as ShapeOnly says. Runs carry rows of the original surface; a view starts at
// m_runRow and holds m_height rows of them. Where every run is drawn whole, wholeRuns(origin, stride, firstRun,
// lastRow) may draw them instead. Always inlined, so that the row kernel, often a plain function, is inlined into
// each of its walks.
template <bool ShapeOnly, typename RunOp, typename WholeRuns = DrawEachRun>
__attribute__((always_inline)) inline void ForEachRun(Surface& dst, const Surface& src, int sx, int sy, int sw,
                                                      int sh, int dx, int dy, RunOp runOp,
                                                      WholeRuns wholeRuns = WholeRuns()) {
  if (!src.m_runList) return;
  const intptr_t stride = dst.m_width;
  auto drawWhole = [&](uint16_t* origin, const uint16_t* run, int lastRow) {
    if constexpr (std::is_same_v<WholeRuns, DrawEachRun>)
      DrawWholeRuns<ShapeOnly>(origin, stride, run, lastRow, runOp);
    else
      wholeRuns(origin, stride, run, lastRow);
  };
  // A whole sprite inside the clip, the usual case, needs no clip arithmetic: its list starts at its first row.
  if (sx == 0 && sy == 0 && sw == src.m_width && sh == src.m_height && dx >= dst.m_clipX0 && dy >= dst.m_clipY0 &&
      (int64_t)dx + sw <= dst.m_clipX1 && (int64_t)dy + sh <= dst.m_clipY1) {
    if (sw > 0 && sh > 0)
      drawWhole(dst.Row(dy) + dx - (intptr_t)src.m_runRow * stride, src.m_runList, src.m_runRow + sh);
    return;
  }
  BlitRectArea a;
  if (!ClipBlit(dst, src, sx, sy, sw, sh, dx, dy, &a)) return;
  const int rowEnd = a.sy + a.h, colEnd = a.sx + a.w;
  const uint16_t* run = src.FindRunRow(a.sy);
  if (a.sx == 0 && a.w == src.m_width) {
    // Whole rows: every run is drawn whole, so the only test left is the last row.
    drawWhole(dst.Row(a.dy - a.sy) + a.dx - (intptr_t)src.m_runRow * stride, run, src.m_runRow + rowEnd);
    return;
  }
  uint16_t* const pixels0 = dst.m_pixels;
  for (; run[0] != 0; run = NextRun(run, ShapeOnly)) {
    const int row = run[2] - src.m_runRow;
    if (row >= rowEnd) break;
    int x0 = run[1], x1 = run[1] + run[0];
    if (x0 < a.sx) x0 = a.sx;
    if (x1 > colEnd) x1 = colEnd;
    if (x1 <= x0) continue;
    const uint16_t* pixels = ShapeOnly ? nullptr : run + kRunHeader + (x0 - run[1]);
    runOp(pixels0 + (a.dy + row - a.sy) * stride + a.dx + (x0 - a.sx), pixels, x1 - x0);
  }
}

// The copy of whole runs, compiled for AVX2 so that CopyRowAvx2 is inlined into the walk.
struct CopyRunAvx2 {
  __attribute__((target("avx2"))) void operator()(uint16_t* d, const uint16_t* s, int n) const {
    CopyRowAvx2(d, s, n);
  }
};

__attribute__((target("avx2"))) void CopyWholeRunsAvx2(uint16_t* origin, intptr_t stride, const uint16_t* run,
                                                      int lastRow) {
  DrawWholeRuns<false>(origin, stride, run, lastRow, CopyRunAvx2());
}

// The copy of a run of a sprite at most Lanes pixels wide (16, 32 or 64): one masked move that touches nothing beyond
// the run, or for a run past 32 pixels a whole 64-byte move and a masked one, so there is no loop and no branch on
// the length of runs that fit one move, and the walk is the only chain left. Masked loads never fault past the end
// of the list.
template <int Lanes>
struct CopyRunMasked {
  __attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) void operator()(uint16_t* d, const uint16_t* s,
                                                                            int n) const {
    static_assert(Lanes == 16 || Lanes == 32 || Lanes == 64, "runs of 16, 32 or 64 pixels at most");
    if constexpr (Lanes == 16) {
      const __mmask16 m = (__mmask16)_bzhi_u32(0xFFFFu, (unsigned)n);
      _mm256_mask_storeu_epi16(d, m, _mm256_maskz_loadu_epi16(m, s));
      return;
    }
    if (Lanes == 64 && n > 32) {
      const __mmask32 m = (__mmask32)_bzhi_u32(0xFFFFFFFFu, (unsigned)(n - 32));
      _mm512_storeu_si512(d, _mm512_loadu_si512(s));
      _mm512_mask_storeu_epi16(d + 32, m, _mm512_maskz_loadu_epi16(m, s + 32));
      return;
    }
    const __mmask32 m = (__mmask32)_bzhi_u32(0xFFFFFFFFu, (unsigned)n);
    _mm512_mask_storeu_epi16(d, m, _mm512_maskz_loadu_epi16(m, s));
  }
};

template <int Lanes>
__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) void CopyWholeRunsAvx512(uint16_t* origin, intptr_t stride,
                                                                                  const uint16_t* run, int lastRow) {
  DrawWholeRuns<false>(origin, stride, run, lastRow, CopyRunMasked<Lanes>());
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
    auto copy = [](uint16_t* d, const uint16_t* s, int n) { CopyRow(d, s, n); };
    const KeyedBlitPath path = UsedKeyedBlitPath();
    const int width = src.m_width;
    ForEachRun<false>(*this, src, sx, sy, sw, sh, dx, dy, copy,
                      [path, width, copy](uint16_t* origin, intptr_t stride, const uint16_t* run, int lastRow) {
                        if (path == KeyedBlitPath::Avx512 && width <= 16)
                          CopyWholeRunsAvx512<16>(origin, stride, run, lastRow);
                        else if (path == KeyedBlitPath::Avx512 && width <= 32)
                          CopyWholeRunsAvx512<32>(origin, stride, run, lastRow);
                        else if (path == KeyedBlitPath::Avx512 && width <= 64)
                          CopyWholeRunsAvx512<64>(origin, stride, run, lastRow);
                        else if (path != KeyedBlitPath::Plain && width > 16)  // narrower rows gain nothing from it
                          CopyWholeRunsAvx2(origin, stride, run, lastRow);
                        else
                          DrawWholeRuns<false>(origin, stride, run, lastRow, copy);
                      });
    return;
  }
  const int a = AlphaWeight(alpha);
  ForEachRun<false>(*this, src, sx, sy, sw, sh, dx, dy,
                    [a](uint16_t* d, const uint16_t* s, int n) { AlphaRow(d, s, n, a); });
}

void Surface::BlitRunsAlpha(const Surface& src, int x, int y, uint8_t alpha) {
  BlitRunsAlphaRect(src, 0, 0, src.m_width, src.m_height, x, y, alpha);
}

void Surface::BlitRunsTintedRect(const Surface& src, uint16_t colour, int sx, int sy, int sw, int sh, int dx,
                                 int dy) {
  if (src.m_shapeOnly) {
    // The shape is full coverage: its pixels take the colour.
    ForEachRun<true>(*this, src, sx, sy, sw, sh, dx, dy,
                     [colour](uint16_t* d, const uint16_t*, int n) { FillPixels(d, (size_t)n, colour); });
    return;
  }
  ForEachRun<false>(*this, src, sx, sy, sw, sh, dx, dy,
                    [colour](uint16_t* d, const uint16_t* s, int n) { TintRow(d, s, n, colour); });
}

void Surface::BlitRunsBlend(const Surface& src, int x, int y, int mode) {
  if (src.m_shapeOnly) return;
  WithBlendRow(mode,
               [&](auto rowOp) { ForEachRun<false>(*this, src, 0, 0, src.m_width, src.m_height, x, y, rowOp); });
}
