// HighResTimer: elapsed time from the performance counter, guarded by the millisecond tick count. A plain value:
// the game copies timers and keeps arrays of them.
#pragma once
#include <cstdint>

class HighResTimer {
public:
                HighResTimer();

    void        Reset();                // starts counting from now
    uint32_t    ElapsedMs() const;      // from the tick count
    float       ElapsedSeconds();       // from the counter, or the tick count when they disagree by over 500 ms

    int64_t     m_frequency;
    int64_t     m_startCount;
    uint32_t    m_startTick;
    int32_t     m_counterAvailable;
    int64_t     m_lastCount;
    int64_t     m_lastElapsedCount;
    uint32_t    m_lastElapsedMs;
};
