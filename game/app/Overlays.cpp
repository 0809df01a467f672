// What is drawn over the battlefield apart from the HUD: the turn marker, the aim crosshair, the shots with their
// flares and the notches of shots outside the view, the tanks' labels and bars, and the minimap, which also scrolls
// the view when dragged.
#include "engine/core/MathTables.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {
const int kDetailSimple = 1;
const int kDetailHigh = 2;
const int kDetailWargame = 3;
// The value m_dragOwner holds while a drag belongs to the minimap. Zero means no owner yet, and
// the scoreboard claims with 3, so a press already taken by one is not taken over by the other.
const int kDragMinimap = 2;

// The slot is passed by reference, so the first successful lookup is kept there and later frames
// skip it. A slot that is still null is looked up again at the next call, and callers must check
// the result.
Surface* Cached(Game& game, Surface*& slot, const char* name) {
  if (!slot)
    slot = game.WorldImage(name);
  return slot;
}
} // namespace

// ================
// Game::DrawBattleOverlays
// The minimap, the scoreboard, the stylus arrow, and for a human whose turn it is the marker and the crosshairs.
// ================
void Game::DrawBattleOverlays() {
  DrawMinimap(false);
  DrawScoreboard(false, 3, nullptr);
  StylusAim(false);
  Tank* tank = CurrentTank();
  // Without a current tank, for a tank whose m_level is not 0, or outside the aiming phase, there
  // is nothing to aim, so the marker and both crosshairs are left out.
  if (!tank || tank->m_level != 0 || m_shotPhase != PhaseAiming)
    return;
  DrawTurnMarker(tank);
  DrawAimCrosshair(tank, false);
  if (m_showLastAim)
    DrawAimCrosshair(tank, true);
}

// ================
// Game::DrawTurnMarker
// ================
void Game::DrawTurnMarker(Tank* tank) {
  if (m_battleOver || !m_showTurn || !tank || m_turnTimer >= 60.0f)
    return;
  // While the marker is up the idle time is held at zero. This comes before the picture check, so
  // it holds even when the arrow has no image.
  m_idleTime = 0.0f;
  Surface* arrow = Cached(*this, m_arrowBitmap, "gui\\arrow.bmp");
  if (!arrow)
    return;
  const int x = (int)tank->m_pos.x - (int)m_viewX - arrow->Width() / 2;
  const int y = (int)tank->m_pos.y - 50 - (int)m_viewY;
  if (m_detail == kDetailHigh) {
    // The arrow fades over the same 60 units after which it stops being drawn: at 0 alpha is 255,
    // at 30 it is 255 - 127 = 128, at 60 it reaches 0. The clamp matters because the value is cast
    // to uint8_t, where an out-of-range number would wrap round.
    int alpha = 255 - (int)(m_turnTimer * 4.25f);
    alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    g_screen.BlitAlphaKeyed(*arrow, x, y, (uint8_t)alpha, kColourKey);
  } else {
    g_screen.BlitKeyed(*arrow, x, y, kColourKey);
  }
}

// ================
// Game::DrawAimCrosshair
// ================
void Game::DrawAimCrosshair(Tank* tank, bool atLastShot) {
  if (!tank || m_battleOver || tank->m_jetFuel > 0.0f)
    return;
  // In a network game only the local tank's aim is drawn, so another player's crosshair does not
  // appear on this screen.
  if (m_networkGame && tank != m_localTank)
    return;
  Surface* cross = Cached(*this, m_targetBitmap, "gui\\target turret.bmp");
  if (!cross)
    return;
  const Vector2 pivot = tank->m_turretPivot;
  const Vector2 muzzle = tank->MuzzlePoint();
  const float barrel = ApproxLength(pivot.x - muzzle.x, pivot.y - muzzle.y);
  // The faint second crosshair uses the power and angle stored for firing instead of the current
  // ones, but both start from the present pivot, so it moves along with the tank.
  const float power = atLastShot ? tank->m_firingPower : tank->m_power;
  const float angle = atLastShot ? tank->FiringAngle() : tank->BarrelAngle();
  // The distance from the pivot is the barrel's length plus a share of m_aimRadius: power 500 with
  // a radius of 120 puts the cross 60 pixels beyond the muzzle. Without the barrel term a weak
  // shot would draw the cross over the turret.
  const float d = power * m_aimRadius * 0.001f + barrel;
  const Vector2 p = Vector2(d, 0.0f).Rotated(angle);
  const int x = (int)(pivot.x + p.x) - (int)m_viewX - cross->Width() / 2;
  const int y = (int)(pivot.y + p.y) - (int)m_viewY - cross->Height() / 2;
  g_screen.BlitAlphaKeyed(*cross, x, y, atLastShot ? 100 : 255, kColourKey);
}

// ================
// Game::DrawShotArrows
// Shots leaving the view keep a notch at the edge they left by; on the wargame look only their trails show.
// ================
void Game::DrawShotArrows() {
  if (m_drawingOff)
    return;
  const int vx = (int)m_viewX, vy = (int)m_viewY;
  const int W = g_screen.Width(), H = g_screen.Height();
  for (Shot* shot : m_shots) {
    if (!shot)
      continue;
    // Drawing also records here: each drawn frame adds a point to the trail before it is painted.
    // While m_drawingOff is set the method has already returned, so no points are added from here.
    if (m_detail == kDetailWargame) {
      shot->RecordTrailPoint();
      shot->DrawTrail(g_screen, vx, vy, 0x8E9D);
      continue;
    }
    shot->Draw(g_screen, vx, vy, (m_highContrast & 0xFF) != 0);
    if (m_tracking) {
      const int sx = (int)shot->m_pos.x - vx, sy = (int)shot->m_pos.y - vy;
      Surface* notch = nullptr;
      int nx = 0, ny = 0;
      // The height test comes first, so a shot that is both above the land's top and beyond a side
      // gets the top notch. It compares with world height 0, not with the view's position.
      if (shot->m_pos.y < 0.0f) {
        notch = shot->m_descending ? Cached(*this, m_notchBitmaps[1], "gui\\notch center decent.bmp")
                                   : Cached(*this, m_notchBitmaps[0], "gui\\notch center.bmp");
        if (notch)
          nx = sx - notch->Width() / 2;
      } else if (shot->m_pos.x < (float)vx) {
        notch = Cached(*this, m_notchBitmaps[2], "gui\\notch left.bmp");
      } else if (shot->m_pos.x >= (float)(vx + W)) {
        notch = Cached(*this, m_notchBitmaps[3], "gui\\notch right.bmp");
        if (notch)
          nx = W - notch->Width();
      }
      if (notch) {
        // Only side notches follow the shot's height. The top notch keeps ny at 0 and follows the
        // shot's x instead.
        if (shot->m_pos.y >= 0.0f) {
          ny = sy - notch->Height() / 2;
          // Clamping the notch's upper edge to 0 through H - 1 keeps at least one row of it on the
          // screen when the shot is far below.
          ny = ny < 0 ? 0 : (ny > H - 1 ? H - 1 : ny);
        }
        const int scale = m_hiRes ? 2 : 1;
        if (scale == 1)
          g_screen.BlitKeyed(*notch, nx, ny, kColourKey);
        else
          g_screen.BlitScaledEx(*notch, nx, ny, notch->Width() * 2, notch->Height() * 2, kColourKey, 255, 1);
      }
    }
    WeaponDef* weapon = shot->m_weapon;
    if (!m_flaresOn || !(m_detail == kDetailSimple || m_detail == kDetailHigh) || !weapon)
      continue;
    Surface* flare = weapon->m_bitmaps[WbFlareBmp];
    const int type = (int)weapon->Value(WvFlareType);
    // Type 1 burns only until the shot starts to descend and sits at its tail; type 2 lasts the
    // whole flight and sits on the shot's own position. With other types no flare is drawn.
    if (!flare || !(type == 2 || (type == 1 && !shot->m_descending)))
      continue;
    const Vector2 tail = type == 1 ? shot->TailPoint() : shot->m_pos;
    const float size = weapon->Value(WvFlareSize);
    const int w = (int)((float)flare->Width() * size), h = (int)((float)flare->Height() * size);
    // The scaled size is truncated to whole pixels, so a small factor can give zero and the flare
    // is skipped. Half the scaled size is taken off to centre it on its point.
    if (w > 0 && h > 0)
      g_screen.BlitScaledEx(*flare, (int)tail.x - vx - w / 2, (int)tail.y - vy - h / 2, w, h, kColourKey, 255, 1);
  }
}

// ================
// Game::DrawLifeBar
// ================
void Game::DrawLifeBar(int x, int y, int hw, int hh, float fraction, uint16_t fillColour, uint16_t restColour) {
  // x and y are the bar's centre, hw and hh its half sizes. Callers pass plain quotients such as
  // shield over 1000, so values outside 0 to 1 are cut here before they become a width.
  fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
  g_screen.FillRect(x - hw, y - hh, x + hw, y + hh, 0x0000, 255);
  // The usable width is 2 * hw - 1 columns. With hw 10 and a fraction of 0.5 that is 19 * 0.5,
  // truncated to 9 filled columns.
  const int fill = (int)((float)(2 * hw - 1) * fraction);
  const int fx0 = x - hw + 1, fy0 = y - hh + 1, fy1 = y + hh - 1;
  if (fill > 0)
    g_screen.FillRect(fx0, fy0, fx0 + fill, fy1, fillColour, 255);
  // On the other detail levels the unfilled part stays the black of the box drawn first, and
  // restColour goes unused.
  if (m_detail != kDetailHigh)
    return;
  g_screen.FillRect(fx0 + fill, fy0, fx0 + 2 * hw - 1, fy1, restColour, 255);
  // Faint white lines on the top and left and black ones on the bottom and right give the filled
  // part a raised look. An empty bar has no such part to edge.
  if (fill > 0) {
    g_screen.HLine(fy0, fx0, fx0 + fill, 0xFFFF, 80);
    g_screen.VLine(fx0, fy0, fy1, 0xFFFF, 80);
    g_screen.HLine(fy1 - 1, fx0, fx0 + fill, 0x0000, 80);
    g_screen.VLine(fx0 + fill - 1, fy0, fy1, 0x0000, 80);
  }
}

// ================
// Game::DrawTankLabels
// Name, bars and, on request or under the stylus, the figures of every living tank; labels stay on the land.
// ================
void Game::DrawTankLabels() {
  if (m_battleOver || m_drawingOff)
    return;
  BitmapFont& font = m_fonts[m_hiRes ? 2 : 7];
  BitmapFont& stats = m_fonts[7];
  if (font.GlyphCount() == 0)
    return;
  const int hh = m_hiRes ? 4 : 2;
  const int landW = m_landscape.LandWidth();
  const int vx = (int)m_viewX, vy = (int)m_viewY;
  const int hudTop = m_screenHeight - m_hudHeight;
  const int lineH = font.LineHeight();
  for (Tank* tank : m_tanks) {
    // Dead tanks and those not in play get no label.
    if (!tank || tank->m_dead || tank->m_state != TankPlaying)
      continue;
    const float bw = tank->m_bodySize.x, bh = tank->m_bodySize.y;
    const char* name = tank->m_name.c_str();
    const int nameW = font.TextWidth(name);
    int x = (int)tank->m_turretPivot.x;
    // The limits are applied in land coordinates, before the view offset is taken off, so a label
    // is kept on the land but may still scroll out of view. A name 60 wide over a pivot at 10
    // would start at -20, so its centre moves to 32.
    if (x - nameW / 2 < 0)
      x = nameW / 2 + 2;
    if (x + nameW / 2 > landW)
      x = landW - nameW / 2 - 4;
    x -= vx;
    int y = (int)(tank->m_turretPivot.y + 1.5f * bh) - vy;
    int statsEnd = y - 2 * hh - (int)(1.4f * bw);
    // When the label would reach down into the HUD, it jumps above the tank. The figures move up
    // as well, by a smaller step, to make room for it.
    if (y + lineH + 2 > hudTop - 4) {
      y -= (int)(2.2f * bw);
      statsEnd -= (int)(0.8f * bw);
    }
    const int half = (int)(bw / 2.0f);
    // From here y runs downwards: each bar that is drawn pushes it on, so the next bar and the
    // name close up when one is absent. A maximum health of zero gives an empty bar instead of a
    // division by zero.
    if (m_gameType == GameDeathmatch && m_showPower) {
      DrawLifeBar(x, y, half, hh, tank->m_maxHealth > 0.0f ? tank->m_health / tank->m_maxHealth : 0.0f, 0x07E0,
                  0xF800);
      y += hh + 2;
      // Armour and hazmat share one thin strip: a yellow line on the left half for armour and a
      // white one on the right half for hazmat. The lines show presence, not amount.
      if (tank->m_armour > 0.0f || tank->m_hazmat > 0.0f) {
        g_screen.FillRect(x - half, y - 1, x + half, y + 2, 0x0000, 255);
        if (tank->m_armour > 0.0f)
          g_screen.HLine(y, x - half, x, 0xFFE0, 255);
        if (tank->m_hazmat > 0.0f)
          g_screen.HLine(y, x, x + half, 0xFFFF, 255);
        y += 3;
      }
    }
    if (tank->m_shield > 0.0f && m_showPower) {
      // A shield of 1000 fills the bar, so 500 shows half.
      DrawLifeBar(x, y, half, hh, tank->m_shield / 1000.0f, 0x001F, 0x8410);
      y += hh + 2;
    }
    if (m_showTeamColor) {
      g_screen.FillRect(x - nameW / 2 - 2, y, x + nameW / 2 + 4, y + lineH + 2, tank->m_colour, 128);
      g_screen.FrameRect(x - nameW / 2 - 2, y, x + nameW / 2 + 4, y + lineH + 2, tank->m_colour, 255);
      font.DrawText(&g_screen, x - nameW / 2, y - 1, 0, name);
    }
    // The stylus point is in screen pixels while tanks live in land coordinates, so the view
    // offset is added before the hit test.
    const bool under = tank->ContainsPoint(m_stylusPoint[0] + vx, m_stylusPoint[1] + vy);
    if (!(m_showTankStats || under) || stats.GlyphCount() == 0)
      continue;
    const int sl = stats.LineHeight();
    const int extra = (tank->m_armour > 0.0f) + (tank->m_shield > 0.0f) + (tank->m_hazmat > 0.0f);
    // The figures end near statsEnd, so their start is found by counting lines upwards: three
    // basic ones plus one for each of armour, shield and hazmat in force. With one extra and
    // 10-pixel lines the block starts 40 pixels higher. Adding an optional line below means
    // counting it here too.
    int sy = statsEnd - (3 + extra) * sl;
    if (!m_networkGame) {
      stats.PrintTo(&g_screen, x, sy, TextCentre, "Team %d", tank->m_team + 1);
      sy += sl;
    }
    if (m_gameType == GameDeathmatch)
      stats.PrintTo(&g_screen, x, sy, TextCentre, "Life %.0f", tank->m_health);
    else
      stats.PrintTo(&g_screen, x, sy, TextCentre, "Points %d", tank->m_points);
    sy += sl;
    if (tank->m_armour > 0.0f) {
      stats.PrintTo(&g_screen, x, sy, TextCentre, "Armor %.0f%%", tank->m_armour * 100.0f);
      sy += sl;
    }
    if (tank->m_hazmat > 0.0f) {
      stats.PrintTo(&g_screen, x, sy, TextCentre, "Hazmat %.0f%%", tank->m_hazmat * 100.0f);
      sy += sl;
    }
    if (tank->m_shield > 0.0f) {
      stats.PrintTo(&g_screen, x, sy, TextCentre, "Shield %.0f", tank->m_shield);
      sy += sl;
    }
    if (!m_networkGame)
      stats.PrintTo(&g_screen, x, sy, TextCentre, "Credits %.0f", tank->m_credits);
  }
}

// ================
// Game::MinimapRect
// ================
void Game::MinimapRect(int* x, int* y, int* width, int* height) const {
  // The one source of the minimap's place: DrawMinimap paints and tests taps with it, and the
  // scoreboard starts to its right. A width of 240 falls in the last case and gives 101 by 29
  // pixels at (3, 3).
  const int W = m_screenWidth;
  if (W < 240) {
    *x = *y = 2;
    *width = W / 2 - 8;
    *height = 24;
  } else if (W > 320) {
    *x = *y = 4;
    *width = W / 2 - 19;
    *height = m_hiRes ? 64 : 48;
  } else {
    *x = *y = 3;
    *width = W / 2 - 19;
    *height = 29;
  }
}

// ================
// Game::DrawMinimap
// ================
bool Game::DrawMinimap(bool tapMode) {
  const int landW = m_landscape.LandWidth(), landH = m_landscape.LandHeight();
  // A land no wider than the screen needs no scrolling, so there is no minimap, and m_minimap
  // keeps its former values.
  if (landW <= m_screenWidth || landH <= 0)
    return false;
  int x, y, w, h;
  MinimapRect(&x, &y, &w, &h);
  m_minimap[0] = x, m_minimap[1] = y, m_minimap[2] = w, m_minimap[3] = h;
  if (w <= 0 || h <= 0)
    return false;
  const float sx = (float)w / (float)landW, sy = (float)h / (float)landH;
  // The box stands for the visible part of the land: a 240-wide screen on a land of 960 with a
  // 101-wide map gives 25 pixels.
  const int boxW = (int)((float)m_screenWidth * sx);
  const int boxX = (int)(m_viewX * sx);

  if (tapMode) {
    const int px = m_stylusPoint[0], py = m_stylusPoint[1];
    if (px < x || px > x + w || py < y || py > y + h)
      return false;
    // A press on the map claims the drag only if no one else has it. Scrolling then needs both
    // this claim and a held button, so a drag begun elsewhere does not move the view when it
    // crosses the map.
    if (m_inputMode == InputLeftDown && m_dragOwner == 0)
      m_dragOwner = kDragMinimap;
    if (m_dragOwner == kDragMinimap && m_stylusButtons[0]) {
      // Half the box is taken off so that the view centres on the stylus. With the sizes above, a
      // point 50 pixels into the map gives (50 - 12) / 101 * 960, about 361, within the limits of
      // 0 and 960 - 240 = 720.
      float target = (float)(px - boxW / 2 - x) / (float)w * (float)landW;
      const float most = (float)(landW - m_screenWidth);
      target = target < 0.0f ? 0.0f : (target > most ? most : target);
      // Position and target are set together, so no distance is left between them to be scrolled
      // through afterwards.
      m_viewTargetX = m_viewX = target;
      m_manualScroll = 1;
      m_idleTime = 0.0f;
    }
    return false;
  }
  if (m_drawingOff)
    return false;
  for (int r = 0; r < h; ++r)
    g_screen.HLine(y + r, x, x + w, 0xFFFF, (r % 2 == 0) ? 255 : 64);
  g_screen.FrameRect(x, y, x + w, y + h, 0x0000, 255);
  for (int r = y + 2; r < y + h - 2; ++r)
    g_screen.HLine(r, x + boxX, x + boxX + boxW, 0xFFFF, ((r - y) % 2 == 0) ? 255 : 128);
  g_screen.FrameRect(x + boxX + 1, y + 1, x + boxX + boxW - 1, y + h - 1, 0x0000, 128);
  for (int i = 0; i < w; ++i) {
    // Each map column samples one land column, for example i = 50 reads 50 * 960 / 101 = 475, and
    // shades from the ground's surface down to the map's lower edge.
    const int top = y + (int)((float)m_landscape.HeightAt(i * landW / w) * sy);
    g_screen.VLine(x + i, top, y + h - 1, 0x0000, 128);
  }
  const int half = m_hiRes ? 4 : 2;
  Tank* current = CurrentTank();
  for (Tank* tank : m_tanks) {
    if (!tank || tank->m_dead || tank->m_state != TankPlaying)
      continue;
    int cx = (int)(tank->m_pos.x * sx), cy = (int)(tank->m_pos.y * sy);
    // The marker's centre is held at least 2 pixels inside the map, so tanks at the land's ends or
    // above its top remain visible.
    cx = cx < 2 ? 2 : (cx > w - 2 ? w - 2 : cx);
    cy = cy < 2 ? 2 : (cy > h - 2 ? h - 2 : cy);
    cx += x, cy += y;
    // The white frame is one pixel larger on each side than the square filled next, which leaves
    // it showing as an outline around the tank whose turn it is.
    if (tank == current)
      g_screen.FrameRect(cx - half - 1, cy - half - 1, cx + half + 1, cy + half + 1, 0xFFFF, 255);
    g_screen.FillRect(cx - half, cy - half, cx + half, cy + half, tank->m_colour, 255);
  }
  return false;
}
