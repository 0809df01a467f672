// Game services used everywhere: error reports that reach the user once, the log, the program's own file paths
// and the backdrop behind the pages.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/app/Game.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/LoadImage.h"
#include "engine/platform/PlatformHelpers.h"

namespace {

const int kErrorTextSize = 1024;
const size_t kLongestLogFormat = 2000;
const int kLogLineSize = 2048;
const uint16_t kBackdropGrey = 0x8410;
const uint16_t kFrameGrey = 0x8410;
const int kBitmapOutOfMemory = 8443;
const int kBackgroundOutOfMemory = 8500;
const char kOutOfMemory[] = "Out of memory.\r\nError code 0x%05d.";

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
// Game::WorldImage: a picture of the image cache for the battle world and the screens over it; null (reported by
// AcquireImage) when it cannot be had. Weak, so that the world's tests can hand the battle pictures of their own.
__attribute__((weak)) Surface* Game::WorldImage(const char* path) {
  Surface* image = nullptr;
  return AcquireImage(path, &image) ? image : nullptr;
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

// ---------------------------------------------------------------------------------------------------------------
// Game::ShowStatusBox: a framed line in the middle of the screen; presented at once when a long step follows.
void Game::ShowStatusBox(const char* text, bool presentNow) {
  if (m_drawingOff || !text) return;
  BitmapFont& font = m_fonts[2];
  const int h = font.LineHeight();
  const int w = font.TextWidth(text);
  const int cx = g_screen.Width() / 2;
  const int cy = g_screen.Height() / 2;
  g_screen.FillRect(cx - w / 2 - h, cy - h / 2, cx + w / 2 + h, cy + h / 2 + h, 0, 255);
  g_screen.FrameRect(cx - w / 2 - h, cy - h / 2, cx + w / 2 + h, cy + h / 2 + h, kFrameGrey, 255);
  font.DrawWrappedText(&g_screen, cx, cy, g_screen.Width() - 20, g_screen.Height(), TextCentre, text, nullptr, nullptr,
                       -1);
  if (presentNow) Present();
}

// ---------------------------------------------------------------------------------------------------------------
// Game::AcquireImage: a picture from the image cache, with a report naming the file when it cannot be had.
bool Game::AcquireImage(const char* name, Surface** out) {
  if (!name) return false;
  void* handle = nullptr;
  host::HRESULT hr = g_imageCache.Acquire(name, &handle, m_dataPath.c_str());
  if (hr >= 0) {
    if (out) *out = (Surface*)handle;
    return true;
  }
  if (hr == host::E_OUTOFMEMORY) {
    ReportError(kOutOfMemory, kBitmapOutOfMemory);
  } else {
    char bare[260];
    FileNamePart(name, bare);
    StripExtension(bare);
    StripLeadingSlash(bare);
    ReportError("Failed to acquire resource %s.", bare);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::LoadBackground: replaces the full-screen picture; with the scale flag it is fitted to the screen. No name
// only lets go of the current one.
bool Game::LoadBackground(const char* name, bool scale) {
  m_backgroundGeneration++;
  if (m_background) g_imageCache.Release(nullptr, m_background);
  m_background = nullptr;
  ClearLandTexture();
  if (!name) return false;
  if (!AcquireImage(name, &m_background)) return false;
  // Before the first back buffer there is no screen size to fit to.
  if (!scale || m_screenWidth <= 0 || m_screenHeight <= 0) return true;
  if (!m_background->Resize(m_screenWidth, m_screenHeight, 0, kColourKey)) {
    ReportError(kOutOfMemory, kBackgroundOutOfMemory);
    m_quit = 1;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::LoadLandscapeThumbnails: the first three landscapes' backgrounds, a sixth of the screen high; the first one
// that cannot be had stops the loop.
void Game::LoadLandscapeThumbnails() {
  const int q = m_screenHeight / 6;
  for (int i = 0; i < m_landscapes.Count() && i < 3; ++i) {
    LandscapeEntry& entry = m_landscapes[i];
    char name[32];
    snprintf(name, sizeof(name), "bg\\%02d.jpg", entry.background);
    Surface* thumbnail = entry.thumbnail ? entry.thumbnail : new Surface;
    if (LoadImage(name, thumbnail, m_dataPath.c_str()) < 0 || q <= 0 ||
        !thumbnail->Resize(q, q * 3 / 4, 0, kColourKey)) {
      delete thumbnail;
      entry.thumbnail = nullptr;
      break;
    }
    entry.thumbnail = thumbnail;
  }
}

void Game::FreeLandscapeThumbnails() {
  for (LandscapeEntry& entry : m_landscapes) {
    delete entry.thumbnail;
    entry.thumbnail = nullptr;
  }
}
