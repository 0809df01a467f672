// ControlMap: the table of rebindable actions (name, key code, flags), the names keys are shown by, and the
// "controls.dat" record of the keys and flags.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"
#include "engine/core/StringArray.h"
#include "engine/platform/Serializable.h"

const int32_t kControlFixed = 1;      // action flag: the action cannot be rebound

class ControlMap : public Serializable {
public:
                ControlMap();
                ~ControlMap() override;

    bool        AddAction(const char* name, int32_t key, int32_t flags);   // true when all four lists grew
    void        ClearActions();
    void        AddKeyName(int32_t key, const char* name);
    void        ClearKeyNames();
    int32_t     ActionKey(int index) const;         // m_noKey (0) for an index without a key entry
    String      KeyName(int32_t key) const;         // the table's name, else a number or the character
    const char* ActionNameForKey(int32_t key) const; // first action bound to the key, null when none
    int         ActionIndexForKey(int32_t key) const; // its index, -1 when none

    // Version 1, then the counted key array and the counted flag array. Reading replaces both only when the
    // whole record was read; a rejected version or a short record fails (-1) and the table stays as it was.
    int         Serialize(Stream& stream) override;

    int32_t     m_noKey;
    StringArray m_actionNames;
    GrowArray<int32_t> m_actionKeys;                // -1: unassigned
    GrowArray<int32_t> m_actionFlags;               // kControlFixed
    GrowArray<int32_t> m_keyCodes;                  // the key-name table
    StringArray m_keyNames;
    uint8_t     m_numericNames;                     // keys without a table name shown as decimal numbers
    GrowArray<int32_t> m_actionStates;              // one 0 per action
};
