// Panels: the stateless drawing helpers of the GUI, a bevelled grey push button with a centred caption and a frame
// of any size cut from a 3 x 3 skin picture, optionally with a tail piece pointing at something.
#pragma once
#include <cstdint>

class BitmapFont;
class Surface;

const uint16_t kButtonFace = 0x4208;
const uint16_t kButtonShadow = 0x2104;
const uint16_t kButtonHighlight = 0x630C;
const uint16_t kButtonFrame = 0x0000;

struct PanelRect {
    int32_t x0, y0, x1, y1;
};

// A button in x..x+width, y..y+height; greyed darkens it by half. The caption is plain text, never a format.
void DrawButton(Surface* dst, BitmapFont* font, int x, int y, int width, int height, const char* caption,
                bool greyed);
void DrawButtonRect(Surface* dst, BitmapFont* font, const PanelRect& rect, const char* caption, bool greyed);

// A 9-part panel over x0..x1, y0..y1. The tail (tailX, tailY; -1 for none) uses topTail when tailY lies above the
// panel and bottomTail when below. mw, mh: middle piece size in the skin, 0 for a third of it. keyed: the middle
// pieces are keyed too (corners and tails always are). A skin whose pieces come out empty draws nothing.
void DrawPanel(Surface* dst, const Surface* skin, const Surface* topTail, const Surface* bottomTail, int x0, int y0,
               int x1, int y1, int tailX, int tailY, uint8_t alpha, uint16_t key, bool keyed, int mw, int mh);

// One row of a panel: left corner, middle pieces (interrupted by the tail piece at tailOffset when there is one),
// right corner. mw must be at least 1.
void DrawPanelRow(const Surface* skin, Surface* dst, int skinX, int skinY, int x, int y, int cornerW, int rowH,
                  int mw, int panelW, uint8_t alpha, uint16_t key, bool keyed, int tailOffset,
                  const Surface* tail, int tailDy);
