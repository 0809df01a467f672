// The 565 pixel arithmetic every drawing operation shares: the blend rule, saturating add and subtract, and the
// channel packing and expansion. Written per channel in 16-bit ranges so the row loops vectorize with SSE2.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cwchar>

// d + floor((s - d) * a / 64) per channel, a in 0..64; the arithmetic shift floors negative differences towards
// minus infinity. (s - d) * a stays within 16 bits for every channel.
inline uint16_t Blend565(uint16_t s, uint16_t d, int a) {
  const int dr = d >> 11, dg = (d >> 5) & 63, db = d & 31;
  const int r = dr + ((((s >> 11) - dr) * a) >> 6);
  const int g = dg + (((((s >> 5) & 63) - dg) * a) >> 6);
  const int b = db + ((((s & 31) - db) * a) >> 6);
  return (uint16_t)((r << 11) | (g << 5) | b);
}

// Blend weight of an 8-bit alpha (255 gives 63/64, never the exact colour).
inline int AlphaWeight(uint8_t alpha) { return alpha >> 2; }

// Per channel min(d + s, 31 / 63 / 31).
inline uint16_t AddSat565(uint16_t d, uint16_t s) {
  int r = (d >> 11) + (s >> 11), g = (d & 0x07E0) + (s & 0x07E0), b = (d & 31) + (s & 31);
  r = r > 31 ? 31 : r;
  g = g > 0x07E0 ? 0x07E0 : g;
  b = b > 31 ? 31 : b;
  return (uint16_t)((r << 11) | g | b);
}

// Per channel max(d - s, 0).
inline uint16_t SubSat565(uint16_t d, uint16_t s) {
  int r = (d & 0xF800) - (s & 0xF800), g = (d & 0x07E0) - (s & 0x07E0), b = (d & 31) - (s & 31);
  r = r < 0 ? 0 : r;
  g = g < 0 ? 0 : g;
  b = b < 0 ? 0 : b;
  return (uint16_t)(r | g | b);
}

// 8-bit channels to 565 by truncation.
inline uint16_t Pack565(int r, int g, int b) {
  return (uint16_t)(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xFF) >> 3));
}

// Ordered-dither thresholds by position (x & 3, y & 3), a 4 x 4 Bayer matrix scaled to the bits each channel
// loses: 3 for red and blue, 2 for green.
inline constexpr uint8_t kDither5[16] = {0, 4, 1, 5, 6, 2, 7, 3, 1, 5, 0, 4, 7, 3, 6, 2};
inline constexpr uint8_t kDither6[16] = {0, 2, 0, 2, 3, 1, 3, 1, 0, 2, 0, 2, 3, 1, 3, 1};

// 8-bit channels to 565 with a dither bit: a channel is raised by one step where the bits that truncation drops
// exceed the position's threshold, so flat gradients turn into patterns instead of bands.
inline uint16_t DitherTo565(int r, int g, int b, int x, int y) {
  const int i = ((y & 3) << 2) | (x & 3);
  r &= 0xFF;
  g &= 0xFF;
  b &= 0xFF;
  int r5 = r >> 3, g6 = g >> 2, b5 = b >> 3;
  r5 += (r & 7) > kDither5[i] && r5 < 31;
  g6 += (g & 3) > kDither6[i] && g6 < 63;
  b5 += (b & 7) > kDither5[i] && b5 < 31;
  return (uint16_t)((r5 << 11) | (g6 << 5) | b5);
}

// 5- and 6-bit channels back to 8 bits: floor(v * 255 / 31) and floor(v * 255 / 63).
inline int Expand5(int v) { return v * 255 / 31; }
inline int Expand6(int v) { return v * 255 / 63; }

// Stores one colour into n pixels. Pixel pairs go through the C library's wide fill, which is tuned for the
// machine it runs on (wider stores than our SSE2 baseline); odd ends are stored singly.
static_assert(sizeof(wchar_t) == 4, "pixel pairs are filled as 32-bit wide characters");
inline void FillPixels(uint16_t* p, size_t n, uint16_t colour) {
  if (n < 16) {
    for (size_t i = 0; i < n; ++i) p[i] = colour;
    return;
  }
  if ((uintptr_t)p & 2) {
    *p++ = colour;
    --n;
  }
  const uint32_t pair = colour | ((uint32_t)colour << 16);
  wmemset((wchar_t*)p, (wchar_t)pair, n / 2);
  if (n & 1) p[n - 1] = colour;
}

// Store at alpha 255, blend with alpha >> 2 otherwise: the rule of spans and fills.
inline void SpanRow(uint16_t* __restrict d, int n, uint16_t colour, uint8_t alpha) {
  if (alpha == 255) {
    FillPixels(d, (size_t)n, colour);
    return;
  }
  const int a = AlphaWeight(alpha);
  for (int i = 0; i < n; ++i) d[i] = Blend565(colour, d[i], a);
}
