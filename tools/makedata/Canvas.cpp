// Canvas: drawing operations on the floating-point RGBA picture.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

// Builds pictures in floating-point colour with straight, not premultiplied, alpha, and keeps a
// material byte beside each pixel. The filled shapes pass an inside test and a colour function to
// FillShape, which turns them into coverage and hands the pixels to Blend; Glow goes through Add
// instead. Painting colour leaves the material alone, so an area is painted and marked in separate
// steps, while Outline and Draw can change both. Pixels outside the canvas are skipped by the
// drawing operations, but At and the material accessors do no bounds check.
Rgba HexRgb(uint32_t rgb, float a) {
    return Rgba{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Alpha stays as it is, and the channels are not clamped, so a factor above 1 can push them past
// 1.
Rgba Scale(const Rgba& c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a}; }

Canvas::Canvas(int width, int height, const Rgba& fill)
    : m_width(width), m_height(height), m_pixels(size_t(width) * height, fill), m_material(size_t(width) * height, 0) {}

void Canvas::Fill(const Rgba& c) { std::fill(m_pixels.begin(), m_pixels.end(), c); }

// The result is divided by the combined alpha to keep the colour straight. Half-covering a fully
// transparent pixel gives alpha 0.5 and exactly the colour c, with no dark fringe from the empty
// pixel beneath.
void Canvas::Blend(int x, int y, const Rgba& c, float k) {
    if (!Inside(x, y)) return;
    float a = std::clamp(c.a * k, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = At(x, y);
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Canvas::Add(int x, int y, const Rgba& c, float k) {
    if (!Inside(x, y)) return;
    Rgba& d = At(x, y);
    d.r = std::min(1.0f, d.r + c.r * k);
    d.g = std::min(1.0f, d.g + c.g * k);
    d.b = std::min(1.0f, d.b + c.b * k);
    d.a = std::max(d.a, std::min(1.0f, c.a * k));
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, const Rgba& c) {
    for (int y = std::max(0, y0); y < std::min(m_height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(m_width, x1); ++x) Blend(x, y, c);
}

void Canvas::VerticalGradient(int x0, int y0, int x1, int y1, const Rgba& top, const Rgba& bottom) {
    for (int y = std::max(0, y0); y < std::min(m_height, y1); ++y) {
        // Runs from 0 on the first row to 1 on the last, measured before clipping; a gradient one
        // row high takes the top colour and avoids dividing by zero.
        float t = (y1 - y0 > 1) ? float(y - y0) / float(y1 - y0 - 1) : 0.0f;
        Rgba c = Mix(top, bottom, t);
        for (int x = std::max(0, x0); x < std::min(m_width, x1); ++x) Blend(x, y, c);
    }
}

// The box only limits which pixels are tested, with one pixel of margin; inside decides the shape.
// Each pixel is sampled at 16 points, so 8 hits blend at coverage 0.5. The colour is asked for
// once, at the pixel's centre, and not at all when no sample hits.
void Canvas::FillShape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                       const std::function<Rgba(float, float)>& colour) {
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(m_width, int(std::ceil(x1)) + 1), iy1 = std::min(m_height, int(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
            if (hits) Blend(x, y, colour(x + 0.5f, y + 0.5f), hits / 16.0f);
        }
}

void Canvas::FillCircle(float cx, float cy, float r, const Rgba& c) { FillEllipse(cx, cy, r, r, c); }

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Rgba& c) {
    FillShape(cx - rx, cy - ry, cx + rx, cy + ry,
              [=](float x, float y) {
                  float dx = (x - cx) / rx, dy = (y - cy) / ry;
                  return dx * dx + dy * dy <= 1.0f;
              },
              [&](float, float) { return c; });
}

// r is the middle of the band: r 10 with thickness 4 fills distances 8 to 12.
void Canvas::Ring(float cx, float cy, float r, float thickness, const Rgba& c) {
    float ro = r + thickness / 2, ri = r - thickness / 2;
    FillShape(cx - ro, cy - ro, cx + ro, cy + ro,
              [=](float x, float y) {
                  float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                  return d <= ro * ro && d >= ri * ri;
              },
              [&](float, float) { return c; });
}

static bool PointInPolygon(const std::vector<Point2>& p, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // Even-odd rule: each edge crossed to the right of the point flips the result. Comparing
        // with > on both ends counts a vertex shared by two edges once, and skips horizontal
        // edges, so the division never meets a zero height.
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

void Canvas::FillPolygon(const std::vector<Point2>& pts, const Rgba& c) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point2& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    FillShape(x0, y0, x1, y1, [&](float x, float y) { return PointInPolygon(pts, x, y); },
              [&](float, float) { return c; });
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float radius, const Rgba& c) {
    FillShape(x0, y0, x1, y1,
              [=](float x, float y) {
                  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
                  // qx and qy are how far the point lies beyond the inner rectangle shrunk by
                  // radius, and 0 alongside it, so only corners are rounded. For a box 0..10 with
                  // radius 3, point (1, 1) gives 4 + 4 <= 9 and is inside; (0.5, 0.5) gives 12.5
                  // and is outside.
                  float qx = std::max(0.0f, std::max(x0 + radius - x, x - (x1 - radius)));
                  float qy = std::max(0.0f, std::max(y0 + radius - y, y - (y1 - radius)));
                  return qx * qx + qy * qy <= radius * radius;
              },
              [&](float, float) { return c; });
}

void Canvas::Line(float ax, float ay, float bx, float by, float width, const Rgba& c) {
    float hw = width / 2;
    float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    FillShape(std::min(ax, bx) - hw, std::min(ay, by) - hw, std::max(ax, bx) + hw, std::max(ay, by) + hw,
              [=](float x, float y) {
                  // Projects the point onto the segment; clamping t to the ends gives round caps.
                  // A segment of no length keeps t at 0 and draws a dot.
                  float t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0.0f;
                  t = std::clamp(t, 0.0f, 1.0f);
                  float px = ax + t * dx - x, py = ay + t * dy - y;
                  return px * px + py * py <= hw * hw;
              },
              [&](float, float) { return c; });
}

void Canvas::Glow(float cx, float cy, float r, const Rgba& c, float power) {
    for (int y = std::max(0, int(cy - r) - 1); y < std::min(m_height, int(cy + r) + 2); ++y)
        for (int x = std::max(0, int(cx - r) - 1); x < std::min(m_width, int(cx + r) + 2); ++x) {
            float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / r;
            // Strength is 1 at the centre and 0 at r. With power 2 it is 0.25 halfway out, so a
            // higher power draws the glow inwards.
            if (d < 1) Add(x, y, c, std::pow(1 - d, power));
        }
}

// Tests pixel centres over the whole canvas and leaves the colours alone, whether or not the pixel
// has been painted.
void Canvas::MarkShape(const std::function<bool(float, float)>& inside, uint8_t material) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (inside(x + 0.5f, y + 0.5f)) SetMaterial(x, y, material);
}

void Canvas::Outline(const Rgba& c) {
    // Solidity is recorded before painting; otherwise new outline pixels would count as solid and
    // the outline would spread as the scan goes on.
    std::vector<uint8_t> solid(m_pixels.size());
    for (size_t i = 0; i < m_pixels.size(); ++i) solid[i] = m_pixels[i].a >= 0.5f;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            if (solid[size_t(y) * m_width + x]) continue;
            bool edge = false;
            for (int d = 0; d < 4 && !edge; ++d) {
                int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                if (Inside(nx, ny) && solid[size_t(ny) * m_width + nx]) edge = true;
            }
            if (edge) {
                At(x, y) = c;
                // Clears any team mark, which would otherwise replace the outline colour with a
                // team grey on writing.
                SetMaterial(x, y, MatPlain);
            }
        }
}

void Canvas::Draw(const Canvas& src, int dx, int dy, bool paintOver) {
    for (int y = 0; y < src.m_height; ++y)
        for (int x = 0; x < src.m_width; ++x) {
            if (!Inside(x + dx, y + dy)) continue;
            const Rgba& s = src.At(x, y);
            if (s.a <= 0) continue;
            Blend(x + dx, y + dy, s);
            // Without paintOver, plain source pixels leave the material below them, so a team area
            // stays team grey even where they cover it. Faint pixels, under half alpha, blend but
            // never change the material.
            if ((paintOver || src.MaterialAt(x, y) != MatPlain) && s.a >= 0.5f) SetMaterial(x + dx, y + dy, src.MaterialAt(x, y));
        }
}

// Averages the source pixels each target pixel touches, partly touched ones at full weight: from
// width 10 to 4, target 0 reads columns 0..2 and target 1 reads 2..4. Colour is weighted by alpha,
// so transparent pixels don't tint the edges. The result has plain material everywhere; marks are
// not carried over.
Canvas Canvas::Scaled(int width, int height) const {
    Canvas out(width, height);
    float sx = float(m_width) / width, sy = float(m_height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Box filter over the source footprint (at least one pixel).
            float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
            Rgba acc;
            float wsum = 0;
            for (int yy = int(fy0); yy < std::max(int(fy0) + 1, int(std::ceil(fy1))) && yy < m_height; ++yy)
                for (int xx = int(fx0); xx < std::max(int(fx0) + 1, int(std::ceil(fx1))) && xx < m_width; ++xx) {
                    const Rgba& s = At(xx, yy);
                    acc.r += s.r * s.a;
                    acc.g += s.g * s.a;
                    acc.b += s.b * s.a;
                    acc.a += s.a;
                    wsum += 1;
                }
            if (acc.a > 0) out.At(x, y) = Rgba{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / wsum};
        }
    return out;
}

void Canvas::FlipHorizontal() {
    // Stopping at half the width swaps each pair once and leaves the middle column of an odd width
    // in place. Materials move with their pixels.
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width / 2; ++x) {
            std::swap(At(x, y), At(m_width - 1 - x, y));
            std::swap(m_material[size_t(y) * m_width + x], m_material[size_t(y) * m_width + m_width - 1 - x]);
        }
}

void Canvas::Shade(const std::function<Rgba(int, int, const Rgba&)>& f) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) At(x, y) = f(x, y, At(x, y));
}
