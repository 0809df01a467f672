// String: comparison rules, slicing, searching, and storage that is always exact.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/String.h"

// An empty string is neither below, above nor equal to a text, so a false < does not imply >=.
// Code that sorts or branches on these operators has to treat empty strings separately.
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
    // The cast selects the const char* comparison. An empty String has no storage and so equals a
    // null pointer, while a pointer to a zero-length text is not null and compares unequal;
    // IsEmpty is the test for emptiness.
    EXPECT_TRUE(empty == (const char*)nullptr);
    EXPECT_FALSE(empty == "");
    EXPECT_TRUE(String("a") == "a");
    EXPECT_FALSE(String("a") == (const char*)nullptr);
    EXPECT_EQ(empty.Data(), nullptr);
    // Data may be null but c_str never is here, so C functions that need a terminated text are
    // given c_str.
    EXPECT_STREQ(empty.c_str(), "");
}

TEST(String, CountedConstructorKeepsOnlyTheBytesBeforeAnInnerZero) {
    // The block has no closing zero, so the count of 5 is the limit of the read; the inner zero
    // ends the text earlier, at length 2.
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
    // The literal stands for the four characters \a\b, so the last backslash is at index 2.
    EXPECT_EQ(String("\\a\\b").ReverseFind("\\"), 2);
    EXPECT_EQ(String("\\a").ReverseFind("\\"), 0);
    EXPECT_EQ(String("ab").ReverseFind("\\"), -1);
    // The later match covers indexes 2 and 3 and ends at 4, past the start of 3, so the one at
    // index 0 is found.
    EXPECT_EQ(String("abab").ReverseFind("ab", 3), 0);  // a match must end by start
    EXPECT_EQ(String().ReverseFind("a"), -1);
}

TEST(String, FindTable) {
    // A negative start counts as 0, a start past the end finds nothing, and so does an empty or
    // null needle.
    struct Case { const char* text; const char* needle; int start; int expected; } cases[] = {
        {"hello", "l", 0, 2}, {"hello", "l", 3, 3}, {"hello", "l", -5, 2}, {"hello", "lo", 0, 3},
        {"hello", "x", 0, -1}, {"hello", "", 0, -1}, {"hello", nullptr, 0, -1}, {"hello", "o", 6, -1},
        {"", "a", 0, -1},
    };
    // Streaming a null char pointer is undefined, so the message puts a word in its place.
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).Find(c.needle, c.start), c.expected) << c.text << " / " << (c.needle ? c.needle : "null");
}

TEST(String, MidAndErase) {
    String six("abcdef");
    // The range is taken before it is clipped: -2 plus 5 ends at index 3, which leaves three
    // characters, not five.
    EXPECT_TRUE(six.Mid(-2, 5) == "abc");
    EXPECT_TRUE(six.Mid(4, 10) == "ef");
    EXPECT_TRUE(six.Mid(6, 1).IsEmpty());
    String three("abc");
    // A start past the end changes nothing, while a count that is too large, as in the next call,
    // is cut at the end of the text.
    three.Erase(10, 1);
    EXPECT_TRUE(three == "abc");
    three.Erase(1, 100);
    EXPECT_TRUE(three == "a");
    EXPECT_EQ(three.Length(), 1);
}

TEST(String, AppendingAndSelfReference) {
    String s("ab");
    // The source is the string's own storage, which appending may replace; the old characters must
    // stay readable until they are copied.
    s += s;
    EXPECT_TRUE(s == "abab");
    // The same holds for a pointer into the middle: it points at the last two characters of abab,
    // so ab is added.
    s += s.c_str() + 2;
    EXPECT_TRUE(s == "ababab");
    // A zero character and a null pointer add nothing; storing the zero would make Length disagree
    // with the visible text.
    s += '\0';
    s += (const char*)nullptr;
    s += "";
    EXPECT_EQ(s.Length(), 6);
    String t = s + "!";
    EXPECT_TRUE(t == "ababab!");
    // Self-assignment must not free the text before copying it.
    s = s;
    EXPECT_TRUE(s == "ababab");
    s = "";
    EXPECT_EQ(s.Data(), nullptr);
}

TEST(String, SetLengthZeroFreesAndGrowingZeroFills) {
    String s("abc");
    // Length reports the size that was set, 5, though the text itself still ends after three
    // characters. Index 5 is the closing zero, which may be read.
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
    // Returns how many matches were replaced; each of the three adds one character, so the length
    // goes from 6 to 9.
    EXPECT_EQ(r.Replace("X", "YY"), 3);
    EXPECT_TRUE(r == "aYYbYYYYc");
    String f("a,b,,d");
    // Fields count from 0 and two neighbouring separators enclose an empty one. -1 gives the last
    // field; an index past the last, here 4, gives an empty string, so the result alone cannot
    // tell a missing field from an empty one.
    EXPECT_TRUE(f.Field(1, ',') == "b");
    EXPECT_TRUE(f.Field(2, ',').IsEmpty());
    EXPECT_TRUE(f.Field(-1, ',') == "d");
    EXPECT_TRUE(f.Field(4, ',').IsEmpty());
    String t("  \tx ");
    // The argument is a set of characters, not a prefix, and the space at the right end stays.
    t.TrimLeft(" \t");
    EXPECT_TRUE(t == "x ");
}

TEST(String, NumberAndCharacterConstructors) {
    struct Case {
        const char* name;
        String value;
        const char* text;
    };
    // The casts and suffixes select the constructor under test, mostly with values at the edge of
    // the type's range. The two long rows need a 64-bit long.
    const Case cases[] = {
        {"int16", String((int16_t)-32768), "-32768"},
        {"int32", String((int32_t)-7), "-7"},
        {"long", String(-9000000000L), "-9000000000"},
        {"uint16", String((uint16_t)65535), "65535"},
        {"uint32", String(4294967295u), "4294967295"},
        {"unsigned long", String(18446744073709551615UL), "18446744073709551615"},
        {"float", String(0.5f), "0.500000"},
        {"double", String(-2.25), "-2.250000"},
        {"unsigned char", String((unsigned char)0xE9), "\xE9"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.value == c.text) << c.name << ": " << c.value.c_str();
    // A huge double does not fit the 52-character buffer: the text is cut, never overrun.
    EXPECT_EQ(String(1e300).Length(), 51);
    // The character zero is the terminator itself, so no text is left.
    EXPECT_TRUE(String((unsigned char)0).IsEmpty());
}

TEST(String, ReverseRepeatPadAndDrop) {
    String s("abc");
    // Reversed turns s itself around and returns a copy of it, unlike the Repeated, PaddedLeft and
    // DroppedLeft calls below, which work on a const string.
    String copy = s.Reversed();
    EXPECT_TRUE(s == "cba");
    EXPECT_TRUE(copy == "cba");
    EXPECT_TRUE(String().Reversed().IsEmpty());

    struct Case {
        const char* name;
        String made;
        const char* text;   // null: empty
    };
    const String ab("ab");
    // Zero and negative counts differ for repeating: zero gives an empty string, a negative count
    // leaves the text as it is. Padding and dropping treat a negative count as nothing to do.
    const Case cases[] = {
        {"repeated three times", ab.Repeated(3), "ababab"},
        {"repeated once", ab.Repeated(1), "ab"},
        {"repeated zero times", ab.Repeated(0), nullptr},
        {"repeated a negative count", ab.Repeated(-2), "ab"},
        {"padded", ab.PaddedLeft(2), "  ab"},
        {"padded by nothing", ab.PaddedLeft(-1), "ab"},
        {"padding an empty string", String().PaddedLeft(1), " "},
        {"dropped", ab.DroppedLeft(1), "b"},
        {"dropped beyond the end", ab.DroppedLeft(5), nullptr},
        {"dropped by a negative count", ab.DroppedLeft(-1), "ab"},
    };
    // A null text compares equal only to an empty String, so those rows prove that nothing is
    // left.
    for (const Case& c : cases)
        EXPECT_TRUE(c.made == c.text) << c.name << ": \"" << c.made.c_str() << "\"";

    String r("xy");
    // The in-place forms keep the count rules of the copying ones, and repeating zero times also
    // releases the storage.
    r.Repeat(2);
    EXPECT_TRUE(r == "xyxy");
    r.Repeat(-1);
    EXPECT_TRUE(r == "xyxy");
    r.Repeat(0);
    EXPECT_EQ(r.Data(), nullptr);
    String p("q");
    p.PadLeft(3);
    EXPECT_TRUE(p == "   q");
    EXPECT_EQ(p.Length(), 4);
    // Two of the three padding spaces go, leaving one before the q.
    p.DropLeft(2);
    EXPECT_TRUE(p == " q");
    p.DropLeft(0);
    EXPECT_TRUE(p == " q");
    p.DropLeft(9);
    EXPECT_TRUE(p.IsEmpty());
}

TEST(String, SpanTable) {
    struct Case {
        const char* name;
        const char* text;
        const char* set;
        int start, span, excluding;
    };
    // Span counts characters in the set from start on, SpanExcluding those not in it. A start
    // equal to the length is valid and gives 0; one beyond it gives -1, and an empty string gives
    // -1 even at start 0.
    const Case cases[] = {
        {"leading digits", "123abc", "0123456789", 0, 3, 0},
        {"from the middle", "123abc", "abc", 3, 3, 0},
        {"negative start counts from 0", "123abc", "123", -4, 3, 0},
        {"start at the end", "123abc", "a", 6, 0, 0},
        {"start beyond the end", "123abc", "a", 7, -1, -1},
        {"up to a separator", "key=value", "", 0, 0, 9},
        {"empty string", nullptr, "a", 0, -1, -1},
    };
    for (const Case& c : cases) {
        String s(c.text);
        EXPECT_EQ(s.Span(c.set, c.start), c.span) << c.name;
        EXPECT_EQ(s.SpanExcluding(c.set, c.start), c.excluding) << c.name;
    }
    // The count from the default start 0 is also the index of the separator.
    EXPECT_EQ(String("key=value").SpanExcluding("="), 3);
}
