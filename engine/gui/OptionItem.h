// OptionItem: one row of an options page (an action, a value bound to a field of the caller, or a link to another
// page), with its title, description, the text its value is shown by, and the range it steps through.
#pragma once
#include <cstdint>
#include "engine/core/String.h"
#include "engine/core/StringArray.h"

enum OptionType : int32_t {
    OptionAction = 0,       // no value
    OptionToggle = 1,       // field: uint8_t, 0 or 1
    OptionInt = 2,          // field: int32_t
    OptionFloat = 3,        // field: float
    OptionList = 4,         // field: int32_t, minimum + index of the chosen value name
    OptionPageLink = 5      // no field; opens page m_pageLink
};

class OptionItem {
public:
                OptionItem() : m_pageLink(0), m_field(nullptr), m_minimum(0.0f), m_maximum(0.0f), m_step(0.0f),
                               m_type(OptionAction) {}

    bool        IsValue() const { return m_type >= OptionToggle && m_type <= OptionList; }

    String      m_name;
    String      m_help;
    String      m_valueText;
    String      m_format;
    StringArray m_valueNames;
    uint8_t     m_pageLink;
    void*       m_field;            // the caller's; never owned
    float       m_minimum;
    float       m_maximum;
    float       m_step;
    OptionType  m_type;
};
