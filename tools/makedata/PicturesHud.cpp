// PicturesHud: the battle control panel (cells, slate, FIRE/MENU cell, power and angle panels, pointer, move control).
#include "Art.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace {

const Rgba kSteel = HexRgb(0x4A5662);
const Rgba kLcd = HexRgb(0x0C2A1C);

// The HUD cells exist at scale 1 (80 x 16) and scale 2 (160 x 32); each is drawn at its own size for crispness.
Canvas TextCell(int s) {
    Canvas c(80 * s, 16 * s);
    BevelPlate(c, 0, 0, c.Width(), c.Height(), kSteel, 0.08f, 11, s);
    Recess(c, 3 * s, 2 * s, c.Width() - 3 * s, c.Height() - 2 * s, kLcd);
    return c;
}

Canvas AngleCell(int s) {
    Canvas c(80 * s, 16 * s);
    BevelPlate(c, 0, 0, c.Width(), c.Height(), kSteel, 0.08f, 12, s);
    Recess(c, 3 * s, 2 * s, 59 * s, c.Height() - 2 * s, kLcd);
    // The buy button: an amber key with room for the "$" the game prints.
    BevelPlate(c, 62 * s, 2 * s, 78 * s, 14 * s, HexRgb(0xB07818), 0.0f, 0, s);
    return c;
}

Canvas Slate(int s) {
    Canvas c(80 * s, 16 * s);
    BevelPlate(c, 0, 0, c.Width(), c.Height(), kSteel, 0.12f, 13, s);
    for (int i = 0; i < 5; ++i) c.Line((8 + i * 6) * s, 12 * s, (12 + i * 6) * s, 4 * s, 1.2f * s, MakeRgb(0.2f, 0.22f, 0.25f));
    Rivet(c, 70 * s, 8 * s, 1.6f * s);
    return c;
}

Canvas ButtonCell(int s) {
    Canvas c(80 * s, 16 * s);
    BevelPlate(c, 0, 0, c.Width(), c.Height(), kSteel, 0.08f, 14, s);
    // FIRE: a red key inside the frame rectangle (7, 3)-(42, 13).
    BevelPlate(c, 5 * s, 1 * s, 44 * s, 15 * s, HexRgb(0x3A0A08), 0.0f, 0, s);
    BevelPlate(c, 7 * s, 3 * s, 42 * s, 13 * s, HexRgb(0xC82418), 0.0f, 0, s);
    // Countdown lamps (47, 5)-(50, 8) and (56, 5)-(59, 8), lit amber; the game covers an unlit one.
    c.FillRect(46 * s, 4 * s, 51 * s, 9 * s, MakeRgb(0.05f, 0.05f, 0.05f));
    c.FillRect(55 * s, 4 * s, 60 * s, 9 * s, MakeRgb(0.05f, 0.05f, 0.05f));
    c.FillRect(47 * s, 5 * s, 50 * s, 8 * s, HexRgb(0xFFC030));
    c.FillRect(56 * s, 5 * s, 59 * s, 8 * s, HexRgb(0xFFC030));
    // The countdown groove at y = 12.
    c.FillRect(47 * s, 12 * s - (s > 1), 62 * s, 12 * s + 1, MakeRgb(0.08f, 0.1f, 0.1f));
    // MENU: a key with three bars at (64, 3)-(76, 13).
    BevelPlate(c, 63 * s, 2 * s, 78 * s, 14 * s, HexRgb(0x2C6A9A), 0.0f, 0, s);
    for (int i = 0; i < 3; ++i) c.FillRect(66 * s, (5 + i * 2) * s + (s > 1 ? 1 : 0), 75 * s, (5 + i * 2) * s + s, MakeRgb(0.92f, 0.96f, 1.0f));
    return c;
}

// Power panel: plus (5,6)-(35,33), minus (5,47)-(35,74), slider column (41,1)-(79,79).
Canvas PowerPanel() {
    Canvas c(80, 80);
    BevelPlate(c, 0, 0, 80, 80, kSteel, 0.1f, 15, 1);
    auto key = [&](int y0, int y1, bool plus) {
        BevelPlate(c, 5, y0, 35, y1, HexRgb(0x2C6A9A), 0.0f, 0, 2);
        float cy = (y0 + y1) / 2.0f;
        c.FillRect(11, int(cy) - 2, 29, int(cy) + 2, MakeRgb(1, 1, 1));
        if (plus) c.FillRect(18, int(cy) - 9, 22, int(cy) + 9, MakeRgb(1, 1, 1));
    };
    key(6, 33, true);
    key(47, 74, false);
    // Slider: a level gauge from green (low) through yellow to red (full power) at the top.
    for (int y = 1; y < 79; ++y) {
        float t = float(y - 1) / 77.0f;  // 0 top (1000) .. 1 bottom (0)
        Rgba col = t < 0.5f ? Mix(HexRgb(0xF03020), HexRgb(0xF0D020), t * 2) : Mix(HexRgb(0xF0D020), HexRgb(0x30C040), (t - 0.5f) * 2);
        for (int x = 41; x < 79; ++x) {
            Rgba p = Scale(col, 0.75f + 0.35f * std::sin(float(x - 41) / 37.0f * 3.14159f));
            p.a = 1;
            if (y % 8 == 0) p = Scale(p, 0.7f);
            c.At(x, y) = p;
        }
    }
    for (int y = 1; y < 79; y += 8) c.FillRect(41, y, 45, y + 1, MakeRgb(0, 0, 0, 0.7f));
    return c;
}

// Angle panel: dial centred at (40, 40), ring 21..38, plus (19,19)-(60,40), minus (19,41)-(60,61), last aim (68,68)-(80,80).
Canvas AnglePanel() {
    Canvas c(81, 81);
    c.FillCircle(40.5f, 40.5f, 40.0f, HexRgb(0x20262C));
    c.FillCircle(40.5f, 40.5f, 38.5f, kSteel);
    c.Ring(40.5f, 40.5f, 29.5f, 17.0f, HexRgb(0x14201A));
    for (int a = 0; a < 360; a += 15) {
        float r0 = a % 45 == 0 ? 31.0f : 34.0f;
        float ca = std::cos(a * 3.14159265f / 180), sa = std::sin(a * 3.14159265f / 180);
        c.Line(40.5f + ca * r0, 40.5f - sa * r0, 40.5f + ca * 37.0f, 40.5f - sa * 37.0f, 1.0f, HexRgb(0x60E090));
    }
    // The inner disc is a rocker: the upper half adds a degree, the lower half takes one away.
    c.FillCircle(40.5f, 40.5f, 20.5f, HexRgb(0x101418));
    c.FillShape(20, 20, 61, 61, [](float x, float y) { return (x - 40.5f) * (x - 40.5f) + (y - 40.5f) * (y - 40.5f) <= 18.5f * 18.5f && y < 40; },
                [](float, float y) { return Mix(HexRgb(0x5A9ACA), HexRgb(0x2C6A9A), (y - 22) / 18); });
    c.FillShape(20, 20, 61, 61, [](float x, float y) { return (x - 40.5f) * (x - 40.5f) + (y - 40.5f) * (y - 40.5f) <= 18.5f * 18.5f && y > 41; },
                [](float, float y) { return Mix(HexRgb(0x2C6A9A), HexRgb(0x1C4A70), (y - 41) / 18); });
    c.FillRect(34, 29, 47, 32, MakeRgb(1, 1, 1));
    c.FillRect(39, 24, 42, 37, MakeRgb(1, 1, 1));
    c.FillRect(34, 49, 47, 52, MakeRgb(1, 1, 1));
    BevelPlate(c, 68, 68, 81, 81, HexRgb(0xB07818), 0.0f, 0, 1);
    c.Line(71, 74, 77, 74, 1.5f, MakeRgb(1, 1, 1));
    c.Line(71, 74, 74, 71, 1.5f, MakeRgb(1, 1, 1));
    c.Line(71, 74, 74, 77, 1.5f, MakeRgb(1, 1, 1));
    return c;
}

// The dial's pointer: its pivot is the middle of its left edge (like a turret), and the needle itself lies on the
// dial's ring track (21..38 pixels from the pivot), so it reads as a marker running round the ring.
Canvas AnglePointer() {
    Canvas c(38, 9);
    c.FillPolygon({{21, 1.5f}, {33, 2.5f}, {38, 4.5f}, {33, 6.5f}, {21, 7.5f}}, HexRgb(0xFFD040));
    c.FillPolygon({{22, 4.0f}, {34, 4.2f}, {36, 4.5f}, {34, 4.8f}, {22, 5.0f}}, HexRgb(0xFFF4C0));
    c.Outline(HexRgb(0x201000));
    return c;
}

// The drive control of stylus aiming: a green double arrow.
Canvas MoveControl() {
    Canvas c(64, 20);
    c.FillPolygon({{1, 10}, {12, 1}, {12, 6}, {52, 6}, {52, 1}, {63, 10}, {52, 19}, {52, 14}, {12, 14}, {12, 19}},
                  HexRgb(0x30D050, 0.9f));
    c.FillPolygon({{14, 7.5f}, {50, 7.5f}, {50, 9}, {14, 9}}, HexRgb(0xB0FFC0));
    c.Outline(HexRgb(0x062010));
    return c;
}

// A soft-key bar: a steel plate with an LCD cell for each column of key labels, from x0 to x1 and y0 to y1.
Canvas SoftKeyBar(int width, const int (&cells)[3][2], int y0, int y1) {
    Canvas c(width, 32);
    BevelPlate(c, 0, 0, width, 32, kSteel, 0.08f, 16, 1);
    for (const auto& cell : cells) Recess(c, cell[0], y0, std::min(width - 2, cell[1]), y1, kLcd);
    return c;
}

}  // namespace

void MakeHudPictures(DataSet& out) {
    out.Bmp("gui\\guiTextBg.bmp", TextCell(1), Keying::Opaque);
    out.Bmp("gui\\guiTextBgBig.bmp", TextCell(2), Keying::Opaque);
    out.Bmp("gui\\angle bg.bmp", AngleCell(1), Keying::Opaque);
    out.Bmp("gui\\angle bgBig.bmp", AngleCell(2), Keying::Opaque);
    out.Bmp("gui\\guiSlate.bmp", Slate(1), Keying::Opaque);
    out.Bmp("gui\\guiSlateBig.bmp", Slate(2), Keying::Opaque);
    out.Bmp("gui\\guiButton.bmp", ButtonCell(1), Keying::Opaque);
    out.Bmp("gui\\guiButtonBig.bmp", ButtonCell(2), Keying::Opaque);
    out.Bmp("gui\\guiFireBig.bmp", PowerPanel(), Keying::Opaque);
    out.Bmp("gui\\guiAngleBig.bmp", AnglePanel(), Keying::Magenta);
    out.Bmp("gui\\guiAnglePointerBig.bmp", AnglePointer(), Keying::Magenta);
    out.Bmp("gui\\move control.bmp", MoveControl(), Keying::Magenta);
    out.Bmp("gui\\gui smartphone.bmp", SoftKeyBar(176, {{8, 56}, {78, 126}, {130, 190}}, 2, 30), Keying::Opaque);
    // The depot's: a cell around each column of its three rows of labels (12, 82 and 147, the widest 28, 53 and 60
    // pixels wide in the small font), 4 pixels to spare.
    out.Bmp("gui\\gui smartphone 2.bmp", SoftKeyBar(216, {{8, 44}, {78, 139}, {143, 211}}, 1, 31), Keying::Opaque);
}
