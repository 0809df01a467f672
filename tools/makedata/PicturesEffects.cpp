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

// A firework: every lit pixel becomes a spark that flies away from the centre in its own colour, so the picture is
// a spray of streaks, white-hot at the heart, burning through the kind's colours to dim embers and a little grey
// smoke. The kind gives the number of arms and the palette; the ring is a hollow shell of sparks.
Canvas Burst(int kind) {
    Canvas c(32, 32, MakeRgb(0, 0, 0));
    struct Style {
        int arms;
        float spread;        // angular width of an arm, radians
        Rgba hot, warm, tip;
    };
    const Style styles[8] = {
        {14, 0.10f, HexRgb(0xFFFFE0), HexRgb(0xFFC040), HexRgb(0xC04010)},  // circle: golden chrysanthemum
        {3, 0.45f, HexRgb(0xFFF0C0), HexRgb(0xFF6020), HexRgb(0x901808)},   // delta: three plumes of fire
        {5, 0.22f, HexRgb(0xF0FFE0), HexRgb(0x60FF50), HexRgb(0x107020)},   // pentagon: green palm
        {6, 0.18f, HexRgb(0xF0F8FF), HexRgb(0x60A0FF), HexRgb(0x2030A0)},   // hexagon: blue
        {8, 0.14f, HexRgb(0xFFF0FF), HexRgb(0xE060FF), HexRgb(0x602090)},   // octagon: violet
        {5, 0.05f, HexRgb(0xFFFFFF), HexRgb(0xFFF0A0), HexRgb(0xE0A020)},   // star1: long glittering rays
        {8, 0.30f, HexRgb(0xFFF8D0), HexRgb(0xFF9030), HexRgb(0xA03010)},   // star2: orange crossette
        {0, 0.0f, HexRgb(0xFFFFFF), HexRgb(0x80F0FF), HexRgb(0x2080A0)},    // ring: a shell of cyan sparks
    };
    const Style& st = styles[kind & 7];
    Draws d(140u + uint32_t(kind));
    auto spark = [&](float r, float a, float t, float k) {
        int x = int(std::lround(16 + std::cos(a) * r)), y = int(std::lround(16 + std::sin(a) * r));
        if (!c.Inside(x, y)) return;
        Rgba col = t < 0.5f ? Mix(st.hot, st.warm, t * 2) : Mix(st.warm, st.tip, (t - 0.5f) * 2);
        c.Add(x, y, col, k);
    };
    if (st.arms > 0) {
        const float rot = d.Unit() * 2 * kPi;
        for (int arm = 0; arm < st.arms; ++arm) {
            const float base = rot + arm * 2 * kPi / st.arms;
            const int streaks = kind == 5 ? 2 : (st.spread > 0.2f ? 6 : 3);
            for (int s = 0; s < streaks; ++s) {
                const float a = base + (d.Unit() - 0.5f) * st.spread * 2;
                const float reach = (kind == 5 ? 14.5f : 9.5f) + d.Unit() * 4.5f;
                // Dotted streaks: sparks close together near the heart, sparser and dimmer out towards the tips.
                for (float r = 2.5f + d.Unit() * 1.5f; r < reach; r += 1.1f + r * 0.06f) {
                    const float t = r / reach;
                    if (d.Unit() < 0.15f + t * 0.35f) continue;
                    spark(r, a + (d.Unit() - 0.5f) * 0.06f, t, 1.0f - t * 0.45f);
                }
            }
        }
    } else {
        for (int i = 0; i < 110; ++i) {
            const float a = d.Unit() * 2 * kPi, r = 11.5f + (d.Unit() - 0.5f) * 3.0f;
            spark(r, a, 0.35f + d.Unit() * 0.5f, 0.8f + d.Unit() * 0.2f);
        }
        for (int i = 0; i < 24; ++i) spark(4 + d.Unit() * 5, d.Unit() * 2 * kPi, 0.1f, 0.7f);
    }
    // Glitter: a few white flecks anywhere in the spray.
    for (int i = 0; i < 14; ++i) {
        const float r = 3 + d.Unit() * 11;
        spark(r, d.Unit() * 2 * kPi, 0.0f, 0.9f);
    }
    // Grey smoke drifting from the heart: dim sparks that fade like smoke.
    for (int i = 0; i < 18; ++i) {
        const float r = 1 + d.Unit() * 6, a = d.Unit() * 2 * kPi;
        int x = int(16 + std::cos(a) * r), y = int(16 + std::sin(a) * r);
        const float g = 0.22f + d.Unit() * 0.12f;
        c.Add(x, y, MakeRgb(g, g, g * 1.05f), 1.0f);
    }
    c.FillCircle(16, 16, 1.5f, MakeRgb(1, 1, 0.9f));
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
