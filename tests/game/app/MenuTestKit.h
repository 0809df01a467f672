// A game started as far as its main menu on a 480 x 640 memory screen: the fonts, the controls and the whole menu
// tree of the deferred start-up, in a program folder of its own. Skips without data.pak.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DataFiles.h"
#include "game/app/Game.h"
#include "game/app/MenuPages.h"
#include "host/Clock.h"
#include "tests/host/HeadlessTestHost.h"

class MenuGame : public HeadlessTestHost {
protected:
  void SetUp() override {
    HeadlessTestHost::SetUp();
    host::UseVirtualClock(true);
    const std::string pak = std::string(KABOLTER_BIN_DIR) + "/data.pak";
    FILE* f = fopen(pak.c_str(), "rb");
    if (!f) GTEST_SKIP() << "no data.pak in " << KABOLTER_BIN_DIR;
    fclose(f);
    SetPakSourceEnabled(true);
    Start(false);
  }
  void TearDown() override {
    if (game) game->Shutdown();
    game.reset();
    host::UseVirtualClock(false);
    HeadlessTestHost::TearDown();
  }
  // A fresh game; noTouch builds it as a keypad device would; storedPlayers stand in the roster as if read from
  // settings.dat ("P1", "P2", ...).
  void Start(bool noTouch, int storedPlayers = 0) {
    if (game) game->Shutdown();
    game.reset(new Game);
    game->m_dataPath = (std::string(KABOLTER_BIN_DIR) + "/data.pak").c_str();
    game->m_noTouch = noTouch ? 1 : 0;
    for (int i = 0; i < storedPlayers; ++i)
      game->m_players.Set(String(("P" + std::to_string(i + 1)).c_str()), String("TRZQ"), 0, 8);
    game->m_drawingOff = 1;
    buffer.assign(480 * 640, 0);
    game->Params().logicalWidth = 480;
    game->Params().logicalHeight = 640;
    game->Params().backBuffer = buffer.data();
    game->OnFrameBufferReady();
    ASSERT_TRUE(game->InitLandscapeTable());
    ASSERT_GE(game->LoadWeaponDefinitions(), 0);
    ASSERT_TRUE(game->GameInit());
    // Without an open display the device's default keys are all 0: give the actions the usual device keys.
    const int32_t keys[13] = {0x86, -1, 0xC3, 0x25, 0x26, 0x27, 0x28, 0xC1, -1, -1, 0xC2, 122, -1};
    for (int i = 0; i < 13 && i < game->m_controls.m_actionKeys.Count(); ++i) game->m_controls.m_actionKeys[i] = keys[i];
    game->SetState(StateMainMenu);
  }
  // Runs the menu command of the item with this title on the current page, as a tap does.
  void Command(const char* title) {
    OptionsMenu& menu = game->m_menu;
    const int item = menu.FindItem(menu.CurrentPage(), title);
    ASSERT_GE(item, 0) << title << " on page " << menu.CurrentPage();
    menu.SelectItem(item);
    menu.ChangeCurrent(1, -1);
  }
  void Tap(int x, int y) {
    game->OnStylus(0, 0, 1, x, y);
    game->OnStylus(0, 1, 0, x, y);
  }
  uint32_t KeyOf(int action) const { return (uint32_t)game->m_controls.m_actionKeys[action]; }

  std::unique_ptr<Game> game;
  std::vector<uint16_t> buffer;
};
