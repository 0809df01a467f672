// String: comparison rules, slicing, searching, and storage that is always exact.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/String.h"

TEST(String, EmptyStringsCompareEqualButAreNotOrderedAgainstText) {
    String a, b, x("x");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    EXPECT_FALSE(a < x);
    EXPECT_FALSE(a > x);
    EXPECT_FALSE(a <= x);
    EXPECT_FALSE(x <= a);
    EXPECT_TRUE(a != x);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(String("abc") < String("abd"));
}

TEST(String, EmptyEqualsNullPointerOnly) {
    String empty;
    EXPECT_TRUE(empty == (const char*)nullptr);
    EXPECT_FALSE(empty == "");
    EXPECT_TRUE(String("a") == "a");
    EXPECT_FALSE(String("a") == (const char*)nullptr);
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");
}

TEST(String, CountedConstructorKeepsOnlyTheBytesBeforeAnInnerZero) {
    const char block[] = {'a', 'b', 0, 'c', 'd'};
    String s(block, 5);
    EXPECT_EQ(s.Length(), 2);
    EXPECT_TRUE(s == "ab");
    String t;
    t.Assign(block, 5);
    EXPECT_EQ(t.Length(), 2);
    EXPECT_EQ(String("abcdef", 3).Length(), 3);
    EXPECT_TRUE(String((const char*)nullptr, 4).IsEmpty());
}

TEST(String, ReverseFindOfABackslash) {
    EXPECT_EQ(String("\\a\\b").ReverseFind("\\"), 2);
    EXPECT_EQ(String("\\a").ReverseFind("\\"), 0);
    EXPECT_EQ(String("ab").ReverseFind("\\"), -1);
    EXPECT_EQ(String("abab").ReverseFind("ab", 3), 0);  // a match must end by start
    EXPECT_EQ(String().ReverseFind("a"), -1);
}

TEST(String, FindTable) {
    struct Case { const char* text; const char* needle; int start; int expected; } cases[] = {
        {"hello", "l", 0, 2}, {"hello", "l", 3, 3}, {"hello", "l", -5, 2}, {"hello", "lo", 0, 3},
        {"hello", "x", 0, -1}, {"hello", "", 0, -1}, {"hello", nullptr, 0, -1}, {"hello", "o", 6, -1},
        {"", "a", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).Find(c.needle, c.start), c.expected) << c.text << " / " << (c.needle ? c.needle : "null");
}

TEST(String, MidAndErase) {
    String six("abcdef");
    EXPECT_TRUE(six.Mid(-2, 5) == "abc");
    EXPECT_TRUE(six.Mid(4, 10) == "ef");
    EXPECT_TRUE(six.Mid(6, 1).IsEmpty());
    String three("abc");
    three.Erase(10, 1);
    EXPECT_TRUE(three == "abc");
    three.Erase(1, 100);
    EXPECT_TRUE(three == "a");
    EXPECT_EQ(three.Length(), 1);
}

TEST(String, AppendingAndSelfReference) {
    String s("ab");
    s += s;
    EXPECT_TRUE(s == "abab");
    s += s.c_str() + 2;
    EXPECT_TRUE(s == "ababab");
    s += '\0';
    s += (const char*)nullptr;
    s += "";
    EXPECT_EQ(s.Length(), 6);
    String t = s + "!";
    EXPECT_TRUE(t == "ababab!");
    s = s;
    EXPECT_TRUE(s == "ababab");
    s = "";
    EXPECT_EQ(s.Data(), nullptr);
}

TEST(String, SetLengthZeroFreesAndGrowingZeroFills) {
    String s("abc");
    ASSERT_TRUE(s.SetLength(5));
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[5], 0);
    s.SetLength(0);
    EXPECT_EQ(s.Data(), nullptr);
}

TEST(String, CaseReplaceAndFields) {
    String s("Gui\\Arrow.BMP");
    s.MakeLower();
    EXPECT_TRUE(s == "gui\\arrow.bmp");
    EXPECT_EQ(s.ReplaceChar('\\', '/'), 1);
    EXPECT_TRUE(s == "gui/arrow.bmp");
    String r("aXbXXc");
    EXPECT_EQ(r.Replace("X", "YY"), 3);
    EXPECT_TRUE(r == "aYYbYYYYc");
    String f("a,b,,d");
    EXPECT_TRUE(f.Field(1, ',') == "b");
    EXPECT_TRUE(f.Field(2, ',').IsEmpty());
    EXPECT_TRUE(f.Field(-1, ',') == "d");
    EXPECT_TRUE(f.Field(4, ',').IsEmpty());
    String t("  \tx ");
    t.TrimLeft(" \t");
    EXPECT_TRUE(t == "x ");
}
