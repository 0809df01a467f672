// Stylus aiming: while the stylus is held on the battlefield, its distance from the turret sets the power and its
// direction the barrel angle, with an arrow from the barrel end; in move mode a tap on the ground drives there.
#include <cstring>

#include "engine/core/MathTables.h"
#include "game/app/Game.h"
#include "game/net/PacketHeader.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"

namespace {
const int kDragAim = 1;

} // namespace

// ================
// Game::StylusAim
// ================
bool Game::StylusAim(bool tapMode) {
  // Like the keys and the HUD, the stylus aims only while the turn is being aimed: a shot counting down or in
  // flight keeps the aim it was fired with.
  if (m_state != StateBattle || m_shotPhase != PhaseAiming)
    return false;
  if (m_helpPopups.Count() > 0 || m_weaponListOpen || m_powerPanelOpen || m_anglePanelOpen || m_depotOpen)
    return false;
  Tank* tank = CurrentTank();
  if (m_stylusPoint[1] >= m_landscape.LandHeight() || !tank || (m_chatOpen && m_needKeyboard))
    return false;
  if (m_networkGame && m_localTank != tank)
    return false;
  if (tank->m_level != 0 || !m_stylusButtons[0])
    return false;

  const Vector2 P = tank->m_turretPivot;
  const Vector2 M = tank->MuzzlePoint();
  const float r0 = ApproxLength(P.x - M.x, P.y - M.y);
  const float R = r0 + m_aimRadius;
  const int Sx = (int)((float)m_stylusPoint[0] + m_viewX), Sy = (int)((float)m_stylusPoint[1] + m_viewY);
  const float dx = (float)Sx - P.x, dy = (float)Sy - P.y;
  float d = ApproxLength(dx, dy);
  if (d > R)
    d = R;
  if (d < r0)
    return false;

  if (tapMode) {
    if (m_moveRange > 0.0f) {
      const int px = (int)tank->m_pos.x;
      const int range = (int)m_moveRange;
      const int vx = (int)m_viewX;
      const int lo = px - range > vx ? px - range : vx;
      const int hi = px + range < vx + m_screenWidth ? px + range : vx + m_screenWidth;
      if (Sx < lo || Sx >= hi)
        return true;
      if (m_networkGame && !m_isServer) {
        const float fraction = (float)(Sx - px) / (float)m_landscape.LandWidth();
        uint32_t bits;
        memcpy(&bits, &fraction, sizeof(bits));
        SendTankCommand(tank, ServerMove, bits, 0);
      } else {
        MoveTank(tank, (float)(Sx - px));
      }
      return true;
    }
    if (m_inputMode == InputLeftDown && m_dragOwner == 0)
      m_dragOwner = kDragAim;
    if (m_dragOwner == kDragAim) {
      tank->m_power = R > r0 ? (d - r0) / (R - r0) * 1000.0f : 0.0f;
      float a = VectorAngle(dx, dy);
      if (m_relativeTurrets)
        a -= tank->m_tilt + 90.0f;
      tank->m_angle = WrapDegrees(a);
    }
    return false;
  }

  if (m_dragOwner != kDragAim || m_drawingOff)
    return false;
  // The arrow: drawn along +y in its own space, scaled to the aimed length, then turned onto the barrel.
  static const float kShape[7][2] = {{1, 0}, {1.5f, 10}, {4, 10}, {0, 15}, {-4, 10}, {-1.5f, 10}, {-1, 0}};
  const float k = (d - r0) / 15.0f;
  const float turn = tank->BarrelAngle() - 90.0f;
  int px[7], py[7];
  for (int i = 0; i < 7; ++i) {
    const Vector2 p = Vector2(kShape[i][0] * k, kShape[i][1] * k + r0).Rotated(turn);
    px[i] = (int)(P.x + p.x) - (int)m_viewX;
    py[i] = (int)(P.y + p.y) - (int)m_viewY;
  }
  for (int i = 0; i < 7; ++i)
    g_screen.ThickLine(px[i], py[i], px[(i + 1) % 7], py[(i + 1) % 7], 0x0000);
  for (int i = 0; i < 7; ++i)
    g_screen.Line(px[i], py[i], px[(i + 1) % 7], py[(i + 1) % 7], 0x07E0);
  return false;
}
