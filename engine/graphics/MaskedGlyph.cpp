// The AND/OR glyph sprite.
#include "engine/graphics/MaskedGlyph.h"

/*
====================
MaskedGlyph::Build
====================
*/
bool MaskedGlyph::Build(const Surface& source, int x, int y, int width, int height)
{
    m_sprite.Free();
    m_mask.Free();
    // An empty cell is a success: both surfaces stay empty.
    if (width < 1 || height < 1) {
        return true;
    }
    if (!m_sprite.Create(width, height) || !m_mask.Create(width, height)) {
        m_sprite.Free();
        return false;
    }
    // New pixels are uninitialised and BlitRect clips to the source, so the key laid down first
    // makes any part of the cell outside the source transparent.
    m_sprite.Fill(kColourKey);
    m_sprite.BlitRect(source, x, y, width, height, 0, 0);
    for (int i = 0; i < width * height; ++i) {
        const bool transparent = m_sprite.Pixels()[i] == kColourKey;
        m_mask.Pixels()[i] = transparent ? 0xFFFF : 0x0000;
        // Drawing computes (d & mask) | sprite, so a key left in the sprite would be ORed over the
        // destination that the mask keeps.
        if (transparent) {
            m_sprite.Pixels()[i] = 0;
        }
    }
    return true;
}

/*
====================
MaskedGlyph::Draw
====================
*/
void MaskedGlyph::Draw(Surface* target, int x, int y, int alpha) const
{
    if (target != nullptr && alpha > 0) {
        target->BlitAndOr(m_sprite, m_mask, x, y);
    }
}
