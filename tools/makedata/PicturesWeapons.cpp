// PicturesWeapons: projectile sprites (pointing right, the flight direction at angle 0), beam masks and colours,
// land-shape blocks and the 12 x 12 icon of every weapon and item of the weapon table.
#include "Art.h"
#include "Noise.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace {

const Rgba kDark = HexRgb(0x141414);

// The height sets the roundness. For 14 x 6, r is 2.5, the body ends at x = 11 and the tip's
// ellipse reaches x = 13, which leaves a column for the outline.
Canvas Shell(int w, int h, const Rgba& body, const Rgba& tip) {
    Canvas c(w, h);
    float cy = h / 2.0f, r = h / 2.0f - 0.5f;
    c.FillRoundRect(0.5f, cy - r, w - r - 0.5f, cy + r, 1.0f, body);
    c.FillEllipse(w - r - 1, cy, r, r, tip);
    // One lighter row just under the top edge makes the body look round.
    c.FillRect(1, int(cy - r) + 1, int(w - r), int(cy - r) + 2, Mix(body, MakeRgb(1, 1, 1), 0.5f));
    c.Outline(kDark);
    return c;
}

Canvas Rocket(const Rgba& body, const Rgba& nose) {
    Canvas c(20, 9);
    // The tail fins go first so that the body, which starts at x = 3, covers their inner ends.
    c.FillPolygon({{0, 0.5f}, {5, 2.5f}, {5, 6.5f}, {0, 8.5f}}, HexRgb(0x606870));
    c.FillRect(3, 3, 15, 6, body);
    c.FillPolygon({{15, 3}, {19.5f, 4.5f}, {15, 6}}, nose);
    c.FillRect(4, 3, 15, 4, Mix(body, MakeRgb(1, 1, 1), 0.5f));
    c.Outline(kDark);
    return c;
}

Canvas Ball(int size, const Rgba& col, bool fuse) {
    // The 4 extra pixels leave a margin of 2 on each side for the outline and the fuse: a size of
    // 9 gives a 13 x 13 canvas with the centre at 6.5.
    Canvas c(size + 4, size + 4);
    float r = size / 2.0f;
    c.FillCircle(r + 2, r + 2, r, col);
    c.FillCircle(r + 2 - r * 0.35f, r + 2 - r * 0.35f, r * 0.35f, Mix(col, MakeRgb(1, 1, 1), 0.55f));
    if (fuse) {
        // The fuse starts at the top of the ball, y = 2, and stays within the upper margin.
        c.Line(r + 2, 2, r + 4, 0.5f, 1.2f, HexRgb(0xC0A060));
        c.FillCircle(r + 4.5f, 1, 1.0f, HexRgb(0xFFE040));
    }
    c.Outline(kDark);
    return c;
}

Canvas Drill() {
    Canvas c(20, 10);
    c.FillRect(0, 2, 8, 8, HexRgb(0xC09020));
    c.FillPolygon({{8, 1}, {19.5f, 5}, {8, 9}}, HexRgb(0xB0B8C0));
    // Each groove lies 2.7 pixels further on and is 0.9 shorter at both ends, so the lines follow
    // the narrowing cone: the first spans y 1.8 to 8.2, the last 4.5 to 5.5.
    for (int i = 0; i < 4; ++i) c.Line(9.0f + i * 2.7f, 1.8f + i * 0.9f, 10.5f + i * 2.7f, 8.2f - i * 0.9f, 0.8f, HexRgb(0x505860));
    c.Outline(kDark);
    return c;
}

// Both animals share the body, head, legs and eye and face right. Only the colours, the patches
// and the horn or snout differ.
Canvas Animal(bool cow) {
    Canvas c(22, 14);
    Rgba body = cow ? HexRgb(0xF4F4F0) : HexRgb(0xF4A0B0);
    c.FillEllipse(10, 7, 8, 5, body);
    c.FillEllipse(18, 5.5f, 3.5f, 3, body);
    for (int i = 0; i < 4; ++i) c.FillRect(4 + i * 4, 10, 5 + i * 4, 14, cow ? HexRgb(0x303030) : HexRgb(0xD07080));
    if (cow) {
        c.FillEllipse(7, 6, 2.5f, 2, HexRgb(0x202020));
        c.FillEllipse(12, 8, 2, 1.5f, HexRgb(0x202020));
        c.FillRect(17, 1, 18, 3, HexRgb(0xE0D0A0));
    } else {
        c.FillEllipse(20.5f, 6, 1.5f, 1.5f, HexRgb(0xD07080));
    }
    c.FillCircle(19, 4.5f, 0.8f, HexRgb(0x101010));
    c.Outline(kDark);
    return c;
}

// A burrowing mole: dark velvet body, pink snout and digging claws, pointing the way it flies.
Canvas Mole() {
    Canvas c(16, 10);
    c.FillEllipse(7, 5, 6.5f, 4, HexRgb(0x4A4038));
    c.FillEllipse(13, 5, 2.5f, 2, HexRgb(0x5A5048));
    c.FillCircle(15, 5, 1.0f, HexRgb(0xF090A0));
    c.FillCircle(11.5f, 3.8f, 0.6f, HexRgb(0x101010));
    c.Line(10, 8, 12.5f, 9.5f, 1.0f, HexRgb(0xF0E8E0));
    c.Line(4, 8, 6, 9.5f, 1.0f, HexRgb(0xF0E8E0));
    c.Outline(kDark);
    return c;
}

// A short beam cuts and damages one mask length from the muzzle, so it must reach well past the next tank; a long
// beam repeats its 48-pixel mask along the whole aim line.
const int kShortBeamLength = 150;

// Short beam drawn from the muzzle: a glowing bar.
Canvas BeamSprite(int w, int h, const Rgba& col) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance of the pixel's centre from the beam's axis, as a share of half the
            // height. For h = 6 the rows give 0.83, 0.5, 0.17 and the same mirrored.
            float d = std::fabs(y + 0.5f - h / 2.0f) / (h / 2.0f);
            // The factor 1.6 reaches the full colour before the edge: 0.17 is mostly white, 0.5
            // gives 0.8, and 0.83 is capped at 1.
            if (d < 1) c.At(x, y) = Mix(MakeRgb(1, 1, 1), col, std::min(1.0f, d * 1.6f));
        }
    return c;
}

// A beam mask: pure black is the beam, white is outside it, the key around.
Canvas BeamMask(int w, int h) {
    // The first and last rows stay white, so a mask of height 8 has a beam of 6 rows and one of
    // height 6 has 4.
    Canvas c(w, h, MakeRgb(1, 1, 1));
    for (int y = 1; y < h - 1; ++y)
        for (int x = 0; x < w; ++x) c.At(x, y) = MakeRgb(0, 0, 0);
    return c;
}

Canvas BeamColour(int w, int h, const Rgba& col) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::fabs(y + 0.5f - h / 2.0f) / (h / 2.0f);
            // No pixel is left clear here, because this picture is saved opaque. The colour fades
            // evenly from the white axis to the edge.
            c.At(x, y) = Mix(MakeRgb(1, 1, 1), col, d);
            c.At(x, y).a = 1;
        }
    return c;
}

// Land shapes are copied into the land unkeyed: solid blocks that look like ground works. The wall is rammed
// earth: packed soil in courses, stones pressed in, turf on the crown.
Canvas Wall() {
    Canvas c(20, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 20; ++x) {
            // Two noises work together: n picks the soil tone in broad patches, while fine adds
            // the grain and later the shades of the turf.
            float n = Fractal(x * 0.35f, y * 0.35f, 3, 301);
            float fine = Fractal(x * 1.3f, y * 1.3f, 2, 303);
            Rgba col = Scale(Mix(HexRgb(0x5E4024), HexRgb(0x86603A), n), 0.85f + fine * 0.3f);
            // Darkens rows 6, 13, 20, 27 and 34, which splits the wall into courses seven rows
            // high.
            if (y % 7 == 6) col = Scale(col, 0.78f);                     // the lines between rammed courses
            if (x == 0 || x == 19) col = Scale(col, 0.8f);
            // The turf replaces the soil colour, side shading included, so it has to come after
            // those steps. Row 3 is half turf, which softens the border.
            if (y < 3) col = Mix(HexRgb(0x3C8A2C), HexRgb(0x6CB83C), fine) ;  // turf
            else if (y == 3) col = Mix(col, HexRgb(0x3C8A2C), 0.5f);
            c.At(x, y) = col;
            c.At(x, y).a = 1;
        }
    // The stones come from a fixed seed and are drawn after the soil is complete, since they
    // overwrite it.
    Draws d(302);
    for (int i = 0; i < 9; ++i) {
        float x = 2.5f + d.Unit() * 15, y = 6 + d.Unit() * 28, r = 1.0f + d.Unit() * 1.2f;
        c.FillCircle(x, y, r, Scale(HexRgb(0x8A8C90), 0.8f + d.Unit() * 0.4f));
        // A single light pixel up and to the left of the middle gives each stone its highlight.
        c.At(int(x - r * 0.4f), int(y - r * 0.4f)) = HexRgb(0xB8BAC0);
    }
    return c;
}

Canvas Bunker() {
    Canvas c(44, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 44; ++x) {
            float n = Fractal(x * 0.3f, y * 0.3f, 3, 302) * 0.3f;
            // The concrete darkens by 0.01 a row, so the bottom row is 0.17 below the top one
            // before the noise is counted.
            Rgba col = Scale(HexRgb(0x7C7C74), 0.8f + n - y * 0.01f);
            // The firing slit covers rows 5 to 7 and columns 11 to 33. It replaces the concrete,
            // as does the pale top row below.
            if (y >= 5 && y < 8 && x > 10 && x < 34) col = HexRgb(0x101010);
            if (y == 0) col = HexRgb(0xA0A098);
            // Scaling may have touched the alpha, and a land shape must be solid throughout.
            col.a = 1;
            c.At(x, y) = col;
        }
    return c;
}

Canvas Mine() {
    // Used in two ways: MakeWeaponPictures writes it directly, and Sprite returns it for a row
    // that names the same file.
    Canvas c(16, 9);
    c.FillEllipse(8, 6, 7.5f, 3, HexRgb(0x3A4430));
    c.FillEllipse(8, 4.5f, 5, 2.5f, HexRgb(0x56603F));
    c.FillRect(7, 0, 9, 3, HexRgb(0x909890));
    c.Outline(kDark);
    return c;
}

Canvas SentryShot() {
    Canvas c(14, 12);
    c.FillRect(3, 3, 11, 9, HexRgb(0x50606C));
    c.FillRect(11, 5, 14, 7, HexRgb(0x8C949C));
    c.Line(4, 9, 1, 12, 1.2f, HexRgb(0x3A3E44));
    c.Line(10, 9, 13, 12, 1.2f, HexRgb(0x3A3E44));
    c.FillCircle(7, 6, 1.5f, HexRgb(0xFF3020));
    c.Outline(kDark);
    return c;
}

// Picks the picture by the exact file name from the weapon table, case included, so weapons that
// name the same file share one drawing. A name not listed still gets a usable sprite at the end.
Canvas Sprite(const std::string& name, uint32_t seed) {
    if (name == "shell.bmp") return Shell(14, 6, HexRgb(0xB08A3A), HexRgb(0x808890));
    if (name == "cannon.bmp") return Shell(8, 4, HexRgb(0x909090), HexRgb(0xC0C4C8));
    if (name == "heavy shell.bmp") return Shell(18, 8, HexRgb(0x7A8A3A), HexRgb(0x707880));
    if (name == "pellet.bmp" || name == "spark.bmp") return Ball(3, name == "spark.bmp" ? HexRgb(0xFFD040) : HexRgb(0xA0A0A0), false);
    if (name == "bullet.bmp") return Shell(7, 3, HexRgb(0xD0A040), HexRgb(0xD0A040));
    if (name == "missile.bmp") return Rocket(HexRgb(0xD0D4D8), HexRgb(0xD02820));
    if (name == "rocket.bmp") return Rocket(HexRgb(0x50703A), HexRgb(0xE0C030));
    if (name == "mirv.bmp") return Rocket(HexRgb(0x303438), HexRgb(0xFFFFFF));
    if (name == "bomb.bmp") return Ball(9, HexRgb(0x2A2A30), true);
    if (name == "big bomb.bmp") return Ball(13, HexRgb(0x3A2A20), true);
    if (name == "nuke.bmp") return Ball(12, HexRgb(0xE0C020), false);
    if (name == "canister.bmp") return Shell(12, 7, HexRgb(0x80C030), HexRgb(0x406020));
    if (name == "bomblet.bmp") return Ball(5, HexRgb(0x505058), false);
    if (name == "cluster.bmp") return Ball(10, HexRgb(0x7A4A90), false);
    if (name == "bomber.bmp") return Rocket(HexRgb(0x8A6A4A), HexRgb(0x303030));
    if (name == "star.bmp") return Ball(8, HexRgb(0xFF60C0), false);
    if (name == "roller.bmp") return Ball(9, HexRgb(0x6A7078), false);
    if (name == "heavy roller.bmp") return Ball(13, HexRgb(0x4A5058), false);
    if (name == "drill.bmp") return Drill();
    if (name == "mole.bmp") return Mole();
    if (name == "dirt ball.bmp") return Ball(9, HexRgb(0x7A5A30), false);
    if (name == "mine.bmp") return Mine();
    if (name == "sentry.bmp") return SentryShot();
    if (name == "tracer.bmp") return Ball(3, HexRgb(0xFFFFFF), false);
    if (name == "cow.bmp") return Animal(true);
    if (name == "pig.bmp") return Animal(false);
    // The length must agree with the mask that MakeWeaponPictures makes for the short beam. The
    // next line likewise uses the 48 x 8 of the long beam's mask.
    if (name == "laser.bmp") return BeamSprite(kShortBeamLength, 6, HexRgb(0xFF2020));
    if (name == "lance.bmp") return BeamSprite(48, 8, HexRgb(0x4080FF));
    if (name == "wall.bmp") return Wall();
    if (name == "bunker.bmp") return Bunker();
    // The seed matters only here: it colours the body of a shell that stands in for an unlisted
    // name.
    Draws d(seed);
    return Shell(12, 6, MakeRgb(d.Unit(), d.Unit(), d.Unit()), HexRgb(0x808890));
}

// Gives the icon's background, so that weapons of one kind can be told at a glance. Types not
// listed share the last, neutral colour.
Rgba TypeColour(const std::string& type) {
    if (type == "Utility") return HexRgb(0x1E5A8A);
    if (type == "NUKE" || type == "DOT") return HexRgb(0x3A7020);
    if (type == "Beam") return HexRgb(0x6A1A5A);
    if (type == "Organic") return HexRgb(0x8A4A6A);
    if (type == "Dirt") return HexRgb(0x5A4020);
    if (type == "Bomb" || type == "Airburst") return HexRgb(0x7A2A18);
    if (type == "Sentry" || type == "Mine") return HexRgb(0x4A4A20);
    return HexRgb(0x3A4450);
}

// Icon calls this for utility items that have no glyph. The number is the row's extType, and one
// without its own case gets the box.
Canvas ItemSymbol(int ext) {
    Canvas c(12, 12);
    Rgba w = HexRgb(0xF0F4F8);
    switch (ext) {
    case 7: c.Ring(6, 6, 4, 1.6f, HexRgb(0x80D0FF)); c.FillCircle(6, 6, 1.5f, w); break;
    case 10: c.FillRect(5, 2, 7, 10, HexRgb(0xFF4040)); c.FillRect(2, 5, 10, 7, HexRgb(0xFF4040)); break;
    case 11: c.FillPolygon({{2, 2}, {10, 2}, {10, 6}, {6, 10.5f}, {2, 6}}, HexRgb(0xC0C8D0)); break;
    case 14: c.FillCircle(6, 6, 4.5f, HexRgb(0xFFE040)); c.FillCircle(6, 6, 1.5f, HexRgb(0x202020));
             for (int i = 0; i < 3; ++i) { float a = i * 2.0944f - 1.5708f; c.Line(6, 6, 6 + std::cos(a) * 4, 6 + std::sin(a) * 4, 1.2f, HexRgb(0x202020)); }
             break;
    case 3: c.FillRoundRect(1, 5, 11, 10, 2.5f, HexRgb(0x303030)); for (int i = 0; i < 3; ++i) c.FillCircle(3 + i * 3.0f, 7.5f, 1.1f, HexRgb(0xA0A8B0));
            c.Line(2, 3, 10, 3, 1.2f, w); c.Line(8, 1.5f, 10, 3, 1.2f, w); break;
    case 17: c.FillPolygon({{6, 1}, {9.5f, 7}, {6, 11}, {2.5f, 7}}, HexRgb(0xFF8020)); c.FillPolygon({{6, 5}, {7.5f, 8}, {6, 10}, {4.5f, 8}}, HexRgb(0xFFF080)); break;
    default: c.FillRect(1, 3, 11, 10, HexRgb(0x8A7A64)); c.FillRect(1, 6, 11, 7, HexRgb(0x4A4034)); break;
    }
    return c;
}

// ================
// WeaponGlyph
// The picture on a weapon's 12 x 12 icon: each weapon its own silhouette, so a glance at the list tells a shell
// from a heavy shell, a drill from an excavator, a mole from a pig. Drawn on a clear canvas and outlined dark; false
// when the weapon has no glyph of its own (its sprite is used).
// ================
bool WeaponGlyph(const std::string& name, Canvas& g) {
    // The colours and small helpers below are shared by the branches. The helpers draw straight
    // into g, in icon pixels from 0 to 12.
    const Rgba brass = HexRgb(0xD0A040), steel = HexRgb(0xA8B0B8), white = HexRgb(0xF4F4F0), red = HexRgb(0xE03020);
    const Rgba dirt = HexRgb(0x7A5430), dirtDark = HexRgb(0x5A3A1C), yellow = HexRgb(0xFFD830), black = HexRgb(0x202024);
    // A thick line with a disc of the same thickness at its end, so (x1, y1) is the nose and the
    // order of the two points sets the direction.
    auto shell = [&](float x0, float y0, float x1, float y1, float thick, const Rgba& body, const Rgba& nose) {
        g.Line(x0, y0, x1, y1, thick, body);
        g.FillCircle(x1, y1, thick * 0.5f, nose);
    };
    auto ball = [&](float x, float y, float r, const Rgba& col) {
        g.FillCircle(x, y, r, col);
        g.FillCircle(x - r * 0.35f, y - r * 0.35f, r * 0.3f, Mix(col, white, 0.6f));
    };
    // The point given is the fuse's lower end; the spark sits 2.3 pixels up and to the right of
    // it.
    auto fuse = [&](float x, float y) {
        g.Line(x, y, x + 2, y - 2, 1.0f, HexRgb(0xC0A060));
        g.FillCircle(x + 2.3f, y - 2.3f, 1.0f, yellow);
    };
    // Fills from top to the bottom of the icon, the first row darker as a surface line. The value
    // is cut to a whole row: 10.5 starts at row 10.
    auto ground = [&](float top) { g.FillRect(0, int(top), 12, 12, dirt); g.FillRect(0, int(top), 12, int(top) + 1, dirtDark); };
    auto trefoil = [&](float x, float y, float r) {
        for (int i = 0; i < 3; ++i) {
            // The blades point up and 120 degrees to either side. Each is 1 radian wide, about 57
            // degrees, which leaves gaps of about 63 degrees between them.
            float a = -1.5708f + i * 2.0944f;
            g.FillPolygon({{x, y}, {x + std::cos(a - 0.5f) * r, y + std::sin(a - 0.5f) * r},
                           {x + std::cos(a + 0.5f) * r, y + std::sin(a + 0.5f) * r}}, black);
        }
        g.FillCircle(x, y, r * 0.22f, black);
    };
    auto drill = [&](float x, float tipY, float backY) {
        // The sign lets one helper draw both directions: a tip below the back gives 1, a tip above
        // it gives -1, and every later offset is multiplied by it.
        float dir = tipY > backY ? 1.0f : -1.0f;
        // The min and max put the rectangle's edges in rising order whichever way the drill
        // points.
        g.FillRect(int(x - 1), int(std::min(backY, backY + dir * 2)), int(x + 1), int(std::max(backY, backY + dir * 2)), brass);
        float coneY = backY + dir * 2;
        g.FillPolygon({{x - 2.6f, coneY}, {x + 2.6f, coneY}, {x, tipY}}, steel);
        for (int i = 1; i < 3; ++i) {
            // Places the grooves at one and two thirds of the cone, with the width shrinking to
            // match. For a tip at 10.5 and a back at 0.5 they lie at y = 5.17 and 7.83, with half
            // widths of 1.73 and 0.87.
            float yy = coneY + (tipY - coneY) * i / 3.0f, half = 2.6f * (1 - i / 3.0f);
            g.Line(x - half, yy - dir * 0.6f, x + half, yy + dir * 0.6f, 0.7f, HexRgb(0x505860));
        }
    };
    if (name == "Shell") shell(2.5f, 9.5f, 8.5f, 3.5f, 3.2f, brass, steel);
    else if (name == "Cannon") shell(4.5f, 7.5f, 8, 4, 3.6f, HexRgb(0x8A9098), HexRgb(0xD0D4D8));
    else if (name == "Heavy Shell") {
        // Nearly the same slant as the plain shell, but 5.2 thick instead of 3.2 and with a red
        // band, so the two can be told apart in a list.
        shell(1.8f, 10.2f, 8, 4, 5.2f, HexRgb(0x6A7A30), HexRgb(0x7A8288));
        g.Line(2.6f, 7.0f, 5.2f, 9.6f, 1.0f, red);
    } else if (name == "Shotgun") {
        const float p[5][2] = {{8.5f, 2.5f}, {9.5f, 5}, {9, 8}, {6, 3.5f}, {6.5f, 6.5f}};
        for (const auto& q : p) ball(q[0], q[1], 1.3f, HexRgb(0xD8D8D8));
        g.FillCircle(2.5f, 9.5f, 1.2f, HexRgb(0xFFB040));
    } else if (name == "Three Way") {
        const float t[3][2] = {{9, 2}, {10.5f, 6}, {9, 10}};
        for (const auto& q : t) shell(2, 6, q[0], q[1], 1.6f, white, red);
    } else if (name == "Machine Gun") {
        for (int i = 0; i < 3; ++i) shell(1.5f + i * 1.5f, 2.5f + i * 3.5f, 7.5f + i * 1.5f, 2.5f + i * 3.5f, 2.0f, brass, HexRgb(0xE8C060));
    } else if (name == "Barrage") {
        for (int i = 0; i < 3; ++i) shell(2.5f + i * 3.5f, 1.5f + i * 1.2f, 2.5f + i * 3.5f, 6.5f + i * 1.2f, 1.7f, white, red);
        ground(10.5f);
    } else if (name == "Rocket") {
        g.FillPolygon({{0.5f, 11.5f}, {3.5f, 9.5f}, {2.5f, 8.5f}}, HexRgb(0xFF9020));
        shell(2.8f, 9.2f, 9, 3, 2.8f, HexRgb(0x50703A), yellow);
    } else if (name == "Missile Swarm") {
        const float m[4][2] = {{1.5f, 7}, {4, 10.5f}, {5, 4.5f}, {7.5f, 8}};
        for (const auto& q : m) shell(q[0], q[1], q[0] + 2.6f, q[1] - 2.6f, 1.4f, white, red);
    } else if (name == "Bomb") { ball(5.5f, 7, 3.7f, HexRgb(0x2A2A30)); fuse(7.5f, 4); }
    else if (name == "Blockbuster") {
        ball(5.5f, 6.8f, 4.8f, HexRgb(0x3A2A20));
        g.Line(1.5f, 7.6f, 9.8f, 6.0f, 1.6f, yellow);
        fuse(8.2f, 2.8f);
    } else if (name == "Mini Nuke") { ball(6, 6.5f, 3.2f, yellow); trefoil(6, 6.5f, 2.6f); }
    else if (name == "Nuke") { g.FillCircle(6, 6, 5.3f, yellow); trefoil(6, 6, 4.6f); }
    else if (name == "Acid Rain") {
        g.FillEllipse(6, 3.5f, 4.8f, 2.5f, HexRgb(0x80C030));
        for (int i = 0; i < 3; ++i) g.Line(3 + i * 3.0f, 7, 2.3f + i * 3.0f, 10.5f, 1.2f, HexRgb(0xA8F040));
    } else if (name == "Bomblet") {
        ball(4, 8, 1.9f, HexRgb(0x9098A0)); ball(8, 8, 1.9f, HexRgb(0x9098A0)); ball(6, 4.5f, 1.9f, HexRgb(0x9098A0));
    } else if (name == "Cluster Bomb") {
        ball(6, 6, 3, HexRgb(0x8A4AA8));
        // Five small discs, 72 degrees apart, 4.8 pixels from the middle, the first at the top.
        for (int i = 0; i < 5; ++i) { float a = i * 1.2566f - 1.5708f; g.FillCircle(6 + std::cos(a) * 4.8f, 6 + std::sin(a) * 4.8f, 1.0f, HexRgb(0xC080E0)); }
    } else if (name == "Chain Reaction") {
        // The links are drawn first so that the balls cover their ends.
        g.Line(2.5f, 8.5f, 6, 3.5f, 0.8f, yellow);
        g.Line(6, 3.5f, 9.5f, 8.5f, 0.8f, yellow);
        ball(2.5f, 8.5f, 2.0f, HexRgb(0x8A4AA8)); ball(6, 3.5f, 2.0f, HexRgb(0x8A4AA8)); ball(9.5f, 8.5f, 2.0f, HexRgb(0x8A4AA8));
    } else if (name == "MIRV") {
        shell(1.5f, 10.5f, 5.5f, 6.5f, 2.4f, HexRgb(0x404448), white);
        const float t[3][2] = {{10.5f, 2}, {11, 6}, {8, 1}};
        for (const auto& q : t) g.Line(6.5f, 5.5f, q[0], q[1], 1.0f, HexRgb(0xFF7040));
    } else if (name == "Warhead") {
        g.FillPolygon({{3.5f, 0.5f}, {8.5f, 0.5f}, {6, 3}}, steel);
        shell(6, 1.5f, 6, 9.5f, 3, HexRgb(0x707880), red);
    } else if (name == "Carpet Bomber") {
        const Rgba plane = HexRgb(0xC8CCD0);
        g.Line(1, 3, 10, 3, 1.8f, plane);
        g.FillCircle(10.3f, 3, 1.0f, plane);
        g.FillPolygon({{4, 3}, {7.5f, 3}, {4.5f, 6.5f}}, plane);
        g.FillPolygon({{0.5f, 3}, {2.5f, 3}, {0.8f, 0.5f}}, plane);
        for (int i = 0; i < 3; ++i) ball(4 + i * 2.6f, 7.8f + i * 1.4f, 1.2f, HexRgb(0x707078));
    } else if (name == "Star Burst") {
        std::vector<Point2> star;
        // Ten points 36 degrees apart that alternate between radius 5.2 and 2.2 make a
        // five-pointed star, its first tip straight up.
        for (int i = 0; i < 10; ++i) { float a = -1.5708f + i * 0.6283f, r = i % 2 ? 2.2f : 5.2f; star.push_back({6 + std::cos(a) * r, 6.4f + std::sin(a) * r}); }
        g.FillPolygon(star, HexRgb(0xFF60C0));
    } else if (name == "Spark") {
        g.FillPolygon({{6, 1}, {7, 5}, {11, 6}, {7, 7}, {6, 11}, {5, 7}, {1, 6}, {5, 5}}, yellow);
        g.FillCircle(6, 6, 1.2f, white);
    } else if (name == "Roller" || name == "Heavy Roller") {
        bool heavy = name == "Heavy Roller";
        // Deriving cy from r keeps the lower rim at y = 10 for both sizes: 5.4 for the heavy one
        // and 6.4 for the light one.
        float r = heavy ? 4.6f : 3.6f, cy = 10 - r;
        if (heavy)
            for (int i = 0; i < 8; ++i) { float a = i * 0.7854f; g.FillCircle(6 + std::cos(a) * r, cy + std::sin(a) * r, 1.0f, HexRgb(0x8A9098)); }
        g.FillCircle(6, cy, r, heavy ? HexRgb(0x3A4048) : HexRgb(0x6A7078));
        // Four lines through the middle, 45 degrees apart, look like eight spokes.
        for (int i = 0; i < 4; ++i) { float a = i * 0.7854f; g.Line(6 - std::cos(a) * r * 0.8f, cy - std::sin(a) * r * 0.8f, 6 + std::cos(a) * r * 0.8f, cy + std::sin(a) * r * 0.8f, 0.7f, HexRgb(0xB0B8C0)); }
        g.FillCircle(6, cy, 1.0f, HexRgb(0x202020));
        g.FillRect(0, 11, 12, 12, dirt);
    } else if (name == "Drill") { ground(7); drill(6, 10.5f, 0.5f); }
    else if (name == "Uppercut") {
        ground(8);
        // The same drill turned round: its tip is near the top edge and its back in the ground.
        // The soil is painted first so that the shank stays visible.
        drill(6, 0.8f, 10.5f);
        g.FillCircle(2.5f, 6, 0.9f, dirt); g.FillCircle(9.5f, 5, 0.9f, dirt);
    } else if (name == "Excavator") {
        // The heap comes first because the bucket and its teeth overlap it.
        g.FillPolygon({{0, 12}, {3, 7.5f}, {7, 7.5f}, {10, 12}}, dirt);
        g.Line(10.5f, 1, 7, 5, 1.4f, HexRgb(0xE0B020));
        g.FillPolygon({{4, 4}, {9, 4}, {8, 8}, {5, 8}}, HexRgb(0xE0B020));
        for (int i = 0; i < 3; ++i) g.FillPolygon({{5.2f + i * 1.1f, 8}, {6.2f + i * 1.1f, 8}, {5.7f + i * 1.1f, 9.6f}}, steel);
    } else if (name == "Mole") {
        g.FillPolygon({{0, 12}, {2, 8.5f}, {10, 8.5f}, {12, 12}}, dirt);
        g.FillEllipse(6, 6.5f, 4, 3.6f, HexRgb(0x4A4038));
        g.FillCircle(6, 7.6f, 1.3f, HexRgb(0xF090A0));
        g.FillCircle(4.4f, 5.2f, 0.6f, black); g.FillCircle(7.6f, 5.2f, 0.6f, black);
        g.Line(2, 9, 3.4f, 7.6f, 0.8f, white); g.Line(10, 9, 8.6f, 7.6f, 0.8f, white);
    } else if (name == "Laser") {
        g.FillRect(0, 4, 3, 8, steel);
        g.Line(3, 6, 11.5f, 6, 3, HexRgb(0xFF2020));
        // A thin pale line along the same path gives the wide beam a bright core.
        g.Line(3, 6, 11.5f, 6, 1, HexRgb(0xFFD0D0));
    } else if (name == "Plasma Lance") {
        g.Line(1, 10.5f, 11, 1.5f, 3.6f, HexRgb(0x3060FF));
        g.Line(1, 10.5f, 11, 1.5f, 1.4f, HexRgb(0xD0E8FF));
        g.Line(3, 5, 5, 7, 0.7f, HexRgb(0x90C0FF)); g.Line(7, 9, 9, 10, 0.7f, HexRgb(0x90C0FF));
    } else if (name == "Dirt Ball") {
        ball(6, 6.5f, 4, dirt);
        const float sp[4][2] = {{5, 8}, {7.5f, 5.5f}, {4, 5.5f}, {7, 8.5f}};
        for (const auto& q : sp) g.FillCircle(q[0], q[1], 0.6f, dirtDark);
    } else if (name == "Landslide") {
        ball(3.5f, 9, 2.3f, dirt); ball(8.5f, 9, 2.3f, dirt); ball(6, 5, 2.3f, dirt);
        g.Line(10.5f, 1, 10.5f, 4.5f, 0.9f, white); g.Line(9.5f, 3.5f, 10.5f, 4.8f, 0.9f, white); g.Line(11.5f, 3.5f, 10.5f, 4.8f, 0.9f, white);
    } else if (name == "Sentry Gun" || name == "Sentry Minigun") {
        // Both guns share these legs; the housings are drawn afterwards and cover the point where
        // the legs meet.
        g.Line(6, 7, 2.5f, 11.5f, 1.1f, HexRgb(0x3A3E44)); g.Line(6, 7, 9.5f, 11.5f, 1.1f, HexRgb(0x3A3E44));
        if (name == "Sentry Minigun") {
            // A squat gun with a three-barrel cluster and its ammunition belt.
            g.FillRect(2, 4, 8, 8, HexRgb(0x50606C));
            for (int i = 0; i < 3; ++i) g.Line(7, 4.6f + i * 1.4f, 11.5f, 4.6f + i * 1.4f, 0.9f, steel);
            for (int i = 0; i < 4; ++i) g.FillCircle(1.5f + i * 1.3f, 2.5f + (i % 2) * 0.6f, 0.7f, brass);
            g.FillCircle(4, 6, 1.0f, red);
        } else {
            // A tall dome with one long barrel.
            g.FillCircle(5.5f, 5, 3.2f, HexRgb(0x50606C));
            g.FillRect(2, 5, 9, 8, HexRgb(0x50606C));
            g.Line(7, 3.5f, 11.5f, 1.5f, 1.6f, steel);
            g.FillCircle(5, 4.5f, 1.1f, red);
        }
    } else if (name == "Tracer") {
        // Six dots on a parabola: x runs from 1.5 to 10.5 while y rises from 10 and levels off at
        // 6 for the last two dots.
        for (int i = 0; i < 6; ++i) { float t = i / 5.0f; g.FillCircle(1.5f + t * 9, 10 - 9 * t + 5 * t * t, 0.8f, white); }
    } else if (name == "Death Blast") {
        g.FillCircle(6, 5, 4.2f, white);
        g.FillRect(3, 7, 9, 10, white);
        g.FillCircle(4.3f, 5, 1.2f, black); g.FillCircle(7.7f, 5, 1.2f, black);
        for (int i = 0; i < 3; ++i) g.FillRect(4 + i * 2, 8, 5 + i * 2, 10, black);
    } else if (name == "Heavy Shield") {
        g.Ring(6, 6, 4.8f, 1.4f, HexRgb(0x80D0FF));
        g.Ring(6, 6, 2.6f, 1.4f, HexRgb(0xC0E8FF));
        g.FillCircle(6, 6, 1.0f, white);
    } else return false;
    // Reached after a matched name only. The last else returns with g untouched, so Icon can go on
    // to the item symbol or the sprite.
    return true;
}

// Layers a shaded background, one picture and a bevelled frame. The picture is the weapon's glyph
// if it has one, else the symbol of a utility item, else the fitted sprite. With none of these the
// tile stays plain, and a null sprite is allowed.
Canvas Icon(const WeaponRow& w, const Canvas* sprite) {
    Canvas c(12, 12);
    Rgba bg = TypeColour(w.type);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) c.At(x, y) = Scale(bg, 1.25f - y * 0.04f);
    // The glyph gets its own clear canvas so that the outline follows its shape and not the filled
    // background.
    Canvas glyph(12, 12);
    if (WeaponGlyph(w.name, glyph)) {
        glyph.Outline(kDark);
        c.Draw(glyph, 0, 0);
    } else if (w.type == "Utility" && w.extType != 15) {
        // An extType of 15 does not come here: it marks a land shape, whose own sprite shows more
        // than a symbol would.
        c.Draw(ItemSymbol(w.extType), 0, 0);
    } else if (sprite) {
        // The sprite fitted into 10 x 10, tilted up a little the way a shot leaves the barrel.
        int sw = sprite->Width(), sh = sprite->Height();
        // The smaller ratio keeps the proportions within 10 x 10, and it also enlarges sprites
        // smaller than that. A 20 x 9 rocket gets k = 0.5 and becomes 10 x 4.
        float k = std::min(10.0f / sw, 10.0f / sh);
        // The lower limits keep thin sprites visible: the 150 x 6 laser would otherwise shrink to
        // a height of 0.
        int tw = std::max(3, int(sw * k)), th = std::max(2, int(sh * k));
        Canvas small = sprite->Scaled(tw, th);
        c.Draw(small, (12 - tw) / 2, (12 - th) / 2);
        int spawn = w.name == "Shotgun" || w.name == "Three Way" ? 3 : 1;
        for (int i = 1; i < spawn; ++i) c.Draw(small, (12 - tw) / 2 - 2 * i, (12 - th) / 2 + 3 * i - 3);
    }
    // The frame is drawn over the picture, light along the top and left and dark along the bottom
    // and right, so the tile looks raised.
    for (int i = 0; i < 12; ++i) {
        c.At(i, 0) = Mix(c.At(i, 0), MakeRgb(1, 1, 1), 0.35f);
        c.At(0, i) = Mix(c.At(0, i), MakeRgb(1, 1, 1), 0.35f);
        c.At(i, 11) = Scale(c.At(i, 11), 0.5f);
        c.At(11, i) = Scale(c.At(11, i), 0.5f);
    }
    // The icon is saved opaque, so whatever alpha the drawing steps left is set to full.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) c.At(x, y).a = 1;
    return c;
}

std::string Lower(std::string s) {
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& ch : s) ch = char(std::tolower(uint8_t(ch)));
    return s;
}

}  // namespace

// Walks the weapon table once and writes each row's sprite, beam mask, beam colours and icon. The
// order of the rows matters, since the first to name a file decides its contents.
void MakeWeaponPictures(DataSet& out, const std::vector<WeaponRow>& rows) {
    // Holds the file names already written under weapons, for sprites, masks and colours alike, so
    // a file shared by several rows is written once.
    std::set<std::string> done;
    uint32_t seed = 500;
    // The mine is written whether or not a row names it. Its name is recorded so that the loop
    // does not write it again.
    out.Bmp("weapons\\mine.bmp", Mine(), Keying::Magenta);
    done.insert("mine.bmp");
    for (const WeaponRow& w : rows) {
        Canvas sprite;
        bool hasSprite = false;
        if (!w.bitmap.empty()) {
            sprite = Sprite(w.bitmap, seed++);
            hasSprite = true;
            // Land shapes are saved without a key colour, since they are copied into the land as
            // solid blocks.
            bool land = w.extType == 15;
            if (done.insert(w.bitmap).second) out.Bmp("weapons\\" + w.bitmap, sprite, land ? Keying::Opaque : Keying::Magenta);
        }
        // The empty test must come first, so that a missing name is neither recorded nor written.
        // An extType of 5 gets the 48-pixel mask that repeats along the aim line; other beams get
        // the full short-beam length.
        if (!w.rayMask.empty() && done.insert(w.rayMask).second) out.Bmp("weapons\\" + w.rayMask, w.extType == 5 ? BeamMask(48, 8) : BeamMask(kShortBeamLength, 6), Keying::Magenta);
        // The colour strip has the same length as the mask chosen above, so the two conditions
        // have to change together.
        if (!w.rayColor.empty() && done.insert(w.rayColor).second)
            out.Bmp("weapons\\" + w.rayColor, w.extType == 5 ? BeamColour(48, 8, HexRgb(0x4080FF)) : BeamColour(kShortBeamLength, 8, HexRgb(0xFF2020)), Keying::Opaque);
        // Icons are named after the weapon in lower case, so "Heavy Shell" gives "heavy
        // shell.bmp". Weapon names therefore have to differ by more than case.
        out.Bmp("icons\\12x12\\" + Lower(w.name) + ".bmp", Icon(w, hasSprite ? &sprite : nullptr), Keying::Opaque);
    }
}
