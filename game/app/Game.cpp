// The one game object, g_game, and its construction and destruction. The defaults of every field are written
// beside the fields in Game.h; the constructor only does what a default value cannot.
#include "game/app/Game.h"

// Built last of the program's static objects (this file is linked after the engine's), destroyed first.
Game g_game;

Game::Game() {
  m_soundTimers.SetGrowStep(16);
  m_soundNames.SetGrowStep(16);
  // The high-score tables keep 8 entries each; the limit is set where the tables are defined.
  m_frameTimer.Reset();
  m_stepTimer.Reset();
  m_hudStaticTimer.Reset();
}

Game::~Game() {
  DeleteWorldObjects();
}
