// Stand-ins for Game operations whose screens and systems are still to come, so that the start-up, the frame loop
// and the shutdown run whole meanwhile. Each is a weak definition: the real one, wherever it lands in game/, takes
// its place at link time. Delete a stand-in here when its real operation exists.
#include "game/app/Game.h"

#define KB_PENDING __attribute__((weak))

// ---- deferred initialisation
// Until the fonts and menus exist the deferred initialisation sets up the controls and the sound and ends the
// start-up: the held log lines are written out and the main menu follows.
KB_PENDING bool Game::GameInit() {
  SetState(StateStartup);
  SetDefaultControls();
  if (LoadSaveControls(false)) {
    if (m_logging) LogPrintf("Loaded control map.\n");
  } else if (m_logging) {
    LogPrintf("Using default controls.\n");
  }
  RestartSound();
  g_log.SetBuffering(false);
  g_log.SetBuffering(true);
  m_launchCount++;
  SetState(StateReady);
  return true;
}

// ---- splash, backgrounds, status box
KB_PENDING void Game::ShowStatusBox(const char*, bool) {}
KB_PENDING void Game::SelectMenuPage(int) {}

// ---- pages: the backdrop until each screen exists
KB_PENDING void Game::MainMenuScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::HighScoreScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::AboutScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::PlayerSettingsScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::MunitionsDeploymentScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::LoadingScreen() { DrawBackdrop(); }
KB_PENDING void Game::LobbyScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::DefineWeaponsScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::DefineLandscapesScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::ServerListScreen(int) { DrawBackdrop(); }
KB_PENDING void Game::ControlsScreen(int) {}

// ---- input dispatch
KB_PENDING void Game::OnKeyDown(uint32_t) {}
KB_PENDING void Game::OnChar(uint32_t) {}
KB_PENDING void Game::OnStylus(int, int, int, int32_t, int32_t) {}
KB_PENDING void Game::DedicatedServerKeyHook(host::HWND, uint32_t, host::WPARAM) {}
KB_PENDING host::HRESULT Game::MouseWheel(int32_t, int32_t, int32_t) { return 0; }

// ---- network role
KB_PENDING void Game::ServiceNetwork() {}
KB_PENDING void Game::Disconnect() {
  m_networkGame = 0;
  m_isServer = 0;
}
KB_PENDING void Game::SendEmptyMessage(int) {}
KB_PENDING void Game::SendTankCommand(Tank*, int, uint32_t, int) {}

// ---- battle world
KB_PENDING void Game::LoadLandscapeThumbnails() {}
KB_PENDING void Game::FreeLandscapeThumbnails() {}
