// RunGlyph: a glyph sprite kept as the spans of non-key pixels of each row, so drawing touches only the glyph's
// own pixels; clipped to the target's clip rectangle, blended below alpha 255.
#pragma once
#include <cstdint>
#include "engine/core/GrowArray.h"
#include "engine/graphics/GlyphSprite.h"

class RunGlyph : public GlyphSprite {
public:
    bool            Build(const Surface& source, int x, int y, int width, int height) override;
    void            Draw(Surface* target, int x, int y, int alpha) const override;

private:
    struct Run {
        int16_t     x;
        int16_t     y;
        int16_t     length;
        int32_t     first;          // index of its first pixel in m_pixels
    };
    GrowArray<Run>      m_runs;
    GrowArray<uint16_t> m_pixels;
};
