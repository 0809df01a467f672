// The span glyph sprite.
#include "engine/graphics/RunGlyph.h"
#include "engine/graphics/Pixel565.h"
#include "engine/graphics/Surface.h"

/*
====================
RunGlyph::Build
====================
*/
bool RunGlyph::Build(const Surface& source, int x, int y, int width, int height)
{
    m_runs.Free();
    m_pixels.Free();
    m_runs.SetGrowStep(16);
    m_pixels.SetGrowStep(64);
    // Only the part of the cell inside the source counts.
    const int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    const int x1 = x + width > source.Width() ? source.Width() : x + width;
    const int y1 = y + height > source.Height() ? source.Height() : y + height;
    for (int sy = y0; sy < y1; ++sy) {
        const uint16_t* row = source.Row(sy);
        int sx = x0;
        while (sx < x1) {
            while (sx < x1 && row[sx] == kColourKey) {
                ++sx;
            }
            // Key pixels at the end of a row stop here, so no run of length 0 is recorded.
            if (sx >= x1) {
                break;
            }
            Run run;
            run.x = int16_t(sx - x);
            run.y = int16_t(sy - y);
            // An index stays right even if the array's storage moves while it grows. For a row of
            // key, key, A, B, key, C the runs are x 2, length 2, first 0 and x 5, length 1, first
            // 2.
            run.first = m_pixels.Count();
            while (sx < x1 && row[sx] != kColourKey) {
                if (!m_pixels.Append(row[sx])) {
                    return false;
                }
                ++sx;
            }
            run.length = int16_t(m_pixels.Count() - run.first);
            if (!m_runs.Append(run)) {
                return false;
            }
        }
    }
    return true;
}

/*
====================
RunGlyph::Draw
====================
*/
void RunGlyph::Draw(Surface* target, int x, int y, int alpha) const
{
    if (target == nullptr || alpha <= 0) {
        return;
    }
    // Alphas 1 to 3 give weight 0, which leaves the destination unchanged.
    const int weight = AlphaWeight(uint8_t(alpha > 255 ? 255 : alpha));
    for (const Run& run : m_runs) {
        const int ry = y + run.y;
        // A run lies in a single row, so the vertical clip accepts or drops it whole.
        if (ry < target->m_clipY0 || ry >= target->m_clipY1) {
            continue;
        }
        int rx = x + run.x;
        int skip = 0;
        int n = run.length;
        // Pixels cut off on the left must be skipped in the source as well. With the clip starting
        // at 10, a run at 7 of length 5 gets skip 3 and draws its last 2 pixels from column 10.
        if (rx < target->m_clipX0) {
            skip = target->m_clipX0 - rx;
            rx = target->m_clipX0;
            n -= skip;
        }
        if (rx + n > target->m_clipX1) {
            n = target->m_clipX1 - rx;
        }
        const uint16_t* s = m_pixels.Data() + run.first + skip;
        uint16_t* d = target->Row(ry) + rx;
        // For a run wholly left or right of the clip n is zero or negative here, and the loop does
        // nothing.
        for (int i = 0; i < n; ++i) {
            d[i] = alpha >= 255 ? s[i] : Blend565(s[i], d[i], weight);
        }
    }
}
