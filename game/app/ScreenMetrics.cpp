// Screen metrics: what the game does each time the engine reports a new back buffer (start-up and every change of
// the display mode): g_screen views it, and the layout values follow the screen width.
#include <cstring>

#include "engine/graphics/RotatedSprite.h"
#include "engine/platform/PlatformHelpers.h"
#include "game/app/Game.h"

// ---------------------------------------------------------------------------------------------------------------
// Game::OnFrameBufferReady
host::HRESULT Game::OnFrameBufferReady() {
  m_screenWidth = (int32_t)LogicalWidth();
  m_screenHeight = (int32_t)LogicalHeight();

  m_screenAttached = 1;
  g_screen.Detach();
  g_screen.Attach(BackBuffer(), m_screenWidth, m_screenHeight);
  g_screen.Fill(0);
  LogPrintf("Framebuffer %dx%d\n", m_screenWidth, m_screenHeight);

  SetDisplayMetrics();
  const int width = m_screenWidth;
  if (width < 240) m_aimRadius = 120.0f;
  if (width >= 480) {
    m_aimRadius = 350.0f;
    m_windSize = 12.0f;
    m_shotMargin = 100;
  }
  if (width < 320)
    m_menuOffsetX = 0;
  else if (width < 481)
    m_menuOffsetX = 20;
  else if (width < 801)
    m_menuOffsetX = 50;
  else
    m_menuOffsetX = (width - 700) / 2;

  if (m_explosionWaves) m_waveSurface.Create(m_screenWidth, m_screenHeight);
  for (BitmapFont& font : m_fonts) font.SetTarget(&g_screen);
  for (int32_t& font : m_menuFonts) font = -1;   // the menu pages choose their fonts again for the new size
  m_aboutLines.Free();

  const int fieldBottom = m_screenHeight - m_hudHeight;
  m_trails.SetBounds(-10, -(m_screenHeight / 2), m_landWidth + 10, fieldBottom + 10);
  m_trails.Clear();
  m_flares.SetBounds(-200, -200, m_landWidth + 200, fieldBottom + 200);
  m_flares.Clear();

  UpdateExplosionScale();
  UpdateShotScales();

  if (m_state == StateGameMenu) {
    // The paused battle's land is laid out again for the turned screen.
    SetupLandscape(-1, true);
    ShapeTitleLand();
    SetupWeatherParticles();
    return 0;
  }
  LoadBackground(m_screenWidth > m_screenHeight ? "panels\\title.jpg" : "panels\\title port.jpg", true);
  return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::SetDisplayMetrics: the layout values that depend on the width alone. The creation record is left alone:
// the display is open by now, and rewriting its flags would hide which back end is in use.
void Game::SetDisplayMetrics() {
  const int width = m_screenWidth;
  m_hiRes = width >= 480 ? 1 : 0;
  if (width < 320)
    m_hudHeight = 32;
  else if (width < 480)
    m_hudHeight = 16;
  else if (width == 480)
    m_hudHeight = 64;
  else
    m_hudHeight = 32;
  // Wide screens draw sprites nearest; the Detail preset "High" sets smoothing again at the next menu command.
  if (width >= 480) g_smoothSprites = false;
  m_metricsSet = 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ApplyDeviceDefaults: defaults for known device models, used only when "settings.dat" was not read.
void Game::ApplyDeviceDefaults() {
  const char* oem = OemText();
  if (m_noTouch) {
    m_smallBuyFonts = 1;
    m_screenMode = ScreenLandscape1;
    Params().allowRawFrameBuffer = 1;
  } else if (strcmp(oem, "MotoQ") == 0) {
    m_screenMode = ScreenLandscape1;
    Params().allowRawFrameBuffer = 1;
  }
  if (strcmp(oem, "Palm Treo 700w") == 0) {
    Params().allowRawFrameBuffer = 1;
    m_optimizedDrawing = 0;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::LoadSplash: the splash picture as the backdrop of the start-up, fitted to the screens it was made for.
bool Game::LoadSplash() {
  m_splashTimer.Reset();
  SetState(StateStartup);
  if (!LoadBackground("panels\\splash.bmp", false)) return false;
  if (m_screenWidth < 240 || m_screenWidth == 480)
    ScaleSplashToWidth(m_background, m_screenWidth);
  else if (m_screenWidth == 640)
    ScaleSplashToHeight(m_background, m_screenHeight);
  LogPrintf("Loaded splash screen %.2fs.\n", m_splashTimer.ElapsedSeconds());
  return true;
}

void Game::ScaleSplashToWidth(Surface* picture, int width) {
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0 || width <= 0) return;
  float ratio = (float)picture->Width() / (float)picture->Height();
  int height = (int)((float)width / ratio);
  if (height > 0) picture->Resize(width, height, 0, kColourKey);
}

// The width is the height over the picture's aspect: a portrait splash fills a landscape screen.
void Game::ScaleSplashToHeight(Surface* picture, int height) {
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0 || height <= 0) return;
  float ratio = (float)picture->Width() / (float)picture->Height();
  int width = (int)((float)height / ratio);
  if (width > 0) picture->Resize(width, height, 0, kColourKey);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::LoadNotchBitmaps: the off-screen shot notches and the muzzle flare, doubled on wide screens.
void Game::LoadNotchBitmaps() {
  static const char* const kNotches[4] = {"gui\\notch center.bmp", "gui\\notch left.bmp", "gui\\notch right.bmp",
                                          "gui\\notch center decent.bmp"};
  for (int i = 0; i < 4; ++i) {
    m_notchBitmaps[i] = nullptr;
    AcquireImage(kNotches[i], &m_notchBitmaps[i]);
  }
  m_flareBitmap = nullptr;
  AcquireImage("flares\\04.bmp", &m_flareBitmap);
  if (!m_hiRes) return;
  Surface* all[5] = {m_notchBitmaps[0], m_notchBitmaps[1], m_notchBitmaps[2], m_notchBitmaps[3], m_flareBitmap};
  for (Surface* bitmap : all)
    if (bitmap && bitmap->Width() > 0) bitmap->Resize(bitmap->Width() * 2, bitmap->Height() * 2, 0, kColourKey);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DefaultPlayerName: the owner's first word ("Player" without an owner); a name that begins with a blank is
// kept whole.
void Game::DefaultPlayerName(String& out) const {
  String owner = GetOwnerName();
  const char* text = owner.c_str();
  const char* blank = strchr(text, ' ');
  if (blank && blank != text)
    out = String(text, (int)(blank - text));
  else
    out = text;
  if (out.IsEmpty()) out = "Player";
}
