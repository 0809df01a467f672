// PicturesTanks: body, turret and wreck of every tank model and of the sentry. The team paint is the exact grey
// 0xC618 and its shade the grey 0x630C, which the game replaces by the team colour; the body's pivot is its bottom
// centre and the turret pivot lies at three quarters of the body height above the bottom, on the centre line.
#include "Art.h"
#include "Noise.h"

#include <cmath>

namespace {

// These greys must stay exact. In 5-6-5 bits 0xC0 becomes 24, 48, 24, which is 0xC618, and 0x60
// becomes 12, 24, 12, which is 0x630C.
const Rgba kTeam = HexRgb(0xC0C0C0);
const Rgba kTeamDark = HexRgb(0x606060);
const Rgba kTrack = HexRgb(0x2A2E33);
const Rgba kWheel = HexRgb(0x5A6068);
const Rgba kMetal = HexRgb(0x8C949C);
const Rgba kLine = HexRgb(0x121416);

// Counts the edges that a ray going right from (x, y) crosses; an odd count means inside. The
// uneven comparison counts a shared corner once and skips level edges, so the division never meets
// a zero height. An empty list gives false.
bool InPoly(const std::vector<Point2>& p, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    return in;
}

// Paints and marks the same shape, with one flag choosing both the grey and the material, so that
// colour and mark cannot disagree.
void TeamPoly(Canvas& c, const std::vector<Point2>& p, bool dark) {
    c.FillPolygon(p, dark ? kTeamDark : kTeam);
    c.MarkShape([&](float x, float y) { return InPoly(p, x, y); }, dark ? MatTeamDark : MatTeam);
}

// The test repeats the ellipse that was just painted. Both radii must be above zero.
void TeamEllipse(Canvas& c, float cx, float cy, float rx, float ry, bool dark) {
    c.FillEllipse(cx, cy, rx, ry, dark ? kTeamDark : kTeam);
    c.MarkShape([=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    }, dark ? MatTeamDark : MatTeam);
}

// Plain paint over a team area: clears the material where it covers.
void Detail(Canvas& c, const std::vector<Point2>& p, const Rgba& col) {
    // Has to come after the team shape it covers, because the later mark is the one that should
    // stand.
    c.FillPolygon(p, col);
    c.MarkShape([&](float x, float y) { return InPoly(p, x, y); }, MatPlain);
}

// Plain lines painted over team areas (panel seams, highlights).
void DetailLine(Canvas& c, float ax, float ay, float bx, float by, float w, const Rgba& col) {
    // The line goes on an empty layer of the same size, so its coordinates hold unchanged when the
    // layer is drawn over c.
    Canvas layer(c.Width(), c.Height());
    layer.Line(ax, ay, bx, by, w, col);
    c.Draw(layer, 0, 0, true);
}

// Needs at least two wheels, because the spacing divides by wheels - 1.
void Tracks(Canvas& c, float x0, float x1, float y0, float y1, int wheels) {
    c.FillRoundRect(x0, y0, x1, y1, (y1 - y0) / 2, kTrack);
    float r = (y1 - y0) / 2 - 1.2f;
    for (int i = 0; i < wheels; ++i) {
        // The first and last wheels keep the same gap to the track's ends: for x 3 to 53 and y 18
        // to 28, r is 3.8 and the five centres run from 8.3 to 47.7 in steps of 9.85.
        float cx = x0 + r + 1.5f + i * ((x1 - x0 - 2 * r - 3) / float(wheels - 1));
        c.FillCircle(cx, (y0 + y1) / 2, r, kWheel);
        c.FillCircle(cx, (y0 + y1) / 2, r * 0.45f, HexRgb(0x9AA2AA));
    }
    for (float x = x0 + 2; x < x1 - 2; x += 3) c.FillRect(int(x), int(y0), int(x) + 1, int(y0) + 1, HexRgb(0x50565C));
}

struct TankArt {
    Canvas body, turret;
};

// Each model is built from back to front: running gear, team areas, plain details, then the
// outline. A name that matches no branch gets the last hull.
TankArt Model(const std::string& model) {
    // All models share these sizes. The turret pivot, three quarters up a body of 28, is 21 above
    // the bottom, or y = 7 from the top.
    TankArt t{Canvas(56, 28), Canvas(32, 6)};
    Canvas& b = t.body;
    if (model == "MA1") {
        Tracks(b, 3, 53, 18, 28, 5);
        TeamPoly(b, {{1, 19}, {55, 19}, {50, 13}, {6, 13}}, true);
        TeamPoly(b, {{7, 14}, {49, 14}, {45, 9}, {12, 9}}, false);
        TeamEllipse(b, 28, 9.5f, 11, 5.5f, false);
        Detail(b, {{22, 5.5f}, {27, 5.5f}, {27, 7.5f}, {22, 7.5f}}, HexRgb(0x40464C));
        DetailLine(b, 12.5f, 9.5f, 44.5f, 9.5f, 1.0f, HexRgb(0xF0F2F4));
        DetailLine(b, 6.5f, 14.5f, 49.5f, 14.5f, 1.0f, HexRgb(0x2A2E32));
        DetailLine(b, 20.5f, 5.0f, 35.5f, 5.0f, 1.0f, HexRgb(0xF0F2F4));
        for (int i = 0; i < 5; ++i) b.FillCircle(10 + i * 9.0f, 16.5f, 0.8f, HexRgb(0xD0D4D8));
        // Clears the team material under the five rivets. The windows start at x = 9.2 and repeat
        // every 9 pixels, matching centres 10, 19, 28, 37 and 46; x < 48 ends the row.
        b.MarkShape([](float x, float y) { return y > 15.8f && y < 17.2f && std::fmod(x - 9.2f, 9.0f) < 1.6f && x > 9 && x < 48; }, MatPlain);
    } else if (model == "Green") {
        // A wheeled carrier: four big tyres, a tall round hull.
        for (int i = 0; i < 4; ++i) {
            // The tyres reach up to y = 17.2 and are painted first, so the hull, which ends at y =
            // 21, hides their tops.
            float cx = 9 + i * 12.7f;
            b.FillCircle(cx, 22.5f, 5.3f, kTrack);
            b.FillCircle(cx, 22.5f, 2.4f, HexRgb(0x8A9098));
        }
        TeamPoly(b, {{2, 21}, {54, 21}, {54, 15}, {48, 10}, {8, 10}, {2, 15}}, false);
        // This strip lies inside the light hull, so it must follow it to turn the lower edge into
        // the dark shade.
        TeamPoly(b, {{2, 18}, {54, 18}, {54, 21}, {2, 21}}, true);
        TeamEllipse(b, 28, 9, 9, 5, false);
        Detail(b, {{40, 12}, {46, 12}, {46, 15}, {40, 15}}, HexRgb(0x20303C));
        Detail(b, {{10, 12}, {16, 12}, {16, 15}, {10, 15}}, HexRgb(0x20303C));
        DetailLine(b, 9.5f, 10.5f, 46.5f, 10.5f, 1.0f, HexRgb(0xF0F2F4));
        DetailLine(b, 28.5f, 11, 28.5f, 18, 1.0f, HexRgb(0x2A2E32));
        DetailLine(b, 22.5f, 4.5f, 33.5f, 4.5f, 1.0f, HexRgb(0xF0F2F4));
    } else if (model == "TRZQ") {
        // A low hover wedge with glowing thruster pads.
        b.FillEllipse(14, 25, 7, 2.5f, HexRgb(0x40C0FF, 0.9f));
        b.FillEllipse(42, 25, 7, 2.5f, HexRgb(0x40C0FF, 0.9f));
        b.FillEllipse(14, 25, 4, 1.2f, HexRgb(0xD0F4FF));
        b.FillEllipse(42, 25, 4, 1.2f, HexRgb(0xD0F4FF));
        TeamPoly(b, {{0, 22}, {56, 22}, {52, 16}, {40, 11}, {16, 11}, {4, 16}}, false);
        TeamPoly(b, {{0, 22}, {56, 22}, {54, 19}, {2, 19}}, true);
        Detail(b, {{20, 12}, {36, 12}, {34, 7}, {22, 7}}, HexRgb(0x283848));
        // Drawn directly, since the canopy below it is already marked plain.
        b.Line(22, 8, 33, 8, 0.8f, HexRgb(0x80C8FF));
        DetailLine(b, 16.5f, 11.5f, 39.5f, 11.5f, 1.0f, HexRgb(0xF0F2F4));
        DetailLine(b, 3.5f, 18.5f, 52.5f, 18.5f, 1.0f, HexRgb(0x2A2E32));
        Detail(b, {{6, 16}, {14, 14}, {14, 15.2f}, {6, 17.2f}}, HexRgb(0x40C0FF));
        Detail(b, {{50, 16}, {42, 14}, {42, 15.2f}, {50, 17.2f}}, HexRgb(0x40C0FF));
    } else {  // "Kabolter": a heavy tank with side skirts and a big dome
        Tracks(b, 2, 54, 19, 28, 6);
        TeamPoly(b, {{0, 20}, {56, 20}, {53, 12}, {3, 12}}, true);
        TeamPoly(b, {{4, 13}, {52, 13}, {46, 8}, {10, 8}}, false);
        TeamEllipse(b, 28, 8.5f, 13, 6.5f, false);
        Detail(b, {{3, 16}, {53, 16}, {53, 17}, {3, 17}}, HexRgb(0x30343A));
        for (int i = 0; i < 6; ++i) b.FillCircle(7 + i * 8.4f, 18, 0.9f, HexRgb(0xB8BEC4));
        Detail(b, {{30, 4}, {36, 4}, {36, 6.5f}, {30, 6.5f}}, HexRgb(0x40464C));
        DetailLine(b, 10.5f, 8.5f, 45.5f, 8.5f, 1.0f, HexRgb(0xF0F2F4));
        DetailLine(b, 20.5f, 2.5f, 35.5f, 2.5f, 1.0f, HexRgb(0xF0F2F4));
        DetailLine(b, 4.5f, 13.5f, 51.5f, 13.5f, 1.0f, HexRgb(0x2A2E32));
    }
    // The outline comes last so that it follows the finished silhouette.
    b.Outline(kLine);

    Canvas& tu = t.turret;
    // The barrel lengths end inside the 32-pixel canvas; the longest one uses its full width.
    float len = model == "Kabolter" ? 32 : model == "TRZQ" ? 30 : 28;
    tu.FillRect(0, 1, 6, 5, kTeamDark);
    // The mark covers the same columns and rows as the rectangle painted above it.
    tu.MarkShape([](float x, float y) { return x < 6 && y >= 1 && y < 5; }, MatTeamDark);
    tu.FillRect(5, 2, int(len) - 4, 4, kMetal);
    tu.FillRect(5, 2, int(len) - 4, 3, HexRgb(0xC8D0D8));
    tu.FillRect(int(len) - 5, 1, int(len), 5, HexRgb(0x50565C));
    if (model == "TRZQ") tu.FillRect(int(len) - 3, 2, int(len), 4, HexRgb(0x60D0FF));
    tu.Outline(kLine);
    return t;
}

TankArt Sentry() {
    TankArt t{Canvas(28, 24), Canvas(18, 4)};
    Canvas& b = t.body;
    // The three legs meet at (14, 14), where the hull painted next hides the joint.
    b.Line(14, 14, 3, 23, 2.2f, HexRgb(0x3A3E44));
    b.Line(14, 14, 25, 23, 2.2f, HexRgb(0x3A3E44));
    b.Line(14, 14, 14, 23, 2.2f, HexRgb(0x3A3E44));
    TeamPoly(b, {{6, 16}, {22, 16}, {20, 9}, {8, 9}}, true);
    TeamEllipse(b, 14, 10, 7, 5, false);
    b.FillCircle(14, 10, 2.0f, HexRgb(0xFF3020));
    // The 4 is the lamp's radius of 2 squared, so exactly the red disc loses the team material.
    b.MarkShape([](float x, float y) { return (x - 14) * (x - 14) + (y - 10) * (y - 10) <= 4; }, MatPlain);
    b.Outline(kLine);
    Canvas& tu = t.turret;
    tu.FillRect(0, 0, 4, 4, kTeamDark);
    tu.MarkShape([](float x, float) { return x < 4; }, MatTeamDark);
    tu.FillRect(4, 1, 18, 3, kMetal);
    tu.FillRect(14, 0, 18, 4, HexRgb(0x50565C));
    tu.Outline(kLine);
    return t;
}

// A burnt-out hull: the body's shape, charred, with glowing cracks and no team paint.
Canvas Wreck(const Canvas& body, uint32_t seed) {
    Canvas w(body.Width(), body.Height());
    for (int y = 0; y < body.Height(); ++y)
        for (int x = 0; x < body.Width(); ++x) {
            const Rgba& p = body.At(x, y);
            // Clear pixels of the body stay clear in the wreck, which keeps the hull's shape.
            if (p.a < 0.5f) continue;
            float lum = (p.r + p.g + p.b) / 3.0f;
            float n = Fractal(x * 0.35f, y * 0.35f, 3, seed);
            // Light parts stay a little lighter when charred: team grey, about 0.75, becomes
            // roughly 0.24, 0.20, 0.17, a warm soot colour.
            Rgba col = MakeRgb(0.10f + lum * 0.18f, 0.09f + lum * 0.15f, 0.08f + lum * 0.12f);
            col = Scale(col, 0.6f + n * 0.8f);
            // Only peaks of the noise glow, and only below the top third. At n = 0.8 the orange
            // share is 0.36.
            if (n > 0.68f && y > body.Height() / 3) col = Mix(col, HexRgb(0xFF7020), (n - 0.68f) * 3.0f);
            col.a = 1;
            w.At(x, y) = col;
        }
    // Knock a chunk out of the top edge.
    for (int y = 0; y < body.Height() / 2; ++y)
        for (int x = 0; x < body.Width(); ++x)
            if (Fractal(x * 0.2f, y * 0.2f, 2, seed + 9) > 0.62f) w.At(x, y).a = 0;
    // Outlined after the chunk is removed, so the torn edge gets its dark line too.
    w.Outline(HexRgb(0x080808));
    return w;
}

}  // namespace

void MakeTankPictures(DataSet& out) {
    const char* models[] = {"MA1", "Green", "TRZQ", "Kabolter"};
    // Each wreck takes the next seed, 40 to 43 for the tanks and 44 for the sentry, so the cracks
    // differ. Adding a model in the middle changes the wrecks after it.
    uint32_t seed = 40;
    for (const char* m : models) {
        TankArt t = Model(m);
        out.Bmp(std::string("tanks\\") + m + " body.bmp", t.body, Keying::Magenta);
        out.Bmp(std::string("tanks\\") + m + " turret.bmp", t.turret, Keying::Magenta);
        out.Bmp(std::string("tanks\\") + m + " wreck.bmp", Wreck(t.body, seed++), Keying::Magenta);
    }
    TankArt s = Sentry();
    out.Bmp("tanks\\Sentry body.bmp", s.body, Keying::Magenta);
    out.Bmp("tanks\\Sentry turret.bmp", s.turret, Keying::Magenta);
    out.Bmp("tanks\\Sentry wreck.bmp", Wreck(s.body, seed), Keying::Magenta);
}
