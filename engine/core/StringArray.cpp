// StringArray: lookups over a GrowArray of Strings.
#include "engine/core/StringArray.h"

int StringArray::IndexOf(const String& text) const {
    for (int i = 0; i < m_count; ++i)
        if (m_data[i] == text)
            return i;
    return -1;
}
