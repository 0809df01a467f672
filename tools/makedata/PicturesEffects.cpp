// PicturesEffects: explosion flares (added to the screen, so black is nothing), firework shapes, the shock-wave
// normal map, the smoke puff and the plume colour table of the exhaust trails.
#include "Art.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const float kPi = 3.14159265f;

// A radial glow: core colour in the middle, rim colour outside, with rays and a noisy edge.
Canvas Flare(int size, const Rgba& core, const Rgba& rim, float power, int rays, float rayStrength, float noise, uint32_t seed) {
    Canvas c(size, size, MakeRgb(0, 0, 0));
    float h = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - h) / h, dy = (y + 0.5f - h) / h;
            float d = std::sqrt(dx * dx + dy * dy);
            float ang = std::atan2(dy, dx);
            float n = noise > 0 ? (Fractal(std::cos(ang) * 2 + 5, std::sin(ang) * 2 + 5 + d * 3, 3, seed) - 0.5f) * noise : 0;
            float ray = rays > 0 ? std::pow(std::fabs(std::cos(ang * rays * 0.5f)), 8.0f) * rayStrength * (1 - d) : 0;
            float e = std::clamp(1 - d + n, 0.0f, 1.0f);
            float k = std::pow(e, power) + ray;
            Rgba col = Mix(rim, core, std::clamp(std::pow(e, 1.5f) * 1.3f, 0.0f, 1.0f));
            c.At(x, y) = MakeRgb(std::min(1.0f, col.r * k), std::min(1.0f, col.g * k), std::min(1.0f, col.b * k));
        }
    return c;
}

Canvas Burst(int kind) {
    Canvas c(32, 32, MakeRgb(0, 0, 0));
    Rgba col[8] = {HexRgb(0xFF5040), HexRgb(0x40FF60), HexRgb(0x4080FF), HexRgb(0xFFE040),
                   HexRgb(0xFF60FF), HexRgb(0x60FFFF), HexRgb(0xFFA030), HexRgb(0xFFFFFF)};
    auto polygon = [&](int n, float r, float rot, float inner) {
        std::vector<Point2> p;
        int m = inner > 0 ? n * 2 : n;
        for (int i = 0; i < m; ++i) {
            float a = rot + i * 2 * kPi / m, rr = (inner > 0 && i % 2) ? inner : r;
            p.push_back({16 + std::cos(a) * rr, 16 + std::sin(a) * rr});
        }
        for (size_t i = 0; i < p.size(); ++i) {
            const Point2& a = p[i];
            const Point2& b = p[(i + 1) % p.size()];
            c.Line(a.x, a.y, b.x, b.y, 1.6f, col[kind]);
        }
    };
    switch (kind) {
    case 0: c.Ring(16, 16, 12, 1.8f, col[0]); break;
    case 1: polygon(3, 13, -kPi / 2, 0); break;
    case 2: polygon(5, 13, -kPi / 2, 0); break;
    case 3: polygon(6, 13, 0, 0); break;
    case 4: polygon(8, 13, kPi / 8, 0); break;
    case 5: polygon(5, 14, -kPi / 2, 6); break;
    case 6: polygon(8, 14, 0, 7); break;
    default:
        c.Ring(16, 16, 13, 1.6f, col[7]);
        c.Ring(16, 16, 7, 1.6f, col[3]);
        break;
    }
    c.FillCircle(16, 16, 1.5f, MakeRgb(1, 1, 1));
    return c;
}

// The shock wave's normal map: a ring-shaped bulge; everything else is the neutral colour 0x7BFF.
Canvas ShockNormals() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
            float d = std::sqrt(dx * dx + dy * dy);
            // height h(d) = bump around d = 0.75; slope gives the normal's tilt
            float w = 0.18f, t = (d - 0.72f) / w;
            if (std::fabs(t) >= 1 || d < 1e-3f) {
                c.At(x, y) = MakeRgb(123 / 255.0f, 125 / 255.0f, 1);
                continue;
            }
            float slope = -std::sin(t * kPi) * 0.8f;
            float nx = dx / d * slope, ny = dy / d * slope;
            float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            c.At(x, y) = MakeRgb((nx + 1) * 0.5f, (ny + 1) * 0.5f, (nz + 1) * 0.5f);
        }
    return c;
}

Canvas SmokePuff() {
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = (x + 0.5f - 16) / 15, dy = (y + 0.5f - 16) / 15;
            float d = std::sqrt(dx * dx + dy * dy);
            float n = Fractal(x * 0.18f, y * 0.18f, 3, 61);
            if (d + (0.5f - n) * 0.5f < 0.92f) {
                float v = 0.42f + n * 0.35f - dy * 0.08f;
                c.At(x, y) = MakeRgb(v, v, v * 1.02f);
            }
        }
    return c;
}

// Colour table of the exhaust: columns are the first fifth of a particle's life, rows its place in the spread.
Canvas RocketPlume() {
    Canvas c(32, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            float t = x / 31.0f, side = std::fabs(y - 3.5f) / 3.5f;
            Rgba hot = Mix(HexRgb(0xFFFFE0), HexRgb(0xFFB040), std::min(1.0f, t * 3));
            Rgba mid = Mix(hot, HexRgb(0xC04010), std::clamp((t - 0.25f) * 3, 0.0f, 1.0f));
            Rgba smoke = Mix(mid, HexRgb(0x707070), std::clamp((t - 0.55f) * 2.5f, 0.0f, 1.0f));
            c.At(x, y) = Mix(smoke, HexRgb(0x505050), side * 0.3f * t);
            c.At(x, y).a = 1;
        }
    return c;
}

}  // namespace

void MakeEffectPictures(DataSet& out) {
    struct F {
        Rgba core, rim;
        float power;
        int rays;
        float rayStrength, noise;
    };
    const F flares[10] = {
        {HexRgb(0xFFFFFF), HexRgb(0x6080FF), 2.2f, 0, 0, 0},        // 00 small white spark
        {HexRgb(0xFFF0C0), HexRgb(0xFF5000), 1.4f, 0, 0, 0.35f},    // 01 fireball
        {HexRgb(0xFFFFFF), HexRgb(0xFFC040), 1.8f, 8, 0.5f, 0.1f},  // 02 bright burst
        {HexRgb(0xE0F0FF), HexRgb(0x2060FF), 1.6f, 0, 0, 0.15f},    // 03 blue exhaust glow
        {HexRgb(0xFFFFF0), HexRgb(0xFFA040), 2.0f, 0, 0, 0},        // 04 round glow
        {HexRgb(0xF0FFE0), HexRgb(0x40FF40), 1.3f, 0, 0, 0.4f},     // 05 toxic
        {HexRgb(0xFFE0E0), HexRgb(0xFF2020), 1.5f, 6, 0.4f, 0.2f},  // 06 red
        {HexRgb(0xFFE0FF), HexRgb(0xA030FF), 1.5f, 0, 0, 0.3f},     // 07 violet
        {HexRgb(0xFFFFFF), HexRgb(0xFFE060), 2.6f, 12, 0.8f, 0},    // 08 star
        {HexRgb(0xFFF8E0), HexRgb(0xFF3800), 1.1f, 0, 0, 0.5f},     // 09 big fire
    };
    for (int i = 0; i < 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "flares\\%02d.bmp", i);
        const F& f = flares[i];
        out.Bmp(name, Flare(64, f.core, f.rim, f.power, f.rays, f.rayStrength, f.noise, 90u + i), Keying::Black);
    }
    const char* bursts[8] = {"circle", "delta", "pentagon", "hexagon", "octagon", "star1", "star2", "ring"};
    for (int i = 0; i < 8; ++i) out.Bmp(std::string("bursts\\") + bursts[i] + ".bmp", Burst(i), Keying::Black);
    out.Bmp("effects\\explosion1.bmp", ShockNormals(), Keying::Opaque);
    out.Bmp("gui\\smoke.bmp", SmokePuff(), Keying::Magenta);
    out.Bmp("gui\\rocket plume.bmp", RocketPlume(), Keying::Opaque);
}
