// Surface fills and primitives: spans, lines, rectangles, circles, single pixels and the recolouring passes.
// HLine, VLine and what is built only on them clip to the surface's bounds; the rest to the clip rectangle.
#include "engine/graphics/Surface.h"

#include <cstring>

#include "engine/core/MathTables.h"
#include "engine/graphics/Pixel565.h"

namespace {


void BlendRow(uint16_t* __restrict d, int n, uint16_t colour, int a) {
  for (int i = 0; i < n; ++i) d[i] = Blend565(colour, d[i], a);
}

// Store at alpha 255, blend with alpha >> 2 otherwise: the rule of spans and fills.
void SpanRow(uint16_t* d, int n, uint16_t colour, uint8_t alpha) {
  if (alpha == 255)
    FillPixels(d, (size_t)n, colour);
  else
    BlendRow(d, n, colour, AlphaWeight(alpha));
}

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
  MidpointCircle(r, [&](int x, int y, bool yDecreases) {
    HLine(cy - x, cx - y, cx + y + 1, colour, alpha);
    if (x != 0) HLine(cy + x, cx - y, cx + y + 1, colour, alpha);
    if (yDecreases && x != y) {
      HLine(cy - y, cx - x, cx + x + 1, colour, alpha);
      if (y != 0) HLine(cy + y, cx - x, cx + x + 1, colour, alpha);
    }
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
