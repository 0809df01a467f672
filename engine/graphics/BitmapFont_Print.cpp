// BitmapFont: the formatting operations. The format is expanded with the C library's printf rules into a bounded
// buffer, and the expansion is always drawn as plain text, never used as a format again.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include "engine/graphics/BitmapFont.h"

namespace {

const size_t kPrintBuffer = 1024;       // 1023 characters and the terminator

// The expansion of a format shorter than 1024 characters, cut to 1023; false (text empty) for any other format.
bool ExpandShort(char (&text)[kPrintBuffer], const char* format, va_list args)
{
    text[0] = 0;
    if (format == nullptr || strlen(format) >= kPrintBuffer) {
        return false;
    }
    vsnprintf(text, sizeof(text), format, args);
    return true;
}

} // namespace

/*
====================
BitmapFont::Print
====================
*/
int32_t BitmapFont::Print(int x, int y, uint32_t flags, const char* format, ...)
{
    char text[kPrintBuffer];
    va_list args;
    va_start(args, format);
    const bool ok = m_pixels != nullptr && ExpandShort(text, format, args);
    va_end(args);
    return ok ? DrawText(m_target, x, y, flags, text) : 0;
}

/*
====================
BitmapFont::PrintTo
====================
*/
int32_t BitmapFont::PrintTo(Surface* dst, int x, int y, uint32_t flags, const char* format, ...)
{
    char text[kPrintBuffer];
    va_list args;
    va_start(args, format);
    const bool ok = ExpandShort(text, format, args);
    va_end(args);
    return ok ? DrawText(dst, x, y, flags, text) : 0;
}

/*
====================
BitmapFont::PrintWrapped
====================
*/
int32_t BitmapFont::PrintWrapped(int x, int y, int boxWidth, int boxHeight, const char* format, ...)
{
    char text[kPrintBuffer];
    va_list args;
    va_start(args, format);
    const bool ok = m_pixels != nullptr && ExpandShort(text, format, args);
    va_end(args);
    return ok ? DrawWrappedText(m_target, x, y, boxWidth, boxHeight, 0, text, nullptr, nullptr, -1) : 0;
}

/*
====================
BitmapFont::PrintWrappedTo

Room for the format's length + 1023 characters: long paragraphs with few arguments fit whole.
====================
*/
int32_t BitmapFont::PrintWrappedTo(Surface* dst, int x, int y, int boxWidth, int boxHeight, uint32_t flags,
                                   const char* format, ...)
{
    if (format == nullptr) {
        return 0;
    }
    const size_t size = strlen(format) + kPrintBuffer;
    char stackText[2 * kPrintBuffer];
    char* text = size <= sizeof(stackText) ? stackText : new (std::nothrow) char[size];
    if (text == nullptr) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    vsnprintf(text, size, format, args);
    va_end(args);
    const int32_t lines = DrawWrappedText(dst, x, y, boxWidth, boxHeight, flags, text, nullptr, nullptr, -1);
    if (text != stackText) {
        delete[] text;
    }
    return lines;
}

/*
====================
BitmapFont::PrintHardWrapped

The breaks follow the wrapped layout's own rule (a word moves down when it would pass the box's right end), so the
layout then finds every line already cut; a word wider than the box is cut between characters where the line is
full. Every character may gain a break: the broken text has room for three times the expansion.
====================
*/
int32_t BitmapFont::PrintHardWrapped(int x, int y, int boxWidth, int boxHeight, const char* format, ...)
{
    char text[kPrintBuffer];
    va_list args;
    va_start(args, format);
    const bool ok = m_pixels != nullptr && ExpandShort(text, format, args);
    va_end(args);
    if (!ok) {
        return 0;
    }
    char broken[3 * kPrintBuffer];
    size_t out = 0;
    auto put = [&](const char* piece, size_t n) {
        memcpy(broken + out, piece, n);
        out += n;
    };
    const int32_t space = CharWidth(' ');
    int32_t pen = 0;            // the pen's offset from the line's start, the blank after the last word included
    bool lineEmpty = true;
    const char* p = text;
    while (*p) {
        if (p[0] == '\r' && p[1] == '\n') {
            put("\r\n", 2);
            p += 2;
            pen = 0;
            lineEmpty = true;
            continue;
        }
        size_t n = 0;
        while (p[n] && p[n] != ' ' && !(p[n] == '\r' && p[n + 1] == '\n')) {
            ++n;
        }
        const int32_t width = SpanWidth(p, int32_t(n));
        if (!lineEmpty && boxWidth >= 0 && pen + width > boxWidth) {
            put("\r\n", 2);
            pen = 0;
            lineEmpty = true;
        } else if (!lineEmpty) {
            put(" ", 1);
        }
        if (boxWidth >= 0 && width > boxWidth) {
            for (size_t i = 0; i < n; ++i) {
                const int32_t cw = CharWidth(uint8_t(p[i]));
                if (pen > 0 && pen + cw > boxWidth) {
                    put("\r\n", 2);
                    pen = 0;
                }
                put(p + i, 1);
                pen += cw;
            }
        } else {
            put(p, n);
            pen += width;
        }
        pen += space;
        lineEmpty = false;
        p += n;
        if (*p == ' ') {
            ++p;
        }
    }
    broken[out] = 0;
    return DrawWrappedText(m_target, x, y, boxWidth, boxHeight, 0, broken, nullptr, nullptr, -1);
}
