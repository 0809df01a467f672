// OnScreenKeyboard: typing with the stylus. Draws the keyboard picture of the current layout (lower or upper case)
// and turns a tap into a character by finding the black separator pixels left and right of it on the tapped row.
#pragma once
#include <cstdint>

class Surface;

const int32_t kKeyBackspace = 8;
const int32_t kKeyEnter = 13;
const int32_t kKeySpace = 32;

class OnScreenKeyboard {
public:
                OnScreenKeyboard();

    void        SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height);
    void        Draw(Surface* dst, const Surface* lower, const Surface* upper) const;
    // The character of the key under the tap on the picture drawn at scale s, or -1 (no key, a separator, the
    // shift key, which toggles the layout). A scale below 1 gives -1.
    int32_t     KeyAt(int32_t tapX, int32_t tapY, const Surface* picture, int32_t scale);

    uint8_t     m_shift;            // 1: upper-case layout
    int32_t     m_x;
    int32_t     m_y;
    int32_t     m_width;
    int32_t     m_height;
};
