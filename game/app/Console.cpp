// The on-screen console: formatted lines into the message log (and always into "log.txt"), and clearing it.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/app/Game.h"

namespace {
const size_t kLongestFormat = 2000;
const int kLineSize = 2048;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ConsolePrint: unlike LogPrintf the line reaches the log whether logging is on or not.
void Game::ConsolePrint(const char* format, ...) {
  if (!format || strlen(format) > kLongestFormat) return;
  char line[kLineSize];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  // The log gets one line per call; the message log keeps the text without its line end.
  size_t n = strlen(line);
  const bool ended = n > 0 && line[n - 1] == '\n';
  g_log.Write(line);
  if (!ended) g_log.Write("\n");
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
  m_messages.Add(line);
}

void Game::ClearConsoleMessages() { m_messages.Clear(); }
