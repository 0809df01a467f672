// The platform clock: CLOCK_MONOTONIC on the sdl back end; on headless a virtual clock that only moves when the
// program waits or an idle pass runs, so a scripted run gives the same times, seeds and frames every time.
#include "host/Clock.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace host {

namespace {

bool     s_decided = false;           // a clock call can come before anything chose the back end
bool     s_virtual = false;
uint64_t s_virtualMicros = 0;
// The virtual local time starts at a fixed moment: Friday 16 November 2007, 12:00:00.
const time_t kVirtualEpoch = 1195214400;

uint64_t MonotonicMicros() {
    static uint64_t start = 0;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t now = (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
    if (start == 0)
        start = now - 1;
    return now - start;
}

bool Virtual() {
    if (!s_decided) {
        const char* v = getenv("KABOLTER_HOST");
        s_virtual = v && strcmp(v, "headless") == 0;
        s_decided = true;
    }
    return s_virtual;
}

uint64_t NowMicros() { return Virtual() ? s_virtualMicros : MonotonicMicros(); }

} // namespace

bool QueryPerformanceCounter(int64_t* count) {
    if (!count)
        return false;
    *count = (int64_t)NowMicros();
    return true;
}

bool QueryPerformanceFrequency(int64_t* freq) {
    if (!freq)
        return false;
    *freq = 1000000;
    return true;
}

uint32_t GetTickCount() { return (uint32_t)(NowMicros() / 1000u); }

void Sleep(uint32_t ms) {
    if (Virtual()) {
        s_virtualMicros += (uint64_t)ms * 1000u;
        return;
    }
    usleep((useconds_t)ms * 1000u);
}

void GetLocalTime(SystemTime* out) {
    if (!out)
        return;
    uint32_t millis;
    time_t t;
    if (Virtual()) {
        t = kVirtualEpoch + (time_t)(s_virtualMicros / 1000000u);
        millis = (uint32_t)(s_virtualMicros / 1000u % 1000u);
    } else {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        t = ts.tv_sec;
        millis = (uint32_t)(ts.tv_nsec / 1000000);
    }
    tm parts;
    if (s_virtual)
        gmtime_r(&t, &parts);
    else
        localtime_r(&t, &parts);
    out->year = (uint16_t)(parts.tm_year + 1900);
    out->month = (uint16_t)(parts.tm_mon + 1);
    out->dayOfWeek = (uint16_t)parts.tm_wday;
    out->day = (uint16_t)parts.tm_mday;
    out->hour = (uint16_t)parts.tm_hour;
    out->minute = (uint16_t)parts.tm_min;
    out->second = (uint16_t)parts.tm_sec;
    out->milliseconds = (uint16_t)millis;
}

void UseVirtualClock(bool on) {
    s_virtual = on;
    s_decided = true;
}

bool IsVirtualClock() { return Virtual(); }

void AdvanceVirtualClock(uint64_t microseconds) { s_virtualMicros += microseconds; }

uint64_t RealMicros() { return MonotonicMicros(); }

void RealSleep(uint32_t microseconds) { usleep((useconds_t)microseconds); }

} // namespace host
