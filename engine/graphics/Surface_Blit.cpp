// Surface blitters: plain, keyed, alpha, masked, tinted and mode blits of a source rectangle, tiling, stretching and
// single-pixel adds. Every rectangle blit goes through one clip routine and one row walker.
#include "engine/graphics/Surface.h"

#include <cstring>

#include "engine/graphics/BlitRows.h"
#include "engine/graphics/KeyedBlitPath.h"
#include "engine/graphics/Pixel565.h"

namespace {

// Column of source sample for a stretched blit, held inside the source.
inline int HoldIn(int v, int size) { return v < 0 ? 0 : v >= size ? size - 1 : v; }

// The destination span of a stretched blit after the clip: rows y0..y1-1, columns x0..x1-1, and the source
// offsets of the first row and column that the clip cut off.
struct StretchArea {
  int x0, x1, y0, y1;
  float uStart, vStart, fx, fy;
};

bool ClipStretch(const Surface& dst, const Surface& src, int x, int y, int w, int h, StretchArea* a) {
  // Zero or negative sizes would divide by zero below; they draw nothing, as does an empty source.
  if (w <= 0 || h <= 0 || src.m_width == 0 || src.m_height == 0 || !src.m_pixels) return false;
  a->fx = (float)src.m_width / (float)w;
  a->fy = (float)src.m_height / (float)h;
  a->uStart = a->vStart = 0.0f;
  const int L = dst.m_clipX0, T = dst.m_clipY0;
  const int64_t xe = (int64_t)x + w, ye = (int64_t)y + h;
  a->x1 = (int)(xe < dst.m_clipX1 ? xe : dst.m_clipX1);
  a->y1 = (int)(ye < dst.m_clipY1 ? ye : dst.m_clipY1);
  if (x < L) { a->uStart = (float)((int64_t)L - x) * a->fx; x = L; }
  if (y < T) { a->vStart = (float)((int64_t)T - y) * a->fy; y = T; }
  a->x0 = x;
  a->y0 = y;
  return a->x0 < a->x1 && a->y0 < a->y1;
}

// The rows of a plain copy, each of the same width.
__attribute__((target("avx2"))) void CopyRowsAvx2(uint16_t* d, int dstStride, const uint16_t* s, int srcStride, int w,
                                                 int h) {
  for (int r = 0; r < h; ++r, d += dstStride, s += srcStride) CopyRowAvx2(d, s, w);
}

// Keyed rows on AVX2: the key test picks, lane by lane, the source or the destination pixel. A row's last block may
// overlap the one before it, since drawing a keyed block twice gives the same pixels; rows under 8 pixels stay
// plain.
__attribute__((target("avx2"), always_inline)) inline void KeyedBlock16(uint16_t* d, const uint16_t* s, __m256i key) {
  const __m256i v = _mm256_loadu_si256((const __m256i*)s), o = _mm256_loadu_si256((const __m256i*)d);
  _mm256_storeu_si256((__m256i*)d, _mm256_blendv_epi8(v, o, _mm256_cmpeq_epi16(v, key)));
}

__attribute__((target("avx2"), always_inline)) inline void KeyedBlock8(uint16_t* d, const uint16_t* s, __m128i key) {
  const __m128i v = _mm_loadu_si128((const __m128i*)s), o = _mm_loadu_si128((const __m128i*)d);
  _mm_storeu_si128((__m128i*)d, _mm_blendv_epi8(v, o, _mm_cmpeq_epi16(v, key)));
}

__attribute__((target("avx2"))) void KeyedRowsAvx2(uint16_t* d, int dstStride, const uint16_t* s, int srcStride, int w,
                                                  int h, uint16_t key) {
  const __m256i key16 = _mm256_set1_epi16((short)key);
  const __m128i key8 = _mm256_castsi256_si128(key16);
  for (int r = 0; r < h; ++r, d += dstStride, s += srcStride) {
    if (w >= 16) {
      int x = 0;
      for (; x + 16 <= w; x += 16) KeyedBlock16(d + x, s + x, key16);
      if (x < w) KeyedBlock16(d + w - 16, s + w - 16, key16);
    } else if (w >= 8) {
      KeyedBlock8(d, s, key8);
      if (w > 8) KeyedBlock8(d + w - 8, s + w - 8, key8);
    } else {
      KeyedRow(d, s, w, key);
    }
  }
}

// Keyed rows on AVX-512: the key test of a block is the mask of its store, so keyed pixels are never written and
// nothing past the row is touched. A row of a sprite up to 32 pixels wide is one load, one compare and one store
// whatever its shape; masked loads never fault past the end of the source.
__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) void KeyedRowsAvx512(uint16_t* d, int dstStride,
                                                                              const uint16_t* s, int srcStride, int w,
                                                                              int h, uint16_t key) {
  if (w <= 16) {
    const __m256i key16 = _mm256_set1_epi16((short)key);
    const __mmask16 m = (__mmask16)_bzhi_u32(0xFFFFu, (unsigned)w);
    for (int r = 0; r < h; ++r, d += dstStride, s += srcStride) {
      const __m256i v = _mm256_maskz_loadu_epi16(m, s);
      _mm256_mask_storeu_epi16(d, _mm256_mask_cmpneq_epi16_mask(m, v, key16), v);
    }
    return;
  }
  const __m512i key32 = _mm512_set1_epi16((short)key);
  const int whole = w & ~31;
  const __mmask32 tail = (__mmask32)_bzhi_u32(0xFFFFFFFFu, (unsigned)(w - whole));
  for (int r = 0; r < h; ++r, d += dstStride, s += srcStride) {
    for (int x = 0; x < whole; x += 32) {
      const __m512i v = _mm512_loadu_si512(s + x);
      _mm512_mask_storeu_epi16(d + x, _mm512_cmpneq_epi16_mask(v, key32), v);
    }
    if (tail) {
      const __m512i v = _mm512_maskz_loadu_epi16(tail, s + whole);
      _mm512_mask_storeu_epi16(d + whole, _mm512_mask_cmpneq_epi16_mask(tail, v, key32), v);
    }
  }
}

}  // namespace

// Taken from the processor before main; a blit in another file's start-up code would see the plain path, which
// draws the same.
KeyedBlitPath g_keyedBlitPath = BestKeyedBlitPath();

KeyedBlitPath BestKeyedBlitPath() {
  const CpuLevel level = ProcessorLevel();
  if (level >= CpuLevel::Avx512) return KeyedBlitPath::Avx512;
  if (level >= CpuLevel::Avx2) return KeyedBlitPath::Avx2;
  return KeyedBlitPath::Plain;
}

void UseKeyedBlitPath(KeyedBlitPath path) {
  const KeyedBlitPath best = BestKeyedBlitPath();
  g_keyedBlitPath = (int)path > (int)best ? best : path;
}

void Surface::BlitRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy) {
  BlitRectArea a;
  if (!src.m_pixels || !ClipBlit(*this, src, sx, sy, sw, sh, dx, dy, &a)) return;
  // Whole rows of equal width are one block.
  if (a.sx == 0 && a.dx == 0 && a.w == m_width && src.m_width == m_width) {
    memcpy(Row(a.dy), src.Row(a.sy), (size_t)a.w * a.h * sizeof(uint16_t));
    return;
  }
  uint16_t* d = Row(a.dy) + a.dx;
  const uint16_t* s = src.Row(a.sy) + a.sx;
  if (UseAvx2(a.w))
    CopyRowsAvx2(d, m_width, s, src.m_width, a.w, a.h);
  else
    for (int r = 0; r < a.h; ++r, d += m_width, s += src.m_width) CopyRow(d, s, a.w);
}

void Surface::Blit(const Surface& src, int x, int y) { BlitRect(src, 0, 0, src.m_width, src.m_height, x, y); }

void Surface::BlitKeyedRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, uint16_t key) {
  BlitRectArea a;
  if (!src.m_pixels || !ClipBlit(*this, src, sx, sy, sw, sh, dx, dy, &a)) return;
  uint16_t* d = Row(a.dy) + a.dx;
  const uint16_t* s = src.Row(a.sy) + a.sx;
  switch (UsedKeyedBlitPath()) {
    case KeyedBlitPath::Avx512: KeyedRowsAvx512(d, m_width, s, src.m_width, a.w, a.h, key); break;
    case KeyedBlitPath::Avx2: KeyedRowsAvx2(d, m_width, s, src.m_width, a.w, a.h, key); break;
    case KeyedBlitPath::Plain:
      for (int r = 0; r < a.h; ++r, d += m_width, s += src.m_width) KeyedRow(d, s, a.w, key);
      break;
  }
}

void Surface::BlitKeyed(const Surface& src, int x, int y, uint16_t key) {
  BlitKeyedRect(src, 0, 0, src.m_width, src.m_height, x, y, key);
}

void Surface::BlitAlphaRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, uint8_t alpha) {
  if (alpha == 0) return;
  if (alpha == 255) {
    BlitRect(src, sx, sy, sw, sh, dx, dy);
    return;
  }
  const int a = AlphaWeight(alpha);
  ForEachBlitRow(*this, src, sx, sy, sw, sh, dx, dy,
                 [a](uint16_t* d, const uint16_t* s, int n) { AlphaRow(d, s, n, a); });
}

void Surface::BlitAlpha(const Surface& src, int x, int y, uint8_t alpha) {
  BlitAlphaRect(src, 0, 0, src.m_width, src.m_height, x, y, alpha);
}

void Surface::BlitAlphaKeyedRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, uint8_t alpha,
                                 uint16_t key) {
  if (alpha == 0) return;
  if (alpha == 255) {
    BlitKeyedRect(src, sx, sy, sw, sh, dx, dy, key);
    return;
  }
  const int a = AlphaWeight(alpha);
  ForEachBlitRow(*this, src, sx, sy, sw, sh, dx, dy,
                 [a, key](uint16_t* d, const uint16_t* s, int n) { AlphaKeyedRow(d, s, n, a, key); });
}

void Surface::BlitAlphaKeyed(const Surface& src, int x, int y, uint8_t alpha, uint16_t key) {
  BlitAlphaKeyedRect(src, 0, 0, src.m_width, src.m_height, x, y, alpha, key);
}

void Surface::BlitMaskedRect(const Surface& src, const Surface& mask, int sx, int sy, int sw, int sh, int dx,
                             int dy) {
  if (mask.m_width != src.m_width || mask.m_height != src.m_height || !mask.m_pixels) return;
  // The mask row lies at the same offset from the mask's pixels as the source row from the source's.
  const intptr_t maskOffset = mask.m_pixels - src.m_pixels;
  ForEachBlitRow(*this, src, sx, sy, sw, sh, dx, dy,
                 [maskOffset](uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
                   const uint16_t* __restrict m = s + maskOffset;
                   for (int i = 0; i < n; ++i) {
                     const int w = m[i] == 0xFFFF ? 64 : (m[i] & 31) << 1;  // 0 gives weight 0: unchanged
                     d[i] = Blend565(s[i], d[i], w);
                   }
                 });
}

void Surface::BlitTintedRect(const Surface& src, uint16_t colour, int sx, int sy, int sw, int sh, int dx, int dy) {
  ForEachBlitRow(*this, src, sx, sy, sw, sh, dx, dy,
                 [colour](uint16_t* d, const uint16_t* s, int n) { TintRow(d, s, n, colour); });
}

void Surface::BlitMasked(const Surface& src, const Surface& mask, int x, int y) {
  BlitMaskedRect(src, mask, 0, 0, src.m_width, src.m_height, x, y);
}

void Surface::BlitTinted(const Surface& src, uint16_t colour, int x, int y) {
  BlitTintedRect(src, colour, 0, 0, src.m_width, src.m_height, x, y);
}

void Surface::BlitBlendRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, int mode) {
  WithBlendRow(mode, [&](auto rowOp) { ForEachBlitRow(*this, src, sx, sy, sw, sh, dx, dy, rowOp); });
}

void Surface::BlitBlend(const Surface& src, int x, int y, int mode) {
  BlitBlendRect(src, 0, 0, src.m_width, src.m_height, x, y, mode);
}

void Surface::BlitTiled(const Surface& src, int sx0, int sy0, int w0, int h0, int dx0, int dy0) {
  if (src.m_width == 0 || src.m_height == 0 || !src.m_pixels) return;
  // 64-bit so that no argument can overflow the clip arithmetic.
  int64_t sx = sx0, sy = sy0, w = w0, h = h0, dx = dx0, dy = dy0;
  if (dx < -w || dy < -h) return;
  if (dx >= m_clipX1 || dy >= m_clipY1) return;
  const int64_t L = m_clipX0, T = m_clipY0;
  if (dx < L) { sx += L - dx; w -= L - dx; dx = L; }
  if (dy < T) { sy += T - dy; h -= T - dy; dy = T; }
  if (dx + w > m_clipX1) w = m_clipX1 - dx;
  if (dy + h > m_clipY1) h = m_clipY1 - dy;
  if (h <= 0 || w <= 0) return;
  const int W = src.m_width, H = src.m_height;
  // Negative source starts wrap like positive ones, so every sample lies inside the source.
  int col0 = (int)(sx % W);
  if (col0 < 0) col0 += W;
  int row = (int)(sy % H);
  if (row < 0) row += H;
  uint16_t* d = Row((int)dy) + dx;
  for (int r = 0; r < h; ++r, d += m_width) {
    const uint16_t* s = src.Row(row);
    // Copy the row in runs that end at the source's right edge.
    int c = 0, col = col0;
    while (c < w) {
      int run = W - col;
      if (run > w - c) run = w - c;
      memcpy(d + c, s + col, (size_t)run * sizeof(uint16_t));
      c += run;
      col = 0;
    }
    if (++row == H) row = 0;
  }
}

// The tiled blit above already copies each row in whole pieces of the source row.
void Surface::BlitTiledFast(const Surface& src, int sx, int sy, int w, int h, int dx, int dy) {
  BlitTiled(src, sx, sy, w, h, dx, dy);
}

void Surface::BlitScaledEx(const Surface& src, int x, int y, int w, int h, uint16_t key, uint8_t alpha,
                           uint8_t useKey) {
  if (alpha == 0) return;
  StretchArea a;
  if (!ClipStretch(*this, src, x, y, w, h, &a)) return;
  const int W = src.m_width, H = src.m_height;
  const int n = a.x1 - a.x0;
  if (alpha == 255 && !useKey) {
    // The common opaque case steps in 16.16 fixed point.
    const int32_t u0 = (int32_t)(a.uStart * 65536.0f), v0 = (int32_t)(a.vStart * 65536.0f);
    const int32_t dU = (int32_t)(a.fx * 65536.0f), dV = (int32_t)(a.fy * 65536.0f);
    for (int r = 0; r < a.y1 - a.y0; ++r) {
      const uint16_t* __restrict s = src.Row(HoldIn((int32_t)((v0 + (int64_t)r * dV) >> 16), H));
      uint16_t* __restrict d = Row(a.y0 + r) + a.x0;
      for (int m = 0; m < n; ++m) d[m] = s[HoldIn((int32_t)((u0 + (int64_t)m * dU) >> 16), W)];
    }
    return;
  }
  const int weight = AlphaWeight(alpha);
  float v = a.vStart;
  for (int yy = a.y0; yy < a.y1; ++yy, v += a.fy) {
    const uint16_t* s = src.Row(HoldIn((int)v, H));
    uint16_t* d = Row(yy) + a.x0;
    float u = a.uStart;
    for (int m = 0; m < n; ++m, u += a.fx) {
      const uint16_t c = s[HoldIn((int)u, W)];
      if (useKey && c == key) continue;
      d[m] = alpha == 255 ? c : Blend565(c, d[m], weight);
    }
  }
}

void Surface::BlitScaled(const Surface& src, int x, int y, int w, int h, uint8_t alpha) {
  BlitScaledEx(src, x, y, w, h, 0, alpha, 0);
}

void Surface::BlitScaledAdditive(const Surface& src, int x, int y, int w, int h) {
  StretchArea a;
  if (!ClipStretch(*this, src, x, y, w, h, &a)) return;
  const int W = src.m_width, H = src.m_height;
  const int32_t u0 = (int32_t)(a.uStart * 65536.0f), v0 = (int32_t)(a.vStart * 65536.0f);
  const int32_t dU = (int32_t)(a.fx * 65536.0f), dV = (int32_t)(a.fy * 65536.0f);
  int64_t V = v0;
  for (int yy = a.y0; yy < a.y1; ++yy, V += dV) {
    const uint16_t* __restrict s = src.Row(HoldIn((int)(V >> 16), H));
    uint16_t* __restrict d = Row(yy) + a.x0;
    int64_t U = u0;
    for (int m = 0; m < a.x1 - a.x0; ++m, U += dU) d[m] = AddSat565(d[m], s[HoldIn((int)(U >> 16), W)]);
  }
}

void Surface::AddColour(uint16_t colour) {
  if (HasClip()) {
    FillRectOp(0, 0, m_width, m_height, colour, FillAdd);
    return;
  }
  uint16_t* __restrict p = m_pixels;
  const size_t n = (size_t)m_width * m_height;
  for (size_t i = 0; i < n; ++i) p[i] = AddSat565(p[i], colour);
}

void Surface::AddPixel(int x, int y, uint16_t colour) {
  if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return;
  uint16_t* p = Row(y) + x;
  *p = AddSat565(*p, colour);
}

void Surface::BlitAndOr(const Surface& sprite, const Surface& mask, int x, int y) {
  const int w0 = sprite.m_width, h0 = sprite.m_height;
  if (!sprite.m_pixels || w0 == 0 || h0 == 0) return;
  if (mask.m_width < w0 || mask.m_height < h0 || !mask.m_pixels) return;
  if (x < -w0 || y < -h0 || x >= m_clipX1 || y >= m_clipY1) return;
  int sx = 0, sy = 0, w = w0, h = h0;
  if (x < m_clipX0) { sx = m_clipX0 - x; w -= sx; x = m_clipX0; }
  if (y < m_clipY0) { sy = m_clipY0 - y; h -= sy; y = m_clipY0; }
  if (x + w > m_clipX1) w = m_clipX1 - x;
  if (y + h > m_clipY1) h = m_clipY1 - y;
  for (int r = 0; r < h; ++r) {
    uint16_t* __restrict d = Row(y + r) + x;
    const uint16_t* __restrict s = sprite.Row(sy + r) + sx;
    const uint16_t* __restrict m = mask.Row(sy + r) + sx;
    for (int i = 0; i < w; ++i) d[i] = (uint16_t)((d[i] & m[i]) | s[i]);
  }
}
