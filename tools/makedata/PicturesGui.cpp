// PicturesGui: markers, crates, notches, medals, the on-screen keyboards and the pop-up and button skins.
#include "Art.h"
#include "Noise.h"

#include <cmath>
#include <cstring>

namespace {

Canvas TurnArrow() {
    Canvas c(18, 22);
    c.FillPolygon({{5, 1}, {13, 1}, {13, 10}, {17, 10}, {9, 21}, {1, 10}, {5, 10}}, HexRgb(0xFFD030));
    // Painted after the yellow arrow, so this pale strip lies on the left half of the shaft as a
    // highlight.
    c.FillPolygon({{6.5f, 2.5f}, {9, 2.5f}, {9, 11.5f}, {6.5f, 11.5f}}, HexRgb(0xFFF6C0));
    c.Outline(HexRgb(0x301800));
    return c;
}

Canvas Crosshair() {
    // The odd size puts the centre, 11.5, in the middle of pixel 11, so the four arms come out
    // equal. They cross the ring and stop 4.5 pixels short of the centre, which leaves a gap
    // around the white dot.
    Canvas c(23, 23);
    c.Ring(11.5f, 11.5f, 8.0f, 1.6f, HexRgb(0xFF4030));
    c.Line(11.5f, 0.5f, 11.5f, 7, 1.5f, HexRgb(0xFF4030));
    c.Line(11.5f, 16, 11.5f, 22.5f, 1.5f, HexRgb(0xFF4030));
    c.Line(0.5f, 11.5f, 7, 11.5f, 1.5f, HexRgb(0xFF4030));
    c.Line(16, 11.5f, 22.5f, 11.5f, 1.5f, HexRgb(0xFF4030));
    c.FillCircle(11.5f, 11.5f, 1.3f, HexRgb(0xFFFFFF));
    c.Outline(HexRgb(0x200000));
    return c;
}

// Added to the title screen: a dim red target on black.
// Added over the title backdrop in two scrolling rows: kept dim, so the rows shimmer over the hills
// instead of standing out as a pattern.
Canvas SquareTarget() {
    Canvas c(24, 24, MakeRgb(0, 0, 0));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Pixel indices are used without a half-pixel offset, so 11.5 is the midpoint of 0..23
            // and the glow is symmetric. Towards the corners the distance exceeds 11.5, glow turns
            // negative and the pixel stays black.
            float dx = x - 11.5f, dy = y - 11.5f;
            float glow = 1.0f - std::sqrt(dx * dx + dy * dy) / 11.5f;
            // Squaring makes the glow fall off faster: halfway out it is 0.25 instead of 0.5.
            if (glow > 0) c.At(x, y) = Scale(HexRgb(0x2A1408), glow * glow);
        }
    const Rgba bracket = HexRgb(0x583018);
    for (int i = 0; i < 5; ++i) {
        // Columns and rows 3 and 20 mirror each other (3 + 20 = 23), so the four corner brackets
        // match, each with arms of five pixels.
        c.At(3 + i, 3) = c.At(3, 3 + i) = bracket;
        c.At(20 - i, 3) = c.At(20, 3 + i) = bracket;
        c.At(3 + i, 20) = c.At(3, 20 - i) = bracket;
        c.At(20 - i, 20) = c.At(20, 20 - i) = bracket;
    }
    c.FillCircle(11.5f, 11.5f, 1.2f, HexRgb(0x603818));
    return c;
}

// Draws a crate in layers, each over the last: planks, crossed braces, frame, then the emblem.
// Pixels are set through At with no Inside test, so the caller must keep the whole box on the
// canvas; CrateParachute just fits, as 28 + 16 = 44 is its full height.
void CrateBox(Canvas& c, float x0, float y0, float w, float h) {
    c.FillRect(int(x0), int(y0), int(x0 + w), int(y0 + h), HexRgb(0x8A5A2A));
    for (int y = int(y0); y < int(y0 + h); ++y)
        for (int x = int(x0); x < int(x0 + w); ++x) {
            // The noise changes slowly along x and quickly along y, which gives horizontal wood
            // grain. n lies in 0..0.25, so the brightness runs from 0.85 to 1.10.
            float n = Fractal(x * 0.3f, y * 2.0f, 2, 77) * 0.25f;
            c.At(x, y) = Scale(HexRgb(0x9A6A34), 0.85f + n);
        }
    c.Line(x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, 2.0f, HexRgb(0x5A3A18));
    c.Line(x0 + w - 1, y0 + 1, x0 + 1, y0 + h - 1, 2.0f, HexRgb(0x5A3A18));
    // The one-pixel frame comes after the braces so that it covers their ends at the box edge.
    for (int i = 0; i < int(w); ++i) {
        c.At(int(x0) + i, int(y0)) = HexRgb(0x4A2A10);
        c.At(int(x0) + i, int(y0 + h) - 1) = HexRgb(0x4A2A10);
    }
    for (int j = 0; j < int(h); ++j) {
        c.At(int(x0), int(y0) + j) = HexRgb(0x4A2A10);
        c.At(int(x0 + w) - 1, int(y0) + j) = HexRgb(0x4A2A10);
    }
    c.FillCircle(x0 + w / 2, y0 + h / 2, w * 0.22f, HexRgb(0xE8E0C8));
    // Both bars of the cross take their length from w, so it keeps equal arms on a box that is not
    // square: for the 18 x 16 crate they reach 2.7 pixels each way before truncation.
    c.FillRect(int(x0 + w / 2) - 1, int(y0 + h / 2 - w * 0.15f), int(x0 + w / 2) + 1, int(y0 + h / 2 + w * 0.15f), HexRgb(0xC02018));
    c.FillRect(int(x0 + w / 2 - w * 0.15f), int(y0 + h / 2) - 1, int(x0 + w / 2 + w * 0.15f), int(y0 + h / 2) + 1, HexRgb(0xC02018));
}

Canvas Crate() {
    Canvas c(20, 20);
    CrateBox(c, 0, 0, 20, 20);
    return c;
}

Canvas CrateParachute() {
    Canvas c(32, 44);
    // Canopy: a striped dome.
    c.FillShape(1, 1, 31, 14, [](float x, float y) {
        // An ellipse centred on (16, 13) with radii 15 and 12; the test y <= 13 keeps only its
        // upper half. The colour callback cuts the 30-pixel width into six stripes of 5 pixels.
        float dx = (x - 16) / 15.0f, dy = (y - 13) / 12.0f;
        return dx * dx + dy * dy <= 1 && y <= 13;
    }, [](float x, float) { return int((x - 1) / 5) % 2 ? HexRgb(0xF0F0F0) : HexRgb(0xE03828); });
    // The cords run from the canopy's rim at y = 13 inwards to x = 10..22 at y = 30. The crate
    // starts at y = 28 and is drawn afterwards, so it hides their lower ends.
    for (int i = 0; i < 4; ++i) c.Line(2 + i * 9.3f, 13, 10 + i * 4.0f, 30, 0.9f, HexRgb(0x303030));
    CrateBox(c, 7, 28, 18, 16);
    c.Outline(HexRgb(0x181818));
    return c;
}

Canvas JetFlame() {
    Canvas c(12, 18);
    c.FillShape(0, 0, 12, 18, [](float x, float y) {
        // The half-width shrinks from 6 at the top, the full canvas, to 0.5 at the bottom, so the
        // flame points down and keeps a thin tip.
        float w = 5.5f * (1 - y / 18.0f) + 0.5f;
        return std::fabs(x - 6) < w;
    }, [](float, float y) { return Mix(HexRgb(0xFFFFC0), HexRgb(0xFF4000), y / 18.0f); });
    // The white-hot core covers the gradient and narrows to nothing at y = 10, so only the outer
    // flame is left below.
    c.FillShape(0, 0, 12, 10, [](float x, float y) { return std::fabs(x - 6) < 2.5f * (1 - y / 10.0f); },
                [](float, float) { return HexRgb(0xFFFFFF); });
    return c;
}

// Edge notches: arrows pointing out of the screen, up, left and right.
Canvas Notch(int dir, const Rgba& col) {
    // dir is 0 up, 1 left, 2 right, 3 down. Vertical arrows need 11 x 8 and sideways ones 8 x 11,
    // so this test must agree with the polygons below; another dir would leave the polygon empty.
    Canvas c(dir == 0 || dir == 3 ? 11 : 8, dir == 0 || dir == 3 ? 8 : 11);
    std::vector<Point2> p;
    if (dir == 0) p = {{5.5f, 0}, {11, 8}, {0, 8}};
    if (dir == 3) p = {{0, 0}, {11, 0}, {5.5f, 8}};
    if (dir == 1) p = {{0, 5.5f}, {8, 0}, {8, 11}};
    if (dir == 2) p = {{8, 5.5f}, {0, 0}, {0, 11}};
    c.FillPolygon(p, col);
    c.Outline(HexRgb(0x101010));
    return c;
}

Canvas SortArrow(bool down) {
    Canvas c(9, 6);
    if (down)
        c.FillPolygon({{0, 0}, {9, 0}, {4.5f, 6}}, HexRgb(0xFFFFFF));
    else
        c.FillPolygon({{4.5f, 0}, {9, 6}, {0, 6}}, HexRgb(0xFFFFFF));
    return c;
}

// Medals keyed with black: a ribbon and a disc; 10 and 100 are bigger and richer.
Canvas Medal(int kind) {
    // kind 0, 1 and 2 give 12 x 20, 16 x 24 and 20 x 28 pixels, and the rest of the geometry is
    // derived from these sizes.
    int w = 12 + kind * 4, h = 20 + kind * 4;
    Canvas c(w, h, MakeRgb(0, 0, 0));
    Rgba ribbon = kind == 0 ? HexRgb(0x2050C0) : kind == 1 ? HexRgb(0xC02030) : HexRgb(0x802090);
    Rgba metal = kind == 0 ? HexRgb(0xC87830) : kind == 1 ? HexRgb(0xD0D8E0) : HexRgb(0xFFD040);
    float cx = w / 2.0f, r = w / 2.0f - 1;
    // The ribbon ends half a pixel below the top of the disc, which is painted later and hides the
    // join: for kind 0, r is 5, the ribbon ends at 10 and the disc starts at 9.5.
    c.FillPolygon({{cx - r * 0.8f, 0}, {cx + r * 0.8f, 0}, {cx + r * 0.5f, h - 2 * r}, {cx - r * 0.5f, h - 2 * r}}, ribbon);
    c.FillRect(int(cx) - 1, 0, int(cx) + 1, int(h - 2 * r), MakeRgb(1, 1, 1));
    // The darker disc goes first; the smaller one over it leaves a 1.2-pixel rim.
    c.FillCircle(cx, h - r - 0.5f, r, Scale(metal, 0.6f));
    c.FillCircle(cx, h - r - 0.5f, r - 1.2f, metal);
    std::vector<Point2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart, alternate between the full radius and 0.4 of it, which
        // makes a five-pointed star. The start at -90 degrees points up, because y grows
        // downwards.
        float a = -3.14159265f / 2 + i * 3.14159265f / 5, rr = (i % 2 ? 0.4f : 1.0f) * (r - 2.5f);
        star.push_back({cx + std::cos(a) * rr, h - r - 0.5f + std::sin(a) * rr});
    }
    c.FillPolygon(star, Mix(metal, MakeRgb(1, 1, 1), 0.6f));
    // Keyed with 0: nothing inside may be pure black.
    c.Shade([](int, int, const Rgba& p) {
        Rgba q = p;
        // Exact zero is left alone so that the background stays keyed out; only nearly black
        // pixels are lifted.
        if (q.r + q.g + q.b > 0 && q.r < 0.04f && q.g < 0.04f && q.b < 0.04f) q = MakeRgb(0.05f, 0.05f, 0.05f);
        return q;
    });
    return c;
}

// Keyboard: five rows (tops 0, 17, 33, 49, 65) separated by black lines; keys separated by black columns.
Canvas Keyboard(bool upper) {
    Canvas c(240, 80, MakeRgb(0, 0, 0));
    // The sixth entry is the canvas height and serves as the end of the last row.
    const int rowTop[6] = {0, 17, 33, 49, 65, 80};
    // Separator columns per row: key k fills the pixels between bounds[k] and bounds[k + 1], so
    // the space key (row 4, k = 4) covers 81..207. The loops stop at -1, so each row must keep at
    // least one at its end.
    static const int bounds[5][16] = {
        {0, 8, 24, 40, 56, 72, 88, 104, 120, 136, 152, 168, 184, 200, 240, -1},
        {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 240, -1},
        {0, 24, 40, 56, 72, 88, 104, 120, 136, 152, 168, 184, 200, 240, -1, -1},
        {0, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 240, -1, -1, -1},
        {0, 24, 48, 64, 80, 208, 240, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    };
    // The position in the string is the key index k, so the leading spaces stand for keys without
    // a character. Both tables must keep the same positions as bounds.
    const char* lower[5] = {" 1234567890-=", " qwertyuiop[]", " asdfghjkl;'", " zxcvbnm,./", "  `\\     "};
    const char* upperRows[5] = {" !@#$%^&*()_+", " QWERTYUIOP{}", " ASDFGHJKL:\"", " ZXCVBNM<>?", "  ~|     "};
    for (int r = 0; r < 5; ++r) {
        for (int k = 0; bounds[r][k + 1] >= 0; ++k) {
            // Starting one pixel past the separators leaves the column at bounds[r][k] and the
            // line at rowTop[r] black.
            int x0 = bounds[r][k] + 1, x1 = bounds[r][k + 1], y0 = rowTop[r] + 1, y1 = rowTop[r + 1];
            const char* row = upper ? upperRows[r] : lower[r];
            // The length test has to come before row[k], since some rows have more keys than
            // characters. Those keys go on to the special cases, or stay dark and unlabelled.
            bool isChar = k > 0 && k < int(std::strlen(row)) && row[k] != ' ';
            std::string label;
            Rgba base = HexRgb(0x3A4450);
            if (isChar) {
                label = std::string(1, row[k]);
                base = HexRgb(0xD8DEE6);
            } else if (r == 0 && k == 13) {
                label = "<-";
                base = HexRgb(0x8A96A4);
            } else if (r == 2 && k == 0) {
                // The label shows the opposite case to the one this picture displays.
                label = upper ? "abc" : "ABC";
                base = HexRgb(0x8A96A4);
            } else if (r == 3 && k == 11) {
                label = "Enter";
                base = HexRgb(0x4C8A50);
            } else if (r == 4 && k == 4) {
                label = "space";
                base = HexRgb(0xD8DEE6);
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    // t runs from 0 at the top of the key towards 1 at the bottom, so the
                    // brightness falls from 1.08 to about 0.88.
                    float t = float(y - y0) / float(y1 - y0);
                    Rgba p = Scale(base, 1.08f - 0.2f * t);
                    if (y == y0) p = Mix(p, MakeRgb(1, 1, 1), 0.4f);
                    p.a = 1;
                    c.At(x, y) = p;
                }
            if (!label.empty()) {
                TextPaint tp;
                tp.face = "DejaVuSans-Bold.ttf";
                // Words get a smaller size than single characters, and the text colour follows the
                // key: dark on the pale keys, light on the others.
                tp.pixelSize = label.size() > 1 ? 8 : 10;
                tp.colour = base.r > 0.6f ? HexRgb(0x141C28) : HexRgb(0xF0F4F8);
                DrawText(c, (x0 + x1) / 2.0f, y1 - 4.0f, label.c_str(), tp);
            }
        }
    }
    // Nothing but the separators may be pure black (the widget finds keys by black pixels).
    c.Shade([&](int x, int y, const Rgba& p) {
        bool sep = false;
        // The last entry, 80, lies outside the picture and never matches, so the bottom line needs
        // its own test for y == 79.
        for (int r = 0; r < 6; ++r) sep |= y == rowTop[r];
        if (sep || y == 79) return MakeRgb(0, 0, 0);
        Rgba q = p;
        if (q.r < 0.03f && q.g < 0.03f && q.b < 0.04f) {
            // Finds the row that holds y: for y = 40 it passes 17 and 33, stops before 49 and
            // gives row 2. That row's columns then decide whether a dark pixel is a separator or
            // must be lifted to grey.
            int row = 0;
            while (row < 4 && y >= rowTop[row + 1]) ++row;
            bool isBound = false;
            for (int k = 0; bounds[row][k] >= 0; ++k) isBound |= x == bounds[row][k];
            if (!isBound) q = MakeRgb(0.06f, 0.06f, 0.08f);
        }
        return q;
    });
    return c;
}

// Pop-up balloon skin (keyed with black): 24 x 24 in 8 x 8 pieces, a cream balloon with a dark rim.
Canvas BalloonSkin() {
    Canvas c(24, 24, MakeRgb(0, 0, 0));
    // Each inner shape is one pixel smaller on every side with a radius one less, so the dark rim
    // keeps an even width around the corners.
    c.FillRoundRect(0.5f, 0.5f, 23.5f, 23.5f, 7.5f, HexRgb(0x38302A));
    c.FillRoundRect(1.5f, 1.5f, 22.5f, 22.5f, 6.5f, HexRgb(0xF4EED8));
    c.FillRoundRect(2.5f, 2.5f, 21.5f, 9.0f, 5.0f, Mix(HexRgb(0xF4EED8), MakeRgb(1, 1, 1), 0.5f));
    // The highlight reaches down to y = 9, into the middle piece; this fill restores that piece to
    // one flat colour.
    c.FillRect(8, 8, 16, 16, HexRgb(0xF4EED8));
    return c;
}

// The dark and cream triangles share the same base line, so there is no rim across the base and
// the tail can join the balloon openly. The cream must stay equal to the body colour in
// BalloonSkin.
Canvas BalloonTail(bool up) {
    Canvas c(16, 12, MakeRgb(0, 0, 0));
    if (up) {
        c.FillPolygon({{2, 12}, {8, 0}, {14, 12}}, HexRgb(0x38302A));
        c.FillPolygon({{3.8f, 12}, {8, 2.2f}, {12.2f, 12}}, HexRgb(0xF4EED8));
    } else {
        c.FillPolygon({{2, 0}, {8, 12}, {14, 0}}, HexRgb(0x38302A));
        c.FillPolygon({{3.8f, 0}, {8, 9.8f}, {12.2f, 0}}, HexRgb(0xF4EED8));
    }
    return c;
}

Canvas BalloonButton() {
    Canvas c(24, 24, MakeRgb(0, 0, 0));
    c.FillRoundRect(0.5f, 0.5f, 23.5f, 23.5f, 6.0f, HexRgb(0x1C2C44));
    c.FillRoundRect(1.5f, 1.5f, 22.5f, 22.5f, 5.0f, HexRgb(0xB8CCE4));
    c.FillRoundRect(2.5f, 2.5f, 21.5f, 10.0f, 4.0f, HexRgb(0xDCE8F4));
    return c;
}

// The depot's nine-part button: 48 x 48, 16 x 16 corners, keyed 0xF81F.
Canvas SkinButton() {
    Canvas c(48, 48);
    c.FillRoundRect(0.5f, 0.5f, 47.5f, 47.5f, 9.0f, HexRgb(0x202830));
    c.FillShape(2, 2, 46, 46, [](float x, float y) {
        // qx and qy measure how far the point lies outside the span 10..38, so the limit of 64
        // rounds the corners with radius 8: (5, 5) gives 50 and is inside, (3, 3) gives 98 and is
        // not.
        float qx = std::max(0.0f, std::max(10.0f - x, x - 38.0f)), qy = std::max(0.0f, std::max(10.0f - y, y - 38.0f));
        return x >= 2 && y >= 2 && x <= 46 && y <= 46 && qx * qx + qy * qy <= 64.0f;
    }, [](float, float y) {
        // Two gradients meet at y = 24, where the colour drops suddenly to a darker grey; that
        // step gives the button its glossy look.
        return y < 24 ? Mix(HexRgb(0xF0F2F4), HexRgb(0xC4CCD4), (y - 2) / 22.0f)
                      : Mix(HexRgb(0xB0B8C2), HexRgb(0xD8DEE4), (y - 24) / 22.0f);
    });
    return c;
}

Canvas ControlsSheet() {
    Canvas c(224, 120, MakeRgb(0, 0, 0));
    TextPaint title;
    title.pixelSize = 12;
    title.colour = HexRgb(0xFFD040);
    DrawText(c, 112, 14, "CONTROLS", title);
    const char* lines[] = {"Arrows   aim and power", "Action   fire", "Tap cells   open dials", "Drag   aim around tank",
                           "Minimap   look around", "Esc   game menu"};
    TextPaint tp;
    tp.face = "DejaVuSans.ttf";
    tp.pixelSize = 10;
    tp.align = AlignLeft;
    tp.colour = HexRgb(0xE8ECF0);
    // The lines sit 15 pixels apart, from y = 32 to 107. The count is fixed here, and a seventh
    // line would land at 122, below the 120-pixel canvas.
    for (int i = 0; i < 6; ++i) DrawText(c, 12, 32 + i * 15.0f, lines[i], tp);
    return c;
}

}  // namespace

// The keying passed with each picture must match the background its function starts from: Black
// for canvases filled with black, Magenta for those created without a fill colour. The keyboards
// are Opaque because their black separators have to remain in the picture.
void MakeGuiPictures(DataSet& out) {
    out.Bmp("gui\\arrow.bmp", TurnArrow(), Keying::Magenta);
    out.Bmp("gui\\target turret.bmp", Crosshair(), Keying::Magenta);
    out.Bmp("gui\\square target.bmp", SquareTarget(), Keying::Black);
    out.Bmp("gui\\crate.bmp", Crate(), Keying::Magenta);
    out.Bmp("gui\\crate parachute.bmp", CrateParachute(), Keying::Magenta);
    out.Bmp("gui\\jet.bmp", JetFlame(), Keying::Magenta);
    out.Bmp("gui\\notch center.bmp", Notch(0, HexRgb(0xFFD030)), Keying::Magenta);
    out.Bmp("gui\\notch center decent.bmp", Notch(3, HexRgb(0xFF7030)), Keying::Magenta);
    out.Bmp("gui\\notch left.bmp", Notch(1, HexRgb(0xFFD030)), Keying::Magenta);
    out.Bmp("gui\\notch right.bmp", Notch(2, HexRgb(0xFFD030)), Keying::Magenta);
    out.Bmp("gui\\sort arrow down.bmp", SortArrow(true), Keying::Magenta);
    out.Bmp("gui\\sort arrow up.bmp", SortArrow(false), Keying::Magenta);
    out.Bmp("gui\\battle won.bmp", Medal(0), Keying::Black);
    out.Bmp("gui\\battle won 10.bmp", Medal(1), Keying::Black);
    out.Bmp("gui\\battle won 100.bmp", Medal(2), Keying::Black);
    out.Bmp("gui\\lc keyboard.bmp", Keyboard(false), Keying::Opaque);
    out.Bmp("gui\\uc keyboard.bmp", Keyboard(true), Keying::Opaque);
    out.Bmp("gui\\zeon\\dialog.bmp", BalloonSkin(), Keying::Black);
    out.Bmp("gui\\zeon\\button.bmp", BalloonButton(), Keying::Black);
    out.Bmp("gui\\zeon\\tt arrow up.bmp", BalloonTail(true), Keying::Black);
    out.Bmp("gui\\zeon\\tt arrow down.bmp", BalloonTail(false), Keying::Black);
    out.Bmp("gui\\kabolter\\button.bmp", SkinButton(), Keying::Magenta);
    out.Bmp("gui\\controls.bmp", ControlsSheet(), Keying::Black);
}
