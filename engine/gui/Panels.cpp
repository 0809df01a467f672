// Panels: buttons drawn from primitives and skinned 9-part panels.
#include "engine/gui/Panels.h"

#include <algorithm>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"

// ================
// DrawButton
// ================
void DrawButton(Surface* dst, BitmapFont* font, int x, int y, int w, int h, const char* caption, bool greyed)
{
    // Drawn from the inside out: face, shaded edges, corners, then the frame and caption. A null
    // font or caption leaves a plain button.
    if (!dst) {
        return;
    }
    dst->FillRect(x + 2, y + 2, x + w - 2, y + h - 2, kButtonFace, 255);
    dst->Line(x + 1, y + h - 2, x + w - 1, y + h - 2, kButtonShadow);
    dst->Line(x + w - 2, y + 1, x + w - 2, y + h - 2, kButtonShadow);
    dst->Line(x + 1, y + 1, x + w - 1, y + 1, kButtonHighlight);
    dst->Line(x + 1, y + 1, x + 1, y + h - 1, kButtonHighlight);
    // the two corners where highlight and shadow meet stay neutral
    dst->PutPixel(x + w - 2, y + 1, kButtonFace);
    dst->PutPixel(x + 1, y + h - 2, kButtonFace);
    dst->FrameRect(x, y, x + w, y + h, kButtonFrame, 255);
    if (font && caption) {
        // Centres the line height in the button and moves it down by half the line spacing: with h
        // 20, height 12 and spacing 2 the text starts at y + 5.
        font->DrawText(dst, x + w / 2, y + (h - font->LineHeight()) / 2 + font->LineSpacing() / 2, TextCentre,
                       caption);
    }
    // Comes last so that the dimming covers the caption and frame as well as the face.
    if (greyed) {
        dst->FillRect(x, y, x + w, y + h, 0x0000, 128);
    }
}

void DrawButtonRect(Surface* dst, BitmapFont* font, const PanelRect& rect, const char* caption, bool greyed)
{
    // Turns corners into a size: x0 10 and x1 70 give a width of 60.
    DrawButton(dst, font, rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0, caption, greyed);
}

// ================
// DrawPanelRow
// ================
void DrawPanelRow(const Surface* skin, Surface* dst, int skinX, int skinY, int x, int y, int cw, int rowH, int mw,
                  int pw, uint8_t alpha, uint16_t key, bool keyed, int tailOffset, const Surface* tail, int tailDy)
{
    if (!skin || !dst || mw < 1) {
        return;                 // an empty middle piece would never advance
    }
    // Each piece is cut from the skin at row skinY. The two end pieces are always drawn keyed,
    // whatever the keyed flag says; that flag governs just the middle.
    auto piece = [&](int sx, int sw, int dx, bool keyedPiece) {
        if (keyedPiece) {
            dst->BlitAlphaKeyedRect(*skin, sx, skinY, sw, rowH, dx, y, alpha, key);
        } else {
            dst->BlitAlphaRect(*skin, sx, skinY, sw, rowH, dx, y, alpha);
        }
    };
    // middle pieces from x + from up to x + to, the last one cut
    auto middle = [&](int from, int to) {
        // From 10 to 45 with mw 16, pieces start at 10, 26 and 42, and the last is cut to 3 pixels
        // so it does not run under the right end.
        for (int px = x + from; px < x + to; px += mw) {
            piece(skinX + cw, std::min(mw, x + to - px), px, keyed);
        }
    };
    piece(skinX, cw, x, true);
    if (tail) {
        // The middle stops where the tail begins and resumes mw further on, so the tail picture
        // has to fill a gap of exactly one middle piece.
        middle(cw, tailOffset);
        dst->BlitAlphaKeyed(*tail, x + tailOffset, y + tailDy, alpha, key);
        middle(tailOffset + mw, pw - cw);
    } else {
        middle(cw, pw - cw);
    }
    piece(skinX + cw + mw, cw, x + pw - cw, true);
}

// ================
// DrawPanel
// ================
void DrawPanel(Surface* dst, const Surface* skin, const Surface* topTail, const Surface* bottomTail, int x0, int y0,
               int x1, int y1, int tailX, int tailY, uint8_t alpha, uint16_t key, bool keyed, int mw, int mh)
{
    if (!dst || !skin) {
        return;
    }
    const int ws = skin->Width();
    const int hs = skin->Height();
    // Zero asks for thirds: a skin 48 wide gives middle pieces of 16 and corners of 16. Pixels
    // left over by the division go to the corners.
    if (mw == 0) {
        mw = ws / 3;
    }
    if (mh == 0) {
        mh = hs / 3;
    }
    const int cw = (ws - mw) / 2;
    const int ch = (hs - mh) / 2;
    // a skin under 3 pixels a side (or a piece larger than the skin) has no pieces to step by
    if (mw < 1 || mh < 1 || cw < 0 || ch < 0) {
        return;
    }
    const int pw = x1 - x0;
    const int ph = y1 - y0;

    const Surface* top = nullptr;
    const Surface* bottom = nullptr;
    int tailOffset = 0;
    // A coordinate of -1 in either direction means no tail. A point level with the panel, between
    // y0 and y1, gets none either.
    if (tailX != -1 && tailY != -1) {
        if (tailY < y0) {
            top = topTail;
        } else if (tailY > y1) {
            bottom = bottomTail;
        }
        // Keeps the tail off the corners, leaving two corner widths at the right for the tail and
        // the corner itself. With x0 10, x1 110, cw 16 and tailX 100 it starts at 78, an offset of
        // 68.
        const int tx = std::min(std::max(tailX, x0 + cw), x1 - 2 * cw);
        tailOffset = tx - x0;
    }

    // The top tail is raised by mh to stand above the panel, so its picture should be mh high to
    // meet the edge.
    DrawPanelRow(skin, dst, 0, 0, x0, y0, cw, ch, mw, pw, alpha, key, keyed, tailOffset, top, -mh);
    // The last row is cut to fit: with ph 100 and ch and mh 16, rows start at 16, 32, 48, 64 and
    // 80, the last one 4 high.
    for (int r = ch; r < ph - ch; r += mh) {
        DrawPanelRow(skin, dst, 0, ch, x0, y0 + r, cw, std::min(mh, ph - ch - r), mw, pw, alpha, key, keyed, 0,
                     nullptr, 0);
    }
    // Placed from y1 upwards, so the bottom edge is exact whatever the rows above were cut to. The
    // bottom tail starts level with this row and not below it.
    DrawPanelRow(skin, dst, 0, ch + mh, x0, y1 - ch, cw, ch, mw, pw, alpha, key, keyed, tailOffset, bottom, 0);
}
