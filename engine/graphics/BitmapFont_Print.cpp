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
