// OptionsMenu: drawing the current page, stylus taps on its rows and the keypad shortcuts.
#include "engine/gui/OptionsMenu.h"

#include <cstdio>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "host/Keys.h"

// Top of the first row: the page is centred on the surface, two rows below the middle, moved by the offset.
int OptionsMenu::Top(int height, int rowH, int n, int yOffset) const
{
    // With a height of 240, five rows of 16 and no offset, the first row starts at 120 - 40 + 32 =
    // 112. Draw and Tap both use this, so they must be given the same offset and font for taps to
    // hit the rows as drawn.
    return height / 2 - (rowH * n) / 2 + 2 * rowH + yOffset;
}

// Layers go down in order: box, then for each row the selection bar, name, value and label, so the
// bar lies beneath the text of its row.
void OptionsMenu::Draw(Surface* dst, BitmapFont* itemFont, BitmapFont* descFont, int yOffset, int margin, int boxed,
                       int descY, int selectionStyle, bool keypadLabels)
{
    if (!dst || !itemFont || m_pages.Count() == 0)
        return;
    Validate();
    const OptionPage& page = m_pages[m_page];
    const int n = page.m_items.Count();
    const int W = dst->Width();
    const int H = dst->Height();
    const int rowH = itemFont->LineHeight();
    const int descH = descFont ? descFont->LineHeight() : 0;
    const int half = rowH / 2;
    const int top = Top(H, rowH, n, yOffset);

    if (boxed == 1) {
        // The box's sides come from the vertical offset, as the menu screens were laid out with it.
        dst->FillRect(yOffset - half, top - half, W - yOffset + half, top + rowH * n + half, 0x0000, 128);
        dst->FrameRect(yOffset - half, top - half, W - yOffset + half, top + rowH * n + half, 0xFFFF, 128);
    }
    // Left until after the box, so that an empty page still shows its frame.
    if (n < 1)
        return;

    // The width of the arrow text is kept free at both sides, so names and values clear the arrows
    // or keypad labels drawn at the margin.
    const int arrow = itemFont->TextWidth(" < ");
    for (int i = 0; i < n; ++i) {
        const OptionItem* item = page.m_items[i];
        const int y = top + i * rowH;
        if (i == m_item) {
            // Help is shown for the selected row alone. A boxed menu clears the strip first, which
            // removes the help of the row selected before. Text that fits between half-row borders
            // is centred on one line, and longer text wraps between the same borders.
            if (!item->m_help.IsEmpty() && descFont) {
                if (boxed == 1)
                    dst->FillRect(0, descY, W, descY + descH, 0x0000, 255);
                if (descFont->TextWidth(item->m_help.c_str()) < W - 2 * half)
                    descFont->Draw(W / 2, descY, TextCentre, item->m_help.c_str());
                else
                    descFont->DrawWrappedText(dst, half, descY, W - half, H, 0, item->m_help.c_str(), nullptr,
                                              nullptr, -1);
            }
            const int s = descFont ? descFont->LineSpacing() : 0;
            const int x0 = margin - half + 1;
            const int x1 = W + half - margin - s / 2 - 1;
            switch (selectionStyle) {
            case 0:
                dst->InvertRect(margin - half, y, W - 2 * (margin - half), rowH);
                break;
            case 1:
                dst->FillRect(x0, y + s / 2, x1, y + rowH, 0xFFFF, 128);
                break;
            case 2:
                dst->FillRect(x0, y + s / 2, x1, y + rowH, 0x0000, 200);
                break;
            default:
                break;
            }
        }
        if (item->IsValue())
            itemFont->Draw(arrow + margin, y, 0, item->m_name.c_str());
        else
            itemFont->Draw(W / 2, y, TextCentre, item->m_name.c_str());
        if (!item->m_valueText.IsEmpty())
            itemFont->DrawText(dst, W - arrow - margin, y, TextRight, item->m_valueText.c_str());
        if (keypadLabels) {
            // These labels must agree with KeypadKey: rows 9, 10 and 11 answer to 0, * and #, and
            // rows 0 to 8 to the digits 1 to 9. Later rows are numbered on but have no key.
            char label[16];
            if (i == 9)
                snprintf(label, sizeof label, " 0");
            else if (i == 10)
                snprintf(label, sizeof label, " *");
            else if (i == 11)
                snprintf(label, sizeof label, " #");
            else
                snprintf(label, sizeof label, " %d", i + 1);
            itemFont->DrawText(dst, margin, y, 0, label);
        } else if (item->m_type == OptionInt || item->m_type == OptionFloat || item->m_type == OptionList) {
            itemFont->DrawText(dst, margin, y, 0, " <");
            itemFont->DrawText(dst, W - margin, y, TextRight, "> ");
        }
    }
}

// ================
// OptionsMenu::Tap
// Left half of a row steps down, right half up; only a press (pressed 1) steps. A font whose rows are less than
// a pixel high has no rows to hit.
// ================
bool OptionsMenu::Tap(Surface* dst, BitmapFont* itemFont, int x, int y, int pressed, int yOffset, int margin)
{
    if (!dst || m_pages.Count() == 0)
        return false;
    Validate();
    // Cleared before the hit test, so a tap beside the rows leaves nothing selected.
    m_item = -1;
    if (!itemFont)
        return false;
    const int rowH = itemFont->LineHeight();
    if (rowH < 1)
        return false;
    const int n = m_pages[m_page].m_items.Count();
    const int W = dst->Width();
    const int top = Top(dst->Height(), rowH, n, yOffset);
    if (x < margin || x >= W - margin || y < top || y >= top + rowH * n)
        return false;
    // The bounds test above keeps y - top from being negative and the quotient below n. With top
    // 112 and rows of 16, a tap at y 150 selects row 2.
    SelectItem((y - top) / rowH);
    // Any other pressed value moves the selection without stepping; true is returned only when a
    // row was acted on.
    if (pressed != 1)
        return false;
    // Equal arguments step down and different ones step up. On a surface 240 wide, x 119 steps
    // down and x 120 up. The callback gets key 1 either way.
    if (x < W / 2)
        ChangeCurrent(1, 1);
    else
        ChangeCurrent(1, -1);
    return true;
}

// A shortcut selects its row and acts on it at once, always stepping up, so a value reaches its
// lower settings by wrapping round. A key whose row does not exist returns false and leaves the
// selection alone.
bool OptionsMenu::KeypadKey(int32_t key)
{
    if (m_pages.Count() == 0)
        return false;
    Validate();
    const int n = m_pages[m_page].m_items.Count();
    int item = -1;
    // Key '3' gives row 2, provided the page has at least three items.
    if (key >= '1' && key <= '9' && key - '1' < n)
        item = key - '1';
    else if (key == '0' && n > 9)
        item = 9;
    else if (key == (int32_t)host::VK_F8 && n > 10)
        item = 10;
    else if (key == (int32_t)host::VK_F9 && n >= 12)
        item = 11;
    if (item < 0)
        return false;
    SelectItem(item);
    ChangeCurrent(1, -1);
    return true;
}

// Uses the same stored surface, font, offset and margin as TapDefault, which keeps the tapped rows
// in line with the drawn ones. Keypad labels are off here.
void OptionsMenu::DrawDefault()
{
    Draw(m_drawTarget, m_itemFont, m_descFont, m_yOffset, m_xMargin, m_boxed, m_descY, m_selectionStyle, false);
}

bool OptionsMenu::TapDefault(int x, int y, int pressed)
{
    return Tap(m_drawTarget, m_itemFont, x, y, pressed, m_yOffset, m_xMargin);
}
