// The pixel-list glyph sprite.
#include "engine/graphics/PixelListGlyph.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

/*
====================
PixelListGlyph::Build
====================
*/
bool PixelListGlyph::Build(const Surface& source, int x, int y, int width, int height)
{
    m_pixels.Free();
    m_pixels.SetGrowStep(32);
    m_left = m_top = m_right = m_bottom = 0;
    // Only the part of the cell inside the source counts.
    const int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    // For x = -2 and width 8 the columns read are 0 to 5, and they are stored as 2 to 7, so a cell
    // cut off by the source's edge keeps its glyph in place.
    const int x1 = x + width > source.Width() ? source.Width() : x + width;
    const int y1 = y + height > source.Height() ? source.Height() : y + height;
    // A surface in run-list form has a size but no plain pixels; it gives an empty glyph, not a
    // failure.
    if (source.Pixels() == nullptr) {
        return true;
    }
    for (int sy = y0; sy < y1; ++sy) {
        const uint16_t* row = source.Row(sy);
        for (int sx = x0; sx < x1; ++sx) {
            if (row[sx] == kColourKey) {
                continue;
            }
            const Pixel p = {int16_t(sx - x), int16_t(sy - y), row[sx]};
            if (!m_pixels.Append(p)) {
                return false;
            }
            // The first pixel has to seed left and top, since a minimum that starts at 0 could
            // never rise to where the glyph begins. Right and bottom can start at 0 because stored
            // positions are never negative.
            if (m_pixels.Count() == 1 || p.x < m_left) m_left = p.x;
            if (m_pixels.Count() == 1 || p.y < m_top) m_top = p.y;
            if (p.x + 1 > m_right) m_right = int16_t(p.x + 1);
            if (p.y + 1 > m_bottom) m_bottom = int16_t(p.y + 1);
        }
    }
    return true;
}

/*
====================
PixelListGlyph::Draw

A glyph wholly inside the clip rectangle is drawn without testing each pixel.
====================
*/
void PixelListGlyph::Draw(Surface* target, int x, int y, int alpha) const
{
    if (target == nullptr || alpha <= 0 || m_pixels.Count() == 0) {
        return;
    }
    // The cap comes before the cast, which would otherwise turn 256 into 0. An alpha of 128 gives
    // weight 32, an even mix.
    const int weight = AlphaWeight(uint8_t(alpha > 255 ? 255 : alpha));
    const int left = target->m_clipX0, top = target->m_clipY0, right = target->m_clipX1, bottom = target->m_clipY1;
    // The right and bottom bounds are exclusive, so a glyph that merely touches a clip edge is
    // rejected too.
    if (x + m_right <= left || x + m_left >= right || y + m_bottom <= top || y + m_top >= bottom) {
        return;
    }
    // The bounds are tight around the stored pixels, so blank margins of the cell may hang over
    // the clip edge and the glyph still counts as inside.
    const bool inside = x + m_left >= left && x + m_right <= right && y + m_top >= top && y + m_bottom <= bottom;
    for (const Pixel& p : m_pixels) {
        const int px = x + p.x, py = y + p.y;
        if (!inside && (px < left || px >= right || py < top || py >= bottom)) {
            continue;
        }
        uint16_t* d = target->Row(py) + px;
        *d = alpha >= 255 ? p.colour : Blend565(p.colour, *d, weight);
    }
}
