// Tank movement: driving along the ground for a bought distance, and jet flight of the current tank with the
// "Up", "Left" and "Right" actions while its fuel lasts.
#include <cmath>

#include "game/app/Game.h"
#include "game/world/Tank.h"

namespace {
// Actions of the control map that steer the jet, and the bits of Game::m_jetKeys they set.
const int kActionLeft = 3, kActionUp = 4, kActionRight = 5;
const uint16_t kJetUp = 1, kJetLeft = 2, kJetRight = 4;
const float kDriveSpeed = 4.0f;    // land pixels per game second
}

// ================
// Game::MoveTank
// One drive per item: the range is used up even when a buried tank refuses to move.
// ================
int Game::MoveTank(Tank* tank, float distance) {
  if (!tank)
    return 1;
  const Vector2 velocity(distance < 0.0f ? -kDriveSpeed : kDriveSpeed, 0.0f);
  const float time = std::fabs(distance) / kDriveSpeed;
  if (!tank->StartMove(m_landscape, velocity, time))
    WorldSound("click.wav", false);
  m_moveRange = 0.0f;
  if (m_networkGame && m_isServer) {
    NetSendSettings();
    NetSendTank(tank);
  }
  m_movedThisTurn = 1;
  return 1;
}

bool Game::KeyHeldForAction(int action) const {
  const int32_t key = m_controls.ActionKey(action);
  return key >= 0 && key < 256 && m_keyDown[key] != 0;
}

// ================
// Game::JetFlight
// The jet lifts with 0.2 g against gravity and pushes sideways with 0.1 g; with both sides held, right wins.
// ================
bool Game::JetFlight(float dt, Tank* tank, Vector2* acceleration, bool* jetting) {
  *acceleration = Vector2(0.0f, 0.0f);
  *jetting = false;
  if (!tank)
    return false;
  tank->m_jetFuel -= dt;
  m_cameraFollow.x = tank->m_pos.x;
  if (tank->m_pos.y < 8.0f) {
    tank->m_pos.y = 8.0f;
    tank->m_vel.y = 0.0f;
  }
  const float floor = (float)m_landscape.LandHeight();
  if (tank->m_pos.y > floor)
    tank->m_pos.y = floor;

  if (!m_networkGame || tank == m_localTank)
    m_jetKeys = (uint16_t)((KeyHeldForAction(kActionUp) ? kJetUp : 0) |
                           (KeyHeldForAction(kActionLeft) ? kJetLeft : 0) |
                           (KeyHeldForAction(kActionRight) ? kJetRight : 0));
  if (m_jetKeys & kJetUp) {
    acceleration->y = -1.2f * m_gravity;
    *jetting = true;
    if (!m_drawingOff && m_jetBitmap) {
      int cx, cy;
      tank->CentreInt(&cx, &cy);
      g_screen.BlitBlend(*m_jetBitmap, cx - m_jetBitmap->Width() / 2 - (int)m_viewX, cy + 2 - (int)m_viewY, 0);
    }
  }
  if (m_jetKeys & kJetLeft)
    acceleration->x = -0.1f * m_gravity;
  if (m_jetKeys & kJetRight)
    acceleration->x = 0.1f * m_gravity;
  // In network play the side that controls the tank sends its state every 0.2 game-time units; a server only for
  // its own tank.
  static float netTimer = 0.0f;
  if (m_networkGame) {
    netTimer += dt;
    if (netTimer >= 0.2f) {
      netTimer = 0.0f;
      if (tank == m_localTank)
        NetSendJetState(tank);
    }
  }
  return *jetting;
}

// The network layer's ServerUpdate of a flying tank; without it nothing is sent.
