// GlyphSprite: a glyph cell made into a sprite of its own, for fonts that draw through pre-built glyphs instead of
// rectangle blits from the strip: CopyGlyph, MaskedGlyph, RunGlyph and PixelListGlyph.
#pragma once

class Surface;

class GlyphSprite {
public:
    virtual         ~GlyphSprite() {}
    // Takes the cell (x, y, width, height) of the source; false when it cannot be had.
    virtual bool    Build(const Surface& source, int x, int y, int width, int height) = 0;
    virtual void    Draw(Surface* target, int x, int y, int alpha) const = 0;
};
