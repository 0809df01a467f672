// Surface fills and primitives: spans, lines, rectangles, circles, single pixels and the recolouring passes.
// HLine, VLine and what is built only on them clip to the surface's bounds; the rest to the clip rectangle.
#include "engine/graphics/Surface.h"

#include <cmath>
#include <cstring>

#include "engine/core/MathTables.h"
#include "engine/graphics/Pixel565.h"

namespace {

// Steps a line from (x0, y0) towards (x1, y1), the end point excluded, calling plot(x, y) per point.
template <typename Plot>
void StepLine(int x0, int y0, int x1, int y1, Plot plot) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int ax = 2 * (dx < 0 ? -dx : dx), ay = 2 * (dy < 0 ? -dy : dy);
  int x = x0, y = y0;
  if (ax <= ay) {
    int e = ax - ay / 2;
    while (y != y1) {
      plot(x, y);
      if (e >= 0) { x += sx; e -= ay; }
      y += sy;
      e += ax;
    }
  } else {
    int e = ay - ax / 2;
    do {
      plot(x, y);
      if (e >= 0) { y += sy; e -= ax; }
      x += sx;
      e += ay;
    } while (x != x1);
  }
}

// The rectangle rule of frames and fills: nothing unless it overlaps the clip rectangle, then cut to it.
bool CutToClip(const Surface& s, int* x0, int* y0, int* x1, int* y1) {
  if (!(*x0 < s.m_clipX1 && *y0 < s.m_clipY1 && *x1 > s.m_clipX0 && *y1 > s.m_clipY0)) return false;
  if (*x0 < s.m_clipX0) *x0 = s.m_clipX0;
  if (*y0 < s.m_clipY0) *y0 = s.m_clipY0;
  if (*x1 > s.m_clipX1) *x1 = s.m_clipX1;
  if (*y1 > s.m_clipY1) *y1 = s.m_clipY1;
  return true;
}

// Midpoint circle stepping of radius r: step(x, y, yDecreases) for x = 0, 1, ... while x <= y, yDecreases telling
// that y drops by one after this step.
template <typename Step>
void MidpointCircle(int r, Step step) {
  int x = 0, y = r, e = 1 - r, dE = 3, dSE = 5 - 2 * r;
  while (x <= y) {
    step(x, y, e >= 0);
    ++x;
    if (e >= 0) {
      e += dSE;
      --y;
      dE += 2;
      dSE += 4;
    } else {
      e += dE;
      dE += 2;
      dSE += 2;
    }
  }
}

// The rows of a filled disc of radius r, each exactly once: span(y, x0, x1) with x1 exclusive.
template <typename Span>
void DiscSpans(int cx, int cy, int r, Span span) {
  MidpointCircle(r, [&](int x, int y, bool yDecreases) {
    span(cy - x, cx - y, cx + y + 1);
    if (x != 0) span(cy + x, cx - y, cx + y + 1);
    if (yDecreases && x != y) {
      span(cy - y, cx - x, cx + x + 1);
      if (y != 0) span(cy + y, cx - x, cx + x + 1);
    }
  });
}

// The eight neighbours in the order every neighbour pass visits them.
const int kNeighbourX[8] = {1, 1, 1, 0, -1, -1, -1, 0};
const int kNeighbourY[8] = {-1, 0, 1, 1, 1, 0, -1, -1};

}  // namespace

void Surface::VLine(int x, int y0, int y1, uint16_t colour, uint8_t alpha) {
  if (x < 0 || x >= m_width || y1 < 0 || y0 >= m_height) return;
  if (y0 < 0) y0 = 0;
  if (y1 > m_height) y1 = m_height;
  uint16_t* p = Row(y0) + x;
  if (alpha == 255) {
    for (int y = y0; y < y1; ++y, p += m_width) *p = colour;
  } else {
    const int a = AlphaWeight(alpha);
    for (int y = y0; y < y1; ++y, p += m_width) *p = Blend565(colour, *p, a);
  }
}

void Surface::HLine(int y, int x0, int x1, uint16_t colour, uint8_t alpha) {
  if (y < 0 || y >= m_height || x1 < 0 || x0 >= m_width) return;
  if (x0 < 0) x0 = 0;
  if (x1 > m_width) x1 = m_width;
  if (x1 > x0) SpanRow(Row(y) + x0, x1 - x0, colour, alpha);
}

void Surface::Line(int x0, int y0, int x1, int y1, uint16_t colour) {
  StepLine(x0, y0, x1, y1, [&](int x, int y) { PutPixel(x, y, colour); });
}

void Surface::LineAlpha(int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alpha) {
  StepLine(x0, y0, x1, y1, [&](int x, int y) { BlendPixel(x, y, colour, alpha); });
}

void Surface::AddLine(int x0, int y0, int x1, int y1, uint16_t colour) {
  StepLine(x0, y0, x1, y1, [&](int x, int y) { AddPixel(x, y, colour); });
}

void Surface::ThickLine(int x0, int y0, int x1, int y1, uint16_t colour) {
  StepLine(x0, y0, x1, y1, [&](int x, int y) {
    for (int r = -1; r <= 1; ++r) HLine(y + r, x - 1, x + 2, colour, 255);
  });
}

void Surface::FrameRect(int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alpha) {
  if (!CutToClip(*this, &x0, &y0, &x1, &y1)) return;
  if (x1 - x0 <= 0) return;
  HLine(y0, x0, x1, colour, alpha);
  HLine(y1 - 1, x0, x1, colour, alpha);
  VLine(x0, y0 + 1, y1 - 1, colour, alpha);
  VLine(x1 - 1, y0 + 1, y1 - 1, colour, alpha);
}

void Surface::FillRect(int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alpha) {
  if (!CutToClip(*this, &x0, &y0, &x1, &y1)) return;
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
  if (alpha == 255 && x0 == 0 && x1 == m_width) {
    // Whole rows are one block.
    uint16_t* p = Row(y0);
    const size_t n = (size_t)m_width * (y1 - y0);
    if (colour == 0)
      memset(p, 0, n * sizeof(uint16_t));
    else
      FillPixels(p, n, colour);
    return;
  }
  for (int y = y0; y < y1; ++y) SpanRow(Row(y) + x0, x1 - x0, colour, alpha);
}

void Surface::FillRectOp(int x0, int y0, int x1, int y1, uint16_t colour, int op) {
  if (!CutToClip(*this, &x0, &y0, &x1, &y1)) return;
  const int n = x1 - x0;
  if (n <= 0) return;
  for (int y = y0; y < y1; ++y) {
    uint16_t* __restrict d = Row(y) + x0;
    switch (op) {
      case FillAdd:
        for (int i = 0; i < n; ++i) d[i] = AddSat565(d[i], colour);
        break;
      case FillSubtract:
        for (int i = 0; i < n; ++i) d[i] = SubSat565(d[i], colour);
        break;
      case FillAnd:
        for (int i = 0; i < n; ++i) d[i] &= colour;
        break;
      case FillOr:
        for (int i = 0; i < n; ++i) d[i] |= colour;
        break;
      case FillXor:
        for (int i = 0; i < n; ++i) d[i] ^= colour;
        break;
      case FillChecker:
        for (int i = ((x0 + y) & 1) ^ 1; i < n; i += 2) d[i] = colour;
        break;
      default:
        return;
    }
  }
}

void Surface::PutPixel(int x, int y, uint16_t colour) {
  if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return;
  Row(y)[x] = colour;
}

void Surface::PutPixelAlpha(int x, int y, uint16_t colour, uint8_t alpha) {
  if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return;
  uint16_t* p = Row(y) + x;
  *p = alpha == 255 ? colour : Blend565(colour, *p, AlphaWeight(alpha));
}

void Surface::BlendPixel(int x, int y, uint16_t colour, uint8_t alpha) {
  if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return;
  uint16_t* p = Row(y) + x;
  *p = Blend565(colour, *p, AlphaWeight(alpha));
}

uint16_t Surface::GetPixel(int x, int y) const {
  if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return 0;
  return Row(y)[x];
}

void Surface::Circle(int cx, int cy, int r, uint16_t colour, uint8_t alpha) {
  // A wholly visible opaque circle stores directly; otherwise every point is clipped.
  const bool inside = alpha == 255 && cx - r >= m_clipX0 && cx + r < m_clipX1 && cy - r >= m_clipY0 &&
                      cy + r < m_clipY1;
  auto plot = [&](int px, int py) {
    if (inside)
      Row(py)[px] = colour;
    else
      PutPixelAlpha(px, py, colour, alpha);
  };
  MidpointCircle(r, [&](int x, int y, bool) {
    plot(cx + x, cy + y);
    if (x != 0) plot(cx - x, cy + y);
    if (y != 0) plot(cx + x, cy - y);
    if (x != 0 && y != 0) plot(cx - x, cy - y);
    if (x != y) {
      plot(cx + y, cy + x);
      if (x != 0) plot(cx + y, cy - x);
      if (y != 0) plot(cx - y, cy + x);
      if (x != 0 && y != 0) plot(cx - y, cy - x);
    }
  });
}

void Surface::CircleAlpha(int cx, int cy, int r, uint16_t colour, uint8_t alpha) {
  if (r <= 0) return;
  int x = 0, y = r, e = 0;
  for (;;) {
    BlendPixel(cx + x, cy + y, colour, alpha);
    BlendPixel(cx + y, cy - x, colour, alpha);
    BlendPixel(cx - x, cy - y, colour, alpha);
    BlendPixel(cx - y, cy + x, colour, alpha);
    e += 2 * x + 1;
    ++x;
    if (2 * e > 2 * y - 1) {
      e -= 2 * y - 1;
      --y;
    }
    if (x > y) return;
    BlendPixel(cx + y, cy + x, colour, alpha);
    BlendPixel(cx + x, cy - y, colour, alpha);
    BlendPixel(cx - y, cy - x, colour, alpha);
    BlendPixel(cx - x, cy + y, colour, alpha);
    if (x >= y) return;
  }
}

void Surface::FillCircle(int cx, int cy, int r, uint16_t colour, uint8_t alpha) {
  // Each row of the disc is drawn exactly once, so blending never doubles up.
  DiscSpans(cx, cy, r, [&](int y, int x0, int x1) { HLine(y, x0, x1, colour, alpha); });
}

// Cuts a disc row to the surface's bounds, as HLine does; false when nothing of it is left.
static bool CutSpan(const Surface& s, int y, int* x0, int* x1) {
  if (y < 0 || y >= s.m_height || *x1 < 0 || *x0 >= s.m_width) return false;
  if (*x0 < 0) *x0 = 0;
  if (*x1 > s.m_width) *x1 = s.m_width;
  return *x1 > *x0;
}

void Surface::FillCircleStippled(int cx, int cy, int r, uint16_t colour, uint8_t alpha) {
  if (alpha >= 128) {
    FillCircle(cx, cy, r, colour, alpha);
    return;
  }
  // Half the pixels at twice the alpha: about the same weight, at half the blending.
  const int a = AlphaWeight((uint8_t)(alpha * 2));
  DiscSpans(cx, cy, r, [&](int y, int x0, int x1) {
    if (!CutSpan(*this, y, &x0, &x1)) return;
    uint16_t* d = Row(y);
    for (int x = x0 + ((x0 + y) & 1); x < x1; x += 2) d[x] = Blend565(colour, d[x], a);
  });
}

void Surface::FillCirclePatterned(int cx, int cy, int r, const Surface& pattern, uint16_t colour, uint8_t alpha) {
  if (!pattern.m_pixels || pattern.m_width == 0 || pattern.m_height == 0) {
    FillCircleStippled(cx, cy, r, colour, alpha < 128 ? alpha : 127);  // nothing to alternate with
    return;
  }
  // Pixels whose x + y is even take the pattern's pixel at the same place (repeated), odd ones the colour.
  const int a = alpha == 255 ? 64 : AlphaWeight(alpha);
  const int PW = pattern.m_width, PH = pattern.m_height;
  DiscSpans(cx, cy, r, [&](int y, int x0, int x1) {
    if (!CutSpan(*this, y, &x0, &x1)) return;
    uint16_t* d = Row(y);
    const uint16_t* p = pattern.Row(y % PH);
    for (int x = x0; x < x1; ++x) d[x] = Blend565(((x + y) & 1) ? colour : p[x % PW], d[x], a);
  });
}

void Surface::FillCircleAdd(int cx, int cy, int r, uint16_t colour) {
  GrowArray<int16_t>* left = nullptr;
  GrowArray<int16_t>* right = nullptr;
  if (r <= 0 || !GetCircleSpans(r, &left, &right)) return;
  // Row i of the table lies at cy - r + i; each span runs from its left to its right edge inclusive.
  const int rows = left->Count() < right->Count() ? left->Count() : right->Count();
  for (int i = 0; i < rows; ++i) {
    const int y = cy - r + i;
    if (y < m_clipY0 || y >= m_clipY1) continue;
    int x0 = cx + (*left)[i], x1 = cx + (*right)[i] + 1;
    if (x0 < m_clipX0) x0 = m_clipX0;
    if (x1 > m_clipX1) x1 = m_clipX1;
    uint16_t* __restrict d = Row(y);
    for (int x = x0; x < x1; ++x) d[x] = AddSat565(d[x], colour);
  }
  ReleaseCircleSpans(r, &left, &right);
}

void Surface::SpreadColourAt(int x, int y, uint16_t marker, uint16_t a, uint16_t b) {
  // Only pixels inside the clip rectangle spread: with a marker of 0, the 0 that GetPixel answers outside would
  // otherwise reach neighbours beyond the surface.
  if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return;
  if (Row(y)[x] != marker) return;
  const bool right = x < m_clipX1 - 1, left = x > m_clipX0, up = y > m_clipY0, down = y < m_clipY1 - 1;
  const bool allowed[8] = {right && up, right, right && down, down, left && down, left, left && up, up};
  for (int i = 0; i < 8; ++i) {
    if (!allowed[i]) continue;
    uint16_t* p = Row(y + kNeighbourY[i]) + x + kNeighbourX[i];
    if (*p == a) *p = b;
  }
}

void Surface::SpreadColour(uint16_t marker, uint16_t a, uint16_t b) {
  const int L = m_clipX0, T = m_clipY0, R = m_clipX1 - 1, B = m_clipY1 - 1;
  if (R < L || B < T) return;
  SpreadColourAt(L, T, marker, a, b);
  SpreadColourAt(R, T, marker, a, b);
  SpreadColourAt(R, B, marker, a, b);
  SpreadColourAt(L, B, marker, a, b);
  for (int x = L; x < R; ++x) {
    SpreadColourAt(x, T, marker, a, b);
    SpreadColourAt(x, B, marker, a, b);
  }
  for (int y = T; y < B; ++y) {
    SpreadColourAt(L, y, marker, a, b);
    SpreadColourAt(R, y, marker, a, b);
  }
  for (int y = T + 1; y < B; ++y)
    for (int x = L + 1; x < R; ++x) SpreadColourAt(x, y, marker, a, b);
}

void Surface::Outline(uint16_t background, uint16_t outline) {
  for (int y = m_clipY0; y < m_clipY1; ++y) {
    for (int x = m_clipX0; x < m_clipX1; ++x) {
      const uint16_t c = Row(y)[x];
      if (c == background || c == outline) continue;
      for (int i = 0; i < 8; ++i) {
        const int nx = x + kNeighbourX[i], ny = y + kNeighbourY[i];
        if (GetPixel(nx, ny) == background) PutPixel(nx, ny, outline);
      }
    }
  }
}

void Surface::ReplaceColour(uint16_t from, uint16_t to) {
  if (!HasClip()) {
    uint16_t* __restrict p = m_pixels;
    const size_t n = (size_t)m_width * m_height;
    for (size_t i = 0; i < n; ++i) p[i] = p[i] == from ? to : p[i];
    return;
  }
  for (int y = m_clipY0; y < m_clipY1; ++y) {
    uint16_t* __restrict p = Row(y);
    for (int x = m_clipX0; x < m_clipX1; ++x) p[x] = p[x] == from ? to : p[x];
  }
}

void Surface::InvertRect(int x, int y, int width, int height) {
  int x0 = x, y0 = y;
  int64_t x1 = (int64_t)x + width, y1 = (int64_t)y + height;
  if (x0 < m_clipX0) x0 = m_clipX0;
  if (y0 < m_clipY0) y0 = m_clipY0;
  if (x1 > m_clipX1) x1 = m_clipX1;
  if (y1 > m_clipY1) y1 = m_clipY1;
  if (x1 <= x0 || y1 <= y0) return;
  for (int r = y0; r < y1; ++r) {
    uint16_t* __restrict p = Row(r) + x0;
    for (int i = 0; i < x1 - x0; ++i) p[i] = (uint16_t)~p[i];
  }
}

void Surface::Polyline(const int* points, int count, uint16_t colour, bool closed) {
  // count is the number of values: x, y pairs; an odd last value belongs to no point.
  if (!points || count < 4) return;
  const int n = count / 2;
  for (int i = 0; i + 1 < n; ++i) Line(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3], colour);
  if (closed) Line(points[2 * n - 2], points[2 * n - 1], points[0], points[1], colour);
}

void Surface::FillRectUnclipped(int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alpha) {
  // Callers keep inside the surface; the bounds are still held so that a slip cannot write outside the pixels.
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > m_width) x1 = m_width;
  if (y1 > m_height) y1 = m_height;
  for (int y = y0; y < y1 && x1 > x0; ++y) SpanRow(Row(y) + x0, x1 - x0, colour, alpha);
}

void Surface::PutPixelSubpixel(float x, float y, uint16_t colour, uint8_t alpha) {
  if (!(x > -2.0f && y > -2.0f && x < 65536.0f && y < 65536.0f)) return;  // NaN or far outside
  const int ix = (int)std::floor(x), iy = (int)std::floor(y);
  const int fx = (int)((x - (float)ix) * 256.0f), fy = (int)((y - (float)iy) * 256.0f);
  // Bilinear shares of the full weight (64 at alpha 255, alpha >> 2 otherwise) for the four pixels around.
  const int full = alpha == 255 ? 64 : AlphaWeight(alpha);
  const int share[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
  for (int i = 0; i < 4; ++i) {
    const int px = ix + (i & 1), py = iy + (i >> 1);
    if (px < m_clipX0 || px >= m_clipX1 || py < m_clipY0 || py >= m_clipY1) continue;
    uint16_t* p = Row(py) + px;
    *p = Blend565(colour, *p, (full * share[i]) >> 16);
  }
}

// One row pair of a centred outline: columns inner..outer from the centre on both sides, on the rows dy above and
// below the centre (once for the centre row). Inner 0 joins both sides into one segment.
static void MirroredSegments(Surface& s, int cx, int cy, int dy, int inner, int outer, uint16_t colour,
                             uint8_t alpha) {
  for (int side = 0; side < (dy == 0 ? 1 : 2); ++side) {
    const int y = side ? cy - dy : cy + dy;
    if (inner <= 0) {
      s.FillRect(cx - outer, y, cx + outer + 1, y + 1, colour, alpha);
    } else {
      s.FillRect(cx - outer, y, cx - inner + 1, y + 1, colour, alpha);
      s.FillRect(cx + inner, y, cx + outer + 1, y + 1, colour, alpha);
    }
  }
}

void Surface::Ellipse(int cx, int cy, int a, int b, uint16_t colour, uint8_t alpha) {
  if (a < 0 || b < 0) return;
  // Half widths a * sqrt(1 - y^2 / b^2); each row reaches in to one past the next row's width, so the outline
  // stays closed where it runs flat.
  auto half = [&](int dy) {
    const float t = b == 0 ? 1.0f : 1.0f - (float)dy * (float)dy / ((float)b * (float)b);
    return (int)std::lround((float)a * std::sqrt(t > 0.0f ? t : 0.0f));
  };
  for (int dy = 0; dy <= b; ++dy) {
    const int here = half(dy), next = dy < b ? half(dy + 1) : -1;
    MirroredSegments(*this, cx, cy, dy, next < here ? next + 1 : here, here, colour, alpha);
  }
}

void Surface::HyperbolaOutline(int cx, int cy, int a, int b, uint16_t colour, uint8_t alpha) {
  if (a < 0 || b <= 0) return;
  // Both branches over the rows -b..b, half widths a * sqrt(1 + y^2 / b^2); each row reaches back to one past
  // the previous row's width.
  auto half = [&](int dy) {
    return (int)std::lround((float)a * std::sqrt(1.0f + (float)dy * (float)dy / ((float)b * (float)b)));
  };
  for (int dy = 0; dy <= b; ++dy) {
    const int here = half(dy), prev = dy > 0 ? half(dy - 1) : here;
    MirroredSegments(*this, cx, cy, dy, prev < here ? prev + 1 : here, here, colour, alpha);
  }
}

void Surface::InvertPixel(int x, int y) {
  if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return;
  uint16_t* p = Row(y) + x;
  *p = (uint16_t)~*p;
}
