// FontStyle: the draw settings of a BitmapFont (mode, shadow, colours, pattern) taken as one block, so a caller can
// put its own look on a shared font and give the font's own back afterwards.
#pragma once
#include <cstdint>

class Surface;

struct FontStyle {
    uint32_t        drawMode = 0;           // FontDrawMode
    uint8_t         shadow = 0;             // shadow on (FontOpaque: fill the letter-spacing gap)
    int32_t         shadowDx = 1;
    int32_t         shadowDy = 1;
    uint16_t        shadowColour = 0x0000;
    uint16_t        textColour = 0xFFFF;    // FontTinted
    const Surface*  pattern = nullptr;      // FontPatterned: shown through the glyphs, the strip's size
};
