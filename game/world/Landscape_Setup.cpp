// Landscape set-up: the table of available landscapes, and before every battle the seed, the land size, the drawn
// background with its block of "land.txt" (ground layers and the chance of rain or snow), the land type, and the
// particle systems and weather prepared for the new land.
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/TextTable.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/platform/TextLoader.h"
#include "game/app/Game.h"

namespace {
const int kLandscapeBackgrounds[3] = {8, 18, 20};
const int kFallbackBackground = 15;
}

bool Game::InitLandscapeTable() {
  m_landscapes.Free();
  for (int number : kLandscapeBackgrounds) {
    const LandscapeEntry entry = {nullptr, 1, number};
    if (!m_landscapes.Append(entry))
      return false;
  }
  return true;
}

void Game::FreeLandscapeTable() {
  for (LandscapeEntry& entry : m_landscapes) {
    delete entry.thumbnail;
    entry.thumbnail = nullptr;
  }
  m_landscapes.Free();
}

// ================
// Game::SetupLandscape
// Everything random below follows from the land seed, so one seed gives one land, background and weather.
// ================
bool Game::SetupLandscape(int background, bool keepSeed) {
  if (m_landSeed == -1 || !keepSeed)
    m_landSeed = Rand();
  SRand((uint32_t)m_landSeed);

  if (m_landSize >= 0 && m_landSize <= 4)
    m_landScale = 1.0f + (float)m_landSize;
  const int landHeight = m_screenHeight - m_hudHeight;
  // A client scales the server's land to its own screen height; until the server's size is known it sizes the
  // land as a server would.
  if (m_networkGame && !m_isServer && m_serverLandHeight > 0)
    m_landWidth = (int)((float)landHeight / (float)m_serverLandHeight * (float)m_serverLandWidth);
  else
    m_landWidth = (int)((float)m_screenWidth * m_landScale);

  m_trails.SetBounds(-10, -(m_screenHeight / 2), m_landWidth + 10, landHeight + 10);
  m_trails.Clear();
  m_flares.SetBounds(-200, -200, m_landWidth + 200, landHeight + 200);
  m_flares.Clear();

  if (background < 0) {
    const int n = m_landscapes.Count();
    if (n < 1) {
      background = kFallbackBackground;
    } else {
      int i = Rand() % n;
      for (int tries = 0; !m_landscapes[i].enabled && tries < 1000; ++tries)
        i = Rand() % n;
      background = m_landscapes[i].background;
    }
  }

  char name[32];
  snprintf(name, sizeof(name), "bg\\%02d.jpg", background);
  if (!LoadBackground(name, false) || !m_background)
    return false;
  if (m_highContrast & 0xFF)
    m_background->FillRect(0, 0, m_background->Width(), m_background->Height(), 0x0000, 128);

  char* text = nullptr;
  if (LoadTextFile("land.txt", &text, m_dataPath.c_str()) != 0 || !text) {
    ReportError("Failed to load config file for land.");
    m_quit = 1;
    return false;
  }
  char* start = nullptr;
  char* end = nullptr;
  StringArray lines, columns;
  if (ReadNamedTable(text, name, &start, &end, &lines, &columns) != 1) {
    delete[] text;
    ReportError("Failed to find land configuration.");
    m_quit = 1;
    return false;
  }
  delete[] text;

  m_weatherSnow = m_weatherRain = 0;
  m_weather.Clear();
  m_landscape.m_backgroundNumber = background;
  m_landscape.ReleaseLayers(g_imageCache);

  StringArray fields;
  for (const String& line : lines) {
    fields.Free();
    SplitString(line.c_str(), "\t", &fields);
    if (fields.Count() == 0)
      continue;
    if (fields[0] == "weather") {
      if (fields.Count() != 3)
        continue;
      int percent = 0;
      if (sscanf(fields[2].c_str(), "%d", &percent) != 1)
        percent = 0;
      if (Rand() % 100 <= percent) {
        if (fields[1] == "rain")
          m_weatherRain = 1;
        else if (fields[1] == "snow")
          m_weatherSnow = 1;
      }
      continue;
    }
    const String path = String("land\\") + fields[0];
    Surface* layer = WorldImage(path.c_str());
    if (!layer)
      return false;
    int depth = 0;
    if (fields.Count() < 2 || sscanf(fields[1].c_str(), "%d", &depth) != 1)
      depth = 0;
    if (!m_landscape.AddLayer(layer, (uint8_t)depth)) {
      ReportError("Could not load land layer [%s].", path.c_str());
      m_quit = 1;
      return false;
    }
  }

  m_landscape.m_walkStep = 15;
  int type = m_landType;
  if (type < 0 || type > 4) {
    type = LandRandom;
    if (Rand() % 2 != 0)
      type = Rand() % 5;
  }
  m_landscape.m_landType = type;
  return m_landscape.Resize(m_landWidth, landHeight, m_background);
}

void Game::ShapeTitleLand() {
  const int H = m_landscape.LandHeight();
  m_landscape.Generate(2 * H / 5, 5 * H / 6, H / 5);
}

// ================
// Game::SetupWeatherParticles
// The weather is warmed up so rain or snow already fills the sky when the battle starts.
// ================
void Game::SetupWeatherParticles() {
  m_landscape.ReleaseLayers(g_imageCache);
  const int W = m_landWidth, L = m_landscape.LandHeight();
  m_particles.SetBounds(1, 1, W - 2, L - 2);
  m_particles.Clear();
  m_bursts.SetBounds(1, 1, W - 2, L - 2);
  m_bursts.Clear();
  m_smoke.SetBounds(1, 1, W - 2, L - 2);
  m_smoke.ParticleSystem::Clear();             // the puffs go; the smoke sources stay
  m_smoke.SetBitmap(WorldImage("gui\\smoke.bmp"));
  m_smoke.SetLimits(400, 20);

  m_weather.SetBounds(2, 2, W - 2, L - 2);
  m_weather.Clear();
  const float a = ScreenScaleFactor() * 100.0f;
  if (m_weatherRain)
    m_weather.Set(WeatherRain, (int)a);
  else if (m_weatherSnow)
    m_weather.Set(WeatherSnow, (int)(a * 1.5f));
  if (!(m_weatherRain || m_weatherSnow))
    return;
  for (int round = 0; round < 10; ++round) {
    m_weather.Update(m_wind.x, m_wind.y, true);
    m_landscape.RemoveParticlesBelow(m_weather);
    m_weather.ShiftParticles(0.2f, m_wind.x, m_wind.y);
  }
}
