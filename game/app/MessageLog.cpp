// MessageLog: the list of console and chat lines.
#include "game/app/MessageLog.h"

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"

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

// ---------------------------------------------------------------------------------------------------------------
// MessageLog::Draw: from the newest line upwards, each word-wrapped to the box; a line that would reach above the
// box ends the drawing.
void MessageLog::Draw(Surface* surface, BitmapFont* font) {
  if (!surface || !font || font->GlyphCount() == 0 || m_width <= 0 || m_height <= 0) return;
  int bottom = m_y + m_height;
  for (int i = m_lines.Count() - 1; i >= 0; --i) {
    const char* text = m_lines[i]->text.c_str();
    const int h = font->WrappedHeight(text, m_width, nullptr);
    const int top = bottom - h;
    if (top < m_y) break;
    font->DrawWrappedText(surface, m_x, top, m_width, h, 0, text, nullptr, nullptr, -1);
    bottom = top;
  }
}
