// PixelListGlyph: a glyph sprite kept as the list of its opaque pixels and their bounds; suits thin glyphs whose
// cells are mostly key. Clipped to the target's clip rectangle, blended below alpha 255.
#pragma once
#include <cstdint>
#include "engine/core/GrowArray.h"
#include "engine/graphics/GlyphSprite.h"

class PixelListGlyph : public GlyphSprite {
public:
    bool            Build(const Surface& source, int x, int y, int width, int height) override;
    void            Draw(Surface* target, int x, int y, int alpha) const override;

private:
    struct Pixel {
        int16_t     x;
        int16_t     y;
        uint16_t    colour;
    };
    GrowArray<Pixel>    m_pixels;
    int16_t             m_left = 0;     // bounds of the pixels, right and bottom exclusive
    int16_t             m_top = 0;
    int16_t             m_right = 0;
    int16_t             m_bottom = 0;
};
