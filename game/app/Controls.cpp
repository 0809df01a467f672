// The default actions and their keys, and "controls.dat", the record of the user's key assignments.
#include "game/app/Game.h"

// ================
// Game::SetDefaultControls
// The keys come from the device's own default key list; the action order is the index the rest of the game uses
// (0 fires, 3 and 5 step through the menus).
// ================
void Game::SetDefaultControls() {
  const host::GXKeyList& keys = DefaultKeys();
  const int32_t none = -1;
  const int32_t f11 = 122;
  struct Default {
    const char* name;
    int32_t key;
    int32_t flags;
  } const defaults[] = {
      {"Fire cannon", keys.start.vk, 0},
      {"Previous weapon", none, 0},
      {"Next weapon", keys.c.vk, 0},
      {"Left", keys.left.vk, 0},
      {"Up", keys.up.vk, 0},
      {"Right", keys.right.vk, 0},
      {"Down", keys.down.vk, 0},
      {"Exit", keys.a.vk, 0},
      {"Minimize", none, 0},
      {"Screen shot", none, 0},
      {"Show tutorial", keys.b.vk, 0},
      {"Toggle full screen", f11, kControlFixed},
      {"Chat Taunt", none, 0},
  };
  m_controls.ClearActions();
  for (const Default& d : defaults) m_controls.AddAction(d.name, d.key, d.flags);
}

// ================
// Game::LoadSaveControls
// ================
bool Game::LoadSaveControls(bool write) {
  String path;
  ProgramFilePath(path, "controls.dat");
  int result = write ? m_controls.SaveFile(path.c_str()) : m_controls.LoadFile(path.c_str());
  return result >= 1;
}
