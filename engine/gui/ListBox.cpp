// ListBox: rows, selection, scrolling, drawing and hit testing.
#include "engine/gui/ListBox.h"

#include <algorithm>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"

// Keeps rows in three parallel arrays, with the first visible row and the selection as indices
// into them. Draw scrolls the first row to follow the selection, and HitTest turns a point back
// into a row using that same first row, so taps match what was last drawn. Layout, with a target
// and a font, has to be set before either does anything useful. Taps change only the selection;
// the picture follows at the next Draw.
ListBox::ListBox()
    : m_first(0), m_selection(-1), m_x(0), m_y(0), m_width(0), m_height(0), m_plain(0), m_frameExtra(0),
      m_textDy(0), m_target(nullptr), m_font(nullptr), m_textFlags(0), m_autoScroll(1), m_background(0),
      m_moreColour(0), m_frameColour(0)
{
}

ListBox::~ListBox()
{
    Clear();
}

// The surface and font pointers are kept for later calls, so both must stay valid while the list
// is drawn or hit-tested.
void ListBox::SetLayout(Surface* target, BitmapFont* font, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t frameExtra, int32_t textDy)
{
    m_target = target;
    m_font = font;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_frameExtra = frameExtra;
    m_textDy = textDy;
}

void ListBox::SetColours(uint16_t background, uint16_t more, uint16_t frame)
{
    m_background = background;
    m_moreColour = more;
    m_frameColour = frame;
}

bool ListBox::AddItem(const String& text, Surface* icon, uint32_t value)
{
    // the three arrays keep one count: undo a partial append
    const int32_t n = Count();
    if (m_texts.Append(text) && m_values.Append(value) && m_icons.Append(icon)) {
        return true;
    }
    SetItemCount(n);
    return false;
}

// Called after rows go away. While rows remain, a selection of -1 becomes row 0; an empty list
// goes back to first row 0 and no selection.
void ListBox::ClampPositions()
{
    const int32_t n = Count();
    if (n == 0) {
        m_first = 0;
        m_selection = -1;
        return;
    }
    m_selection = std::min(std::max(m_selection, 0), n - 1);
    m_first = std::min(std::max(m_first, 0), n - 1);
}

void ListBox::RemoveAt(int32_t index)
{
    if (index < 0 || index >= Count()) {
        return;
    }
    m_texts.RemoveRange(index, 1);
    m_values.RemoveRange(index, 1);
    m_icons.RemoveRange(index, 1);
    // With 3 rows and row 2 selected, removing row 2 moves the selection to row 1.
    ClampPositions();
}

void ListBox::Clear()
{
    m_texts.Free();
    m_values.Free();
    m_icons.Free();
    m_first = 0;
    m_selection = -1;
}

void ListBox::SetItemCount(int32_t n)
{
    n = std::max(n, 0);
    m_texts.SetCapacity(n, true);
    m_values.SetCapacity(n, true);
    m_icons.SetCapacity(n, true);
    // a selection or first row among the dropped rows would point past the list
    const int32_t count = Count();
    // When no rows are left, count - 1 is -1, which is also the mark for no selection.
    if (m_selection >= count) {
        m_selection = count - 1;
    }
    if (m_first >= count) {
        m_first = std::max(count - 1, 0);
    }
}

void ListBox::SetSelection(int32_t index)
{
    // Stored as given: drawing, taps and stepping all cope with a selection outside the rows.
    m_selection = Count() == 0 ? -1 : index;
}

void ListBox::SelectPrevious()
{
    // On an empty list Count() - 1 gives -1, so no separate check is needed.
    m_selection = m_selection <= 0 ? Count() - 1 : m_selection - 1;
}

void ListBox::SelectNext()
{
    // Without this check an empty list would select row 0, because -1 >= -1 takes the wrapping
    // branch.
    if (Count() == 0) {
        m_selection = -1;
        return;
    }
    m_selection = m_selection >= Count() - 1 ? 0 : m_selection + 1;
}

void ListBox::SetFirstVisible(int32_t index)
{
    // With auto-scroll on, the next Draw may move this again to bring the selection into view.
    m_first = Count() == 0 ? 0 : std::min(std::max(index, 0), Count() - 1);
}

// Folds a missing font and a line height below 1 into 0, which callers must test before dividing
// by the result.
int32_t ListBox::RowHeight() const
{
    const int32_t rowH = m_font ? m_font->LineHeight() : 0;
    return rowH >= 1 ? rowH : 0;
}

// ================
// ListBox::DrawRow
// ================
void ListBox::DrawRow(int32_t index, int32_t top, int32_t textY)
{
    int32_t textX = m_x + 3;
    const Surface* icon = m_icons[index];
    if (icon) {
        m_target->Blit(*icon, m_x + 3, top + 1);
        // An icon 16 pixels wide puts the text at m_x + 22: 3 before the icon, 16 for it and 3
        // after.
        textX += icon->Width() + 3;
    }
    // Rows are numbered from 1 on screen, though indices start at 0.
    m_font->PrintTo(m_target, textX, textY, uint32_t(m_textFlags), "%d. %s", index + 1, m_texts[index].c_str());
}

// ================
// ListBox::Draw
// ================
void ListBox::Draw()
{
    const int32_t rowH = RowHeight();
    if (!m_target || rowH == 0) {
        return;             // no rows to divide the rectangle into
    }
    m_font->SetTarget(m_target);
    const int32_t rows = m_height / rowH;
    const int32_t count = Count();
    const int32_t x0 = m_x, y0 = m_y, x1 = m_x + m_width, y1 = m_y + m_height;

    if (m_plain) {
        if (m_autoScroll && m_selection >= 0) {
            if (m_selection < m_first) {
                m_first = m_selection;
            }
            // With 5 rows, first row 0 and selection 7, the first row becomes 3 and rows 3 to 7
            // show, the selection at the bottom.
            if (m_selection >= m_first + rows) {
                m_first = m_selection - rows + 1;
            }
        }
        m_target->FillRect(x0, y0, x1, y1, m_background, 255);
        const int32_t last = std::min(m_first + rows, count);
        for (int32_t i = m_first; i < last; ++i) {
            const int32_t top = y0 + rowH * (i - m_first);
            DrawRow(i, top, top + m_textDy);
            if (i == m_selection) {
                m_target->FrameRect(x0, top, x1 + m_frameExtra, top + rowH + m_textDy, m_frameColour, 255);
            }
        }
        return;
    }

    if (m_autoScroll && m_selection >= 0) {
        if (m_selection < m_first) {
            m_first = m_selection;
        }
        // Two rows go to the arrows, so the last visible item is m_first + rows - 3. With 6 rows,
        // first row 0 and selection 4, the first row becomes 1 and items 1 to 4 show.
        if (m_selection > m_first + rows - 3) {
            m_first = m_selection - (rows - 2) + 1;
        }
    }
    const int32_t midTop = y0 + rowH;
    // Measured up from the lower edge, so pixels left over from the row division stay in the
    // middle: height 65 with 10-pixel rows puts items at 10 to 50 and the bottom strip at 55.
    const int32_t midBottom = y1 - rowH;
    m_target->FillRect(x0, y0, x1, midTop, m_first > 0 ? m_moreColour : m_background, 255);
    m_target->FillRect(x0, midTop, x1, midBottom, m_background, 255);
    // The strip takes the other colour while items remain below the last visible one: with 10
    // items, 6 rows and first row 0, 9 > 3 holds.
    m_target->FillRect(x0, midBottom, x1, y1, count - 1 > m_first + rows - 3 ? m_moreColour : m_background, 255);
    m_font->DrawText(m_target, x0 + m_width / 2, y0, TextCentre, "/\\");
    m_font->DrawText(m_target, x0 + m_width / 2, midBottom, TextCentre, "\\/");
    m_target->FrameRect(x0, y0, x1, midTop, 0x0000, 255);
    m_target->FrameRect(x0, midTop, x1, midBottom, 0x0000, 255);
    m_target->FrameRect(x0, midBottom, x1, y1, 0x0000, 255);
    const int32_t last = std::min(m_first + rows - 2, count);
    for (int32_t i = m_first; i < last; ++i) {
        const int32_t top = y0 + rowH * (1 + i - m_first);
        DrawRow(i, top, top);
        if (i == m_selection) {
            m_target->FrameRect(x0, top, x1, top + rowH, m_frameColour, 255);
        }
    }
}

// ================
// ListBox::ItemRows
// ================
int32_t ListBox::ItemRows() const
{
    const int32_t rowH = RowHeight();
    if (rowH == 0) {
        return 0;
    }
    const int32_t rows = m_height / rowH;
    // A height of fewer than two rows would go negative here, hence the floor of 0.
    return m_plain ? rows : std::max(rows - 2, 0);
}

// ================
// ListBox::HitTest
// ================
int32_t ListBox::HitTest(int32_t px, int32_t py)
{
    const int32_t rowH = RowHeight();
    const int32_t dx = px - m_x;
    const int32_t dy = py - m_y;
    // Negative offsets must be refused before the division, which truncates toward zero and would
    // put a point just above the list in row 0.
    if (rowH == 0 || dx < 0 || dx > m_width || dy < 0 || dy > m_height) {
        return ListBoxMiss;
    }
    const int32_t r = dy / rowH;
    const int32_t count = Count();
    if (m_plain) {
        const int32_t index = m_first + r;
        if (index >= count) {
            return ListBoxMiss;
        }
        m_selection = index;
        return index;
    }
    const int32_t rows = m_height / rowH;
    if (r == 0) {
        if (count > 0) {
            // Arrow taps move the selection by one and stop at the ends, unlike SelectPrevious and
            // SelectNext, which wrap. With nothing selected, either arrow selects row 0.
            m_selection = std::min(std::max(m_selection - 1, 0), count - 1);
        }
        return ListBoxUp;
    }
    // With 6 rows, r of 1 to 4 are items and 5 or more is the down arrow.
    if (r > rows - 2) {
        if (count > 0) {
            m_selection = std::min(std::max(m_selection + 1, 0), count - 1);
        }
        return ListBoxDown;
    }
    // Row 0 is the up arrow, so items start at r = 1: first row 3 and r = 2 give index 4.
    const int32_t index = m_first + r - 1;
    // A tap on the blank space below the last item leaves the selection alone.
    if (index >= count) {
        return ListBoxMiss;
    }
    m_selection = index;
    return index;
}
