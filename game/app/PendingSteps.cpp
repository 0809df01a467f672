// Stand-ins for Game operations whose screens and systems are still to come, so that the start-up, the frame loop
// and the shutdown run whole meanwhile. Each is a weak definition: the real one, wherever it lands in game/, takes
// its place at link time. Delete a stand-in here when its real operation exists.
#include "game/app/Game.h"

#define KB_PENDING __attribute__((weak))

// ---- settings and deferred initialisation
KB_PENDING int Game::Serialize(Stream& stream) { return Serializable::Serialize(stream); }
KB_PENDING void Game::SaveSettings() {}

// Until the fonts, menus, controls and sound exist the deferred initialisation only ends the start-up: the held log
// lines are written out and the main menu follows.
KB_PENDING bool Game::GameInit() {
  SetState(StateStartup);
  g_log.SetBuffering(false);
  g_log.SetBuffering(true);
  m_launchCount++;
  SetState(StateReady);
  return true;
}

// ---- splash, backgrounds, status box, music
KB_PENDING void Game::ShowStatusBox(const char*, bool) {}
KB_PENDING bool Game::PlayMusic(const char*, bool) { return false; }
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
KB_PENDING void Game::DrawFrameOverlays() {}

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
KB_PENDING bool Game::InitLandscapeTable() { return true; }
KB_PENDING int Game::LoadWeaponDefinitions() { return 0; }
KB_PENDING void Game::BattleFrame() { DrawBackdrop(); }
KB_PENDING void Game::LoadLandscapeThumbnails() {}
KB_PENDING void Game::FreeLandscapeThumbnails() {}
KB_PENDING void Game::RemoveSentryTanks() {}
KB_PENDING void Game::ClearFlashEffects() {}
KB_PENDING void Game::ClearFlares() {}
KB_PENDING void Game::ClearLandTexture() {}
KB_PENDING void Game::DeleteWorldObjects() {}
KB_PENDING bool Game::AreTanksAtRest() { return true; }
KB_PENDING bool Game::IsComputerTurn() { return false; }
// What can be told without the tanks and the land: the current tank exists, nothing flies, nothing scrolls or
// drives, no shock wave runs and no countdown is on.
KB_PENDING bool Game::IsEverythingAtRest() {
  return m_currentTank >= 0 && m_currentTank < m_tanks.Count() && m_shots.Count() == 0 && AreTanksAtRest() &&
         !m_autoScrolling && m_moveRange == 0.0f && m_shockWaves.Count() == 0 && m_startCountdown <= 0.0f;
}
