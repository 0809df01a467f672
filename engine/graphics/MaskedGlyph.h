// MaskedGlyph: a glyph sprite kept as a picture and a mask and drawn with one AND/OR pass: the mask keeps the
// destination where the cell is transparent, the picture (black there) adds the glyph's own pixels. Always opaque.
#pragma once
#include "engine/graphics/GlyphSprite.h"
#include "engine/graphics/Surface.h"

class MaskedGlyph : public GlyphSprite {
public:
    bool            Build(const Surface& source, int x, int y, int width, int height) override;
    void            Draw(Surface* target, int x, int y, int alpha) const override;   // alpha 0: nothing

private:
    Surface         m_sprite;       // the cell, 0 where transparent
    Surface         m_mask;         // 0xFFFF where transparent, 0 elsewhere
};
