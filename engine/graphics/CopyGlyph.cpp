// The copied-cell glyph sprite.
#include "engine/graphics/CopyGlyph.h"

/*
====================
CopyGlyph::Build
====================
*/
bool CopyGlyph::Build(const Surface& source, int x, int y, int width, int height)
{
    // The old cell goes first, so an empty size does not leave the previous glyph behind.
    m_cell.Free();
    if (width < 1 || height < 1) {
        return true; // a glyph of width 0 draws nothing
    }
    if (!m_cell.Create(width, height)) {
        return false;
    }
    // Any part of the cell that the source rectangle does not cover stays key-coloured, and Draw
    // leaves those pixels out.
    m_cell.Fill(kColourKey);
    m_cell.BlitRect(source, x, y, width, height, 0, 0);
    return true;
}

/*
====================
CopyGlyph::Draw
====================
*/
void CopyGlyph::Draw(Surface* target, int x, int y, int alpha) const
{
    if (target != nullptr && m_cell.Pixels() != nullptr) {
        // The cast keeps the low eight bits, so alpha belongs in 0..255; 256 would become 0.
        target->BlitAlphaKeyed(m_cell, x, y, uint8_t(alpha), kColourKey);
    }
}
