// Window messages, focus and minimising: the game's overrides of the engine's input, activation and size hooks.
// They keep the key table and the rest timer and hand the events on to the input dispatch.
#include "engine/platform/SoundManager.h"
#include "game/app/Game.h"

namespace {
const uint32_t kKeyTableSize = 256;
const host::LPARAM kPreviousKeyState = 0x40000000;   // the key was already down: an auto-repeat
}

// ---------------------------------------------------------------------------------------------------------------
// Game::WndProc: the dedicated-server key hook sees every message first; WM_CLOSE only raises the quit flag, so the
// frame in progress finishes and the next DrawFrame ends the loop. While no frames are drawn (minimised or in the
// background) there is no next DrawFrame, so the close ends the loop itself.
host::LRESULT Game::WndProc(host::HWND window, uint32_t message, host::WPARAM wParam, host::LPARAM lParam) {
  DedicatedServerKeyHook(window, message, wParam);
  switch (message) {
    case host::WM_CLOSE:
      m_quit = 1;
      if (!IsActive() && !Params().runWhileInactive) RequestQuit();
      break;
    case host::WM_ERASEBKGND:
      return 1;
    case host::WM_CHAR:
      OnChar((uint32_t)wParam);
      break;
    default:
      break;
  }
  return Application::WndProc(window, message, wParam, lParam);
}

host::HRESULT Game::KeyDown(uint32_t key, host::LPARAM lParam) {
  if (key < kKeyTableSize) m_keyDown[key] = 1;
  m_keyRepeatEvent = (lParam & kPreviousKeyState) ? 1 : 0;
  OnKeyDown(key);
  m_keyRepeatEvent = 0;
  m_restTime = 0.0f;
  return 0;
}

host::HRESULT Game::KeyUp(uint32_t key, host::LPARAM) {
  if (key < kKeyTableSize) m_keyDown[key] = 0;
  m_keyRepeat = 0;
  m_restTime = 0.0f;
  return 0;
}

host::HRESULT Game::StylusDown(int32_t x, int32_t y, int32_t button) {
  OnStylus(0, 0, button, x, y);
  m_restTime = 0.0f;
  return 0;
}

host::HRESULT Game::StylusUp(int32_t x, int32_t y, int32_t button) {
  OnStylus(0, button, 0, x, y);
  m_restTime = 0.0f;
  return 0;
}

// A move alone does not count as input for the rest timer.
host::HRESULT Game::StylusMove(int32_t x, int32_t y) {
  OnStylus(1, 0, 0, x, y);
  return 0;
}

// The game detects double taps itself (two releases within 250 ms).
host::HRESULT Game::StylusDoubleClick(int32_t, int32_t, int32_t) {
  m_restTime = 0.0f;
  return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Activation and size.
host::HRESULT Game::OnActivate() {
  g_soundManager.ResumeAll();
  m_fullRedraw = 1;
  InvalidateScreenCache();
  m_restTime = 0.0f;
  return 0;
}

host::HRESULT Game::OnSizeRestored() {
  OnActivate();
  m_drawingOff = 0;
  return 0;
}

host::HRESULT Game::OnDeactivate() {
  if (m_state == StateBattle) SetState(StateGameMenu);
  g_soundManager.PauseAll();
  RequestMinimise();
  return 0;
}

// A dedicated server (a server without a tank of its own) stops drawing while minimised; F8 or a restore brings
// the picture back.
host::HRESULT Game::OnSizeMinimised() {
  g_soundManager.PauseAll();
  if (m_networkGame && m_isServer && !m_localTank && !m_drawingOff) {
    ShowStatusBox("MINIMIZE DRAWING OFF (F8 to enable)", true);
    m_drawingOff = 1;
  }
  return 0;
}
