// OptionsMenu: pages of typed items bound to fields the caller owns. Steps those fields in place within their
// range, keeps each item's value text, reports every action and change through one callback (and an optional
// listener), and draws the current page and answers stylus taps, cursor keys and keypad shortcuts.
#pragma once
#include <cstdint>
#include "engine/core/GrowArray.h"
#include "engine/core/String.h"
#include "engine/gui/OptionItem.h"
#include "engine/gui/OptionItemRecord.h"
#include "engine/gui/OptionPage.h"
#include "engine/gui/OptionsListener.h"

class BitmapFont;
class Surface;

typedef void (*OptionsCallback)(OptionsMenu* menu, void* context, int32_t key, const String& pageTitle,
                                const String& pageHelp, OptionItem* item);

class OptionsMenu {
public:
                OptionsMenu();
                ~OptionsMenu();
                OptionsMenu(const OptionsMenu&) = delete;
    OptionsMenu& operator=(const OptionsMenu&) = delete;

    void        RemoveAll();                        // every item and page; captions back to "ON" / "OFF"
    void        SetCallback(OptionsCallback callback, void* context, OptionsListener* listener);

    // Building: pages in order, each followed by its items (appended to the last page).
    void        AddPage(String title, String description);
    bool        AddItem(OptionItemRecord record);
    bool        InsertItem(int page, int index, const String& name, const String& help, OptionType type,
                           void* field, int32_t minimum, int32_t maximum, int32_t step, const String& format);
    bool        RemoveItem(int page, int item);
    void        AddValueName(int page, int item, const char* name);
    void        SetOnOffCaptions(const char* on, const char* off);

    // Selection.
    void        SelectPage(int page);
    void        SelectItem(int item);
    void        NextItem();                         // after the last item nothing, then item 0
    void        PreviousItem();                     // before item 0 (or nothing) the last item
    int         CurrentPage() const { return m_page; }
    int         CurrentItem() const { return m_item; }
    int         PageCount() const { return m_pages.Count(); }
    int         ItemCount(int page) const;          // 0 out of range
    bool        IsCurrentPage(const char* title) const;
    int         FindItem(int page, const char* title) const;
    OptionItem* Item(int page, int item) const;     // null out of range

    // Values.
    void        ChangeValue(int page, int item, bool up);
    void        RefreshValueText(int page, int item);
    void        RefreshCurrent() { RefreshValueText(m_page, m_item); }
    void        ChangeCurrent(int32_t key, int32_t decrementKey);
    void        Notify(int32_t key);
    bool        IsValueItem(int page, int item) const;
    const char* ItemName(int page, int item) const;
    const char* ItemHelp(int page, int item) const;
    const char* ItemValueText(int page, int item) const;

    // Drawing and input (OptionsMenu_Draw.cpp).
    void        Draw(Surface* dst, BitmapFont* itemFont, BitmapFont* descFont, int yOffset, int margin, int boxed,
                     int descY, int selectionStyle, bool keypadLabels);
    bool        Tap(Surface* dst, BitmapFont* itemFont, int x, int y, int pressed, int yOffset, int margin);
    bool        KeypadKey(int32_t key);
    void        DrawDefault();
    bool        TapDefault(int x, int y, int pressed);

    void        ExportHtml(String& out) const;

    Surface*            m_drawTarget;
    BitmapFont*         m_itemFont;
    BitmapFont*         m_descFont;
    int32_t             m_yOffset;
    int32_t             m_xMargin;
    int32_t             m_boxed;
    int32_t             m_descY;
    int32_t             m_selectionStyle;
    GrowArray<OptionPage> m_pages;
    int32_t             m_page;
    int32_t             m_item;
    OptionsCallback     m_callback;
    void*               m_context;
    String              m_onCaption;
    String              m_offCaption;
    OptionsListener*    m_listener;

private:
    void        Validate();
    int         Top(int height, int rowH, int n, int yOffset) const;
    bool        AppendItem(int page, int index, OptionItem* item);
};
