// String: the engine's text value. 8-bit characters, deep copies, storage of exactly length + 1 bytes (no spare
// capacity); an empty string holds no block at all. Formatting is done with vsnprintf into a buffer first.
#pragma once
#include <cstdint>

class String {
public:
                    String();
                    String(const String& other);
                    String(String&& other);
                    String(const char* text);               // null gives the empty string
                    String(const char* text, int count);    // at most count bytes, ending early at a 0 byte
    explicit        String(char ch);                        // one character (0 gives the empty string)
    explicit        String(unsigned char ch);
    // Numbers as "%d", "%u" or "%f" prints them.
    explicit        String(int16_t value);
    explicit        String(int32_t value);
    explicit        String(long value);
    explicit        String(uint16_t value);
    explicit        String(uint32_t value);
    explicit        String(unsigned long value);
    explicit        String(float value);
    explicit        String(double value);
                    ~String();

    String&         operator=(const String& other);
    String&         operator=(String&& other);
    String&         operator=(const char* text);
    void            Assign(const char* text, int count);    // at most count bytes, ending early at a 0 byte

    String&         operator+=(const String& other);
    String&         operator+=(const char* text);
    String&         operator+=(char ch);
    String          operator+(const String& other) const;
    String          operator+(const char* text) const;

    // An empty string and a null pointer compare alike; an empty string is not equal to a pointer to "".
    bool            operator==(const String& other) const;
    bool            operator==(const char* text) const;
    bool            Equals(const char* text) const { return *this == text; }
    bool            operator!=(const String& other) const;
    bool            operator!=(const char* text) const { return !(*this == text); }
    // strcmp order when both have text; an empty string is not ordered against a non-empty one (all false).
    bool            operator<(const String& other) const;
    bool            operator>(const String& other) const;
    bool            operator<=(const String& other) const;
    bool            operator>=(const String& other) const;

    int             Length() const { return (int)m_length; }
    bool            IsEmpty() const { return m_length == 0; }
    const char*     c_str() const { return m_data ? m_data : ""; }   // never null
    const char*     Data() const { return m_data; }                   // null when empty
    char*           Data() { return m_data; }
    char            operator[](int i) const { return m_data[i]; }
    char&           operator[](int i) { return m_data[i]; }

    int             Find(const char* needle, int start = 0) const;       // first index at or after start, or -1
    int             Find(const String& needle, int start = 0) const;
    int             ReverseFind(const char* needle, int start = 0x7FFFFFFF) const; // last match ending by start
    int             ReverseFind(const String& needle, int start = 0x7FFFFFFF) const;
    String          Mid(int start, int count) const;
    void            Erase(int pos, int count);
    void            Clear() { SetLength(0); }
    bool            SetLength(int n);                       // exact reallocation, new bytes 0; false keeps the old
    void            MakeLower();                            // ASCII only
    void            MakeUpper();
    int             ReplaceChar(char from, char to);        // count of replaced characters
    int             Replace(const char* from, const char* to);  // count of replacements
    void            TrimLeft(const char* set);
    void            Fill(char ch);
    String          Field(int n, char separator) const;     // n-th field, from the right when n < 0
    String          Reversed();                             // reverses in place and returns a copy
    void            Repeat(int n);                          // n copies of itself; n = 0 empties, n < 0 keeps
    String          Repeated(int n) const;
    void            PadLeft(int n);                         // n blanks in front; n <= 0 nothing
    String          PaddedLeft(int n) const;
    void            DropLeft(int n);                        // the first n characters go; n <= 0 nothing
    String          DroppedLeft(int n) const;
    // Length of the run from start of characters in (Span) or not in (SpanExcluding) the set; -1 for an empty
    // string or a start beyond the length.
    int             Span(const char* set, int start = 0) const;
    int             SpanExcluding(const char* set, int start = 0) const;

private:
    uint32_t        m_length;
    char*           m_data;
};
