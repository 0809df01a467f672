// Canvas: a floating-point RGBA picture with the few drawing operations the generators need, plus a material
// channel that marks the team-colour greys so they are written exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba MakeRgb(float r, float g, float b, float a = 1.0f) { return Rgba{r, g, b, a}; }
Rgba HexRgb(uint32_t rgb, float a = 1.0f);
Rgba Mix(const Rgba& x, const Rgba& y, float t);
Rgba Scale(const Rgba& c, float k);

// Materials: written as the exact 565 values the game looks for.
enum Material : uint8_t { MatPlain = 0, MatTeam = 1, MatTeamDark = 2 };

struct Point2 {
    float x, y;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, const Rgba& fill = Rgba{});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    Rgba& At(int x, int y) { return m_pixels[size_t(y) * m_width + x]; }
    const Rgba& At(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    uint8_t MaterialAt(int x, int y) const { return m_material[size_t(y) * m_width + x]; }
    void SetMaterial(int x, int y, uint8_t m) { m_material[size_t(y) * m_width + x] = m; }

    void Fill(const Rgba& c);
    // Source-over blend of c with coverage k (0..1) at one pixel.
    void Blend(int x, int y, const Rgba& c, float k = 1.0f);
    void Add(int x, int y, const Rgba& c, float k = 1.0f);

    void FillRect(int x0, int y0, int x1, int y1, const Rgba& c);
    void VerticalGradient(int x0, int y0, int x1, int y1, const Rgba& top, const Rgba& bottom);
    // Shapes are anti-aliased by 4x4 supersampling of an inside test.
    void FillShape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                   const std::function<Rgba(float, float)>& colour);
    void FillCircle(float cx, float cy, float r, const Rgba& c);
    void FillEllipse(float cx, float cy, float rx, float ry, const Rgba& c);
    void Ring(float cx, float cy, float r, float thickness, const Rgba& c);
    void FillPolygon(const std::vector<Point2>& pts, const Rgba& c);
    void FillRoundRect(float x0, float y0, float x1, float y1, float radius, const Rgba& c);
    void Line(float ax, float ay, float bx, float by, float width, const Rgba& c);
    // Radial glow added with a falloff exponent.
    void Glow(float cx, float cy, float r, const Rgba& c, float power);

    // Marks every pixel inside the shape with a material (solid, no anti-aliasing).
    void MarkShape(const std::function<bool(float, float)>& inside, uint8_t material);
    // Paints a 1-pixel outline in c around every pixel whose alpha is at least 0.5 (outside neighbours only).
    void Outline(const Rgba& c);
    // Blends src over this canvas; with paintOver, src's covered pixels also take src's material (plain paint
    // on a team area stays plain).
    void Draw(const Canvas& src, int dx, int dy, bool paintOver = false);
    Canvas Scaled(int width, int height) const;  // box/bilinear resample
    void FlipHorizontal();

    // Every pixel through a function of (x, y, current colour).
    void Shade(const std::function<Rgba(int, int, const Rgba&)>& f);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
    std::vector<uint8_t> m_material;
};
