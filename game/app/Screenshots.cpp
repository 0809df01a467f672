// Screenshots: the screen as last drawn, saved as "shot0000.jpg" ... "shot9999.jpg" in the program folder under the
// first number no file has yet.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/graphics/ImageCodecs.h"
#include "engine/platform/PlatformHelpers.h"
#include "game/app/Game.h"
#include "host/HostFiles.h"

// ================
// Game::ShowShotNotice
// ================
void Game::ShowShotNotice(const char* text) {
  m_shotNotice = text;
  m_shotNoticeTime = 3.0f;
}

// ================
// Game::TakeScreenshot
// The name is claimed by creating the file exclusively, so two screenshots never share one; a failed write leaves
// no file behind and says so on the screen (the reason goes to the log), and the game goes on.
// ================
void Game::TakeScreenshot() {
  if (!g_screen.Pixels() || g_screen.Width() < 1 || g_screen.Height() < 1)
    return;
  String folder;
  ProgramFilePath(folder, nullptr);
  String name;
  FILE* claim = nullptr;
  for (int attempt = 0; attempt < 16 && !claim; ++attempt) {
    if (!FindFreeNumberedName(folder.c_str(), "shot", ".jpg", 4, name)) {
      LogPrintf("No free screenshot name is left.\n");
      ShowShotNotice("Screen shot not saved");
      return;
    }
    claim = host::OpenFile(name.c_str(), "wbx");
    if (!claim && errno != EEXIST)
      break;
  }
  if (!claim) {
    LogPrintf("Could not create %s: %s\n", name.c_str(), strerror(errno));
    ShowShotNotice("Screen shot not saved");
    return;
  }
  fclose(claim);
  const host::HRESULT hr = SaveJpeg(name.c_str(), g_screen.Pixels(), g_screen.Width(), g_screen.Height(), 90);
  if (hr < 0) {
    DeleteNamedFile(name.c_str());
    LogPrintf("Could not write %s (0x%x).\n", name.c_str(), (unsigned)hr);
    ShowShotNotice("Screen shot not saved");
    return;
  }
  LogPrintf("Saved %s\n", name.c_str());
}
