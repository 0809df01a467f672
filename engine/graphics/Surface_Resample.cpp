// Resampling a surface to a new size: exact halves average 2 x 2 blocks (optionally treating the key as a hole),
// other sizes are bilinear in 12-bit fixed point (or floats), or nearest neighbour through the scaled blit.
#include <cmath>
#include <vector>

#include "engine/graphics/Surface.h"

namespace {

inline int R5(uint16_t c) { return c >> 11; }
inline int G6(uint16_t c) { return (c >> 5) & 63; }
inline int B5(uint16_t c) { return c & 31; }

// One target pixel of the exact-half path from p00, p01, p11, p10 (that order).
uint16_t HalvePixel(uint16_t p[4], bool keyAware, uint16_t key) {
  if (keyAware) {
    int keys = 0, lastKey = -1, lastOther = -1;
    for (int i = 0; i < 4; ++i) {
      if (p[i] == key) {
        ++keys;
        lastKey = i;
      } else {
        lastOther = i;
      }
    }
    if (keys > 2) return key;
    if (keys > 0) p[lastKey] = p[lastOther];  // one replacement only, even when two are key
  }
  const int r = (R5(p[0]) + R5(p[1]) + R5(p[2]) + R5(p[3])) >> 2;
  const int g = (G6(p[0]) + G6(p[1]) + G6(p[2]) + G6(p[3])) >> 2;
  const int b = (B5(p[0]) + B5(p[1]) + B5(p[2]) + B5(p[3])) >> 2;
  return (uint16_t)((r << 11) | (g << 5) | b);
}

void Halve(const Surface& src, Surface& dst, bool keyAware, uint16_t key) {
  const int w = dst.m_width, h = dst.m_height;
  for (int y = 0; y < h; ++y) {
    const uint16_t* a = src.Row(2 * y);
    const uint16_t* b = src.Row(2 * y + 1);
    uint16_t* __restrict d = dst.Row(y);
    if (!keyAware) {
      // Channel sums in two lanes: red and blue never reach green's bits when four are added.
      for (int x = 0; x < w; ++x) {
        const uint32_t p0 = a[2 * x], p1 = a[2 * x + 1], p2 = b[2 * x + 1], p3 = b[2 * x];
        const uint32_t rb = (p0 & 0xF81F) + (p1 & 0xF81F) + (p2 & 0xF81F) + (p3 & 0xF81F);
        const uint32_t g = (p0 & 0x07E0) + (p1 & 0x07E0) + (p2 & 0x07E0) + (p3 & 0x07E0);
        d[x] = (uint16_t)(((rb >> 2) & 0xF81F) | ((g >> 2) & 0x07E0));
      }
      continue;
    }
    for (int x = 0; x < w; ++x) {
      uint16_t p[4] = {a[2 * x], a[2 * x + 1], b[2 * x + 1], b[2 * x]};
      d[x] = HalvePixel(p, true, key);
    }
  }
}

// Bilinear in 12-bit fixed point; each channel's weights are applied in the documented order of shifts.
void BilinearFixed(const Surface& src, Surface& dst, float rx, float ry) {
  const int W = src.m_width, H = src.m_height, w = dst.m_width, h = dst.m_height;
  const uint32_t dU = (uint32_t)(rx * 4096.0f), dV = (uint32_t)(ry * 4096.0f);
  // The column positions are the same on every row.
  std::vector<uint32_t> col(w), colRight(w), colFrac(w);
  uint32_t U = 0;
  for (int x = 0; x < w; ++x, U += dU) {
    uint32_t sx = U >> 12;
    if (sx >= (uint32_t)W) sx = W - 1;
    col[x] = sx;
    colRight[x] = sx + 1 < (uint32_t)W ? sx + 1 : sx;
    colFrac[x] = U & 0xFFF;
  }
  uint32_t V = 0;
  for (int y = 0; y < h; ++y, V += dV) {
    uint32_t sy = V >> 12;
    if (sy >= (uint32_t)H) sy = H - 1;
    const uint32_t fy = V & 0xFFF, gy = 4096 - fy;
    const uint16_t* top = src.Row(sy);
    const uint16_t* bot = src.Row(sy + 1 < (uint32_t)H ? sy + 1 : sy);
    uint16_t* __restrict d = dst.Row(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t fx = colFrac[x], gx = 4096 - fx;
      const uint16_t c00 = top[col[x]], c01 = top[colRight[x]], c10 = bot[col[x]], c11 = bot[colRight[x]];
      uint32_t out = 0;
      const int shifts[3] = {11, 5, 0};
      const uint32_t masks[3] = {31, 63, 31};
      for (int k = 0; k < 3; ++k) {
        const uint32_t m = masks[k], s = shifts[k];
        const uint32_t t = ((c00 >> s) & m) * gx + ((c01 >> s) & m) * fx;
        const uint32_t b = ((c10 >> s) & m) * gx + ((c11 >> s) & m) * fx;
        out |= ((((t * gy) >> 12) + ((b * fy) >> 12)) >> 12) << s;
      }
      d[x] = (uint16_t)out;
    }
  }
}

void BilinearFloat(const Surface& src, Surface& dst, float rx, float ry) {
  const int W = src.m_width, H = src.m_height, w = dst.m_width, h = dst.m_height;
  float v = 0.0f;
  for (int y = 0; y < h; ++y, v += ry) {
    int sy = (int)std::floor(v);
    if (sy >= H) sy = H - 1;
    const float fy = v - (float)sy;
    const int sy1 = sy + 1 < H ? sy + 1 : sy;
    uint16_t* d = dst.Row(y);
    float u = 0.0f;
    for (int x = 0; x < w; ++x, u += rx) {
      int sx = (int)std::floor(u);
      if (sx >= W) sx = W - 1;
      const float fx = u - (float)sx;
      const int sx1 = sx + 1 < W ? sx + 1 : sx;
      const uint16_t c00 = src.Row(sy)[sx], c01 = src.Row(sy)[sx1], c10 = src.Row(sy1)[sx], c11 = src.Row(sy1)[sx1];
      uint32_t out = 0;
      const int shifts[3] = {11, 5, 0};
      const int masks[3] = {31, 63, 31};
      for (int k = 0; k < 3; ++k) {
        const float a00 = (float)((c00 >> shifts[k]) & masks[k]), a01 = (float)((c01 >> shifts[k]) & masks[k]);
        const float a10 = (float)((c10 >> shifts[k]) & masks[k]), a11 = (float)((c11 >> shifts[k]) & masks[k]);
        const float value = (a10 * (1.0f - fx) + a11 * fx) * fy + (a00 * (1.0f - fx) + a01 * fx) * (1.0f - fy);
        out |= (uint32_t)((int)value & masks[k]) << shifts[k];
      }
      d[x] = (uint16_t)out;
    }
  }
}

}  // namespace

int Surface::ResampleInto(Surface& target, int width, int height, uint32_t flags, uint16_t key) const {
  if (&target == this) return 0;
  // Sizes that would divide by zero, or a source with nothing to sample, produce nothing.
  if (width <= 0 || height <= 0 || m_width == 0 || m_height == 0 || !m_pixels) return 0;
  const int W = m_width, H = m_height;
  if (W == width && H == height) {
    // Reporting success with a target that was never written would hand back stale pixels: copy instead.
    return target.Copy(*this);
  }
  if (target.m_width != width || target.m_height != height || !target.m_pixels) {
    if (!target.Create(width, height)) return 0;
  }
  if (flags & ResampleNearest) {
    target.BlitScaled(*this, 0, 0, width, height, 255);
    return 1;
  }
  const float rx = (float)W / (float)width, ry = (float)H / (float)height;
  if (width == W / 2 && height == H / 2) {
    Halve(*this, target, (flags & ResampleKeyHalve) != 0, key);
    return 1;
  }
  if (flags & ResampleFloat)
    BilinearFloat(*this, target, rx, ry);
  else
    BilinearFixed(*this, target, rx, ry);
  return 1;
}

int Surface::Resize(int width, int height, uint32_t flags, uint16_t key) {
  if (width == m_width && height == m_height) return 1;
  if (width <= 0 || height <= 0) return 0;
  Surface temp;
  if (!temp.Copy(*this)) return 0;
  return temp.ResampleInto(*this, width, height, flags, key);
}
