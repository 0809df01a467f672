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
  m_messages.Add(line);
  g_log.Write(line);
}

void Game::ClearConsoleMessages() { m_messages.Clear(); }
