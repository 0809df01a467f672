// Rotated, scaled sprites: the source's four corners are transformed and the quadrilateral is scanned row by row
// between a left and a right edge, sampling the source nearest or key-aware bilinear.
#include <cmath>

#include "engine/graphics/Pixel565.h"
#include "engine/graphics/RasterEdge.h"
#include "engine/graphics/Surface.h"

void RasterEdge::Init(const RasterVertex& a, const RasterVertex& b) {
  if (a.row == b.row) {
    x = a.x;
    u = a.u;
    v = a.v;
    du = dv = dx = 0.0f;
    return;
  }
  const float inv = 1.0f / (b.y - a.y);
  du = (b.u - a.u) * inv;
  dv = (b.v - a.v) * inv;
  dx = (b.x - a.x) * inv;
  const float pre = (float)a.row - a.y;
  u = a.u + du * pre;
  v = a.v + dv * pre;
  x = a.x + dx * pre;
}

void RasterEdge::Step() {
  u += du;
  v += dv;
  x += dx;
}

void RasterEdge::Advance(float n) {
  u += du * n;
  v += dv * n;
  x += dx * n;
}

int Log2OfPowerOfTwo(int n) {
  for (int k = 1; k <= 12; ++k)
    if (n == (1 << k)) return k;
  return 0;
}

void BilinearKeyedSpan(const uint16_t* src, int width, int height, uint16_t* first, uint16_t* end, float u, float v,
                       float du, float dv, uint16_t key) {
  int32_t U = (int32_t)(u * 32768.0f), V = (int32_t)(v * 32768.0f);
  const int32_t dU = (int32_t)(du * 32768.0f), dV = (int32_t)(dv * 32768.0f);
  for (uint16_t* d = first; d < end; ++d, U += dU, V += dV) {
    int ix = U >> 15, iy = V >> 15;
    uint32_t fx = (uint32_t)U & 0x7FFF, fy = (uint32_t)V & 0x7FFF;
    // Both ends are held inside the source; below the start the sample sits exactly on the first column or row.
    if (ix < 0) { ix = 0; fx = 0; }
    if (iy < 0) { iy = 0; fy = 0; }
    if (ix >= width) ix = width - 1;
    if (iy >= height) iy = height - 1;
    const uint32_t gx = 32768 - fx, gy = 32768 - fy;
    uint32_t w[4] = {(gx * gy) >> 22, (gx * fy) >> 22, (fx * gy) >> 22, (fx * fy) >> 22};  // 00, 01, 10, 11
    const bool below = iy + 1 < height, right = ix + 1 < width;
    const uint16_t* p = src + (intptr_t)iy * width + ix;
    const bool present[4] = {true, below, right, below && right};
    const uint16_t c[4] = {p[0], below ? p[width] : (uint16_t)0, right ? p[1] : (uint16_t)0,
                           below && right ? p[width + 1] : (uint16_t)0};
    uint32_t sum = 0;
    int n = 0, keyed = 0;
    for (int i = 0; i < 4; ++i) {
      if (!present[i]) continue;
      if (c[i] == key) {
        ++keyed;
        continue;
      }
      sum += w[i];
      ++n;
    }
    if (sum == 0) continue;
    if (n < 4) {
      const uint32_t scale = 256 / sum;
      for (int i = 0; i < 4; ++i) w[i] *= scale;
    }
    uint32_t r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
      if (!present[i] || c[i] == key) continue;
      r += ((c[i] >> 11) * w[i]) >> 8;
      g += (((c[i] >> 5) & 63) * w[i]) >> 8;
      b += ((c[i] & 31) * w[i]) >> 8;
    }
    const uint16_t colour = (uint16_t)((r << 11) | (g << 5) | b);
    const int coverage = 256 - 64 * keyed;
    *d = coverage == 256 ? colour : Blend565(colour, *d, coverage / 4);
  }
}

namespace {

// The scan bounds: the clip rectangle for the nearest variant, the surface itself for the smooth one.
struct ScanBounds {
  int left, top, right, bottom;
};

// Builds the four transformed corners; false when the source has no pixels or a corner lies out of range.
bool TransformCorners(const Surface& src, int x, int y, float pivotX, float pivotY, float cosA, float sinA,
                      float scale, RasterVertex v[4]) {
  const int W = src.m_width, H = src.m_height;
  if (W == 0 || H == 0 || !src.m_pixels) return false;
  const float cx[4] = {0.0f, (float)W, (float)W, 0.0f}, cy[4] = {0.0f, 0.0f, (float)H, (float)H};
  const float tu[4] = {0.0f, (float)(W - 1), (float)(W - 1), 0.0f};
  const float tv[4] = {0.0f, 0.0f, (float)(H - 1), (float)(H - 1)};
  for (int i = 0; i < 4; ++i) {
    const float px = (cx[i] - pivotX) * scale, py = (cy[i] - pivotY) * scale;
    v[i].x = (float)x + px * cosA - py * sinA;
    v[i].y = (float)y + px * sinA + py * cosA;
    v[i].u = tu[i];
    v[i].v = tv[i];
    // Far-off or undefined corners (a wild scale, a NaN angle) could not be turned into rows; nothing of such a
    // sprite can be on a 16-bit surface anyway.
    if (!(std::fabs(v[i].x) < 1.0e7f && std::fabs(v[i].y) < 1.0e7f)) return false;
    v[i].row = (int)std::ceil(v[i].y);
  }
  return true;
}

// Scans the quadrilateral band by band; drawRow(row, left edge, right edge) draws one visible row.
template <typename DrawRow>
void ScanQuad(const RasterVertex v[4], const ScanBounds& clip, DrawRow drawRow) {
  int top = 0;
  for (int i = 1; i < 4; ++i)
    if (v[i].y < v[top].y) top = i;
  if (top == 0 && v[3].y == v[0].y) top = 3;

  RasterEdge left, right;
  int leftV = top, rightV = top, leftRows = 0, rightRows = 0, leftFirst = 0, rightFirst = 0;
  int row = v[top].row;
  bool last = false;
  for (;;) {
    // Each chain takes its next edge when the current one is used up; the walk ends where an edge would go up.
    auto nextEdge = [&](RasterEdge& edge, int& current, int& rows, int& first, int step, int other) {
      const int next = (current + step) & 3;
      rows = v[next].row - v[current].row;
      if (rows < 0) return false;
      edge.Init(v[current], v[next]);
      first = v[current].row;
      current = next;
      if (next == other)
        last = true;
      else if (last)
        return false;
      return true;
    };
    if (leftRows == 0 && !nextEdge(left, leftV, leftRows, leftFirst, 3, rightV)) return;
    if (rightRows == 0 && !nextEdge(right, rightV, rightRows, rightFirst, 1, leftV)) return;
    int count = leftRows < rightRows ? leftRows : rightRows;
    leftRows -= count;
    rightRows -= count;
    const int start = leftFirst > rightFirst ? leftFirst : rightFirst;
    if (start + count > clip.bottom) count = clip.bottom - start;
    if (row + count > clip.bottom) count = clip.bottom - row;  // never below the bounds, whatever the bands did
    if (count > 0) {
      bool draw = true;
      if (row < clip.top) {
        const int skip = clip.top - row;
        if (count <= skip) {
          left.Advance((float)count);
          right.Advance((float)count);
          row += count;
          draw = false;
        } else {
          left.Advance((float)skip);
          right.Advance((float)skip);
          count -= skip;
          row = clip.top;
        }
      }
      if (draw) {
        for (int i = 0; i < count; ++i, ++row) {
          drawRow(row, left, right);
          left.Step();
          right.Step();
        }
      }
    }
    if (last) return;
  }
}

// The visible columns xs..xe-1 of a row and the texture position and steps at xs.
struct RowSpan {
  int xs, xe;
  float u, v, du, dv;
};

bool SetUpRow(const RasterEdge& l, const RasterEdge& r, const ScanBounds& clip, RowSpan* s) {
  const int xl = (int)std::ceil(l.x), xr = (int)std::ceil(r.x);
  if (xr - xl < 1 || xr <= clip.left) return false;
  s->xs = xl > clip.left ? xl : clip.left;
  if (s->xs >= clip.right) return false;
  s->xe = xr < clip.right ? xr : clip.right;
  const float inv = 1.0f / (r.x - l.x);
  s->du = (r.u - l.u) * inv;
  s->dv = (r.v - l.v) * inv;
  const float pre = (float)s->xs - l.x;
  s->u = l.u + pre * s->du;
  s->v = l.v + pre * s->dv;
  return true;
}

// Nearest samples of one row in 16.16. Positions are linear along the row, so when both ends lie inside the source
// every sample does and the loop runs without clamping; otherwise each sample is held inside.
template <bool Opaque>
void NearestRow(uint16_t* __restrict d, int n, const uint16_t* __restrict src, int W, int H, int log2W, int32_t U,
                int32_t V, int32_t dU, int32_t dV, uint16_t key, int weight) {
  const int64_t lastU = (int64_t)U + (int64_t)dU * (n - 1), lastV = (int64_t)V + (int64_t)dV * (n - 1);
  const int64_t maxU = ((int64_t)W << 16) - 1, maxV = ((int64_t)H << 16) - 1;
  const bool inside = U >= 0 && V >= 0 && U <= maxU && V <= maxV && lastU >= 0 && lastV >= 0 && lastU <= maxU &&
                      lastV <= maxV;
  if (inside) {
    if (Opaque && log2W) {
      for (int i = 0; i < n; ++i, U += dU, V += dV) {
        const uint16_t c = src[((V >> 16) << log2W) + (U >> 16)];
        d[i] = c == key ? d[i] : c;
      }
      return;
    }
    for (int i = 0; i < n; ++i, U += dU, V += dV) {
      const uint16_t c = src[(V >> 16) * W + (U >> 16)];
      if (Opaque)
        d[i] = c == key ? d[i] : c;
      else
        d[i] = c == key ? d[i] : Blend565(c, d[i], weight);
    }
    return;
  }
  for (int i = 0; i < n; ++i, U += dU, V += dV) {
    int cx = U >> 16, cy = V >> 16;
    cx = cx < 0 ? 0 : cx >= W ? W - 1 : cx;
    cy = cy < 0 ? 0 : cy >= H ? H - 1 : cy;
    const uint16_t c = src[cy * W + cx];
    if (c == key) continue;
    d[i] = Opaque ? c : Blend565(c, d[i], weight);
  }
}

}  // namespace

void Surface::DrawTransformed(const Surface& src, int x, int y, float pivotX, float pivotY, float cosA, float sinA,
                              float scale, uint8_t alpha, uint16_t key) {
  if (alpha == 0) return;
  RasterVertex v[4];
  if (!TransformCorners(src, x, y, pivotX, pivotY, cosA, sinA, scale, v)) return;
  const ScanBounds clip = {m_clipX0, m_clipY0, m_clipX1, m_clipY1};
  const int W = src.m_width, H = src.m_height, log2W = Log2OfPowerOfTwo(W), weight = AlphaWeight(alpha);
  ScanQuad(v, clip, [&](int row, const RasterEdge& l, const RasterEdge& r) {
    RowSpan s;
    if (!SetUpRow(l, r, clip, &s)) return;
    const int32_t U = (int32_t)(s.u * 65536.0f), V = (int32_t)(s.v * 65536.0f);
    const int32_t dU = (int32_t)(s.du * 65536.0f), dV = (int32_t)(s.dv * 65536.0f);
    uint16_t* d = Row(row) + s.xs;
    if (alpha == 255)
      NearestRow<true>(d, s.xe - s.xs, src.m_pixels, W, H, log2W, U, V, dU, dV, key, weight);
    else
      NearestRow<false>(d, s.xe - s.xs, src.m_pixels, W, H, 0, U, V, dU, dV, key, weight);
  });
}

void Surface::DrawTransformedSmooth(const Surface& src, int x, int y, float pivotX, float pivotY, float cosA,
                                    float sinA, float scale, uint8_t /*alpha*/, uint16_t key) {
  RasterVertex v[4];
  if (!TransformCorners(src, x, y, pivotX, pivotY, cosA, sinA, scale, v)) return;
  const ScanBounds bounds = {0, 0, m_width, m_height};
  ScanQuad(v, bounds, [&](int row, const RasterEdge& l, const RasterEdge& r) {
    RowSpan s;
    if (!SetUpRow(l, r, bounds, &s)) return;
    uint16_t* d = Row(row);
    BilinearKeyedSpan(src.m_pixels, src.m_width, src.m_height, d + s.xs, d + s.xe, s.u, s.v, s.du, s.dv, key);
  });
}

void Surface::FillQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, uint16_t colour,
                       uint8_t alpha) {
  if (alpha == 0 || !m_pixels) return;
  const int xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
  // The scan walks its left chain backwards and its right chain forwards: the corners must turn clockwise on the
  // screen (y down), so the other winding is taken in reverse order.
  int64_t area = 0;
  for (int i = 0; i < 4; ++i) area += (int64_t)xs[i] * ys[(i + 1) & 3] - (int64_t)xs[(i + 1) & 3] * ys[i];
  RasterVertex v[4];
  for (int i = 0; i < 4; ++i) {
    const int k = area < 0 ? (4 - i) & 3 : i;
    v[i].x = (float)xs[k];
    v[i].y = (float)ys[k];
    v[i].u = v[i].v = 0.0f;
    v[i].row = ys[k];
  }
  const ScanBounds clip = {m_clipX0, m_clipY0, m_clipX1, m_clipY1};
  ScanQuad(v, clip, [&](int row, const RasterEdge& l, const RasterEdge& r) {
    RowSpan s;
    if (SetUpRow(l, r, clip, &s)) SpanRow(Row(row) + s.xs, s.xe - s.xs, colour, alpha);
  });
}
