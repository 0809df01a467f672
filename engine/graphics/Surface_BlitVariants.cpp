// The less common blitters: mirrored and marker-keyed copies, the green mask and nine-patch boxes. They clip
// through the same routine and draw through the same row kernels as the rectangle blitters.
#include "engine/graphics/Surface.h"

#include "engine/graphics/BlitRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void Surface::BlitMirroredRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy) {
  BlitRectArea a;
  if (!src.m_pixels || !ClipBlit(*this, src, sx, sy, sw, sh, dx, dy, &a, true)) return;
  uint16_t* d = Row(a.dy) + a.dx;
  const uint16_t* s = src.Row(a.sy) + a.sx + a.w - 1;  // the rectangle's right column lands on the left
  for (int r = 0; r < a.h; ++r, d += m_width, s += src.m_width) {
    uint16_t* __restrict dr = d;
    const uint16_t* __restrict sr = s;
    int i = 0;
#if defined(__SSE2__)
    // Eight pixels at a time: the source group ending at -i, its order turned by three shuffles.
    for (; i + 8 <= a.w; i += 8) {
      __m128i v = _mm_loadu_si128((const __m128i*)(sr - i - 7));
      v = _mm_shufflelo_epi16(v, 0x1B);
      v = _mm_shufflehi_epi16(v, 0x1B);
      _mm_storeu_si128((__m128i*)(dr + i), _mm_shuffle_epi32(v, 0x4E));
    }
#endif
    for (; i < a.w; ++i) dr[i] = sr[-i];
  }
}

void Surface::BlitMarkedRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy) {
  ForEachBlitRow(*this, src, sx, sy, sw, sh, dx, dy, [](uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) {
      const uint16_t v = s[i];
      d[i] = (v & kMarkerBits) == kMarkerBits ? d[i] : v;
    }
  });
}

bool Surface::MaskByGreen(const Surface& mask) {
  if (mask.m_width != m_width || mask.m_height != m_height) return false;
  if (!m_pixels || !mask.m_pixels) return m_width == 0 || m_height == 0;
  uint16_t* __restrict p = m_pixels;
  const uint16_t* __restrict m = mask.m_pixels;
  const size_t n = (size_t)m_width * m_height;
  for (size_t i = 0; i < n; ++i) p[i] = ((m[i] >> 5) & 63) < 43 ? 0 : p[i];
  return true;
}

void Surface::DrawNinePatch(const Surface& src, int x, int y, int w, int h, uint8_t alpha, uint16_t key,
                            uint8_t useKey) {
  const int W = src.m_width, H = src.m_height;
  if (alpha == 0 || !src.m_pixels || W < 3 || H < 3 || w <= 0 || h <= 0) return;
  // Source columns: left corner cw, middle mw, right corner cw (likewise rows). A box narrower than its two
  // corners shows each corner's outer part only.
  const int cw = W / 3, ch = H / 3, mw = W - 2 * cw, mh = H - 2 * ch;
  const int lw = cw < w / 2 ? cw : w / 2, rw = cw < w - lw ? cw : w - lw;
  const int th = ch < h / 2 ? ch : h / 2, bh = ch < h - th ? ch : h - th;
  const int64_t innerW = (int64_t)w - lw - rw, innerH = (int64_t)h - th - bh;
  auto piece = [&](int psx, int psy, int psw, int psh, int64_t pdx, int64_t pdy) {
    if (pdx >= m_clipX1 || pdy >= m_clipY1) return;
    if (useKey)
      BlitAlphaKeyedRect(src, psx, psy, psw, psh, (int)pdx, (int)pdy, alpha, key);
    else
      BlitAlphaRect(src, psx, psy, psw, psh, (int)pdx, (int)pdy, alpha);
  };
  // Repeats start at the first piece that reaches the clip, so a box far off to one side costs nothing.
  auto firstVisible = [](int64_t start, int clipStart, int step) {
    return start < clipStart ? (clipStart - start) / step * step : 0;
  };
  // One band of the box: its left corner, its middle repeated (the last piece cut) and its right corner.
  auto band = [&](int psy, int psh, int64_t pdy) {
    piece(0, psy, lw, psh, x, pdy);
    for (int64_t c = firstVisible((int64_t)x + lw, m_clipX0, mw); c < innerW && x + lw + c < m_clipX1; c += mw)
      piece(cw, psy, (int)(innerW - c < mw ? innerW - c : mw), psh, x + lw + c, pdy);
    piece(W - rw, psy, rw, psh, (int64_t)x + w - rw, pdy);
  };
  band(0, th, y);
  for (int64_t r = firstVisible((int64_t)y + th, m_clipY0, mh); r < innerH && y + th + r < m_clipY1; r += mh)
    band(ch, (int)(innerH - r < mh ? innerH - r : mh), y + th + r);
  band(H - bh, bh, (int64_t)y + h - bh);
}
