// Art: drawing helpers shared by the picture generators.
#include "Art.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

// Paints metal plates, sunken cells and rivets straight onto a Canvas, with the light coming from
// the top left. The plate and the recess overwrite their pixels as opaque colour, while the rivet
// blends anti-aliased circles. Rectangles exclude x1 and y1 and are clipped to the canvas, but
// shading and edges are measured from the unclipped rectangle. Materials are left as they were.
void BevelPlate(Canvas& c, int x0, int y0, int x1, int y1, const Rgba& base, float noise, uint32_t seed, int bevel) {
    for (int y = std::max(0, y0); y < std::min(c.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.Width(), x1); ++x) {
            float n = noise > 0 ? (Fractal(x * 0.9f, y * 0.08f, 3, seed) - 0.5f) * noise : 0.0f;
            float v = float(y - y0) / float(std::max(1, y1 - y0 - 1));
            Rgba col = Scale(base, 1.12f - 0.24f * v + n);
            int dl = x - x0, dt = y - y0, dr = x1 - 1 - x, db = y1 - 1 - y;
            if (dl < bevel || dt < bevel) col = Mix(col, MakeRgb(1, 1, 1), 0.45f);
            // Runs after the light edge, so the top-right and bottom-left corners get both mixes
            // and end up dark.
            if (dr < bevel || db < bevel) col = Mix(col, MakeRgb(0, 0, 0), 0.5f);
            col.a = 1;
            c.At(x, y) = col;
        }
}

void Recess(Canvas& c, int x0, int y0, int x1, int y1, const Rgba& base) {
    for (int y = std::max(0, y0); y < std::min(c.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.Width(), x1); ++x) {
            float v = float(y - y0) / float(std::max(1, y1 - y0 - 1));
            Rgba col = Scale(base, 0.8f + 0.4f * v);
            if (x == x0 || y == y0) col = Scale(base, 0.35f);
            // Tested last, so the light edge wins where it meets the dark one.
            if (x == x1 - 1 || y == y1 - 1) col = Mix(base, MakeRgb(1, 1, 1), 0.35f);
            col.a = 1;
            c.At(x, y) = col;
        }
}

// Order matters: the offset shadow lies under the head, and the small highlight goes on top, up
// and to the left.
void Rivet(Canvas& c, float x, float y, float r) {
    c.FillCircle(x + 0.5f, y + 0.5f, r, MakeRgb(0.08f, 0.09f, 0.1f, 0.8f));
    c.FillCircle(x, y, r, MakeRgb(0.62f, 0.65f, 0.68f));
    c.FillCircle(x - r * 0.3f, y - r * 0.3f, r * 0.45f, MakeRgb(0.9f, 0.92f, 0.95f));
}
