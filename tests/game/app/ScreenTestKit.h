// Test helpers of the battle screens: a game whose screen is a memory frame buffer of a chosen size, with the fonts
// and pictures of the built data.pak, a flat land the width of the screen (or wider) and tanks standing on it, so
// the HUD, the overlays, the depot and the scoreboard draw and take taps as they do in the game. Texts are found
// through the drawn-text trace.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/graphics/LoadImage.h"
#include "engine/platform/DataFiles.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"
#include "host/Backend.h"
#include "host/Clock.h"
#include "host/Host.h"

namespace screentest {

inline std::string PakPath() { return std::string(KABOLTER_BIN_DIR) + "/data.pak"; }

inline bool HavePak() {
  struct stat st;
  return stat(PakPath().c_str(), &st) == 0;
}

inline WeaponDef* MakeWeapon(Game& g, const char* name, float cost, const char* type = "Shell", int ext = 0) {
  WeaponDef* w = new WeaponDef;
  w->m_name = name;
  w->m_type = type;
  w->m_values[WvCost] = cost;
  w->m_values[WvRadius] = 20.0f;
  w->m_values[WvDamage] = 100.0f;
  w->m_values[WvExtType] = (float)ext;
  w->ComputeDerived();
  w->m_index = (uint16_t)(g.m_weapons.Count() + 1);
  g.m_weapons.Append(w);
  g.m_enabledWeapons.Append(w);
  return w;
}

// A battle on a flat land with the screen as its frame buffer; Skipped() when there is no data.pak.
class Screen {
public:
  Screen(int width, int height, int landWidth = 0) : game(new Game), pixels((size_t)width * height, 0) {
    host::SelectBackend(host::BackendKind::Headless);
    host::UseVirtualClock(true);
    InitMathTables();
    SRand(7);
    Game& g = *game;
    g.m_soundOn = 0;
    g.m_musicOn = 0;
    g.m_chatter = 0;
    g.m_crates = 0;
    g.m_showTips = 0;
    g.m_showDepotHelp = 0;
    g.m_variance = 0;
    g.SetDefaultControls();
    // The device's keys, as the window's GAPI key list gives them.
    const int32_t deviceKeys[] = {0x86, -1, 0xC3, 0x25, 0x26, 0x27, 0x28, 0xC1, -1, -1, 0xC2};
    for (int i = 0; i < 11 && i < g.m_controls.m_actionKeys.Count(); ++i)
      g.m_controls.m_actionKeys[i] = deviceKeys[i];
    skipped = !HavePak();
    if (skipped)
      return;
    oldPak = SetPakSourceEnabled(true);
    g.m_dataPath = PakPath().c_str();
    g.Params().logicalWidth = width;
    g.Params().logicalHeight = height;
    g.Params().backBuffer = pixels.data();
    g.OnFrameBufferReady();
    if (!g.LoadFonts()) {
      skipped = true;
      return;
    }
    g.m_state = StateBattle;
    const int landH = height - g.m_hudHeight;
    g.m_landWidth = landWidth > 0 ? landWidth : width;
    g.m_landscape.Resize(g.m_landWidth, landH, nullptr);
    g.m_landscape.m_heights.SetCapacity(g.m_landWidth, false);
    g.m_landscape.m_heights.m_count = g.m_landWidth;
    for (int x = 0; x < g.m_landWidth; ++x)
      g.m_landscape.m_heights[x] = (int16_t)(landH * 3 / 4);
    g.m_landscape.m_sentHeights = g.m_landscape.m_heights;
    g.LoadGameAssets();
    shell = MakeWeapon(g, "Shell", 0.0f);
    missile = MakeWeapon(g, "Missile", 500.0f, "Missile");
    nuke = MakeWeapon(g, "Nuke", 5000.0f, "NUKE");
    host::ResetTextTrace();
  }
  ~Screen() {
    if (game) {
      game->DeleteWorldObjects();
      game->m_enabledWeapons.Free();
    }
    g_screen.Detach();
    if (!skipped)
      SetPakSourceEnabled(oldPak);
    host::UseVirtualClock(false);
  }

  Tank* AddTank(int team, float x, int level = 0, const char* name = "Tank") {
    Game& g = *game;
    Tank* t = g.CreateTank(team, level, name, "Green", (uint32_t)(g.m_tanks.Count() + 1));
    if (!t)
      return nullptr;
    t->m_pos = Vector2(x, 0.0f);
    t->SettleOnGround(g.m_landscape);
    t->Update(g.m_landscape, true, 0.0f, 0.0f, 0.0f, g.m_gravity);
    t->m_state = TankPlaying;
    t->m_power = 500.0f;
    t->m_angle = 300.0f;
    t->m_credits = 1000.0f;
    t->m_mayBuy = 1;
    t->m_inventory.Append(shell);
    t->m_selected = 0;
    return t;
  }

  // A stylus event at (x, y) as the dispatch delivers it to the receivers.
  void Stylus(int mode, int x, int y) {
    Game& g = *game;
    g.m_stylusPoint[2] = g.m_stylusPoint[0];
    g.m_stylusPoint[3] = g.m_stylusPoint[1];
    g.m_stylusPoint[0] = x;
    g.m_stylusPoint[1] = y;
    if (mode == InputLeftDown)
      g.m_stylusButtons[0] = 1;
    if (mode == InputLeftUp)
      g.m_stylusButtons[0] = 0;
    g.m_inputMode = mode;
  }

  void Clear() {
    std::fill(pixels.begin(), pixels.end(), 0);
    host::ResetTextTrace();
  }

  static bool Drawn(const char* text, int* x = nullptr, int* y = nullptr) {
    int a, b, w, h;
    if (!host::FindDrawnText(text, 0, &a, &b, &w, &h))
      return false;
    if (x)
      *x = a + w / 2;
    if (y)
      *y = b + h / 2;
    return true;
  }

  std::unique_ptr<Game> game;
  std::vector<uint16_t> pixels;
  bool skipped = false;
  bool oldPak = false;
  WeaponDef* shell = nullptr;
  WeaponDef* missile = nullptr;
  WeaponDef* nuke = nullptr;
};

#define SKIP_WITHOUT_DATA(s) \
  if ((s).skipped)           \
  GTEST_SKIP() << "no data.pak or fonts in " << KABOLTER_BIN_DIR

}  // namespace screentest
