// Game services used everywhere: error reports that reach the user once, the log, the program's own file paths
// and the backdrop behind the pages.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/app/Game.h"
#include "engine/platform/PlatformHelpers.h"

namespace {

const int kErrorTextSize = 1024;
const size_t kLongestLogFormat = 2000;
const int kLogLineSize = 2048;
const uint16_t kBackdropGrey = 0x8410;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::ReportError: log line, standard output and the error box shown at exit. A null format clears the text.
host::HRESULT Game::ReportError(const char* format, ...) {
  if (!format) return SetError("", 0);
  char text[kErrorTextSize];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (m_logging) {
    g_log.Write(text);
    g_log.Write("\n");
  }
  printf("Error: %s\n", text);
  return SetError(text, host::E_FAIL);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::LogPrintf: one formatted text into the log while logging is on; an over-long format writes nothing.
void Game::LogPrintf(const char* format, ...) {
  if (!m_logging || !format || strlen(format) > kLongestLogFormat) return;
  char line[kLogLineSize];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  g_log.Write(line);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ProgramFilePath: the program folder followed by the file name, when one is given.
void Game::ProgramFilePath(String& out, const char* name) const {
  const char* folder = GetProfileDirectory();
  out = folder ? folder : "";
  if (name) out += name;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DrawBackdrop: the backdrop picture centred on the screen, or plain grey when there is none.
void Game::DrawBackdrop() {
  if (!m_background || m_background->Width() <= 0) {
    g_screen.Fill(kBackdropGrey);
    return;
  }
  g_screen.Blit(*m_background, (g_screen.Width() - m_background->Width()) / 2,
                (g_screen.Height() - m_background->Height()) / 2);
}
