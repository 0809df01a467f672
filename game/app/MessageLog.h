// MessageLog: the console, chat and announcement lines, oldest first, each stamped with the log's clock. It keeps
// the newest 256 lines; a chat box shows the last few of them.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"

class BitmapFont;
class Surface;

struct MessageLine {
  String text;
  float time;          // the log's clock when the line came
};

class MessageLog {
public:
  static constexpr int kMaxLines = 256;

  MessageLog();
  ~MessageLog();

  void Add(const char* text);          // a null text adds nothing
  void Clear();                        // every line gone, the clock back to 0
  void Advance(float seconds);         // the clock and the time since the last line move on
  int Count() const { return m_lines.Count(); }
  const MessageLine* Line(int index) const;   // null out of range
  float SinceLastLine() const { return m_sinceLast; }
  float Clock() const { return m_clock; }
  // The chat box: the box is stored by the one who lays it out, then the lines are drawn into it.
  void SetBox(int x, int y, int width, int height) { m_x = x; m_y = y; m_width = width; m_height = height; }
  void Draw(Surface* surface, BitmapFont* font);

private:
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  GrowArray<MessageLine*> m_lines;     // owned
  float m_clock;
  float m_sinceLast;
  int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
};
