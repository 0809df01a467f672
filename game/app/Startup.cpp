// The start-up before the first frame and the shutdown after the last: the single-instance test, the memory check,
// the log with its header, the data stage (seed, data file, tables, settings, display mode), the splash, and the
// orderly end that writes the settings only when they were read.
#include <enet/enet.h>
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/PlatformHelpers.h"
#include "engine/platform/SoundManager.h"
#include "engine/platform/SystemInfo.h"
#include "game/app/Game.h"
#include "game/app/HighScoreTable.h"
#include "host/Clock.h"
#include "host/HostFiles.h"
#include "host/Device.h"

namespace {

const char kGameName[] = "Kabolter";
const char kGameVersion[] = "3.0";
const char kWindowClass[] = "Kabolter WndCls";
// The platform type of the keypad devices, which have no touch screen.
const char kNoTouchPlatform[] = "SmartPhone";
const double kRequiredMegabytes = 5.0;
const int kHighScoreEntries = 8;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// DeleteNamedFile
void DeleteNamedFile(const char* path) {
  if (!path || !path[0]) return;
  host::RemoveFile(path);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::PreCreateWindow: everything that must happen before a window exists. E_FAIL ends the program.
host::HRESULT Game::PreCreateWindow() {
  // The top lists keep 8 entries. This is done here rather than in the constructor: g_game is not built after the
  // tables in every link, and here nothing has read them yet.
  g_highScores.SetMaxCount(kHighScoreEntries);
  g_highScores.Trim();
  g_highKills.SetMaxCount(kHighScoreEntries);
  g_highKills.Trim();

  host::HWND previous = host::FindWindow(kWindowClass, kGameName);
  if (previous) {
    // The log has no path yet, so this line goes nowhere; the first instance's log stays untouched.
    LogPrintf("Found previous window 0x%08x.\n", (unsigned)(uintptr_t)previous);
    host::SetForegroundWindow((host::HWND)((uintptr_t)previous | 1));
    return host::E_FAIL;
  }

  char platform[256] = "unk";
  host::SystemParametersInfo(host::SPI_GETPLATFORMTYPE, sizeof(platform), platform);
  platform[sizeof(platform) - 1] = 0;
  if (strcasecmp(platform, kNoTouchPlatform) == 0) {
    m_showLastAim = 0;
    m_noTouch = 1;
  }

  ExecutablePath(m_dataPath, "data.pak");

  if (!CheckFreeMemory()) return host::E_FAIL;

  String logPath;
  ProgramFilePath(logPath, "log.txt");
  g_log.SetPath(logPath.c_str());
  DeleteNamedFile(logPath.c_str());
  // A folder that cannot be written keeps nothing of this run (log, settings, screenshots); a log that cannot be
  // opened in a folder that can (log.txt is a folder, say) costs only the log. Say which, once, then play.
  if (!host::CanCreateFiles(host::ProgramFolder())) {
    fprintf(stderr, "Kabolter: the program folder %s cannot be written; the log, settings and screenshots of this "
                    "run will not be kept.\n", host::ProgramFolder());
  } else if (FILE* probe = host::OpenFile(logPath.c_str(), "ab")) {
    fclose(probe);
  } else {
    fprintf(stderr, "Kabolter: %s cannot be written (%s); this run keeps no log.\n", logPath.c_str(),
            strerror(host::LastFileError()));
  }
  g_log.SetBuffering(true);
  LogPrintf("%s v%s\n\n", kGameName, kGameVersion);
  LogPrintf("Build %s\n", __DATE__);
  LogSystemInfo();
  LogTimerInfo();
  LogPrintf("Timestamp %s\n", __TIMESTAMP__);
  host::SystemTime now;
  host::GetLocalTime(&now);
  LogPrintf("Date %d %02d %02d %02d:%02d\n\n", now.year, now.month, now.day, now.hour, now.minute);

  SetPakSourceEnabled(true);

  AppParams& params = Params();
  params.flags = AppUseGapi;
  params.gdiBitsPerPixel = 16;
  params.displayMode = DisplayMode16;
  params.title = kGameName;

  String folder;
  ProgramFilePath(folder, nullptr);
  LogPrintf("Path: %s\n", folder.c_str());
  LogPrintf("Profile dir: %s\n", folder.c_str());

  if (LoadGameData()) {
    if (m_logging) g_log.Write("\n");
    return host::S_OK;
  }
  if (m_logging) g_log.Write("\n");
  g_log.SetBuffering(false);
  Shutdown();
  return host::E_FAIL;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::CheckFreeMemory: physical memory plus the free space of the object store, in megabytes.
bool Game::CheckFreeMemory() {
  host::MemoryStatus memory = {};
  host::GlobalMemoryStatus(&memory);
  double megabytes = (double)memory.availPhys / 1048576.0;
  uint64_t freeAvailable = 0, total = 0, totalFree = 0;
  if (host::GetDiskFreeSpaceEx(host::ProgramFolder(), &freeAvailable, &total, &totalFree))
    megabytes += (double)freeAvailable / 1048576.0;
  return CheckFreeMemoryAmount(megabytes);
}

bool Game::CheckFreeMemoryAmount(double megabytes) {
  if (megabytes >= kRequiredMegabytes) return true;
  char text[512];
  snprintf(text, sizeof(text),
           "You only have %.2f MB of available memory!  This game requires 5 MB of free memory to run correctly.  "
           "Close running applications to free up memory.  You may also need to remove applications or files to "
           "free up memory.  Do you want to continue anyways?",
           megabytes);
  int answer = host::MessageBox(nullptr, text, "Low Memory Warning",
                                host::MB_YESNO | host::MB_ICONEXCLAMATION | host::MB_DEFBUTTON2 |
                                    host::MB_SETFOREGROUND | host::MB_TOPMOST);
  if (answer != host::IDYES) return false;
  host::MessageBox(nullptr, "If the game exits or you get any errors, try to run it again after freeing up memory.",
                   "Warning", host::MB_OK | host::MB_ICONEXCLAMATION | host::MB_SETFOREGROUND | host::MB_TOPMOST);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::LoadGameData: the data stage of the start-up; false ends the program before "settings.dat" is read.
bool Game::LoadGameData() {
  host::SystemTime now;
  host::GetLocalTime(&now);
  m_seed = (uint32_t)((now.minute + 1) * (now.second + 1) + now.milliseconds);
  SRand(m_seed);

  if (!host::FileExists(m_dataPath.c_str()) || host::IsDirectory(m_dataPath.c_str())) {
    ReportError("Data file not found, please re-install.\n%s", m_dataPath.c_str());
    return false;
  }

  // These two failures mean a damaged data file: besides the log line they reach the user as the error box at
  // exit (and the exit status), instead of a start that silently ends.
  if (!InitLandscapeTable()) {
    ReportError("Error allocating landscape buffer");
    return false;
  }

  int weapons = LoadWeaponDefinitions();
  if (weapons < 0) {
    ReportError("Failed to load weapons definitions %d.", weapons);
    return false;
  }

  String settingsPath, controlsPath;
  ProgramFilePath(settingsPath, "settings.dat");
  ProgramFilePath(controlsPath, "controls.dat");
  host::RemoveStaleTemporaryFiles(settingsPath.c_str());
  host::RemoveStaleTemporaryFiles(controlsPath.c_str());
  int bytes = LoadFile(settingsPath.c_str());
  m_settingsRead = 1;
  if (bytes < 1) {
    if (!SetAsideUnreadSettings(settingsPath.c_str())) m_settingsRead = 0;
    if (m_logging) LogPrintf("Using default settings.\n");
    ApplyDeviceDefaults();
  } else {
    LogPrintf("Loaded settings %d.\n", bytes);
  }

  LogPrintf("Using seed %u.\n", m_seed);

  static const uint32_t kModeFlags[4] = {AppInitialMode32, AppInitialMode64, 0, AppInitialMode128};
  if (m_screenMode >= ScreenLandscape1 && m_screenMode <= ScreenInverted) Params().flags |= kModeFlags[m_screenMode];

  UpdateExplosionScale();
  UpdateShotScales();
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::SetAsideUnreadSettings: "settings.dat" gave no record. Whatever the player had stays theirs: a file that
// is there but cannot be read (no permission, a folder, a read error) is left as it is and not written over at
// exit; one that was read but holds no record of ours is moved beside the new one as "settings.dat.bad" when the
// new one is saved (a run that ends before that leaves it where it is). Each case is said once, on the terminal
// and in the log. False when the file must not be written at exit.
bool Game::SetAsideUnreadSettings(const char* path) {
  if (!host::FileExists(path)) return true;
  bool readable = !host::IsDirectory(path);
  int error = EISDIR;
  if (readable) {
    FILE* f = host::OpenFile(path, "rb");
    char block[4096];
    while (f && fread(block, 1, sizeof(block), f) == sizeof(block)) {
    }
    readable = f && !ferror(f);
    error = f ? EIO : host::LastFileError();
    if (f) fclose(f);
  }
  if (!readable) {
    fprintf(stderr, "Kabolter: %s cannot be read (%s); the game starts with its default settings and leaves the "
                    "file as it is.\n", path, strerror(error));
    LogPrintf("Settings file cannot be read (%s); it is left as it is.\n", strerror(error));
    return false;
  }
  fprintf(stderr, "Kabolter: %s is damaged; the game starts with its default settings and keeps the damaged file "
                  "as %s.bad.\n", path, path);
  LogPrintf("Settings file damaged; it is kept as settings.dat.bad.\n");
  m_settingsDamaged = 1;
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::InitInstance: the window and the display exist; show the splash.
host::HRESULT Game::InitInstance() {
  m_hwnd = Window();
  host::SetForegroundWindow(m_hwnd);
  if (Params().flags & AppGdiBuffer) LogPrintf("Using GDI.\n");
  if (m_logging) g_log.Write("\n");
  LogDisplayInfo();
  if (!LoadSplash()) {
    g_log.SetBuffering(false);
    return host::E_FAIL;
  }
  if (m_quit) {
    RequestQuit();
    return host::E_FAIL;
  }
  return host::S_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ExitInstance: after the message loop. The network goes down before the settings are saved.
host::HRESULT Game::ExitInstance() {
  ReleaseNetwork();
  enet_deinitialize();
  g_log.SetBuffering(false);
  Shutdown();
  // The world goes while the caches and the log it may still touch exist; the destructor runs after them.
  DeleteWorldObjects();
  LogPrintf("ExitInstance\n");
  return 0;
}

host::HRESULT Game::OnShutdown() {
  g_log.SetBuffering(false);
  return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::Shutdown: saves the settings (only once they were read or defaulted) and lets go of the display.
void Game::Shutdown() {
  if (m_attractScaleSaved) {
    // Quitting during a Fast Test demo stores the user's Update Scale, not the demo's.
    m_updateScale = m_attractUserScale;
    m_attractScaleSaved = 0;
  }
  if (m_settingsRead) SaveSettings();
  if (m_screenAttached) {
    g_screen.Detach();
    m_screenAttached = 0;
  } else {
    g_screen.Free();
  }
  ClearFlashEffects();
  m_waveSurface.Free();
  m_darkBackdrop.Free();
  FreeLandscapeTable();
  g_soundManager.Shutdown();
}
