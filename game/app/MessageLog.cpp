// MessageLog: the list of console and chat lines.
#include "game/app/MessageLog.h"

MessageLog::MessageLog() : m_clock(0.0f), m_sinceLast(0.0f) { m_lines.SetGrowStep(256); }

MessageLog::~MessageLog() { Clear(); }

// ---------------------------------------------------------------------------------------------------------------
// MessageLog::Add: past 256 lines the oldest one goes, so a chatty server cannot grow the list without end.
void MessageLog::Add(const char* text) {
  if (!text) return;
  MessageLine* line = new MessageLine;
  line->text = text;
  line->time = m_clock;
  if (m_lines.Count() >= kMaxLines) {
    delete m_lines[0];
    m_lines.RemoveRange(0, 1);
  }
  if (!m_lines.Append(line)) {
    delete line;
    return;
  }
  m_sinceLast = 0.0f;
}

void MessageLog::Clear() {
  for (int i = 0; i < m_lines.Count(); ++i) delete m_lines[i];
  m_lines.Free();
  m_clock = 0.0f;
}

void MessageLog::Advance(float seconds) {
  m_clock += seconds;
  m_sinceLast += seconds;
}

const MessageLine* MessageLog::Line(int index) const {
  if (index < 0 || index >= m_lines.Count()) return nullptr;
  return m_lines[index];
}
