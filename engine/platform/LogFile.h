// LogFile: appends texts to a plain text file, opening and closing it per write so that a crash loses nothing;
// in buffering mode (start-up) texts are held in memory and written out in one piece. An empty path turns the
// log off: every write is dropped (the Application's own log stays that way).
#pragma once
#include <cstdint>

#include "engine/core/String.h"

class LogFile {
public:
    static const int kPrintfSize = 2048;
    static const int kFlushSize = 65536;        // held text beyond this is written out even while buffering

                LogFile();
                ~LogFile();

    void        SetPath(const char* path);      // the whole path; null or "" turns the log off
    const char* Path() const { return m_path.c_str(); }
    void        Write(const char* text);        // appended unchanged; the caller supplies line ends
    void        Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void        SetBuffering(bool on);          // off writes the held text as one block
    void        Flush();                        // writes the held text now and keeps buffering
    bool        IsBuffering() const { return m_buffering != 0; }

    uint8_t     m_timestamp;                    // 1: each written text gets a local-time prefix

private:
    void        Append(const char* text);

    String      m_path;
    String      m_buffer;
    uint8_t     m_buffering;
};

extern LogFile g_log;       // the game's log, "log.txt" in the program folder
