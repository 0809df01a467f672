// String: exact-size 8-bit text (see String.h).
#include "engine/core/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps text in a C heap block one byte longer than its length, or in no block at all when empty.
// SetLength resizes the block and keeps its closing 0, Assign and the += forms fill it, and the
// editing and slicing methods build on those, while moves hand the block over whole. Length 0 and
// a null m_data go together, which is why the length is tested before m_data reaches a C library
// call. Failed allocations are not reported to the caller; a += then leaves the text unchanged.
static int BoundedLength(const char* text, int count) {
    if (!text || count <= 0)
        return 0;
    const void* end = memchr(text, 0, (size_t)count);
    return end ? (int)((const char*)end - text) : count;
}

String::String() : m_length(0), m_data(nullptr) {}

// The members must be cleared before the assignment, because Assign resizes whatever block m_data
// names.
String::String(const String& other) : m_length(0), m_data(nullptr) { *this = other; }

String::String(String&& other) : m_length(other.m_length), m_data(other.m_data) {
    // The source is left empty, so its destructor has nothing to free and the block keeps one
    // owner.
    other.m_length = 0;
    other.m_data = nullptr;
}

String::String(const char* text) : m_length(0), m_data(nullptr) {
    if (text)
        Assign(text, (int)strlen(text));
}

String::String(const char* text, int count) : m_length(0), m_data(nullptr) { Assign(text, count); }

String::String(char ch) : m_length(0), m_data(nullptr) {
    // A 0 character gives an empty string; otherwise SetLength has already placed the closing 0
    // behind this one.
    if (ch && SetLength(1))
        m_data[0] = ch;
}

String::String(unsigned char ch) : String((char)ch) {}

// The text of a number, printed into a buffer of 52 characters as the C library prints it.
static String Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
static String Printed(const char* format, ...) {
    char buffer[52];
    va_list args;
    va_start(args, format);
    // At most 51 characters are kept. A finite float needs no more than 47, sign and six decimals
    // included, but a double with more than 51 integer digits is cut within them.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return String(buffer);
}

String::String(int16_t value) : String(Printed("%d", value)) {}
String::String(int32_t value) : String(Printed("%d", value)) {}
String::String(long value) : String(Printed("%ld", value)) {}
String::String(uint16_t value) : String(Printed("%u", value)) {}
String::String(uint32_t value) : String(Printed("%u", value)) {}
String::String(unsigned long value) : String(Printed("%lu", value)) {}
String::String(float value) : String(Printed("%f", (double)value)) {}
String::String(double value) : String(Printed("%f", value)) {}

String::~String() { SetLength(0); }

// ================
// String::SetLength
// Every change of length comes here; realloc keeps the old block when the new one cannot be had.
// ================
bool String::SetLength(int n) {
    if (n < 0)
        n = 0;
    // An unchanged length returns without touching the characters, so a caller must overwrite them
    // itself. This also covers emptying an empty string.
    if ((uint32_t)n == m_length)
        return true;
    if (n == 0) {
        free(m_data);
        m_data = nullptr;
        m_length = 0;
        return true;
    }
    // With a null m_data realloc acts as malloc, so growing from empty needs no case of its own.
    char* block = (char*)realloc(m_data, (size_t)n + 1);
    if (!block)
        return false;
    // Added characters read as 0 until the caller fills them: growing from 2 to 5 clears bytes 2
    // to 5, the closing one included.
    if ((uint32_t)n > m_length)
        memset(block + m_length, 0, (size_t)n - m_length + 1);
    block[n] = 0;
    m_data = block;
    m_length = (uint32_t)n;
    return true;
}

// ================
// String::Assign
// The length is the bytes actually kept, so a block with an inner 0 stores (and serializes) only its first text.
// ================
void String::Assign(const char* text, int count) {
    int n = BoundedLength(text, count);
    // Resizing could move or cut the block that the source points into, so the piece is copied out
    // first and the copy's block is then taken over.
    if (n > 0 && m_data && text >= m_data && text < m_data + m_length) {
        String copy(text, n);   // the source lies inside this string
        *this = static_cast<String&&>(copy);
        return;
    }
    // n is never below 0; testing for it lets an optimised build see that the copy's size is in range.
    if (!SetLength(n) || n <= 0)
        return;
    // The source need not end in 0, since only n bytes are read and the closing 0 is already in
    // place.
    memcpy(m_data, text, (size_t)n);
}

String& String::operator=(const String& other) {
    if (&other != this)
        Assign(other.m_data, (int)other.m_length);
    return *this;
}

String& String::operator=(String&& other) {
    // Without this test a self-move would free the block and then keep pointing at it.
    if (&other != this) {
        free(m_data);
        m_data = other.m_data;
        m_length = other.m_length;
        other.m_data = nullptr;
        other.m_length = 0;
    }
    return *this;
}

String& String::operator=(const char* text) {
    // A null text empties the string.
    Assign(text, text ? (int)strlen(text) : 0);
    return *this;
}

String& String::operator+=(const String& other) {
    if (other.m_length == 0)
        return *this;
    // Appending to itself needs a copy: SetLength would also raise other.m_length, and the memcpy
    // below would then read twice the old text.
    if (&other == this) {
        String copy(other);
        return *this += copy;
    }
    // SetLength changes m_length, so the place where the new text starts is saved first.
    uint32_t old = m_length;
    if (SetLength((int)(old + other.m_length)))
        memcpy(m_data + old, other.m_data, other.m_length);
    return *this;
}

String& String::operator+=(const char* text) {
    if (!text || !*text)
        return *this;
    // A source inside this string would be left dangling if realloc moved the block.
    if (m_data && text >= m_data && text < m_data + m_length) {
        String copy(text);
        return *this += copy;
    }
    size_t n = strlen(text);
    uint32_t old = m_length;
    if (SetLength((int)(old + n)))
        memcpy(m_data + old, text, n);
    return *this;
}

String& String::operator+=(char ch) {
    if (!ch)
        return *this;
    uint32_t old = m_length;
    if (SetLength((int)old + 1))
        m_data[old] = ch;
    return *this;
}

String String::operator+(const String& other) const {
    String result(*this);
    result += other;
    return result;
}

String String::operator+(const char* text) const {
    String result(*this);
    result += text;
    return result;
}

bool String::operator==(const String& other) const {
    if (m_length == 0 || other.m_length == 0)
        return m_length == other.m_length;
    return m_length == other.m_length && strcmp(m_data, other.m_data) == 0;
}

bool String::operator==(const char* text) const {
    // An empty string matches a null pointer and no other argument, not even a text of zero
    // characters.
    if (m_length == 0 || !text)
        return m_length == 0 && !text;
    return strcmp(m_data, text) == 0;
}

bool String::operator!=(const String& other) const {
    if (m_length == 0 && other.m_length == 0)
        return false;
    if (m_length == 0 || other.m_length == 0)
        return true;
    return strcmp(m_data, other.m_data) != 0;
}

bool String::operator<(const String& other) const {
    // An empty side makes both < and > answer false, and <= and >= are then true only if both
    // sides are empty. Empty strings are therefore not ordered before others.
    return m_length && other.m_length && strcmp(m_data, other.m_data) < 0;
}

bool String::operator>(const String& other) const {
    return m_length && other.m_length && strcmp(m_data, other.m_data) > 0;
}

bool String::operator<=(const String& other) const {
    if (m_length == 0 || other.m_length == 0)
        return m_length == other.m_length;
    return strcmp(m_data, other.m_data) <= 0;
}

bool String::operator>=(const String& other) const {
    if (m_length == 0 || other.m_length == 0)
        return m_length == other.m_length;
    return strcmp(m_data, other.m_data) >= 0;
}

int String::Find(const char* needle, int start) const {
    if (start < 0)
        start = 0;
    // A start equal to the length is let through; it points at the closing 0, where nothing is
    // found.
    if (!needle || !*needle || m_length == 0 || (uint32_t)start > m_length)
        return -1;
    const char* hit = strstr(m_data + start, needle);
    return hit ? (int)(hit - m_data) : -1;
}

int String::Find(const String& needle, int start) const { return needle.IsEmpty() ? -1 : Find(needle.m_data, start); }

int String::ReverseFind(const char* needle, int start) const {
    if (!needle || !*needle || m_length == 0)
        return -1;
    int n = (int)strlen(needle);
    // The start is the end of the searched part, so a match must lie wholly before it. In
    // "abcabc", looking for "abc" gives 3 with start 6, but 0 with start 5. A negative start finds
    // nothing.
    int limit = start < (int)m_length ? start : (int)m_length;
    for (int p = limit - n; p >= 0; --p)
        if (memcmp(m_data + p, needle, (size_t)n) == 0)
            return p;
    return -1;
}

int String::ReverseFind(const String& needle, int start) const {
    return needle.IsEmpty() ? -1 : ReverseFind(needle.m_data, start);
}

String String::Mid(int start, int count) const {
    if (start < 0) {
        // The part before the text uses up some of the count: Mid(-2, 5) becomes Mid(0, 3).
        count += start;
        start = 0;
    }
    if ((uint32_t)start >= m_length || count <= 0)
        return String();
    // Comparing with the rest avoids the sum start + count, which could overflow for a huge count.
    if (count > (int)m_length - start)
        count = (int)m_length - start;
    return String(m_data + start, count);
}

void String::Erase(int pos, int count) {
    if (pos < 0 || (uint32_t)pos >= m_length || count <= 0)
        return;
    if (count > (int)m_length - pos)
        count = (int)m_length - pos;
    // The tail must move down before SetLength cuts the block. Erasing 2 at position 1 of "abcde"
    // moves "de" forward and then shortens the text to "ade".
    memmove(m_data + pos, m_data + pos + count, m_length - pos - count);
    SetLength((int)m_length - count);
}

void String::MakeLower() {
    // Only the ASCII letters change, whatever the locale; other bytes stay as they are.
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_data[i] >= 'A' && m_data[i] <= 'Z')
            m_data[i] = (char)(m_data[i] + ('a' - 'A'));
}

void String::MakeUpper() {
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_data[i] >= 'a' && m_data[i] <= 'z')
            m_data[i] = (char)(m_data[i] - ('a' - 'A'));
}

int String::ReplaceChar(char from, char to) {
    int n = 0;
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_data[i] == from) {
            m_data[i] = to;
            ++n;
        }
    if (to == 0 && n)   // a written 0 ends the text; keep the length honest
        SetLength((int)strlen(m_data));
    // Places behind the first written 0 are counted too: replacing 'b' by 0 in "abcb" returns 2
    // and leaves "a".
    return n;
}

int String::Replace(const char* from, const char* to) {
    if (!from || !*from || m_length == 0)
        return 0;
    if (!to)
        to = "";
    int fromLen = (int)strlen(from);
    String result;
    int count = 0, pos = 0;
    // The search goes on behind each match in the untouched original, so inserted text is never
    // matched again and replacing "a" by "aa" ends. Matches do not overlap: "aa" to "b" turns
    // "aaa" into "ba". The arguments may also point into this string, as it changes only after the
    // loop.
    for (int hit = Find(from, 0); hit >= 0; hit = Find(from, pos)) {
        result += Mid(pos, hit - pos);
        result += to;
        pos = hit + fromLen;
        ++count;
    }
    if (count) {
        result += Mid(pos, (int)m_length - pos);
        *this = static_cast<String&&>(result);
    }
    return count;
}

void String::TrimLeft(const char* set) {
    if (!set || m_length == 0)
        return;
    Erase(0, (int)strspn(m_data, set));
}

void String::Fill(char ch) {
    // Zeros inside the text would contradict the stored length, so filling with 0 empties the
    // string.
    if (ch == 0) {
        SetLength(0);
        return;
    }
    if (m_length)
        memset(m_data, ch, m_length);
}

String String::Field(int n, char separator) const {
    // Field boundaries: -1 before the text, every separator, m_length after it.
    int fields = 1;
    // The fields are counted first because a negative n counts from the end: in "a,b,,c" there are
    // 4, so -1 becomes 3 and gives "c", while 2 gives an empty field.
    for (uint32_t i = 0; i < m_length; ++i)
        fields += m_data[i] == separator;
    if (n < 0)
        n += fields;
    if (m_length == 0 || n < 0 || n >= fields)
        return String();
    int begin = 0, index = 0;
    // The loop runs one step past the last character to close the final field, which has no
    // separator behind it; the length is tested first there.
    for (uint32_t i = 0; i <= m_length; ++i) {
        if (i == m_length || m_data[i] == separator) {
            if (index == n)
                return Mid(begin, (int)i - begin);
            ++index;
            begin = (int)i + 1;
        }
    }
    return String();
}

String String::Reversed() {
    // This string itself is reversed, and the result is a copy of it. Index j stays one past its
    // character, so the unsigned values never drop below 0, even for an empty text.
    for (uint32_t i = 0, j = m_length; i + 1 < j; ++i, --j) {
        char c = m_data[i];
        m_data[i] = m_data[j - 1];
        m_data[j - 1] = c;
    }
    return *this;
}

// The new text is built whole first, so a failed allocation leaves this string as it was.
String String::Repeated(int n) const {
    // A negative n gives an unchanged copy, as does a result that is too long or cannot be
    // allocated; 0 gives an empty string.
    if (n < 0)
        return *this;
    String out;
    if (n == 0 || m_length == 0)
        return out;
    // The product is checked in 64 bits, so the 32-bit multiplication after it cannot wrap.
    if ((uint64_t)m_length * (uint64_t)n > 0x7FFFFFFF || !out.SetLength((int)(m_length * (uint32_t)n)))
        return *this;
    for (int i = 0; i < n; ++i)
        memcpy(out.m_data + (size_t)i * m_length, m_data, m_length);
    return out;
}

void String::Repeat(int n) {
    if (n == 0)
        SetLength(0);
    else if (n > 1 && m_length > 0) {
        String out = Repeated(n);
        // For n above 1 a success is always longer, so an equal length means Repeated fell back to
        // a plain copy.
        if (out.m_length != m_length)
            *this = static_cast<String&&>(out);
    }
}

String String::PaddedLeft(int n) const {
    // Here n is the number of spaces added, not the final width: 3 turns "ab" into five
    // characters.
    if (n <= 0 || (uint64_t)m_length + (uint64_t)n > 0x7FFFFFFF)
        return *this;
    String out;
    if (!out.SetLength((int)m_length + n))
        return *this;
    memset(out.m_data, ' ', (size_t)n);
    if (m_length)
        memcpy(out.m_data + n, m_data, m_length);
    return out;
}

void String::PadLeft(int n) {
    if (n > 0)
        *this = PaddedLeft(n);
}

// Mid clips the count to what is left, so passing the full length is enough.
String String::DroppedLeft(int n) const { return n <= 0 ? *this : Mid(n, (int)m_length); }

void String::DropLeft(int n) {
    if (n > 0)
        Erase(0, n);
}

int String::Span(const char* set, int start) const {
    if (m_length == 0 || start > (int)m_length)
        return -1;
    if (start < 0)
        start = 0;
    // The result is a run length counted from start, not a position. A null set matches nothing
    // and gives 0.
    return set ? (int)strspn(m_data + start, set) : 0;
}

int String::SpanExcluding(const char* set, int start) const {
    if (m_length == 0 || start > (int)m_length)
        return -1;
    if (start < 0)
        start = 0;
    // With no set to stop at, the run reaches the end of the text. With "," and start 1, "ab,cd"
    // gives 1.
    return set ? (int)strcspn(m_data + start, set) : (int)m_length - start;
}
