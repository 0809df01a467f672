// PicturesWorld: the battle skies (bg\NN.jpg) and the tiling ground layers (land\*.bmp).
#include "Art.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Multiplying two draws crowds the stars towards the top: two draws of 0.5 put a star at a quarter
// of maxY, not half. The fixed seed gives the same sky on each run.
void Stars(Canvas& c, int count, float maxY, uint32_t seed) {
    Draws d(seed);
    for (int i = 0; i < count; ++i) {
        int x = d.Below(c.Width()), y = int(d.Unit() * d.Unit() * maxY);
        float k = 0.3f + d.Unit() * 0.7f;
        c.Add(x, y, MakeRgb(0.9f, 0.95f, 1.0f), k);
        // Only the brightest stars get a halo, centred on the middle of the pixel.
        if (k > 0.9f) c.Glow(x + 0.5f, y + 0.5f, 2.5f, MakeRgb(0.6f, 0.7f, 1.0f), 2);
    }
}

// Thresholded noise: cover is the noise level below which the sky stays clear, so raising it thins
// the clouds. With cover 0.5, noise of 0.6 gives 0.35 opacity before the band fade. The loop runs
// only when y1 is greater than y0, so the divisions by their difference are never by zero.
void Clouds(Canvas& c, float y0, float y1, const Rgba& col, float cover, uint32_t seed) {
    for (int y = int(y0); y < int(y1); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // Half a sine wave fades the clouds out at both edges. When y0 is fractional the first
            // row lies just above it and band goes negative; the k > 0 test below drops that row.
            float band = std::sin((y - y0) / (y1 - y0) * 3.14159f);
            // The y step is about three times the x step, which stretches the clouds sideways.
            float n = Fractal(x * 0.008f, y * 0.025f, 5, seed);
            float k = std::clamp((n - cover) * 3.5f, 0.0f, 1.0f) * band;
            if (k > 0) c.Blend(x, y, Scale(col, 0.85f + 0.3f * (1 - (y - y0) / (y1 - y0))), k * col.a);
        }
}

// Builds a skyline column by column and fills from it to the bottom of the canvas, so ridges must
// be drawn from far to near. base is the height at zero noise; amp is how far full noise lifts the
// crest above it.
void Ridge(Canvas& c, float base, float amp, float freq, uint32_t seed, const Rgba& top, const Rgba& bottom, float sharp = 0) {
    int w = c.Width(), h = c.Height();
    for (int x = 0; x < w; ++x) {
        float n = Fractal(x * freq, 1.5f, 5, seed, 0);
        // Folds the noise around 0.5 so that middle values become peaks. With sharp at 0.9, noise
        // of 0.5 gives 0.95, while 0.8 gives only 0.44.
        if (sharp > 0) n = 1 - std::fabs(n - 0.5f) * 2 * sharp - (1 - sharp) * (1 - n);
        float ys = base - n * amp;
        for (int y = std::max(0, int(ys)); y < h; ++y) {
            // The colour reaches bottom halfway down the fill; the + 1 keeps the divisor above
            // zero when the crest is at the canvas edge.
            float t = std::min(1.0f, (y - ys) / (h - ys + 1) * 2.0f);
            // The crest row is blended by the part of the pixel it covers: a crest at 280.25
            // paints row 280 at 0.75, which smooths the outline.
            c.Blend(x, y, Mix(top, bottom, t), y == int(ys) ? 1 - (ys - std::floor(ys)) : 1.0f);
        }
    }
}

// The land is drawn over the lower part; the sky and far scenery must read well above 40 % of the height.
Canvas Sky(int nn) {
    // Each branch paints from back to front, since later shapes cover earlier ones. A number
    // without its own branch gets the volcanic sky.
    const int w = 1024, h = 512;
    Canvas c(w, h);
    if (nn == 8) {  // green hills, bright day
        c.VerticalGradient(0, 0, w, h, HexRgb(0x2E6CC8), HexRgb(0xCFE6F4));
        c.Glow(w * 0.8f, h * 0.14f, 90, HexRgb(0xFFF8D0), 2.5f);
        c.FillCircle(w * 0.8f, h * 0.14f, 14, HexRgb(0xFFFFF0));
        Clouds(c, h * 0.05f, h * 0.4f, HexRgb(0xFFFFFF, 0.95f), 0.5f, 81);
        Ridge(c, h * 0.55f, h * 0.16f, 0.004f, 82, HexRgb(0x7FA2C4), HexRgb(0xA8C4D8));
        Ridge(c, h * 0.66f, h * 0.12f, 0.007f, 83, HexRgb(0x5E8A70), HexRgb(0x83A890));
    } else if (nn == 18) {  // desert dusk
        // The two gradients share one colour at half height, so no seam shows.
        c.VerticalGradient(0, 0, w, h / 2, HexRgb(0x2A1E58), HexRgb(0xE0704A));
        c.VerticalGradient(0, h / 2, w, h, HexRgb(0xE0704A), HexRgb(0xF8C078));
        Stars(c, 120, h * 0.25f, 84);
        c.Glow(w * 0.3f, h * 0.55f, 220, HexRgb(0xFFA050, 0.8f), 2.0f);
        // The sun goes in before the mesas: a full-height mesa hides most of it, while the low
        // ground at 0.66 of the height leaves it clear.
        c.FillCircle(w * 0.3f, h * 0.55f, 34, HexRgb(0xFFE8A8));
        Clouds(c, h * 0.2f, h * 0.45f, HexRgb(0xB04860, 0.8f), 0.55f, 85);
        // Mesas: flat-topped ridges.
        for (int x = 0; x < w; ++x) {
            float n = Fractal(x * 0.005f, 3.5f, 4, 86);
            // High noise is cut to a flat top and low noise to a flat floor. The slope between
            // meets both: 0.55 gives 0.5 of the height, 0.5 gives 0.58 and 0.45 gives 0.66.
            float top = n > 0.55f ? h * 0.5f : n > 0.45f ? h * (0.5f + (0.55f - n) * 1.6f) : h * 0.66f;
            for (int y = int(top); y < h; ++y) c.Blend(x, y, Mix(HexRgb(0x6A3040), HexRgb(0x9A5048), (y - top) / h * 3), 1);
        }
        Ridge(c, h * 0.72f, h * 0.06f, 0.01f, 87, HexRgb(0x8A4838), HexRgb(0xB06848));
    } else if (nn == 20) {  // winter night with an aurora
        c.VerticalGradient(0, 0, w, h, HexRgb(0x040818), HexRgb(0x24406A));
        Stars(c, 420, h * 0.6f, 88);
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x) {
                float wave = h * 0.18f + std::sin(x * 0.006f) * 30 + (Fractal(x * 0.01f, 0.5f, 3, 89) - 0.5f) * 60;
                float d = (y - wave) / 40.0f;
                if (d > -1 && d < 2) {
                    // Brightness peaks on the wave line, then fades over 40 pixels above it and 80
                    // below, giving a crisp upper edge and a long trailing curtain.
                    float k = (d < 0 ? 1 + d : 1 - d / 2) * (0.5f + 0.5f * Fractal(x * 0.03f, y * 0.005f, 2, 90));
                    c.Add(x, y, Mix(HexRgb(0x40FF90), HexRgb(0x8040FF), std::clamp(d, 0.0f, 1.0f)), k * 0.35f);
                }
            }
        c.Glow(w * 0.22f, h * 0.16f, 60, HexRgb(0xC0D0FF, 0.6f), 2.5f);
        c.FillCircle(w * 0.22f, h * 0.16f, 16, HexRgb(0xF0F4FF));
        c.FillCircle(w * 0.22f + 6, h * 0.16f - 4, 13, HexRgb(0xD0D8F0, 0.35f));
        Ridge(c, h * 0.62f, h * 0.15f, 0.005f, 91, HexRgb(0xE8F0FF), HexRgb(0x6078A0), 0.9f);
        Ridge(c, h * 0.68f, h * 0.1f, 0.01f, 92, HexRgb(0x90A8C8), HexRgb(0x405878));
    } else {  // 15: volcanic
        c.VerticalGradient(0, 0, w, h, HexRgb(0x100404), HexRgb(0x702010));
        Clouds(c, h * 0.02f, h * 0.35f, HexRgb(0x301818, 0.9f), 0.45f, 93);
        float vx = w * 0.62f;
        for (int x = 0; x < w; ++x) {
            float d = std::fabs(x - vx) / (w * 0.28f);
            // d is the distance from the vent, in units of 0.28 of the width. Inside 0.12 the rim
            // is level; beyond it the flanks fall away with a little noise for roughness.
            float top = d < 0.12f ? h * 0.36f : h * (0.36f + (d - 0.12f) * 0.45f) + (Fractal(x * 0.02f, 2, 3, 94) - 0.5f) * 12;
            for (int y = int(top); y < h; ++y) c.Blend(x, y, Mix(HexRgb(0x281410), HexRgb(0x401C14), (y - top) / h * 2), 1);
        }
        c.Glow(vx, h * 0.36f, 120, HexRgb(0xFF6010, 0.9f), 1.8f);
        // The streams start 3 pixels apart near the rim and end 15 apart, so they fan out down the
        // cone.
        for (int i = 0; i < 5; ++i) c.Line(vx - 6 + i * 3, h * 0.37f, vx - 30 + i * 15, h * 0.6f, 2, HexRgb(0xFF8020, 0.8f));
        Ridge(c, h * 0.7f, h * 0.08f, 0.009f, 95, HexRgb(0x1C0E0C), HexRgb(0x2A1410));
    }
    return c;
}

// scale multiplies pixel coordinates before the noise lookup, so a larger value gives smaller
// features.
struct Layer {
    Rgba a, b;       // two base colours mixed by noise
    float scale;     // feature size
    int kind;        // 0 plain, 1 grass, 2 pebbles, 3 strata, 4 cracks, 5 glow cracks, 6 ice, 7 snow, 8 cross-bedding
    uint32_t seed;
};

// Built once, on the first call. Keys must match the requested file name exactly, extension and
// case included.
const std::map<std::string, Layer>& Layers() {
    static const std::map<std::string, Layer> m = {
        {"grass.bmp", {HexRgb(0x3C8A2C), HexRgb(0x6CB83C), 0.25f, 1, 101}},
        {"soil.bmp", {HexRgb(0x5A3A20), HexRgb(0x7A5230), 0.12f, 2, 102}},
        {"clay.bmp", {HexRgb(0x8A4A28), HexRgb(0xB06A3A), 0.06f, 3, 103}},
        {"rock.bmp", {HexRgb(0x4E5054), HexRgb(0x7A7C80), 0.08f, 4, 104}},
        {"sand.bmp", {HexRgb(0xD8B070), HexRgb(0xF0CC88), 0.2f, 2, 105}},
        {"sandstone.bmp", {HexRgb(0xC89A60), HexRgb(0xEAD2A0), 0.05f, 8, 106}},
        {"snow.bmp", {HexRgb(0xD8E4F4), HexRgb(0xFFFFFF), 0.1f, 7, 107}},
        {"ice.bmp", {HexRgb(0x6A9CC8), HexRgb(0xA8D0EC), 0.05f, 6, 108}},
        {"frozen soil.bmp", {HexRgb(0x4A4450), HexRgb(0x6A6478), 0.12f, 2, 109}},
        {"ash.bmp", {HexRgb(0x2E2A2A), HexRgb(0x4A4440), 0.15f, 2, 110}},
        {"basalt.bmp", {HexRgb(0x24222A), HexRgb(0x3C3A44), 0.07f, 4, 111}},
        {"lava rock.bmp", {HexRgb(0x1E1210), HexRgb(0x3A2018), 0.08f, 5, 112}},
    };
    return m;
}

// A 128 x 128 texture that tiles both ways (the land repeats it across the whole battlefield).
Canvas LayerTexture(const Layer& L) {
    const int n = 128;
    Canvas c(n, n);
    float period = n * L.scale;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = x * L.scale, fy = y * L.scale;
            float v = Fractal(fx, fy, 4, L.seed, period);
            // The last argument is the tile width in noise units, here 128 * 0.5 = 64; change it
            // together with the step.
            float fine = Fractal(x * 0.5f, y * 0.5f, 2, L.seed + 7, n * 0.5f);
            Rgba col = Mix(L.a, L.b, v);
            switch (L.kind) {
            case 1: {  // grass: vertical blade streaks
                float blade = Fractal(x * 0.9f, y * 0.12f, 2, L.seed + 3, n * 0.12f);
                col = Scale(Mix(L.a, L.b, blade), 0.85f + fine * 0.3f);
                break;
            }
            case 2:  // speckled earth with pebbles
                col = Scale(col, 0.85f + fine * 0.3f);
                if (fine > 0.78f) col = Mix(col, MakeRgb(0.7f, 0.68f, 0.62f), (fine - 0.78f) * 3);
                break;
            case 3: {  // strata: horizontal bands wobbling slightly
                // Four whole cycles fit in 128 rows, so the sine ends where it began; v shifts the
                // bands by up to about 6 rows.
                float band = std::sin((y + (v - 0.5f) * 12) * 2 * 3.14159265f * 4 / n);
                col = Scale(Mix(L.a, L.b, 0.5f + 0.5f * band), 0.9f + fine * 0.2f);
                break;
            }
            case 4:
            case 5: {  // rock with cracks (ridged noise), glowing in lava rock
                // r nears 1 where the noise crosses 0.5, which traces thin winding lines.
                float r = 1 - std::fabs(Fractal(fx * 1.5f, fy * 1.5f, 3, L.seed + 5, period * 1.5f) - 0.5f) * 2;
                col = Scale(col, 0.8f + fine * 0.35f);
                if (r > 0.9f) col = L.kind == 5 ? Mix(col, HexRgb(0xE04010), std::clamp((r - 0.93f) * 14, 0.0f, 1.0f)) : Scale(col, 0.55f);
                break;
            }
            case 8: {  // sandstone: pale sets of sloping laminae between level bedding planes, rusty iron seams
                const int set = y / 32;
                // With 12 cycles per tile, a slope of 0.5 adds 6 whole cycles across x and -0.25
                // takes away 3. Another slope must also give a whole number.
                float slope = set % 2 ? 0.5f : -0.25f;   // whole periods across the tile, so it tiles
                float lam = std::sin((y + x * slope + (v - 0.5f) * 6) * 2 * 3.14159265f * 12 / n);
                col = Scale(Mix(L.a, L.b, 0.55f + 0.35f * lam), 0.92f + fine * 0.16f);
                if (y % 32 < 2) col = Scale(col, 0.78f);
                // The seams peak every 32 rows, midway between the bedding planes when v is 0.5,
                // and wander by up to about 10 rows.
                if (std::fabs(std::sin((y + (v - 0.5f) * 20) * 2 * 3.14159265f * 2 / n)) > 0.985f)
                    col = Mix(col, HexRgb(0x9A4A20), 0.35f);
                break;
            }
            case 6: {  // ice: smooth with bright streaks
                float s = Fractal(fx * 0.5f + fy * 1.2f, fy * 0.3f, 3, L.seed + 2, period * 0.5f);
                col = Mix(col, MakeRgb(0.9f, 0.97f, 1.0f), std::max(0.0f, s - 0.6f) * 2);
                break;
            }
            case 7:  // snow: soft with blue shadows
                // Only L.b is used here; L.a has no effect on snow. Noise of 0.62 or more stays
                // pure L.b, and lower values turn bluer.
                col = Mix(L.b, HexRgb(0xA8BEE0), std::clamp((0.62f - v) * 1.8f, 0.0f, 1.0f));
                if (fine > 0.85f) col = MakeRgb(1, 1, 1);
                break;
            default: break;
            }
            col.a = 1;
            c.At(x, y) = col;
        }
    return c;
}

}  // namespace

void MakeSkyPictures(DataSet& out) {
    // Each number needs a matching branch in Sky, except 15, which takes the final else.
    const int numbers[] = {8, 15, 18, 20};
    for (int nn : numbers) {
        char name[32];
        std::snprintf(name, sizeof name, "bg\\%02d.jpg", nn);
        out.Jpeg(name, Sky(nn), 92);
    }
}

// Unknown names still get a texture, a brown pebbled one. Their seeds count up from 200 in list
// order, so reordering or inserting unknown names changes their patterns.
void MakeLandPictures(DataSet& out, const std::vector<std::string>& layerNames) {
    uint32_t fallback = 200;
    for (const std::string& name : layerNames) {
        auto it = Layers().find(name);
        Layer L = it != Layers().end() ? it->second
                                       : Layer{HexRgb(0x6A5A48), HexRgb(0x8A7A60), 0.1f, 2, fallback++};
        out.Bmp("land\\" + name, LayerTexture(L), Keying::Opaque);
    }
}
