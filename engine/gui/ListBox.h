// ListBox: a scrolling list of numbered rows (text, optional icon, one value for the owner) drawn into a rectangle
// with a font, with one selected row kept in view. The arrow look uses its top and bottom rows as scroll buttons;
// the plain look is a bare column of rows.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"
#include "engine/core/StringArray.h"

class BitmapFont;
class Surface;

// HitTest answers besides a row index.
const int32_t ListBoxMiss = -1;
const int32_t ListBoxUp = -2;
const int32_t ListBoxDown = -3;

class ListBox {
public:
                ListBox();
                ~ListBox();

    void        SetLayout(Surface* target, BitmapFont* font, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t frameExtra, int32_t textDy);
    void        SetColours(uint16_t background, uint16_t more, uint16_t frame);
    void        SetPlain(bool plain) { m_plain = plain ? 1 : 0; }

    bool        AddItem(const String& text, Surface* icon, uint32_t value);
    void        RemoveAt(int32_t index);
    void        Clear();
    void        SetItemCount(int32_t n);               // rows beyond n are dropped
    int32_t     Count() const { return m_texts.Count(); }
    const String& TextAt(int32_t index) const { return m_texts[index]; }
    uint32_t    ValueAt(int32_t index) const { return m_values[index]; }

    void        SetSelection(int32_t index);           // clamped into -1 .. count - 1
    int32_t     Selection() const { return m_selection; }
    void        SelectPrevious();                      // from the first row or none to the last
    void        SelectNext();                          // from the last row to the first
    void        SetFirstVisible(int32_t index);
    int32_t     FirstVisible() const { return m_first; }

    void        Draw();
    // A row index (selecting it), ListBoxUp / ListBoxDown for the arrow rows, ListBoxMiss outside or past the rows.
    int32_t     HitTest(int32_t x, int32_t y);
    int32_t     ItemRows() const;                      // rows that show items: two fewer with the arrow rows

    int32_t                 m_first;
    int32_t                 m_selection;
    StringArray             m_texts;
    GrowArray<uint32_t>     m_values;
    GrowArray<Surface*>     m_icons;           // not owned; null: no icon
    int32_t                 m_x;
    int32_t                 m_y;
    int32_t                 m_width;
    int32_t                 m_height;
    uint8_t                 m_plain;
    int32_t                 m_frameExtra;
    int32_t                 m_textDy;
    Surface*                m_target;
    BitmapFont*             m_font;
    int32_t                 m_textFlags;
    uint8_t                 m_autoScroll;
    uint16_t                m_background;
    uint16_t                m_moreColour;
    uint16_t                m_frameColour;

private:
    int32_t     RowHeight() const;                     // 0 without a usable font
    void        ClampPositions();
    void        DrawRow(int32_t index, int32_t top, int32_t textY);

                ListBox(const ListBox&) = delete;
    ListBox&    operator=(const ListBox&) = delete;
};
