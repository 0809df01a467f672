// HighScoreTable: a top list of names with integer values, largest first, cut to a maximum count; stored inside
// "settings.dat". g_highScores holds the average points per tank of human teams, g_highKills the kill totals.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/StringArray.h"
#include "engine/platform/Serializable.h"

class HighScoreTable : public Serializable {
public:
                HighScoreTable();
                ~HighScoreTable() override;

    // int32 version 1, int32 0, the names, the values. Reading a table of another version, or one cut short,
    // fails (-1) and keeps the entries; afterwards the table is trimmed.
    int         Serialize(Stream& stream) override;
    void        Trim();                                     // drops the entries from the maximum count on
    void        Insert(const char* name, int32_t value);    // ahead of older entries of the same value
    void        AddToTotal(const char* name, int32_t value);
    void        SetMaxCount(int32_t count) { m_maxCount = count; }

    int         Count() const { return m_values.Count(); }

    StringArray m_names;
    GrowArray<int32_t> m_values;                            // m_values[i] belongs to m_names[i]
    int32_t     m_maxCount;
};

extern HighScoreTable g_highScores;
extern HighScoreTable g_highKills;
