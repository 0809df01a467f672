// The sign-up tool's texts: percent-encoding, the e-mail test, the addresses it accepts, and the notice's query.
#include <gtest/gtest.h>

#include <string>

#include "tools/signup/Signup.h"

namespace {

// Checks the text functions behind the notice without any network, mostly as tables of inputs and
// exact results. UrlEncode escapes single fields, IsValidEmail decides whether name and address go
// into the query, TrimBaseUrl and ParseHttpAddress vet addresses, and BuildNoticeUrl puts base,
// fields and command line together. A recurring rule is that output which doesn't fit is refused
// and left empty, never cut, because a shortened escape or address would mean something else.
struct EncodeCase {
    const char* name;
    const char* text;
    int         size;
    int         flags;
    int         result;
    const char* output;
};

TEST(UrlEncode, LettersAndDigitsStayEverythingElseIsEscaped) {
    // The result is the encoded length, or -2 when size is too small. The rows with size 8 show
    // that the limit is stricter than text plus terminator: "abcde" would need only six bytes and
    // is still refused.
    const EncodeCase table[] = {
        {"blank as an escape", "Jane Doe", 512, 0, 10, "Jane%20Doe"},
        {"blank as plus with flag 1", "Jane Doe", 512, 1, 8, "Jane+Doe"},
        {"dot and at sign", "a.b@c", 512, 0, 9, "a%2Eb%40c"},
        {"Latin-1 byte unsigned", "Ren\xE9", 512, 0, 6, "Ren%E9"},
        {"query characters", "a&b=c+d%", 512, 0, 16, "a%26b%3Dc%2Bd%25"},
        {"unreserved marks escaped too", "-_~", 512, 0, 9, "%2D%5F%7E"},
        {"digits", "0123456789", 512, 0, 10, "0123456789"},
        {"empty text", "", 512, 0, 0, ""},
        {"just fits: room for four more was left", "abcd", 8, 0, 4, "abcd"},
        {"one more does not fit: refused whole", "abcde", 8, 0, -2, ""},
        {"an escape is never cut", "ab\xE9\xE9", 8, 0, -2, ""},
        {"an escape in a small output", "\xE9", 5, 0, 3, "%E9"},
    };
    for (const EncodeCase& c : table) {
        char out[512];
        // Filled with x so that an empty output passes only if the function really wrote the
        // terminating zero.
        memset(out, 'x', sizeof out);
        EXPECT_EQ(UrlEncode(c.text, out, c.size, c.flags), c.result) << c.name;
        EXPECT_STREQ(out, c.output) << c.name;
    }
}

TEST(UrlEncode, MissingArgumentsGiveZero) {
    // The old text must survive: a missing argument or a size of zero or less returns 0 and leaves
    // the buffer alone, while a text that doesn't fit returns -2 and empties it.
    char out[16] = "old";
    EXPECT_EQ(UrlEncode(nullptr, out, sizeof out, 0), 0);
    EXPECT_EQ(UrlEncode("a", nullptr, 16, 0), 0);
    EXPECT_EQ(UrlEncode("a", out, 0, 0), 0);
    EXPECT_EQ(UrlEncode("a", out, -5, 0), 0);
    EXPECT_STREQ(out, "old");
}

TEST(IsValidEmail, FiveCharactersAnAtAndADotAfterIt) {
    // The check is loose on purpose of the table: two at signs or nothing before the at sign pass.
    // "a@b." has its dot but only four characters, and "a.b@cd" has its dot on the wrong side.
    const struct {
        const char* text;
        bool        valid;
    } table[] = {
        {"a@b.c", true},          {"jane@example.org", true}, {"a@b@c.d", true}, {"@a.bc", true},
        {"a@b.", false},          {"ab@c", false},            {"abc@de", false}, {"a.b@cd", false},
        {"jane.example.org", false}, {"", false},             {nullptr, false},
    };
    for (const auto& c : table)
        EXPECT_EQ(IsValidEmail(c.text), c.valid) << (c.text ? c.text : "(null)");
}

TEST(TrimBaseUrl, OnlyWellFormedHttpAddressesAreUsed) {
    // A base address with a query or fragment is refused because the notice appends its own query.
    // Ports 0 and 99999 lie outside the valid range, and %zz is no escape while %41 is. The row
    // with two lines shows that line ends are trimmed at the ends only, not accepted inside.
    const struct {
        const char* text;
        bool        ok;
        const char* trimmed;
    } table[] = {
        {"http://www.brindlemox.com/ci/notice.php", true, "http://www.brindlemox.com/ci/notice.php"},
        {"  https://h.example:8443/x \r\n", true, "https://h.example:8443/x"},
        {"HTTP://H/", true, "HTTP://H/"},
        {"http://[::1]:8080/p", true, "http://[::1]:8080/p"},
        {"http://h/%41b", true, "http://h/%41b"},
        {"http://127.0.0.1", true, "http://127.0.0.1"},
        {"ftp://h/x", false, nullptr},
        {"file:///etc/passwd", false, nullptr},
        {"javascript:alert(1)", false, nullptr},
        {"http://", false, nullptr},
        {"http:/h/x", false, nullptr},
        {"http://h/a b", false, nullptr},
        {"http://h/x?y=1", false, nullptr},
        {"http://h/x#top", false, nullptr},
        {"http://user:secret@h/", false, nullptr},
        {"http://h:0/", false, nullptr},
        {"http://h:99999/", false, nullptr},
        {"http://h:/", false, nullptr},
        {"http://-h/", false, nullptr},
        {"http://h\x01/", false, nullptr},
        {"http://h/%zz", false, nullptr},
        {"http://h/\xE9", false, nullptr},
        {"http://h/x\nhttp://other/", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : table) {
        // TrimBaseUrl changes the text in place, so it gets a writable copy and not the literal.
        char text[256];
        snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(TrimBaseUrl(text), c.ok) << c.text;
        // After a refusal the contents of the buffer are left unchecked, so callers should go by
        // the result alone.
        if (c.ok) {
            EXPECT_STREQ(text, c.trimmed);
        }
    }
}

TEST(ParseHttpAddress, TheServerSettingIsSchemeHostAndPort) {
    HttpAddress a;
    ASSERT_TRUE(ParseHttpAddress("http://127.0.0.1:8080", false, &a));
    EXPECT_FALSE(a.https);
    EXPECT_STREQ(a.host, "127.0.0.1");
    EXPECT_EQ(a.port, 8080);
    // No port is given, so the scheme supplies it: 443 for https, and 80 for http further down.
    ASSERT_TRUE(ParseHttpAddress("https://www.brindlemox.com", false, &a));
    EXPECT_TRUE(a.https);
    EXPECT_EQ(a.port, 443);
    ASSERT_TRUE(ParseHttpAddress("http://[::1]", false, &a));
    // The brackets of an IPv6 address belong to the URL, not to the host, and are taken off.
    EXPECT_STREQ(a.host, "::1");
    EXPECT_EQ(a.port, 80);
    // With false as the second argument even a lone slash after the host is refused. The null
    // third argument asks for the check only.
    EXPECT_FALSE(ParseHttpAddress("http://h/", false, nullptr));
    EXPECT_FALSE(ParseHttpAddress("h:80", false, nullptr));
    EXPECT_FALSE(ParseHttpAddress(nullptr, false, nullptr));
}

struct NoticeCase {
    const char* name;
    std::string userName;
    std::string email;
    // The caller's own verdict on the address. True is not taken on trust: the rows "a@bc" and
    // "jane@example" pass true and still get neither name nor address into the query.
    bool        emailValid;
    const char* commandLine;
    std::string query;          // what follows the base address
    // Only the values are masked; the field names and the command line stay readable, so this form
    // can go to the debug output.
    std::string shown;          // the same with the name and address masked
};

TEST(BuildNoticeUrl, TheQueryForEachKindOfInput) {
    const std::string n255(255, 'n');
    // The name travels only with a valid address, and an empty name drops its field altogether.
    // The command line is treated more gently than a field: "=" and a complete escape such as %41
    // stay as they are, while a blank becomes %20, a stray percent sign %25 and the byte E9 %E9.
    const NoticeCase table[] = {
        {"valid address", "Jane Doe", "jane@example.org", true, "",
         "?install=true&a=s&name=Jane%20Doe&email=jane%40example%2Eorg", "?install=true&a=s&name=***&email=***"},
        {"valid address without a name", "", "jane@example.org", true, "",
         "?install=true&a=s&email=jane%40example%2Eorg", "?install=true&a=s&email=***"},
        {"address of four characters", "Jane", "a@bc", true, "", "?install=true", "?install=true"},
        {"no dot after the at sign", "Jane", "jane@example", true, "", "?install=true", "?install=true"},
        {"the dialog found the address invalid", "Jane", "jane@example.org", false, "", "?install=true",
         "?install=true"},
        {"Latin-1 byte in the name", "Ren\xE9", "r@x.fr", true, "", "?install=true&a=s&name=Ren%E9&email=r%40x%2Efr",
         "?install=true&a=s&name=***&email=***"},
        {"300-character name cut to 255", std::string(300, 'n'), "n@x.org", true, "",
         "?install=true&a=s&name=" + n255 + "&email=n%40x%2Eorg", "?install=true&a=s&name=***&email=***"},
        {"askuser=0 alone", "", "", false, "askuser=0", "?install=true&askuser=0", "?install=true&askuser=0"},
        {"command line after the address", "J", "j@x.org", true, "askuser=0 src=cd",
         "?install=true&a=s&name=J&email=j%40x%2Eorg&askuser=0%20src=cd", "?install=true&a=s&name=***&email=***&askuser=0%20src=cd"},
        {"one character of command line is left out", "", "", false, "x", "?install=true", "?install=true"},
        {"characters that would break the query are escaped", "", "", false, "a#b\"c%41%zz\xE9",
         "?install=true&a%23b%22c%41%25zz%E9", "?install=true&a%23b%22c%41%25zz%E9"},
    };
    for (const NoticeCase& c : table) {
        // Both forms are built from the same input and must differ in the masked values alone.
        char url[kUrlSize], shown[kUrlSize];
        ASSERT_TRUE(BuildNoticeUrl("http://h/n", c.userName.c_str(), c.email.c_str(), c.emailValid, c.commandLine,
                                   false, url, sizeof url)) << c.name;
        ASSERT_TRUE(BuildNoticeUrl("http://h/n", c.userName.c_str(), c.email.c_str(), c.emailValid, c.commandLine,
                                   true, shown, sizeof shown)) << c.name;
        EXPECT_EQ(std::string(url), "http://h/n" + c.query) << c.name;
        EXPECT_EQ(std::string(shown), "http://h/n" + c.shown) << c.name;
    }
}

TEST(BuildNoticeUrl, ANoticeThatDoesNotFitIsRefusedNotCut) {
    // 255 accented letters encode to 765 characters: more than one field may take.
    const std::string accents(255, '\xE9');
    // Starts with a text so that the check below proves a refusal empties the buffer.
    char url[kUrlSize] = "old";
    EXPECT_FALSE(BuildNoticeUrl("http://h/n", accents.c_str(), "a@b.cd", true, "", false, url, sizeof url));
    EXPECT_STREQ(url, "");
    // Two fields that fit on their own but not together with the base address.
    const std::string name(250, 'n'), email(240, '.');
    // The base takes 609 characters and the name 250. The address grows from 243 to 725, since
    // each of its 240 dots becomes %2E and the at sign %40.
    const std::string base = "http://h/" + std::string(600, 'p');
    EXPECT_FALSE(BuildNoticeUrl(base.c_str(), name.c_str(), ("a@b" + email).c_str(), true, "", false, url,
                                sizeof url));
    EXPECT_STREQ(url, "");
    // The same notice with the whole limit just reached fits.
    const std::string longBase = "http://h/" + std::string(kUrlSize - 1 - 9 - 13, 'p');
    EXPECT_TRUE(BuildNoticeUrl(longBase.c_str(), "", "", false, "", false, url, sizeof url));
    EXPECT_EQ(strlen(url), kUrlSize - 1);
    // One more character in the base leaves no room for the terminating zero.
    EXPECT_FALSE(BuildNoticeUrl((longBase + "p").c_str(), "", "", false, "", false, url, sizeof url));
}

} // namespace
