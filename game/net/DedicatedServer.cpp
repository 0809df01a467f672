// A dedicated server: started with KABOLTER_DEDICATED=1, it hosts at once without a player of its own and draws
// nothing. The lines of "server.txt" in the program folder are typed at its console first (port, password,
// servername) and, once it hosts, at its admin prompt (stattime, shottime, startdelay, turns, netrate).
#include <cstdlib>
#include <cstring>

#include "COMMON/ReadFileToBuffer.h"
#include "engine/core/GrowArray.h"
#include "game/app/Game.h"

namespace {

const char kDedicatedVariable[] = "KABOLTER_DEDICATED";
const char kServerFile[] = "server.txt";
const uint32_t kServerFileMax = 8192;

// Each line of the file, blank lines and '#' comments left out, passed to the step.
template <typename Step>
void ForEachLine(char* text, Step step) {
  for (char* line = text; line && *line;) {
    char* end = line + std::strcspn(line, "\r\n");
    const bool last = *end == 0;
    *end = 0;
    if (*line && *line != '#') step(line);
    line = last ? nullptr : end + 1;
  }
}

}  // namespace

bool Game::DedicatedServerRequested() const {
  const char* v = std::getenv(kDedicatedVariable);
  return v && std::strcmp(v, "1") == 0;
}

void Game::StartDedicatedServer() {
  GrowArray<char> text;
  uint32_t size = 0;
  String path;
  ProgramFilePath(path, kServerFile);
  const bool haveFile = text.SetCapacity((int)kServerFileMax + 1, false) &&
                        ReadFileToBuffer(path.c_str(), text.Data(), kServerFileMax, &size) == host::S_OK;
  if (size > kServerFileMax) size = kServerFileMax;
  if (haveFile) text.Data()[size] = 0;
  GrowArray<char> copy;
  if (haveFile && copy.SetCapacity((int)size + 1, false)) {
    std::memcpy(copy.Data(), text.Data(), (size_t)size + 1);
    ForEachLine(copy.Data(), [this](char* line) { HandleConsoleCommand(line, 0); });
  }
  m_localTank = nullptr;
  m_humans = 0;
  m_drawingOff = 1;
  if (!StartHost()) {
    ReportError("The dedicated server could not start on port %d.", (int)m_port);
    m_quit = 1;
    return;
  }
  LogPrintf("Dedicated server on port %d.\n", (int)m_port);
  if (haveFile)
    ForEachLine(text.Data(), [this](char* line) { HandleAdminCommand(line, 0); });
}
