// ShotPhase: the phase of the current turn, kept in Game::m_shotPhase.
#pragma once

enum ShotPhase {
  PhaseAiming = 0,      // the current tank aims; a computer tank plays its turn
  PhaseFiring = 1,      // the firing countdown: four stages of 1.25 game-time units
  PhaseResolving = 2    // the weapon has left or an item acts; the next turn waits until everything rests
};
