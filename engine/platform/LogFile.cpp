// LogFile: the append-per-write log with its start-up buffering mode (see LogFile.h).
#include "engine/platform/LogFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/Clock.h"
#include "host/HostFiles.h"

// Write either appends a text to the file at once or, while buffering, collects it until the held
// text passes kFlushSize or buffering ends. Printf formats and hands over to Write, and SetPath
// must come first, since texts are dropped without a path.
LogFile g_log;

LogFile::LogFile() : m_timestamp(0), m_buffering(0) {}

LogFile::~LogFile() {
    if (m_buffering)
        SetBuffering(false);
}

void LogFile::SetPath(const char* path) {
    m_path = path ? path : "";
}

void LogFile::Write(const char* text) {
    if (!text || m_path.IsEmpty())
        return;
    if (m_buffering) {
        m_buffer += text;
        if (m_buffer.Length() > kFlushSize)
            Flush();
        return;
    }
    Append(text);
}

void LogFile::Append(const char* text) {
    FILE* f = host::OpenFile(m_path.c_str(), "a");
    if (!f)
        return;     // a log that cannot be opened loses the text; nobody is told
    // Written once per Append, so a buffered block gets a single prefix.
    if (m_timestamp == 1) {
        host::SystemTime t;
        host::GetLocalTime(&t);
        fprintf(f, "%02d:%02d:%02d:%03d %02d.%02d.%02d  ", t.hour, t.minute, t.second, t.milliseconds, t.month,
                t.day, t.year);
    }
    fputs(text, f);
    fclose(f);
}

void LogFile::Printf(const char* format, ...) {
    if (!format || m_path.IsEmpty())
        return;
    char text[kPrintfSize];
    va_list args;
    va_start(args, format);
    // Text beyond 2047 characters is cut off.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Write(text);
}

void LogFile::SetBuffering(bool on) {
    if (on) {
        m_buffering = 1;
        return;
    }
    // Cleared first, so that Write appends the held text instead of adding it to the buffer again.
    m_buffering = 0;
    if (!m_buffer.IsEmpty())
        Write(m_buffer.c_str());
    m_buffer.Clear();
}

void LogFile::Flush() {
    if (!m_buffer.IsEmpty() && !m_path.IsEmpty())
        Append(m_buffer.c_str());
    m_buffer.Clear();
}
