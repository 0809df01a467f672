// The platform clock: a 1 MHz performance counter, a millisecond tick count, Sleep and the local time.
// On the sdl back end these read CLOCK_MONOTONIC; on the headless back end they read a virtual clock that advances a
// fixed frame time per idle pass, so scripted runs are reproducible.
#pragma once
#include <cstdint>

namespace host {

struct SystemTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

bool     QueryPerformanceCounter(int64_t* count);   // false when no counter exists
bool     QueryPerformanceFrequency(int64_t* freq);  // 1000000
uint32_t GetTickCount();                             // milliseconds since start
void     Sleep(uint32_t ms);                         // headless: advances the virtual clock instead of waiting
void     GetLocalTime(SystemTime* out);

// Headless runs and tests: switch to the virtual clock and move it by hand.
void     UseVirtualClock(bool on);
bool     IsVirtualClock();
void     AdvanceVirtualClock(uint64_t microseconds);
// The real clock whatever the back end: peers across the network wait in real time.
uint64_t RealMicros();
void     RealSleep(uint32_t microseconds);

} // namespace host
