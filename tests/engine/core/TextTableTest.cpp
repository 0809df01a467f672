// Text tables: fields, lines, blocks and key lookups of the data texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TextTable.h"

// Checks the text-table helpers on small literals, with expected results spelled out beside each
// input. Split turns the StringArray that SplitString fills into std::string values, so a whole
// field list compares in one expectation. The record, block and key tests call the helpers in the
// order a reader of such a text would: skip to the content, take a line or block, then move on.
// FindBlock writes into the text it searches, so its inputs are char arrays and the block's end
// must be restored before the next search.
static std::vector<std::string> Split(const char* text, const char* separator) {
    StringArray out;
    SplitString(text, separator, &out);
    std::vector<std::string> v;
    for (const String& s : out)
        v.push_back(s.c_str());
    return v;
}

TEST(TextTable, SplitStringTable) {
    using V = std::vector<std::string>;
    // The separator matches as a whole string: with ", " the text "one, two,three" splits once,
    // because its second comma has no blank after it.
    struct Case { const char* text; const char* sep; V expected; } cases[] = {
        {"a\tb\tc", "\t", V{"a", "b", "c"}},
        {"a\tb\t", "\t", V{"a", "b"}},          // a trailing separator adds no field
        {"\t\t", "\t", V{"", ""}},
        {"", "\t", V{}},
        {"\ta", "\t", V{"", "a"}},
        {"a\t\tb", "\t", V{"a", "", "b"}},
        {"one, two,three", ", ", V{"one", "two,three"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text, c.sep), c.expected) << "[" << c.text << "]";
    std::string longField(3000, 'x');
    EXPECT_EQ(Split((longField + "\ty").c_str(), "\t"), (V{longField, "y"}));
}

TEST(TextTable, CopyLineLimits) {
    char dest[kMaxTableLine + 1];
    std::string exact(kMaxTableLine, 'a');
    std::string over(kMaxTableLine + 1, 'b');
    EXPECT_EQ(CopyLine(exact.c_str(), dest, kMaxTableLine), kMaxTableLine);
    EXPECT_EQ(dest[kMaxTableLine], 0);
    EXPECT_EQ(CopyLine(over.c_str(), dest, kMaxTableLine), -1);
    EXPECT_EQ(CopyLine("ab\r\ncd", dest, kMaxTableLine), 2);
    EXPECT_STREQ(dest, "ab");
    EXPECT_EQ(CopyLine("\nx", dest, kMaxTableLine), 0);
    EXPECT_EQ(CopyLine("", dest, kMaxTableLine), 0);
}

TEST(TextTable, ReadingRecordsSkipsRunsOfLineEnds) {
    const char* body = " \r\nName\tPower\r\n\r\n\nShell\t10\rMissile\t20\n";
    const char* p = body;
    SkipBlanks(&p);
    SkipLineEnds(&p);
    char line[kMaxTableLine + 1];
    std::vector<std::string> lines;
    // CopyLine leaves p where it is, so the loop moves on by the copied length and then over the
    // line ends. Without SkipLineEnds the next copy would start at a line end and return 0, which
    // stops the loop after the first record.
    while (CopyLine(p, line, kMaxTableLine) > 0) {
        lines.push_back(line);
        p += strlen(line);
        SkipLineEnds(&p);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Name\tPower", "Shell\t10", "Missile\t20"}));
    const char* q = "first line\r\nsecond";
    SkipToNextLine(&q);
    EXPECT_STREQ(q, "second");
}

TEST(TextTable, FindBlockTerminatesInPlaceAndRestores) {
    char text[] = "LandTable { land } WeaponTable { weapons }";
    char* body = nullptr;
    char* end = nullptr;
    ASSERT_EQ(FindBlock(text, "LandTable", &body, &end), 0);
    EXPECT_STREQ(body, " land ");
    // The second block lies behind the written 0 until the first end is restored.
    char* body2 = nullptr;
    char* end2 = nullptr;
    EXPECT_EQ(FindBlock(text, "WeaponTable", &body2, &end2), -1);
    RestoreBlockEnd(end);
    ASSERT_EQ(FindBlock(text, "WeaponTable", &body2, &end2), 0);
    EXPECT_STREQ(body2, " weapons ");

    // The name is found as plain text: an earlier occurrence (here in a comment) decides where "{" is looked for.
    char commented[] = "# see WeaponTable\nLandTable { land }\nWeaponTable { weapons }";
    ASSERT_EQ(FindBlock(commented, "WeaponTable", &body, &end), 0);
    EXPECT_STREQ(body, " land ");

    char missingEnd[] = "Table { never closed";
    // A block without "}" is refused with -2 before anything is written, which the unchanged text
    // shows; -1 stands for a missing name or "{".
    EXPECT_EQ(FindBlock(missingEnd, "Table", &body, &end), -2);
    EXPECT_STREQ(missingEnd, "Table { never closed");
    char noBrace[] = "Table";
    EXPECT_EQ(FindBlock(noBrace, "Table", &body, &end), -1);
    EXPECT_EQ(FindBlock(noBrace, "Other", &body, &end), -1);
}

TEST(TextTable, KeyValues) {
    const char* text = "Gravity  9.81 \t\r\nName Big Tank\nCount x\n";
    char value[16];
    // The value runs to the line end, inner blank included: "Big Tank" is 8 characters, which is
    // also why a buffer of 4 gives -2 below.
    EXPECT_EQ(GetKeyValue(text, "Name", value, sizeof value), 8);
    EXPECT_STREQ(value, "Big Tank");
    float g = 0;
    EXPECT_EQ(GetKeyFloat(text, "Gravity", &g), 1);
    EXPECT_FLOAT_EQ(g, 9.81f);
    int n = 0;
    // The key exists but "x" is no number, hence -3 rather than the -1 of a missing key.
    EXPECT_EQ(GetKeyInt(text, "Count", &n), -3);
    EXPECT_EQ(GetKeyInt(text, "Missing", &n), -1);
    EXPECT_EQ(GetKeyValue(text, "Name", value, 4), -2);
    char swap[] = "a\\b\\c";
    EXPECT_EQ(ReplaceChars(swap, '\\', '/'), 2);
    EXPECT_STREQ(swap, "a/b/c");
}
