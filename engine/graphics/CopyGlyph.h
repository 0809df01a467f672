// CopyGlyph: a glyph sprite that keeps its own copy of the cell and draws it keyed (0xF81F) at an alpha.
#pragma once
#include "engine/graphics/GlyphSprite.h"
#include "engine/graphics/Surface.h"

class CopyGlyph : public GlyphSprite {
public:
    bool            Build(const Surface& source, int x, int y, int width, int height) override;
    void            Draw(Surface* target, int x, int y, int alpha) const override;

private:
    Surface         m_cell;
};
