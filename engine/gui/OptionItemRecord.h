// OptionItemRecord: everything that describes a new options-menu item, handed to OptionsMenu::AddItem by value.
#pragma once
#include <cstdint>
#include "engine/core/String.h"
#include "engine/gui/OptionItem.h"

class OptionItemRecord {
public:
                OptionItemRecord() : pageLink(0), type(OptionAction), field(nullptr), minimum(0.0f),
                                     maximum(0.0f), step(0.0f), valueNames(nullptr) {}

    String              name;
    String              help;
    uint8_t             pageLink;
    OptionType          type;
    void*               field;
    float               minimum;
    float               maximum;
    float               step;
    String              format;
    const char* const*  valueNames;     // list items: maximum - minimum + 1 names
};
