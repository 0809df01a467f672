// OptionsMenu: building the pages, the selection, stepping the bound fields and their value texts, notification.
#include "engine/gui/OptionsMenu.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// True when format holds exactly one conversion that takes an int (or a double when isFloat), with no '*' and no
// length modifier, so that handing it one argument of that type is well defined.
bool IsNumberFormat(const char* format, bool isFloat)
{
    // Walks the format once and stops at the first conversion that does not fit. "%5.1f m" passes
    // for a float and "%d%%" for an int, since a doubled percent takes no argument. "%ld" fails
    // because 'l' is not an accepted kind.
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        // A format ending inside a conversion is refused here, before the loop's own step could
        // carry p past the terminator.
        if (!*p)
            return false;
        const char* kinds = isFloat ? "fFeEgGaA" : "diuxXoc";
        bool known = false;
        for (const char* k = kinds; *k; ++k)
            known = known || *k == *p;
        if (!known)
            return false;
        ++conversions;
    }
    // No conversion at all is refused too, so an empty format makes FormatNumber use its plain
    // one.
    return conversions == 1;
}

// A number in the item's format; a format that does not fit its type falls back to a plain one rather than
// reading arguments that were never passed.
String FormatNumber(const String& format, OptionType type, double value)
{
    // Longer text is cut by snprintf to 127 characters and a terminator. An int32 value comes
    // through the double parameter unchanged, because a double holds every int32 exactly.
    char text[128];
    const bool isFloat = type == OptionFloat;
    const char* f = format.c_str();
    if (!IsNumberFormat(f, isFloat))
        f = isFloat ? "%g" : "%d";
    if (isFloat)
        snprintf(text, sizeof text, f, value);
    else
        snprintf(text, sizeof text, f, (int)value);
    return String(text);
}

} // namespace

// Starts with no page and nothing selected (item -1). The surface and fonts used by DrawDefault
// and TapDefault are null until the owner sets them, and both calls do nothing before that.
OptionsMenu::OptionsMenu()
    : m_drawTarget(nullptr), m_itemFont(nullptr), m_descFont(nullptr), m_yOffset(0), m_xMargin(0), m_boxed(0),
      m_descY(0), m_selectionStyle(0), m_page(0), m_item(-1), m_callback(nullptr), m_context(nullptr),
      m_onCaption("ON"), m_offCaption("OFF"), m_listener(nullptr)
{
}

OptionsMenu::~OptionsMenu()
{
    RemoveAll();
}

// Items are deleted before the pages that point to them are freed. The bound fields belong to the
// caller and are left alone, and the callback, context and listener stay set for the next build.
void OptionsMenu::RemoveAll()
{
    for (OptionPage& page : m_pages) {
        for (OptionItem* item : page.m_items)
            delete item;
    }
    m_pages.Free();
    m_page = 0;
    m_item = -1;
    m_onCaption = "ON";
    m_offCaption = "OFF";
}

// The same context pointer goes to the callback and to the listener; either of the two may be
// null, and Notify then skips it.
void OptionsMenu::SetCallback(OptionsCallback callback, void* context, OptionsListener* listener)
{
    m_callback = callback;
    m_context = context;
    m_listener = listener;
}

// The new page becomes the last one, which is where AddItem puts its items. Appending can move the
// pages, so a reference into m_pages must not be kept across this call.
void OptionsMenu::AddPage(String title, String description)
{
    OptionPage page;
    page.m_name = title;
    page.m_help = description;
    m_pages.Append(page);
}

// Takes ownership of the item: when the array cannot take it, it is deleted here and the caller
// must not touch it again. The value text is made at once, so a bound field must already be
// readable when its item is added.
bool OptionsMenu::AppendItem(int page, int index, OptionItem* item)
{
    GrowArray<OptionItem*>& items = m_pages[page].m_items;
    if (!items.InsertAt(item, index)) {
        delete item;
        return false;
    }
    RefreshValueText(page, index);
    return true;
}

bool OptionsMenu::AddItem(OptionItemRecord record)
{
    if (m_pages.Count() == 0)
        return false;
    OptionItem* item = new (std::nothrow) OptionItem;
    if (!item)
        return false;
    item->m_name = record.name;
    item->m_help = record.help;
    item->m_pageLink = record.pageLink;
    item->m_type = record.type;
    item->m_field = record.field;
    item->m_minimum = record.minimum;
    item->m_maximum = record.maximum;
    item->m_step = record.step;
    item->m_format = record.format;
    if (record.type == OptionList && record.valueNames) {
        // The range counts both ends: minimum 0 and maximum 2 read three names. The strings are
        // copied into the item, so the caller's array is not needed afterwards.
        const int n = (int)(record.maximum - record.minimum + 1.0f);
        // A null entry ends a short name array early instead of being read past.
        for (int i = 0; i < n && record.valueNames[i]; ++i)
            item->m_valueNames.Append(String(record.valueNames[i]));
    }
    const int page = m_pages.Count() - 1;
    return AppendItem(page, m_pages[page].m_items.Count(), item);
}

// An index equal to the item count appends. Neither a page link nor value names can be given here;
// a list gets its names afterwards through AddValueName and shows no text until it is next
// refreshed.
bool OptionsMenu::InsertItem(int page, int index, const String& name, const String& help, OptionType type,
                             void* field, int32_t minimum, int32_t maximum, int32_t step, const String& format)
{
    if (page < 0 || page >= m_pages.Count() || index < 0 || index > m_pages[page].m_items.Count())
        return false;
    OptionItem* item = new (std::nothrow) OptionItem;
    if (!item)
        return false;
    item->m_name = name;
    item->m_help = help;
    item->m_type = type;
    item->m_field = field;
    item->m_minimum = (float)minimum;
    item->m_maximum = (float)maximum;
    item->m_step = (float)step;
    item->m_format = format;
    return AppendItem(page, index, item);
}

// The pointer is deleted first and its slot closed right after, so no lookup can meet the dead
// item in between. The selection is kept by index: removing the selected row selects the one that
// moves up into its place, or nothing if it was the last.
bool OptionsMenu::RemoveItem(int page, int item)
{
    OptionItem* doomed = Item(page, item);
    if (!doomed)
        return false;
    delete doomed;
    m_pages[page].m_items.RemoveRange(item, 1);
    Validate();
    return true;
}

// The count is read before the append, so it is the index of the new name: in a list with minimum
// 0, the third name makes the maximum 2. Other item types are left unchanged.
void OptionsMenu::AddValueName(int page, int item, const char* name)
{
    OptionItem* it = Item(page, item);
    if (!it || it->m_type != OptionList)
        return;
    it->m_maximum = (float)it->m_valueNames.Count();
    it->m_valueNames.Append(String(name));
}

// Toggles keep a copy of their caption as value text, so the items of all pages are refreshed, not
// just those on view. RemoveAll restores the default captions, so call this after it when
// rebuilding.
void OptionsMenu::SetOnOffCaptions(const char* on, const char* off)
{
    m_onCaption = on;
    m_offCaption = off;
    for (int p = 0; p < m_pages.Count(); ++p) {
        for (int i = 0; i < m_pages[p].m_items.Count(); ++i)
            RefreshValueText(p, i);
    }
}

// ================
// OptionsMenu::Validate
// Keeps the current page a real one and the current item a row of it or -1.
// ================
void OptionsMenu::Validate()
{
    // Without pages there is nothing to clamp to and m_page stays as it is, which is why callers
    // check the page count before they index with it.
    const int pages = m_pages.Count();
    if (pages == 0)
        return;
    if (m_page < 0)
        m_page = 0;
    if (m_page >= pages)
        m_page = pages - 1;
    if (m_item < 0 || m_item >= m_pages[m_page].m_items.Count())
        m_item = -1;
}

// A page number out of range goes to the nearest page: 7 of 3 pages selects page 2. The value
// texts are made again because the caller may have changed the bound fields while another page was
// shown.
void OptionsMenu::SelectPage(int page)
{
    if (m_pages.Count() == 0)
        return;
    m_page = page;
    m_item = -1;
    Validate();
    for (int i = 0; i < m_pages[m_page].m_items.Count(); ++i)
        RefreshValueText(m_page, i);
}

void OptionsMenu::SelectItem(int item)
{
    if (m_pages.Count() == 0)
        return;
    m_item = item;
    Validate();
}

void OptionsMenu::NextItem()
{
    if (m_pages.Count() == 0)
        return;
    // Stepping past the last row gives an index equal to the count, which Validate turns into -1.
    // With 3 items the selection runs 0, 1, 2, -1, 0.
    m_item = m_item < ItemCount(m_page) ? m_item + 1 : 0;
    Validate();
}

void OptionsMenu::PreviousItem()
{
    if (m_pages.Count() == 0)
        return;
    // Both row 0 and no selection go to the last row, so unlike NextItem this never stops at -1 on
    // a page with items.
    m_item = m_item > 0 ? m_item - 1 : ItemCount(m_page) - 1;
    Validate();
}

int OptionsMenu::ItemCount(int page) const
{
    return page >= 0 && page < m_pages.Count() ? m_pages[page].m_items.Count() : 0;
}

bool OptionsMenu::IsCurrentPage(const char* title) const
{
    return m_page >= 0 && m_page < m_pages.Count() && m_pages[m_page].m_name == title;
}

// Titles need not be unique; the first match wins, and a page out of range gives -1 because its
// item count is 0.
int OptionsMenu::FindItem(int page, const char* title) const
{
    for (int i = 0; i < ItemCount(page); ++i) {
        if (m_pages[page].m_items[i]->m_name == title)
            return i;
    }
    return -1;
}

// The pointer is lent: the menu still owns the item, and RemoveItem or RemoveAll ends its life.
OptionItem* OptionsMenu::Item(int page, int item) const
{
    if (page < 0 || page >= m_pages.Count() || item < 0 || item >= m_pages[page].m_items.Count())
        return nullptr;
    return m_pages[page].m_items[item];
}

// ================
// OptionsMenu::ChangeValue
// Past either end a value jumps to the other end exactly; the remainder of the step is not carried over.
// ================
void OptionsMenu::ChangeValue(int page, int item, bool up)
{
    OptionItem* it = Item(page, item);
    if (!it)
        return;
    // A link changes the page and clears the selection, whichever direction was asked for.
    if (it->m_type == OptionPageLink) {
        SelectPage(it->m_pageLink);
        return;
    }
    if (!it->m_field)
        return;
    // The type decides how the untyped field is read and written, so a field of another size than
    // its type calls for would damage the caller's memory. A toggle ignores the direction and
    // turns any nonzero value into 0.
    switch (it->m_type) {
    case OptionToggle: {
        uint8_t* flag = static_cast<uint8_t*>(it->m_field);
        *flag = *flag == 0 ? 1 : 0;
        break;
    }
    case OptionFloat: {
        float* value = static_cast<float*>(it->m_field);
        if (up) {
            *value += it->m_step;
            // Only the end being moved towards is tested. With a range of 0 to 1 and a step of
            // 0.25, going up from 1 gives 1.25 and so 0.
            if (*value > it->m_maximum)
                *value = it->m_minimum;
        } else {
            *value -= it->m_step;
            if (*value < it->m_minimum)
                *value = it->m_maximum;
        }
        break;
    }
    case OptionInt:
    case OptionList: {
        int32_t* value = static_cast<int32_t*>(it->m_field);
        const int32_t step = (int32_t)it->m_step;
        const int32_t minimum = (int32_t)it->m_minimum;
        const int32_t maximum = (int32_t)it->m_maximum;
        // In 64 bits so that a field near the ends of int32 cannot overflow on its way past the range.
        int64_t next = (int64_t)*value + (up ? step : -(int64_t)step);
        // With a range of 1 to 10 and a step of 4, going up from 9 reaches 13 and lands on 1;
        // going down from 3 reaches -1 and lands on 10.
        if (up && next > maximum)
            next = minimum;
        else if (!up && next < minimum)
            next = maximum;
        *value = (int32_t)next;
        break;
    }
    default:
        break;
    }
}

// The drawn text is a stored copy, so code that writes a bound field directly must call this
// before the change shows. A value item without a field keeps the text it has.
void OptionsMenu::RefreshValueText(int page, int item)
{
    OptionItem* it = Item(page, item);
    if (!it || (it->IsValue() && !it->m_field))
        return;
    switch (it->m_type) {
    case OptionToggle:
        it->m_valueText = *static_cast<const uint8_t*>(it->m_field) ? m_onCaption : m_offCaption;
        break;
    case OptionInt:
        it->m_valueText = FormatNumber(it->m_format, OptionInt, *static_cast<const int32_t*>(it->m_field));
        break;
    case OptionFloat:
        it->m_valueText = FormatNumber(it->m_format, OptionFloat, *static_cast<const float*>(it->m_field));
        break;
    case OptionList: {
        // The minimum is taken off to get the name's index: with minimum 1, a field of 3 shows the
        // third name. Out of range, a text already present is left standing.
        const int64_t index = (int64_t)*static_cast<const int32_t*>(it->m_field) - (int32_t)it->m_minimum;
        const int count = it->m_valueNames.Count();
        if (index >= 0 && index < count)
            it->m_valueText = it->m_valueNames[(int)index];
        else if (it->m_valueText.Length() == 0 && count > 0)
            // A list narrower than its field (the server's land sizes) never shows a blank: the nearest end is the
            // value the field is clamped to when it is used.
            it->m_valueText = it->m_valueNames[index < 0 ? 0 : count - 1];
        break;
    }
    default:
        break;
    }
}

// The order matters: the field is stepped, then its text is made, so the callback sees both up to
// date. Page and item are copied first because a page link changes them. Following a link leaves
// nothing selected, so Notify then reports nothing.
void OptionsMenu::ChangeCurrent(int32_t key, int32_t decrementKey)
{
    const int page = m_page;
    const int item = m_item;
    ChangeValue(page, item, key != decrementKey);
    RefreshValueText(page, item);
    Notify(key);
}

// An action is reported just like a changed value, with its item telling the two apart. Without a
// selected item neither the callback nor the listener is called.
void OptionsMenu::Notify(int32_t key)
{
    OptionItem* item = Item(m_page, m_item);
    if (!item)
        return;
    const OptionPage& page = m_pages[m_page];
    if (m_callback)
        m_callback(this, m_context, key, page.m_name, page.m_help, item);
    // The callback may have rebuilt or left the page; the listener hears of the item only if it is still current.
    item = Item(m_page, m_item);
    if (m_listener && item)
        m_listener->OnOptionChanged(this, m_context, key, m_pages[m_page].m_name, m_pages[m_page].m_help, item);
}

bool OptionsMenu::IsValueItem(int page, int item) const
{
    const OptionItem* it = Item(page, item);
    return it && it->m_type != OptionAction && it->m_type != OptionPageLink;
}

// The returned text lives in the item and goes with it; a row that does not exist gives null, as
// it does for the help and value texts below.
const char* OptionsMenu::ItemName(int page, int item) const
{
    const OptionItem* it = Item(page, item);
    return it ? it->m_name.Data() : nullptr;
}

const char* OptionsMenu::ItemHelp(int page, int item) const
{
    const OptionItem* it = Item(page, item);
    return it ? it->m_help.Data() : nullptr;
}

const char* OptionsMenu::ItemValueText(int page, int item) const
{
    const OptionItem* it = Item(page, item);
    return it ? it->m_valueText.Data() : nullptr;
}

// Appends to what out already holds. An int item from 1 to 10 with format "%d" gets the range "1
// to 10"; actions and page links get an empty range cell.
void OptionsMenu::ExportHtml(String& out) const
{
    for (const OptionPage& page : m_pages) {
        for (const OptionItem* item : page.m_items) {
            String range;
            if (item->m_type == OptionToggle) {
                range = "On Off";
            } else if (item->m_type == OptionInt || item->m_type == OptionFloat) {
                range = FormatNumber(item->m_format, item->m_type, item->m_minimum);
                range += " to ";
                range += FormatNumber(item->m_format, item->m_type, item->m_maximum);
            } else if (item->m_type == OptionList) {
                for (const String& name : item->m_valueNames) {
                    range += name;
                    range += ", ";
                }
            }
            out += "<tr><td>";
            out += item->m_name;
            out += "</td><td>";
            out += item->m_help;
            out += "</td><td>";
            out += range;
            out += "</td></tr>\n";
        }
        out += "\n";
    }
}
