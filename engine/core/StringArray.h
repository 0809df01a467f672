// StringArray: the GrowArray of Strings used for text lines, table columns, name lists and menu choices.
// On a Stream it is an int32 count followed by the strings, each as its characters and a 0 byte.
#pragma once
#include "engine/core/GrowArray.h"
#include "engine/core/String.h"

class StringArray : public GrowArray<String> {
public:
    int         IndexOf(const String& text) const;      // first element equal by String::operator==, or -1
    int         IndexOf(const char* text) const { return IndexOf(String(text)); }
};
