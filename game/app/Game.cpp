// The one game object, g_game, and its construction and destruction. The defaults of every field are written
// beside the fields in Game.h; the constructor only does what a default value cannot.
#include "game/app/Game.h"

// The constructor touches no other static object, so the order in which the linker builds them does not matter;
// what needs the engine's objects happens in the hooks and ExitInstance.
Game g_game;

Game::Game() {
  m_soundTimers.SetGrowStep(16);
  m_soundNames.SetGrowStep(16);
  m_frameTimer.Reset();
  m_stepTimer.Reset();
  m_hudStaticTimer.Reset();
}

Game::~Game() {
  ReleaseNetwork();
  DeleteWorldObjects();
}
