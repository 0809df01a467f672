// The drawn-text trace: the latest box of every text drawn recently, for scripts that wait for or tap a text, and
// the trace file of KABOLTER_TEXT_TRACE.
#include "host/TextTrace.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "host/Backend.h"
#include "host/Host.h"

namespace host {

namespace {

// Remembers one box per distinct text, that of its last draw, and can log the draws to a file.
// ReportDrawnText feeds both; FindDrawnText searches the map by frame and draw order, and
// PruneTextTrace thins it. ResetTextTrace empties it and closes the log.
struct Draw {
    int      x, y, w, h;
    uint64_t frame;
    uint64_t order;
};

std::map<std::string, Draw> s_latest;
uint64_t s_order = 0;
FILE*    s_trace = nullptr;
bool     s_traceTried = false;

const uint64_t kKeepFrames = 120;

void WriteTrace(const char* text, int x, int y, int w, int h) {
    // Set before opening, so a failed open is reported once and not retried on each draw.
    if (!s_traceTried) {
        s_traceTried = true;
        const char* path = getenv("KABOLTER_TEXT_TRACE");
        if (path && *path) {
            s_trace = fopen(path, "w");
            if (!s_trace)
                fprintf(stderr, "Kabolter: cannot write the text trace %s\n", path);
        }
    }
    if (!s_trace)
        return;
    fprintf(s_trace, "%llu\t%d\t%d\t%d\t%d\t", (unsigned long long)FrameNumber(), x, y, w, h);
    // One line per draw: line ends inside the text are written as spaces.
    for (const char* p = text; *p; ++p)
        fputc((*p == '\n' || *p == '\r' || *p == '\t') ? ' ' : *p, s_trace);
    fputc('\n', s_trace);
    fflush(s_trace);
}

} // namespace

void ReportDrawnText(const char* text, int x, int y, int width, int height) {
    if (!text || !*text)
        return;
    // The same text drawn in two places keeps only the later box.
    s_latest[text] = Draw{x, y, width, height, FrameNumber(), ++s_order};
    WriteTrace(text, x, y, width, height);
}

bool FindDrawnText(const char* text, uint64_t sinceFrame, int* x, int* y, int* w, int* h) {
    if (!text)
        return false;
    const Draw* found = nullptr;
    auto exact = s_latest.find(text);
    if (exact != s_latest.end() && exact->second.frame >= sinceFrame)
        found = &exact->second;
    if (!found) {
        // An exact match wins even over a newer partial one. Among partial matches the highest
        // order decides, since several draws can share a frame.
        for (const auto& e : s_latest)
            if (e.second.frame >= sinceFrame && e.first.find(text) != std::string::npos &&
                (!found || e.second.order > found->order))
                found = &e.second;
    }
    if (!found)
        return false;
    *x = found->x;
    *y = found->y;
    *w = found->w;
    *h = found->h;
    return true;
}

void PruneTextTrace() {
    const uint64_t now = FrameNumber();
    if (now % 64 != 0)
        return;
    // Runs on multiples of 64 only: a text last drawn in frame 100 survives frame 192 (220 >= 192)
    // and goes at 256.
    for (auto it = s_latest.begin(); it != s_latest.end();)
        it = (it->second.frame + kKeepFrames < now) ? s_latest.erase(it) : std::next(it);
}

void ResetTextTrace() {
    s_latest.clear();
    s_order = 0;
    if (s_trace)
        fclose(s_trace);
    s_trace = nullptr;
    // The next draw reads the variable again, and mode "w" then empties an existing file.
    s_traceTried = false;
}

} // namespace host
