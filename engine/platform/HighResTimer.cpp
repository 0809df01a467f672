// HighResTimer: performance-counter time, checked against the tick count (see HighResTimer.h).
#include "engine/platform/HighResTimer.h"

#include "host/Clock.h"

HighResTimer::HighResTimer()
    : m_frequency(0), m_startCount(0), m_startTick(0), m_counterAvailable(0), m_lastCount(0), m_lastElapsedCount(0),
      m_lastElapsedMs(0) {
    int64_t freq = 0;
    if (host::QueryPerformanceFrequency(&freq) && freq > 0) {
        m_frequency = freq;
        m_counterAvailable = 1;
    }
    Reset();
}

void HighResTimer::Reset() {
    m_startTick = host::GetTickCount();
    if (m_counterAvailable && !host::QueryPerformanceCounter(&m_startCount))
        m_counterAvailable = 0;
}

uint32_t HighResTimer::ElapsedMs() const {
    uint32_t now = host::GetTickCount();
    uint32_t ms = now - m_startTick;
    if (now < m_startTick)
        --ms;   // the tick count wrapped
    return ms;
}

// ================
// HighResTimer::ElapsedSeconds
// A counter that fails is switched off for good; one that drifts more than 500 ms from the tick count is ignored
// for that reading.
// ================
float HighResTimer::ElapsedSeconds() {
    uint32_t ms = ElapsedMs();
    m_lastElapsedMs = ms;
    if (!m_counterAvailable)
        return (float)(ms * 0.001);
    if (!host::QueryPerformanceCounter(&m_lastCount)) {
        m_counterAvailable = 0;
        return (float)(ms * 0.001);
    }
    int64_t counts = m_lastCount - m_startCount;
    m_lastElapsedCount = counts;
    int64_t counterMs = counts * 1000 / m_frequency;
    int64_t diff = counterMs - (int64_t)ms;
    if (diff > 500 || diff < -500)
        return (float)(ms * 0.001);
    if (counts >= 0 && counts <= 0xFFFFFFFFll && m_frequency <= 0xFFFFFFFFll)
        return (float)((double)counts / (double)m_frequency);
    return (float)(counterMs * 0.001);
}
