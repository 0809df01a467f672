// PropertyList: a small ordered list of (key, value, integer) triples that stores itself through a Stream. The game
// keeps its roster of player entries in one; new keys go to the end and the oldest triple goes first when full.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/StringArray.h"
#include "engine/platform/Serializable.h"

class PropertyList : public Serializable {
public:
    static const int32_t kVersion = 2;

                    PropertyList() {}
                    ~PropertyList() override {}

    // Version 2, then keys, values and integers as counted arrays. Bytes moved, or -1 for a record of another
    // version (the list keeps its contents) or a stream that ran out.
    int             Serialize(Stream& stream) override;

    void            Set(const String& key, const String& value, int32_t n, int maxCount);
    void            SetAt(int index, const String& key, const String& value, int32_t n, int minCount);
    void            SetKeyAt(int index, const String& key);
    void            SetValueAt(int index, const String& value);
    void            SetIntAt(int index, int32_t n);

    int             Count() const { return m_keys.Count(); }
    String          KeyAt(int index) const;
    String          ValueAt(int index) const;
    int32_t         IntAt(int index) const;

private:
    bool            InRange(int index) const { return index >= 0 && index < m_keys.Count() &&
                                                      index < m_values.Count() && index < m_ints.Count(); }
    void            Append(const String& key, const String& value, int32_t n);

    StringArray         m_keys;
    StringArray         m_values;
    GrowArray<int32_t>  m_ints;
};
