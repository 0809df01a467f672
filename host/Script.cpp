// The script parser of headless runs.
#include "host/Script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "host/Keys.h"
#include "host/Window.h"

namespace host {

namespace {

// Splits a line into words; "quoted words" may hold blanks and \" or \\ escapes.
bool Tokenise(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted, std::string* error) {
    // The two vectors grow in step, so quoted[i] tells whether words[i] stood in quotes. A '#'
    // starts a comment only where a word could begin: "a#b" is one word. A carriage return counts
    // as a blank, which copes with Windows line ends.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#')
            break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The character after a backslash is taken as it is, so \" does not close the
                // text.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    w += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else
                    w += line[i++];
            }
            if (!closed) {
                *error = "a quoted text is not closed";
                return false;
            }
            words->push_back(w);
            quoted->push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w += line[i++];
            words->push_back(w);
            quoted->push_back(false);
        }
    }
    return true;
}

// Accepts the whole word or nothing. Base 0 lets strtol read 0x86 as 134, and also 010 as 8. A
// number too large for long is clamped by strtol and then fails the range check, which also
// guarantees that the value fits an int.
bool Number(const std::string& s, int* out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = strtol(s.c_str(), &end, 0);
    if (*end != 0 || v < -1000000 || v > 100000000)
        return false;
    *out = (int)v;
    return true;
}

// Script files are UTF-8; the program's text is Latin-1. Other bytes pass unchanged.
std::string ToLatin1(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = (unsigned char)s[i];
        // C2 and C3 are the lead bytes of the characters 0x80 to 0xFF. For C3 A9 the low two bits
        // of the lead give 0xC0 and the second byte adds 0x29, which makes 0xE9.
        if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size() && ((unsigned char)s[i + 1] & 0xC0) == 0x80) {
            out += (char)(((c & 0x03) << 6) | ((unsigned char)s[i + 1] & 0x3F));
            ++i;
        } else
            out += (char)c;
    }
    return out;
}

// The commands that take nothing but numbers. ParseLine has three slots for them, so numbers must
// not exceed 3.
struct OpName {
    const char* name;
    ScriptOp    op;
    int         numbers;    // how many numbers follow
};

const OpName s_ops[] = {
    {"frames", ScriptOp::Frames, 1}, {"tap", ScriptOp::Tap, 2}, {"down", ScriptOp::Down, 2},
    {"up", ScriptOp::Up, 2}, {"move", ScriptOp::Move, 2}, {"wheel", ScriptOp::Wheel, 3},
    {"activate", ScriptOp::Activate, 0}, {"deactivate", ScriptOp::Deactivate, 0},
    {"minimise", ScriptOp::Minimise, 0}, {"minimize", ScriptOp::Minimise, 0}, {"restore", ScriptOp::Restore, 0},
    {"quit", ScriptOp::Quit, 0},
};

// Needs at least one word, which ParseScript ensures by skipping empty lines. When it returns
// false, cmd may be partly filled and must not be used.
bool ParseLine(const std::vector<std::string>& w, const std::vector<bool>& quoted, ScriptCommand* cmd,
               std::string* error) {
    const std::string& verb = w[0];
    cmd->a = cmd->b = cmd->c = 0;
    for (const OpName& o : s_ops) {
        if (verb != o.name)
            continue;
        cmd->op = o.op;
        // The count has to match exactly, so surplus words are an error rather than ignored. This
        // also makes the reads of w[1 + i] below valid.
        if ((int)w.size() != 1 + o.numbers) {
            *error = verb + (o.numbers ? " needs " + std::to_string(o.numbers) + " numbers" : " takes nothing more");
            return false;
        }
        int* slots[] = {&cmd->a, &cmd->b, &cmd->c};
        for (int i = 0; i < o.numbers; ++i)
            if (!Number(w[1 + i], slots[i])) {
                *error = "'" + w[1 + i] + "' is not a number";
                return false;
            }
        if (o.op == ScriptOp::Frames && cmd->a < 0) {
            *error = "frames needs a count of 0 or more";
            return false;
        }
        return true;
    }
    if (verb == "key") {
        cmd->op = ScriptOp::Key;
        // The size is tested first, so w[1] is read only when it exists. KeyCodeFromName signals
        // an unknown key with a negative code.
        if (w.size() != 2 || (cmd->a = KeyCodeFromName(w[1].c_str())) < 0) {
            *error = w.size() == 2 ? "'" + w[1] + "' is not a key" : "key needs one key";
            return false;
        }
        return true;
    }
    if (verb == "char") {
        cmd->op = ScriptOp::Char;
        if (w.size() != 2) {
            *error = "char needs one character";
            return false;
        }
        // Converted before the length is tested, so that an accented letter of two UTF-8 bytes
        // counts as one character.
        const std::string t = ToLatin1(w[1]);
        int code;
        // Quotes decide between text and code: char 65 types A, char "65" types the two digits. A
        // single digit without quotes, as in char 5, is the character itself.
        if (quoted[1] || t.size() == 1)
            cmd->text = t;
        else if (Number(t, &code) && code >= 0 && code <= 255)
            cmd->text = std::string(1, (char)code);
        else {
            *error = "'" + w[1] + "' is not one character, a \"text\" or a code from 0 to 255";
            return false;
        }
        // Catches char "", which passes the quoted case above with nothing to type.
        if (cmd->text.empty()) {
            *error = "char needs a character";
            return false;
        }
        return true;
    }
    if (verb == "screenshot") {
        cmd->op = ScriptOp::Screenshot;
        if (w.size() != 2 || w[1].empty()) {
            *error = "screenshot needs a file name";
            return false;
        }
        cmd->text = w[1];
        return true;
    }
    if (verb == "answer") {
        cmd->op = ScriptOp::Answer;
        const char* names[] = {"yes", "no", "ok", "cancel"};
        const int answers[] = {IDYES, IDNO, IDOK, IDCANCEL};
        // With any other number of words the loop does not run at all and the error below is
        // given.
        for (int i = 0; i < 4 && w.size() == 2; ++i)
            if (strcasecmp(w[1].c_str(), names[i]) == 0) {
                cmd->a = answers[i];
                return true;
            }
        *error = "answer needs yes, no, ok or cancel";
        return false;
    }
    if (verb == "wait-text" || verb == "tap-text") {
        cmd->op = verb == "wait-text" ? ScriptOp::WaitText : ScriptOp::TapText;
        // The default frame count, replaced when a third word is present.
        cmd->a = 300;
        cmd->b = cmd->c = 0;
        // tap-text may also move the tap away from the text's centre: tap-text "TEXT" FRAMES DX DY.
        const size_t most = verb == "tap-text" ? 5 : 3;
        // Four words would be an offset with DX but no DY, so that count is refused. The frame
        // count may not be negative, but the offsets may, to move the tap left or up.
        if (w.size() < 2 || w.size() > most || w.size() == 4 || w[1].empty() ||
            (w.size() >= 3 && (!Number(w[2], &cmd->a) || cmd->a < 0)) ||
            (w.size() == 5 && (!Number(w[3], &cmd->b) || !Number(w[4], &cmd->c)))) {
            *error = verb + " needs a \"text\" and may have a frame count" +
                     (verb == "tap-text" ? std::string(" and an offset") : std::string());
            return false;
        }
        cmd->text = ToLatin1(w[1]);
        return true;
    }
    *error = "unknown command '" + verb + "'";
    return false;
}

} // namespace

// All or nothing: any bad line empties out again, so a caller cannot run the first half of a
// broken script.
bool ParseScript(const std::string& source, std::vector<ScriptCommand>* out, std::string* error) {
    out->clear();
    int lineNo = 0;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        const std::string line = source.substr(start, end - start);
        start = end + 1;
        // Counted for blank and comment lines too, so the number in a message matches what an
        // editor shows.
        ++lineNo;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string why;
        if (!Tokenise(line, &words, &quoted, &why)) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
            out->clear();
            return false;
        }
        if (words.empty())
            continue;
        ScriptCommand cmd;
        // Kept with the command so that a later failure can be traced to its line.
        cmd.line = lineNo;
        if (!ParseLine(words, quoted, &cmd, &why)) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
            out->clear();
            return false;
        }
        out->push_back(cmd);
    }
    return true;
}

// A null path is reported like a file that cannot be opened. The bytes are read in binary mode,
// and Tokenise deals with any carriage returns.
bool LoadScriptFile(const char* path, std::vector<ScriptCommand>* out, std::string* error) {
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) {
        *error = std::string("cannot open ") + (path ? path : "(none)");
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);
    return ParseScript(text, out, error);
}

} // namespace host
