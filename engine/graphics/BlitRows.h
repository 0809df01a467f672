// What every rectangle blitter shares: the one clip routine, the row walker and the row kernels, so the plain and
// the run-list blits of each kind combine pixels the same way.
#pragma once
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "engine/graphics/CpuLevel.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

// The visible part of a blit: source origin, size and destination origin, after the clip.
struct BlitRectArea {
  int sx, sy, w, h, dx, dy;
};

// Cuts a source rectangle to the source, then to the destination's clip rectangle, in the documented order.
// 64-bit intermediate values keep extreme arguments from overflowing; false when nothing is visible. mirrored:
// the rectangle lands left-right turned, so what is cut off one side of the source comes off the other side of
// the destination.
inline bool ClipBlit(const Surface& dst, const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy,
                     BlitRectArea* out, bool mirrored = false) {
  int64_t x = sx, y = sy, w = sw, h = sh, px = dx, py = dy;
  const int64_t W = src.m_width, H = src.m_height;
  if (x >= W || y >= H) return false;
  if (x < 0) { w += x; if (!mirrored) px -= x; x = 0; }
  if (y < 0) { h += y; py -= y; y = 0; }
  if (x + w > W) { if (mirrored) px += x + w - W; w = W - x; }
  if (y + h > H) h = H - y;
  if (px < -w || py < -h) return false;
  const int64_t L = dst.m_clipX0, T = dst.m_clipY0, R = dst.m_clipX1, B = dst.m_clipY1;
  if (px >= R || py >= B) return false;
  if (px < L) { if (!mirrored) x += L - px; w -= L - px; px = L; }
  if (py < T) { y += T - py; h -= T - py; py = T; }
  if (px + w > R) { if (mirrored) x += px + w - R; w = R - px; }
  if (py + h > B) h = B - py;
  if (w < 1 || h < 1) return false;
  *out = BlitRectArea{(int)x, (int)y, (int)w, (int)h, (int)px, (int)py};
  return true;
}

// Calls rowOp(dstRow, srcRow, count) for every visible row of a clipped blit. A source held only as a run list
// has no plain rows and draws nothing here.
template <typename RowOp>
void ForEachBlitRow(Surface& dst, const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, RowOp rowOp) {
  BlitRectArea a;
  if (!src.m_pixels || !ClipBlit(dst, src, sx, sy, sw, sh, dx, dy, &a)) return;
  uint16_t* d = dst.Row(a.dy) + a.dx;
  const uint16_t* s = src.Row(a.sy) + a.sx;
  for (int r = 0; r < a.h; ++r, d += dst.m_width, s += src.m_width) rowOp(d, s, a.w);
}

// Row kernels. restrict and plain selects (no branches on the store) let the compiler vectorize them.
// Sprite rows and runs are short and many, so rather than a call to memcpy and its loops with tails, every length
// up to 32 pixels is covered by two or four fixed-size copies that may overlap; neighbouring rows of a shape mostly
// fall in the same size class, so the few branches are well predicted.
inline void CopyRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  if (n > 32) {
    memcpy(d, s, (size_t)n * sizeof(uint16_t));
  } else if (n > 16) {
    uint64_t a[2], b[2], c[2], e[2];
    memcpy(a, s, 16);
    memcpy(b, s + 8, 16);
    memcpy(c, s + n - 16, 16);
    memcpy(e, s + n - 8, 16);
    memcpy(d, a, 16);
    memcpy(d + 8, b, 16);
    memcpy(d + n - 16, c, 16);
    memcpy(d + n - 8, e, 16);
  } else if (n >= 8) {
    uint64_t a[2], b[2];
    memcpy(a, s, 16);
    memcpy(b, s + n - 8, 16);
    memcpy(d, a, 16);
    memcpy(d + n - 8, b, 16);
  } else if (n >= 4) {
    uint64_t a, b;
    memcpy(&a, s, 8);
    memcpy(&b, s + n - 4, 8);
    memcpy(d, &a, 8);
    memcpy(d + n - 4, &b, 8);
  } else if (n >= 2) {
    uint32_t a, b;
    memcpy(&a, s, 4);
    memcpy(&b, s + n - 2, 4);
    memcpy(d, &a, 4);
    memcpy(d + n - 2, &b, 4);
  } else if (n == 1) {
    d[0] = s[0];
  }
}

// CopyRow for processors with AVX2 (UseAvx2): rows up to 64 pixels take two or four 32-byte copies, so the
// common sprite widths need no call at all. Copying is exact, so both forms draw the same.
__attribute__((target("avx2"), always_inline)) inline void CopyRowAvx2(uint16_t* __restrict d,
                                                                     const uint16_t* __restrict s, int n) {
  if (n > 64) {
    memcpy(d, s, (size_t)n * sizeof(uint16_t));
  } else if (n > 32) {
    const __m256i a = _mm256_loadu_si256((const __m256i*)s), b = _mm256_loadu_si256((const __m256i*)(s + 16));
    const __m256i c = _mm256_loadu_si256((const __m256i*)(s + n - 32));
    const __m256i e = _mm256_loadu_si256((const __m256i*)(s + n - 16));
    _mm256_storeu_si256((__m256i*)d, a);
    _mm256_storeu_si256((__m256i*)(d + 16), b);
    _mm256_storeu_si256((__m256i*)(d + n - 32), c);
    _mm256_storeu_si256((__m256i*)(d + n - 16), e);
  } else if (n > 16) {
    const __m256i a = _mm256_loadu_si256((const __m256i*)s);
    const __m256i b = _mm256_loadu_si256((const __m256i*)(s + n - 16));
    _mm256_storeu_si256((__m256i*)d, a);
    _mm256_storeu_si256((__m256i*)(d + n - 16), b);
  } else {
    CopyRow(d, s, n);
  }
}

// Whether this processor has AVX2, asked once at start.
inline const bool g_cpuHasAvx2 = ProcessorLevel() >= CpuLevel::Avx2;

// Whether rows of this width take the AVX2 forms of the row kernels: rows of 16 pixels or fewer gain nothing from
// them and would pay for entering them.
inline bool UseAvx2(int width) { return width > 16 && g_cpuHasAvx2; }

inline void KeyedRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t key) {
  for (int i = 0; i < n; ++i) {
    const uint16_t v = s[i];
    d[i] = v == key ? d[i] : v;
  }
}

inline void AlphaRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n, int a) {
  for (int i = 0; i < n; ++i) d[i] = Blend565(s[i], d[i], a);
}

inline void AlphaKeyedRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n, int a, uint16_t key) {
  for (int i = 0; i < n; ++i) {
    const uint16_t v = s[i];
    const uint16_t b = Blend565(v, d[i], a);
    d[i] = v == key ? d[i] : b;
  }
}

// Coverage in the low five bits: 0 leaves the destination, 31 gives 62/64 of the colour.
// Text and icons are mostly empty or solid: groups of 8 without coverage are passed over whole.
inline void TintRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t colour) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint16_t any = 0;
    for (int k = 0; k < 8; ++k) any |= s[i + k] & 31;
    if (!any) continue;
    for (int k = 0; k < 8; ++k) d[i + k] = Blend565(colour, d[i + k], (s[i + k] & 31) << 1);
  }
  for (; i < n; ++i) d[i] = Blend565(colour, d[i], (s[i] & 31) << 1);
}

inline void AddRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] = AddSat565(d[i], s[i]);
}

inline void SubRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] = SubSat565(d[i], s[i]);
}

inline void AndRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] &= s[i];
}

inline void OrRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] |= s[i];
}

inline void XorRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] ^= s[i];
}

inline void InvertRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] = (uint16_t)~s[i];
}

// s - d, keeping the destination where the source is black.
inline void ReverseSubRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) {
    const uint16_t v = s[i];
    const uint16_t r = SubSat565(v, d[i]);
    d[i] = v == 0 ? d[i] : r;
  }
}

inline void AddOrSubRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) {
    const uint16_t v = s[i];
    d[i] = (v & 0x0400) ? AddSat565(d[i], v) : SubSat565(v, d[i]);
  }
}

// Hands the row kernel of a BlendMode to draw(kernel); a mode above 7 draws nothing. The choice is made once per
// blit, outside the row loops.
template <typename Draw>
void WithBlendRow(int mode, Draw draw) {
  switch (mode) {
    case BlendAdd: draw(AddRow); break;
    case BlendSubtract: draw(SubRow); break;
    case BlendAnd: draw(AndRow); break;
    case BlendOr: draw(OrRow); break;
    case BlendXor: draw(XorRow); break;
    case BlendInvert: draw(InvertRow); break;
    case BlendReverseSubtract: draw(ReverseSubRow); break;
    case BlendAddOrSubtract: draw(AddOrSubRow); break;
    default: break;
  }
}
