// PicturesPanels: full-screen backdrops (title, splash, steel, weapons depot) and the logos.
#include "Art.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace {

// Brushed steel with rivets along the edges.
Canvas Steel(int w, int h) {
    // Steel serves twice: MakePanelPictures saves it as a backdrop of its own, and DepotPanel
    // paints its list area and title band on top of it.
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The noise runs slowly along x and quickly along y, so its patches stretch into
            // horizontal brush streaks.
            float brush = Fractal(x * 0.02f, y * 1.3f, 3, 21) * 0.18f;
            float big = Fractal(x * 0.006f, y * 0.006f, 3, 22) * 0.25f;
            // With both noise values at 0.5, v is 0.20 + 0.09 + 0.125 = 0.415, and the uneven
            // factors below turn it into a slightly blue grey of 0.38, 0.41 and 0.45.
            float v = 0.20f + brush + big;
            c.At(x, y) = MakeRgb(v * 0.92f, v * 0.98f, v * 1.08f);
        }
    for (int i = 0; i < 2; ++i) {
        int inset = 10 + i * (h / 2 - 10);
        (void)inset;
    }
    for (int x = 16; x < w; x += 48) {
        Rivet(c, float(x), 12, 3.5f);
        Rivet(c, float(x), float(h - 13), 3.5f);
    }
    // The side rivets keep between the two grooves drawn below: for h = 480 they run from y = 60
    // to y = 396.
    for (int y = 60; y < h - 40; y += 48) {
        Rivet(c, 12, float(y), 3.5f);
        Rivet(c, float(w - 13), float(y), 3.5f);
    }
    // A dark row with a light row under it reads as an engraved groove. For h = 480 the lower pair
    // is rows 452 and 453.
    for (int x = 0; x < w; ++x) {
        c.At(x, 26) = Scale(c.At(x, 26), 0.5f);
        c.At(x, 27) = Mix(c.At(x, 27), MakeRgb(1, 1, 1), 0.25f);
        c.At(x, h - 28) = Scale(c.At(x, h - 28), 0.5f);
        c.At(x, h - 27) = Mix(c.At(x, h - 27), MakeRgb(1, 1, 1), 0.25f);
    }
    return c;
}

// Paints one ridge from its skyline to the bottom of the canvas, so callers must go from the
// farthest ridge to the nearest. The seed gives each ridge its own skyline.
void Hills(Canvas& c, float base, float amp, float freq, uint32_t seed, const Rgba& top, const Rgba& bottom) {
    int w = c.Width(), h = c.Height();
    for (int x = 0; x < w; ++x) {
        // Noise of 0.5 puts the skyline at base, and 0.75 puts it half of amp lower, since y grows
        // downwards.
        float ys = base + (Fractal(x * freq, 0.5f, 4, seed) - 0.5f) * amp * 2;
        for (int y = std::max(0, int(ys)); y < h; ++y) {
            // The floor of 1 keeps the divisor above zero where the skyline falls on or below the
            // bottom edge.
            float t = (y - ys) / std::max(1.0f, h - ys);
            Rgba p = Mix(top, bottom, std::min(1.0f, t * 1.5f));
            // The skyline row is blended by the share of it that the hill covers: ys = 100.25
            // gives row 100 a weight of 0.75, which smooths the edge.
            float k = y == int(ys) ? ys - std::floor(ys) : 1.0f;
            c.Blend(x, y, p, y == int(ys) ? 1 - k : 1.0f);
        }
    }
}

// A little tank silhouette for the title scenes.
void TankSilhouette(Canvas& c, float x, float y, float s, float angle, const Rgba& col) {
    // The point (x, y) is the middle of the hull's bottom edge, and s scales every measure.
    c.FillRoundRect(x - 14 * s, y - 7 * s, x + 14 * s, y, 3 * s, col);
    c.FillEllipse(x, y - 7 * s, 7 * s, 5 * s, col);
    float a = angle * 3.14159265f / 180;
    // The angle is in degrees, 0 to the right and 90 straight up. TitleScene repeats the 9 and 18
    // used here to find the muzzle, so change them together.
    c.Line(x, y - 9 * s, x + std::cos(a) * 18 * s, y - 9 * s - std::sin(a) * 18 * s, 2.5f * s, col);
}

void TitleLogo(Canvas& c, float cx, float y, int px) {
    TextPaint tp;
    tp.face = "DejaVuSans-Bold.ttf";
    tp.pixelSize = px;
    tp.colour = HexRgb(0xFFF4B0);
    tp.colourBottom = HexRgb(0xE87010);
    tp.outline = std::max(2, px / 14);
    tp.outlineColour = HexRgb(0x1A0800);
    // A soft glow behind the letters.
    Canvas glow(c.Width(), c.Height());
    // The glow copies face and size from tp so that both passes of the word line up exactly.
    TextPaint gp = tp;
    gp.colour = HexRgb(0xFF8020, 0.6f);
    gp.colourBottom = Rgba{-1, 0, 0, 0};
    // At 76 pixels the glow's outline is 15 wide against 5 for the sharp letters, so it shows all
    // round them.
    gp.outline = px / 5;
    gp.outlineColour = HexRgb(0xFF6010, 0.35f);
    DrawText(glow, cx, y, "KABOLTER", gp);
    c.Draw(glow, 0, 0);
    DrawText(c, cx, y, "KABOLTER", tp);
}

// All positions are fractions of w and h, which lets the same scene fill both the landscape and
// the portrait title. The layers go from back to front.
Canvas TitleScene(int w, int h) {
    Canvas c(w, h);
    c.VerticalGradient(0, 0, w, h, HexRgb(0x1A1040), HexRgb(0xF08840));
    c.Glow(w * 0.7f, h * 0.62f, h * 0.5f, HexRgb(0xFFB060), 2.0f);
    c.FillCircle(w * 0.7f, h * 0.62f, h * 0.07f, HexRgb(0xFFE8B0));
    Hills(c, h * 0.62f, h * 0.06f, 0.006f, 31, HexRgb(0x503050), HexRgb(0x301830));
    Hills(c, h * 0.72f, h * 0.07f, 0.009f, 32, HexRgb(0x302030), HexRgb(0x180C18));
    Hills(c, h * 0.84f, h * 0.05f, 0.012f, 33, HexRgb(0x140A10), HexRgb(0x080406));
    const float tx = w * 0.2f, ty = h * 0.84f + 2, ts = h / 160.0f, aim = 55;
    TankSilhouette(c, tx, ty, ts, aim, HexRgb(0x080406));
    TankSilhouette(c, w * 0.86f, h * 0.86f, h / 170.0f, 150, HexRgb(0x080406));
    // The shell's path: a parabola that leaves the muzzle along the barrel and reaches the glowing head.
    const float a = aim * 3.14159265f / 180;
    // For 640 x 480 the muzzle comes out near (159, 334), worked out with the same offsets as in
    // TankSilhouette.
    const float mx = tx + std::cos(a) * 18 * ts, my = ty - 9 * ts - std::sin(a) * 18 * ts;
    const float hx = w * 0.64f, hy = h * 0.73f;
    // The start direction is the barrel's, and g is solved so that t = 1 lands on (hx, hy): my +
    // vy + g / 2 = hy. This needs hx right of the muzzle and an aim below 90 degrees.
    const float vx = hx - mx, vy = -vx * std::tan(a), g = 2 * (hy - my - vy);
    for (int i = 1; i < 64; ++i) {
        float t = i / 64.0f;
        float x = mx + vx * t, y = my + vy * t + 0.5f * g * t * t;
        c.Add(int(x), int(y), HexRgb(0xFFE0A0), 0.15f + 0.6f * t);
    }
    c.Glow(hx, hy, h * 0.025f, HexRgb(0xFFFFE0), 1.5f);
    // Taking the shorter side gives 76 pixels in both orientations, so the word is no larger on
    // the narrow portrait picture.
    TitleLogo(c, w / 2.0f, h * 0.2f, int(std::min(w, h) * 0.16f));
    return c;
}

Canvas Splash() {
    Canvas c(480, 640);
    c.VerticalGradient(0, 0, 480, 640, HexRgb(0x080A14), HexRgb(0x20283A));
    c.Glow(240, 300, 260, HexRgb(0xFF7020, 0.5f), 2.5f);
    TitleLogo(c, 240, 320, 76);
    TextPaint tp;
    tp.face = "DejaVuSans.ttf";
    tp.pixelSize = 18;
    tp.colour = HexRgb(0xC0C8D4);
    DrawText(c, 240, 400, "artillery duels on a handheld", tp);
    // The paint is reused, so the plain subtitle has to be drawn before the bottom colour and
    // outline are set here.
    tp.face = "DejaVuSans-Bold.ttf";
    tp.pixelSize = 22;
    tp.colour = HexRgb(0xFFF0C8);
    tp.colourBottom = HexRgb(0xF0A040);
    tp.outline = 2;
    tp.outlineColour = HexRgb(0x140800);
    DrawText(c, 240, 585, "Loading...", tp);
    return c;
}

Canvas DepotPanel() {
    Canvas c = Steel(480, 480);
    // The dark list area and the title band; the depot draws its texts and rows on top.
    Recess(c, 20, 64, 460, 384, HexRgb(0x0A1410));
    // The band fits between the upper groove of Steel (rows 26 and 27) and the recess that starts
    // at row 64.
    c.FillRect(20, 30, 460, 60, MakeRgb(0, 0, 0, 0.35f));
    for (int y = 400; y < 468; ++y)
        for (int x = 20; x < 460; ++x) c.At(x, y) = Scale(c.At(x, y), 0.8f);
    return c;
}

Canvas Logo(int w, int h, const char* big, const char* small, const Rgba& a, const Rgba& b, bool gear) {
    // The background is black because MakeLogoPictures saves every logo with the black key.
    Canvas c(w, h, MakeRgb(0, 0, 0));
    float textX = w / 2.0f;
    if (gear) {
        float r = h * 0.36f, cx = h * 0.5f, cy = h * 0.5f;
        // The cosine of eight times the angle gives eight teeth, 3 pixels high, and the inner
        // limit leaves a hole. The box reaches r + 4 so that the teeth are not cut off.
        c.FillShape(cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4, [=](float x, float y) {
            float dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
            float ang = std::atan2(dy, dx);
            float teeth = std::cos(ang * 8) > 0.3f ? r + 3 : r;
            return d <= teeth && d >= r * 0.4f;
        }, [&](float, float y) { return Mix(a, b, (y - (cy - r)) / (2 * r)); });
        // The gear takes a square of side h at the left, and the text is centred in the rest: for
        // 200 x 48 that is x = 124.
        textX = h + (w - h) / 2.0f;
    }
    TextPaint tp;
    tp.pixelSize = int(h * 0.42f);
    tp.colour = a;
    tp.colourBottom = b;
    int tw = DrawText(c, textX, h * 0.58f, big, tp);
    (void)tw;
    // A null or empty second line is skipped.
    if (small && *small) {
        TextPaint sp;
        sp.face = "DejaVuSans.ttf";
        sp.pixelSize = int(h * 0.2f);
        sp.colour = Scale(b, 0.9f);
        DrawText(c, textX, h * 0.88f, small, sp);
    }
    return c;
}

}  // namespace

void MakePanelPictures(DataSet& out) {
    out.Jpeg("panels\\title.jpg", TitleScene(640, 480), 95);
    out.Jpeg("panels\\title port.jpg", TitleScene(480, 640), 95);
    out.Jpeg("panels\\steel.jpg", Steel(480, 480), 88);
    out.Bmp("panels\\splash.bmp", Splash(), Keying::Opaque);
    out.Jpeg("gui\\weapons depot.jpg", DepotPanel(), 90);
}

void MakeLogoPictures(DataSet& out) {
    out.Bmp("gui\\brmx.bmp", Logo(200, 64, "KABOLTER", "the team", HexRgb(0xFFE080), HexRgb(0xE06010), false), Keying::Black);
    out.Bmp("gui\\quarn engine.bmp", Logo(200, 48, "QUARN", "engine", HexRgb(0xA0E0FF), HexRgb(0x2070C0), true), Keying::Black);
    out.Bmp("gui\\quarn.bmp", Logo(72, 28, "QUARN", "", HexRgb(0x6080A0), HexRgb(0x304060), false), Keying::Black);
    out.Bmp("gui\\lumenfrass.bmp", Logo(180, 40, "MUSIC", "by the Kabolter team", HexRgb(0xD0FFD0), HexRgb(0x40A060), false), Keying::Black);
}
