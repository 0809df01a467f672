// The script parser: every command with its arguments, key names, characters, and the errors with their lines.
#include <gtest/gtest.h>

#include "host/Keys.h"
#include "host/Script.h"
#include "host/Window.h"

namespace {

using host::ScriptCommand;
using host::ScriptOp;

// Feeds short scripts to the parser and compares either the single command that comes out or the
// exact error text. Two tables hold the good and the bad cases, and each row runs as a test of its
// own, named by CaseName and shown in failure messages by PrintTo. Plain tests cover what a
// one-line table cannot: line counting across blank lines and comments, and the key name lookup by
// itself.
struct GoodCase {
    const char* line;
    ScriptOp    op;
    // Their meaning depends on the command: a position in a and b, with the wheel's steps in c,
    // but a frame count or a key code in a. Numbers a command does not use are expected to be 0.
    int         a, b, c;
    const char* text;
};

class ScriptGood : public ::testing::TestWithParam<GoodCase> {};

// A case is named after its script text: letters and digits kept, every run of anything else one '_'.
std::string CaseName(const char* text) {
    // GoogleTest accepts only letters, digits and underscores in these names and needs them to be
    // unique within a suite. "  tap 10 20   # the Play button" becomes
    // "tap_10_20_the_Play_button". Signs are lost, so "tap -1 2" beside "tap 1 2" would give the
    // same name twice.
    std::string name;
    for (const char* p = text; *p; ++p) {
        // The unsigned value keeps bytes above 127, such as those of the accented letter in one
        // case, from being negative; they fall outside the three ranges and count as separators.
        const unsigned char c = (unsigned char)*p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += (char)c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "blank" : name;
}

// GoogleTest finds this function by the argument's type, so it must stay in the same namespace as
// GoodCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

TEST_P(ScriptGood, Parses) {
    const GoodCase& g = GetParam();
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(host::ParseScript(g.line, &cmds, &error)) << error;
    // This must be an ASSERT, because the lines below read cmds[0].
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].op, g.op);
    EXPECT_EQ(cmds[0].a, g.a);
    EXPECT_EQ(cmds[0].b, g.b);
    EXPECT_EQ(cmds[0].c, g.c);
    EXPECT_EQ(cmds[0].text, g.text);
}

// Some rows fix a choice between two readings. "key 7" is the digit key, code 0x37, while "key 13"
// is the code 13. "char x" is the letter itself, while "char 65" is the code of "A". Quoted text
// arrives as UTF-8 and is stored as Latin-1, so C3 A9 becomes the single byte E9. A wait-text
// without a count gets 300 frames.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptGood,
    ::testing::Values(
        GoodCase{"frames 60", ScriptOp::Frames, 60, 0, 0, ""},
        GoodCase{"  tap 10 20   # the Play button", ScriptOp::Tap, 10, 20, 0, ""},
        GoodCase{"down 1 2", ScriptOp::Down, 1, 2, 0, ""},
        GoodCase{"up 3 4", ScriptOp::Up, 3, 4, 0, ""},
        GoodCase{"move -5 4", ScriptOp::Move, -5, 4, 0, ""},
        GoodCase{"wheel 5 6 -2", ScriptOp::Wheel, 5, 6, -2, ""},
        GoodCase{"key RETURN", ScriptOp::Key, 0x0D, 0, 0, ""},
        GoodCase{"key left", ScriptOp::Key, 0x25, 0, 0, ""},
        GoodCase{"key a", ScriptOp::Key, 'A', 0, 0, ""},
        GoodCase{"key 7", ScriptOp::Key, '7', 0, 0, ""},
        GoodCase{"key F11", ScriptOp::Key, 0x7A, 0, 0, ""},
        GoodCase{"key ACTION", ScriptOp::Key, 0x86, 0, 0, ""},
        GoodCase{"key 0x86", ScriptOp::Key, 0x86, 0, 0, ""},
        GoodCase{"key 13", ScriptOp::Key, 13, 0, 0, ""},
        GoodCase{"char x", ScriptOp::Char, 0, 0, 0, "x"},
        GoodCase{"char 65", ScriptOp::Char, 0, 0, 0, "A"},
        GoodCase{"char \"hi there\"", ScriptOp::Char, 0, 0, 0, "hi there"},
        GoodCase{"char \"caf\xC3\xA9\"", ScriptOp::Char, 0, 0, 0, "caf\xE9"},
        GoodCase{"screenshot out/shot.png", ScriptOp::Screenshot, 0, 0, 0, "out/shot.png"},
        GoodCase{"answer YES", ScriptOp::Answer, host::IDYES, 0, 0, ""},
        GoodCase{"answer no", ScriptOp::Answer, host::IDNO, 0, 0, ""},
        GoodCase{"answer ok", ScriptOp::Answer, host::IDOK, 0, 0, ""},
        GoodCase{"wait-text \"Play\"", ScriptOp::WaitText, 300, 0, 0, "Play"},
        GoodCase{"wait-text \"Say \\\"hi\\\"\" 40", ScriptOp::WaitText, 40, 0, 0, "Say \"hi\""},
        GoodCase{"tap-text \"Main Menu\" 10", ScriptOp::TapText, 10, 0, 0, "Main Menu"},
        GoodCase{"minimise", ScriptOp::Minimise, 0, 0, 0, ""},
        GoodCase{"restore", ScriptOp::Restore, 0, 0, 0, ""},
        GoodCase{"deactivate", ScriptOp::Deactivate, 0, 0, 0, ""},
        GoodCase{"quit", ScriptOp::Quit, 0, 0, 0, ""}),
    [](const ::testing::TestParamInfo<GoodCase>& info) { return CaseName(info.param.line); });

TEST(Script, BlankAndCommentLinesAreSkippedAndLinesAreNumbered) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(host::ParseScript("# start\n\nframes 2\r\n   \nquit\n", &cmds, &error));
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].line, 5);
}

struct BadCase {
    const char* source;
    const char* error;
};

class ScriptBad : public ::testing::TestWithParam<BadCase> {};

void PrintTo(const BadCase& c, std::ostream* out) { *out << '"' << c.source << '"'; }

TEST_P(ScriptBad, FailsWithTheLine) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(host::ParseScript(GetParam().source, &cmds, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(cmds.empty());              // nothing of a broken script is run
}

// The messages are compared word for word, so a changed wording in the parser must be changed here
// too. The quoted part repeats the word from the script in its own case, as in 'NOPE'.
INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptBad,
    ::testing::Values(
        BadCase{"frames 1\njump 3", "line 2: unknown command 'jump'"},
        BadCase{"tap 10", "line 1: tap needs 2 numbers"},
        BadCase{"tap 10 y", "line 1: 'y' is not a number"},
        BadCase{"frames -1", "line 1: frames needs a count of 0 or more"},
        BadCase{"quit now", "line 1: quit takes nothing more"},
        BadCase{"key NOPE", "line 1: 'NOPE' is not a key"},
        BadCase{"char ab", "line 1: 'ab' is not one character, a \"text\" or a code from 0 to 255"},
        BadCase{"char 300", "line 1: '300' is not one character, a \"text\" or a code from 0 to 255"},
        BadCase{"screenshot", "line 1: screenshot needs a file name"},
        BadCase{"answer maybe", "line 1: answer needs yes, no, ok or cancel"},
        BadCase{"\n\nwait-text \"Play", "line 3: a quoted text is not closed"},
        BadCase{"wait-text \"Play\" soon", "line 1: wait-text needs a \"text\" and may have a frame count"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return CaseName(info.param.source); });

TEST(Script, KeyNamesCoverLettersDigitsFunctionKeysAndNames) {
    EXPECT_EQ(host::KeyCodeFromName("z"), 'Z');
    EXPECT_EQ(host::KeyCodeFromName("0"), '0');
    EXPECT_EQ(host::KeyCodeFromName("f1"), 0x70);
    // Function keys are numbered in a row from F1 at 0x70, so F12 is 0x70 + 11 = 0x7B.
    EXPECT_EQ(host::KeyCodeFromName("F12"), 0x7B);
    EXPECT_EQ(host::KeyCodeFromName("escape"), 0x1B);
    EXPECT_EQ(host::KeyCodeFromName("APP3"), 0xC3);
    // -1 means that there is no such key. A number that is too large, an empty name and null all
    // give it, so a caller must test for it before using the code.
    EXPECT_EQ(host::KeyCodeFromName("600"), -1);
    EXPECT_EQ(host::KeyCodeFromName(""), -1);
    EXPECT_EQ(host::KeyCodeFromName(nullptr), -1);
}

} // namespace
