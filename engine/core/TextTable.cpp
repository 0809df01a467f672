// Text tables: blocks, lines and fields of the game's data texts (see TextTable.h).
#include "engine/core/TextTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Cuts a text held in memory into blocks, lines, fields and key values by scanning for delimiters.
// FindBlock uses SkipPast twice to reach a body, then writes a terminator over its closing brace,
// so RestoreBlockEnd has to run before blocks further on can be found from the start of the text.
// The skipping helpers move the caller's own pointer. GetKeyInt and GetKeyFloat fetch a value
// through GetKeyValue into a local buffer, parse it, and pass negative codes on.
const char* SkipPast(const char* text, const char* needle) {
    if (!text || !needle)
        return nullptr;
    const char* hit = strstr(text, needle);
    return hit ? hit + strlen(needle) : nullptr;
}

// The cast to const char* selects the const overload; without it this function would call itself
// without end.
char* SkipPast(char* text, const char* needle) { return const_cast<char*>(SkipPast((const char*)text, needle)); }

int FindBlock(char* text, const char* name, char** bodyStart, char** bodyEnd) {
    char* p = SkipPast(text, name);
    char* body = p ? SkipPast(p, "{") : nullptr;
    if (!body)
        return -1;
    char* end = strchr(body, '}');
    if (!end)
        return -2;
    *end = 0;
    if (bodyStart)
        *bodyStart = body;
    if (bodyEnd)
        *bodyEnd = end;
    return 0;
}

void RestoreBlockEnd(char* end) {
    if (end)
        *end = '}';
}

int CopyLine(const char* source, char* destination, int max) {
    int n = 0;
    while (source[n] && source[n] != '\r' && source[n] != '\n') {
        // Tested before the write, so with max = 3 the line "abc" still fits, with its terminator
        // at index 3, while "abcd" gives -1.
        if (n == max)
            return -1;
        destination[n] = source[n];
        ++n;
    }
    destination[n] = 0;
    return n;
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

static bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

void SkipBlanks(const char** p) {
    // The terminating 0 is not a blank, so the loop stops at the end of the text without a test of
    // its own.
    while (IsBlank(**p))
        ++*p;
}

void SkipLineEnds(const char** p) {
    while (IsLineEnd(**p))
        ++*p;
}

// The writable forms advance the same way over a text the caller may change.
void SkipBlanks(char** p) { SkipBlanks(const_cast<const char**>(p)); }

void SkipLineEnds(char** p) { SkipLineEnds(const_cast<const char**>(p)); }

void SkipToNextLine(const char** p) {
    while (**p && !IsLineEnd(**p))
        ++*p;
    // Takes the whole run of CR and LF, so empty lines are passed over as well.
    SkipLineEnds(p);
}

// ================
// SplitString
// A separator at the very end adds no empty field; two in a row give an empty field between them.
// ================
void SplitString(const char* text, const char* separator, StringArray* out) {
    if (!text || !*text || !out)
        return;
    // A null or empty separator gives n = 0, and the whole text then becomes one field; searching
    // for an empty string would match at p and never advance.
    size_t n = separator ? strlen(separator) : 0;
    const char* p = text;
    while (*p) {
        const char* end = n ? strstr(p, separator) : nullptr;
        if (!end) {
            out->Append(String(p));
            return;
        }
        out->Append(String(p, (int)(end - p)));
        p = end + n;
    }
}

int ReplaceChars(char* text, char from, char to) {
    int n = 0;
    for (; text && *text; ++text)
        if (*text == from) {
            *text = to;
            ++n;
        }
    return n;
}

int GetKeyValue(const char* text, const char* key, char* destination, int size) {
    if (!text || !key || !*key || !destination || size <= 0)
        return -1;
    size_t keyLen = strlen(key);
    const char* p = text;
    for (;;) {
        p = strstr(p, key);
        if (!p)
            return -1;
        // The key counts only when a blank follows it: for "speed", the text "speedMax 3" is
        // passed over and the search resumes one character further on.
        if (IsBlank(p[keyLen]))
            break;
        ++p;
    }
    p += keyLen;
    SkipBlanks(&p);
    const char* end = strchr(p, '\r');
    if (!end)
        end = strchr(p, '\n');
    if (!end)
        end = p + strlen(p);
    // For an empty value end equals p, and the blank before it belongs to the gap after the key,
    // so trimming stops there and the length is 0.
    while (end > p && IsBlank(end[-1]))
        --end;
    int len = (int)(end - p);
    // The terminator needs a byte too: a size of 256 takes at most 255 characters, and a longer
    // value leaves the destination untouched.
    if (len >= size)
        return -2;
    memcpy(destination, p, (size_t)len);
    destination[len] = 0;
    return len;
}

// sscanf gives EOF for an empty text and 0 for one without a leading number; both become 0 here.
// Characters after the number are ignored, so "12px" reads as 12.
int ScanInt(const char* text, int* value) { return text && value && sscanf(text, "%d", value) == 1 ? 1 : 0; }

int ScanFloat(const char* text, float* value) { return text && value && sscanf(text, "%f", value) == 1 ? 1 : 0; }

int GetKeyInt(const char* text, const char* key, int* value) {
    char buffer[256];
    int r = GetKeyValue(text, key, buffer, sizeof buffer);
    if (r < 0)
        return r;
    return ScanInt(buffer, value) ? 1 : -3;
}

int GetKeyFloat(const char* text, const char* key, float* value) {
    char buffer[256];
    int r = GetKeyValue(text, key, buffer, sizeof buffer);
    if (r < 0)
        return r;
    return ScanFloat(buffer, value) ? 1 : -3;
}
