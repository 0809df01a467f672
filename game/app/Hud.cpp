// The in-game HUD: the control panel at the bottom of the battle screen (weapon selector, power and angle cells
// with their pop-up panels, buy, FIRE and MENU, the wind, the firing lamps, the soft-key bar), its taps, the help
// tips, the "Text Static" effect, the step to the next battle and the opening of the weapons depot.
#include <cstdio>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/graphics/RotatedSprite.h"
#include "game/app/Game.h"
#include "game/net/PacketHeader.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {

// Draws the battle controls and turns stylus input on them into changes of the tank. Each call of
// DrawHud and HudTap builds a fresh HudLayout from the screen size, so the drawn cells and the
// tapped ones come from the same numbers. HudTank chooses whose values are shown, and the three
// open flags, of which a tap leaves at most one set, decide which pop-up is drawn and hit-tested.
// RepeatHeldControl feeds a held stylus back through HudTap, while AdvanceBattle and OpenDepot
// handle what follows a battle and the buy button.
enum HudBitmap {
  kPowerPanel = 0, kAnglePanel, kCellBack, kAnglePointer, kSlate, kButtonCell, kMoveControl, kAngleBack
};

const uint16_t kStripColour = 0x0100;
const uint16_t kUnlitLamp = 0x4208;
const int kHudFont = 1;
const int kWindDisabled = 0;

// The position is the tip number passed to ShowHudTip, so entries must not be moved; a null entry
// shows nothing.
const char* const kHudTips[10] = {
    "Use the weapon selection control to choose which weapon you want to fire.  Tip: Some weapons affect a large "
    "area but do less damage, others affect a small area but do a lot of damage.",
    "Use the power control to change how far the shot will go.  Tip: If you use a very powerful shot you will need "
    "to aim it very high, otherwise it will fly over your opponent.",
    "Use the angle control to change which direction the shot will go.  Tip: Using lower angles with spread type "
    "weapons is better than using high angles.",
    nullptr,
    "Use the FIRE button to shoot your opponent.  Choose your weapon type, power, and angle before firing.",
    "You can also click around your tank to directly control the power and angle of your next shot.  Try this after "
    "the help dialogs are finished.",
    "Use this menu button to change settings or quit the current game.",
    nullptr,
    nullptr,
    "Use the buy button to purchase more weapons.  By default the game is set to automatically buy you weapons.",
};

// Rectangles include their left and top edge and exclude the right and bottom one.
struct Box {
  int x0, y0, x1, y1;
  // Cells that share an edge never both claim a point: x = 80 belongs to the power cell, not to
  // the weapon cell ending there.
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  int CentreX() const { return (x0 + x1) / 2; }
  int CentreY() const { return (y0 + y1) / 2; }
};


// A missing panel bitmap counts as 80 high, so drawing and hit-testing still agree on where the
// panel starts.
int BitmapHeight(const Surface* s) { return s ? s->Height() : 80; }

} // namespace

// The HUD's measures for the current screen: s doubles everything in hi-res.
struct HudLayout {
  // u is the height of one row, W the width of one cell and T the top of the HUD, all in screen
  // pixels.
  int s, u, W, T;
  bool twoRows, touch;
  int Fx, Fy;          // origin of the button cell
  Box weapon, power, angle, buy, fire, fireFrame, menu;
  Box lamp1, lamp2;

  explicit HudLayout(const Game& g) {
    s = g.m_hiRes ? 2 : 1;
    u = 16 * s;
    W = 80 * s;
    // A HUD exactly one row high puts all cells side by side; any other height is laid out as two
    // rows.
    twoRows = g.m_hudHeight != u;
    // On a 240 by 320 screen without hi-res and with two rows, T is 320 - 32 = 288.
    T = g.m_screenHeight - (twoRows ? 2 * u : u);
    touch = g.m_screenWidth >= 240 && !g.m_noTouch;
    weapon = {0, T, W, T + u};
    // Angle and buy share the third cell: at s = 1 angle covers 160 to 221 and buy 221 to 240.
    power = {W, T, 2 * W, T + u};
    angle = {2 * W, T, 2 * W + 61 * s, T + u};
    buy = {2 * W + 61 * s, T, 3 * W, T + u};
    // With two rows the button cell sits in the middle of the second one; with one row it is the
    // fourth cell, starting at 240 when s is 1.
    Fx = twoRows ? W : 3 * W;
    Fy = twoRows ? T + u : T;
    fire = {Fx + 5 * s, Fy + s, Fx + 44 * s, Fy + 17 * s};
    fireFrame = {Fx + 7 * s, Fy + 3 * s, Fx + 42 * s, Fy + 13 * s};
    menu = {Fx + 46 * s, Fy + s, Fx + W - s, Fy + 17 * s};
    lamp1 = {Fx + 47 * s, Fy + 5 * s, Fx + 50 * s, Fy + 8 * s};
    lamp2 = {Fx + 56 * s, Fy + 5 * s, Fx + 59 * s, Fy + 8 * s};
  }
  Box MenuAnchor() const { return {Fx + 64 * s, Fy + 3 * s, Fx + 76 * s, Fy + 13 * s}; }
};

// ================
// Game::HudTank
// The current tank, or on the network the local one (a server without a local tank shows the current one).
// ================
Tank* Game::HudTank() {
  Tank* current = CurrentTank();
  if (!current)
    return nullptr;
  if (!m_networkGame)
    return current;
  if (m_localTank)
    return m_localTank;
  // A client without a tank of its own gets null, which makes DrawHud stop early and HudTap ignore
  // the controls.
  return m_isServer ? current : nullptr;
}

// ================
// Game::FitFont
// A text too wide for its place steps down through the smaller outlined fonts, which read on any background; the
// smallest is used when none fits.
// ================
BitmapFont& Game::FitFont(int preferred, const char* text, int width) {
  const int order[4] = {preferred, 2, 8, 7};
  for (int i = 0; i < 4; ++i) {
    BitmapFont& f = m_fonts[order[i]];
    // A font without glyphs is passed over, so one that is not loaded is never picked here for its
    // width.
    if (f.GlyphCount() > 0 && f.TextWidth(text) <= width)
      return f;
  }
  return m_fonts[7];
}

// ================
// Game::ListWeaponSelector
// Every inventory entry is a row, so the list's rows and the tank's selection index stay the same numbers; an entry
// whose icon cannot be had is listed without one.
// ================
void Game::ListWeaponSelector(Tank* tank) {
  // Cleared before the checks, so a null tank or an inventory of more than 200 entries leaves an
  // empty list rather than the previous tank's.
  m_weaponSelector.Clear();
  if (!tank || tank->m_inventory.Count() > 200)
    return;
  for (WeaponDef* weapon : tank->m_inventory) {
    if (!weapon)
      continue;
    m_weaponSelector.AddItem(weapon->m_name, LoadWeaponIcon(weapon, 12), weapon->m_index);
  }
  // Set after the rows have been added, since the selection refers to one of them.
  m_weaponSelector.SetSelection(tank->m_selected);
}

// ================
// Game::ShowHudTip
// ================
void Game::ShowHudTip(int index, int x, int y) {
  if (index < 0 || index >= 10 || !kHudTips[index])
    return;
  m_helpPopups.Add(&g_screen, kHudTips[index], x, y, 1, 0, -1, -1);
}

// ================
// Game::ShakeTextPixels
// White text pixels trade places with a neighbour: the top half of the box drifts down, the bottom half up.
// ================
void Game::ShakeTextPixels(int x0, int y0, int x1, int y1, int count, uint16_t colour) {
  const int w = x1 - x0, h = y1 - y0;
  const int mid = y0 + h / 2;
  for (int i = 0; i < count; ++i) {
    // The size is tested first because a remainder by zero is undefined; an empty box just yields
    // its corner.
    const int x = x0 + (w > 0 ? Rand() % w : 0);
    const int y = y0 + (h > 0 ? Rand() % h : 0);
    if (g_screen.GetPixel(x, y) != colour || x < 0 || y < 0 || x >= g_screen.Width() || y >= g_screen.Height())
      continue;
    // The neighbour lies up to one column to either side. In the top half its row is y or y + 1,
    // in the bottom half y - 1 or y, which gives the drift towards the middle.
    const int nx = x - 1 + Rand() % 3;
    const int ny = y < mid ? y + Rand() % 2 : y - 1 + Rand() % 2;
    if (nx < 0 || ny < 0 || nx >= g_screen.Width() || ny >= g_screen.Height())
      continue;
    // The neighbour's colour is moved first; writing the text colour first would lose it.
    g_screen.PutPixel(x, y, g_screen.GetPixel(nx, ny));
    g_screen.PutPixel(nx, ny, colour);
  }
}

// ================
// Game::DrawHudSparkle
// ================
void Game::DrawHudSparkle(int x0, int y0, int x1, int y1) {
  // The effect lasts half a second from the last reset of the timer and fades as it goes.
  const float elapsed = m_hudStaticTimer.ElapsedSeconds();
  if (!(elapsed < 0.5f))
    return;
  // The number of pixels follows the area and the time left. A box of 70 by 10 after 0.1 s with
  // m_hudStatic at 0.5 gives 700 * 0.4 * 0.5, about 140; large boxes are held to 1000.
  const int count = (int)((float)((x1 - x0) * (y1 - y0)) * (0.5f - elapsed) * m_hudStatic);
  ShakeTextPixels(x0, y0, x1, y1, count < 1000 ? count : 1000, 0xFFFF);
}

// ================
// Game::DrawWindIndicator
// An arrow along the wind, or a square for a calm; red on the frame the strength changes.
// ================
int Game::DrawWindIndicator() {
  // The result tells whether anything was drawn: 0 when wind is disabled, otherwise 1.
  if (m_windStrength == kWindDisabled)
    return 0;
  const float r = m_windSize;
  // The arrow's tip is 2r from this centre, so pointing straight up it just reaches the top edge,
  // and pointing right it stays r away from the side.
  const int cx = (int)((float)m_screenWidth - 3.0f * r), cy = (int)(2.0f * r);
  const float strength = ApproxLength(m_wind.x, m_wind.y);
  // Compared with the strength drawn last time and then stored, so the red shows for one drawing
  // and the next is green again.
  const uint16_t colour = strength != m_shownWind ? 0xF800 : 0x07E0;
  m_shownWind = strength;
  // Up to this limit the number below is 0 as well: 0.09 * 10 is cut to 0. A strength of 0.25 gets
  // the arrow and the number 2.
  if (strength > 0.09f) {
    const float dir = VectorAngle(m_wind.x, m_wind.y);
    // A square with a point on its right side, aimed along positive x, so rotating it by the
    // wind's angle makes it point with the wind.
    const Vector2 shape[5] = {Vector2(-r, -r), Vector2(-r, r), Vector2(r, r), Vector2(2 * r, 0), Vector2(r, -r)};
    int px[5], py[5];
    for (int i = 0; i < 5; ++i) {
      const Vector2 p = shape[i].Rotated(dir);
      px[i] = cx + (int)p.x;
      py[i] = cy + (int)p.y;
    }
    // The thick black outline goes down first and the coloured line on top, which keeps the arrow
    // readable on any sky.
    for (int i = 0; i < 5; ++i)
      g_screen.ThickLine(px[i], py[i], px[(i + 1) % 5], py[(i + 1) % 5], 0x0000);
    for (int i = 0; i < 5; ++i)
      g_screen.Line(px[i], py[i], px[(i + 1) % 5], py[(i + 1) % 5], colour);
  } else {
    const int h = (int)r;
    // Three nested frames, black, coloured and black, give the square the same dark edging as the
    // arrow.
    g_screen.FrameRect(cx - h - 1, cy - h - 1, cx + h + 2, cy + h + 2, 0x0000, 255);
    g_screen.FrameRect(cx - h, cy - h, cx + h + 1, cy + h + 1, colour, 255);
    g_screen.FrameRect(cx - h + 1, cy - h + 1, cx + h, cy + h, 0x0000, 255);
  }
  BitmapFont& font = m_fonts[2];
  if (font.GlyphCount() > 0)
    font.PrintTo(&g_screen, cx, cy - font.LineHeight() / 2, TextCentre, "%d", (int)(strength * 10.0f));
  return 1;
}

// ================
// Game::DrawHud
// ================
void Game::DrawHud() {
  // Several situations replace the whole panel and return early: drawing switched off, the battle
  // over, a local tank still waiting, or no tank to show. After those, the layout without touch
  // draws its own bar and returns too.
  if (m_drawingOff)
    return;
  const HudLayout L(*this);
  BitmapFont& font = m_fonts[kHudFont];
  const bool haveFont = font.GlyphCount() > 0;
  const int lineH = haveFont ? font.LineHeight() : 0;
  const int W = m_screenWidth, H = m_screenHeight;

  if (m_battleOver) {
    g_screen.FillRect(0, L.T, W, H, kStripColour, 255);
    if (!haveFont)
      return;
    const int y = L.T + ((H - L.T) - lineH) / 2;
    if (!m_networkGame) {
      font.DrawText(&g_screen, W / 2, y, TextCentre, "Click anywhere to continue.");
    } else {
      // The timers are scaled by 0.1 for display, so 50 left reads as 5. Below zero the text stays
      // at 0.
      float left = (m_statTime - m_turnTimer) * 0.1f;
      font.PrintTo(&g_screen, W / 2, y, TextCentre, "Continuing in %.0f", left < 0.0f ? 0.0f : left);
    }
    return;
  }

  if (m_networkGame && m_localTank && m_localTank->m_state == TankWaiting) {
    g_screen.FillRect(0, H - m_hudHeight, W, H, kStripColour, 255);
    if (haveFont)
      font.DrawText(&g_screen, W / 2, H - m_hudHeight, TextCentre, "You are waiting for the next war to start.");
    return;
  }
  Tank* tank = HudTank();
  if (!tank)
    return;
  const int power = (int)tank->m_power;
  const int angle = (int)WrapDegrees(tank->BarrelAngle());
  const int n = tank->m_inventory.Count();
  const int sel = tank->m_selected;
  // The selection can be -1 or point past the inventory, so it is checked before use and the name
  // falls back to "none".
  const char* weaponName = (sel >= 0 && sel < n && tank->m_inventory[sel]) ? tank->m_inventory[sel]->m_name.c_str()
                                                                          : "none";
  // A computer's values are private unless asked for; on the network another team's too.
  const bool hidden = (tank->m_level != 0 && !m_showAiStats) ||
                      (m_networkGame && m_localTank && tank->m_team != m_localTank->m_team);

  if (!L.touch) {
    // Moving the stage from 1 to 2 makes the tips appear once, not on every frame.
    if (m_tipStage == 1) {
      m_tipStage = 2;
      m_helpPopups.Add(&g_screen, "You can control the game with the directional pad or the number pad.", -1, -1, 1,
                       0, -1, -1);
    }
    g_screen.FillRect(0, L.T, W, H, kStripColour, 255);
    if (hidden)
      return;
    if (!m_smallBuyFonts) {
      BitmapFont& f = m_fonts[W < 240 ? 4 : 1];
      if (f.GlyphCount() == 0)
        return;
      f.PrintTo(&g_screen, 12, L.T + 2, 0, "%s", weaponName);
      f.PrintTo(&g_screen, 12, L.T + 16, 0, "PWR %d", power);
      f.PrintTo(&g_screen, 90, L.T + 16, 0, "ANGL %d", angle);
      return;
    }
    Surface* bar = WorldImage("gui\\gui smartphone.bmp");
    if (bar)
      g_screen.Blit(*bar, 0, L.T);
    if (sel >= 0 && sel < n && tank->m_inventory[sel]) {
      Surface* icon = LoadWeaponIcon(tank->m_inventory[sel], 12);
      if (icon)
        g_screen.BlitKeyed(*icon, 2, L.T - icon->Height() - 2, kColourKey);
    }
    BitmapFont& f = m_fonts[W < 240 ? 1 : 7];
    if (f.GlyphCount() == 0)
      return;
    f.PrintTo(&g_screen, 12, L.T + 5, 0, "%s", weaponName);
    f.PrintTo(&g_screen, 82, L.T + 5, 0, "PWR %d", power);
    f.PrintTo(&g_screen, 134, L.T + 5, 0, "ANGL %d", angle);
    f.DrawText(&g_screen, 12, L.T + 20, 0, "FIRE");
    f.DrawText(&g_screen, 82, L.T + 20, 0, "BUY");
    f.DrawText(&g_screen, 134, L.T + 20, 0, "MENU");
    // The selection counts from 0 and is shown from 1; an empty inventory with a selection of -1
    // reads 0/0.
    f.PrintTo(&g_screen, 66, L.T + 20, TextRight, "%d/%d", sel + 1, n);
    if (m_windStrength != kWindDisabled)
      f.PrintTo(&g_screen, W - 2, L.T - f.LineHeight(), TextRight, "Wind %.1f", m_wind.x * 10.0f);
    return;
  }

  // Touch layout: the cells, then the wind.
  auto cell = [&](int index, int x, int y, int w) {
    // A cell without a bitmap is filled in the strip colour over the given width and one row's
    // height, so the controls keep their places.
    if (m_hudBitmaps[index])
      g_screen.Blit(*m_hudBitmaps[index], x, y);
    else
      g_screen.FillRect(x, y, x + w, y + L.u, kStripColour, 255);
  };
  g_screen.FillRect(0, L.T, W, H, kStripColour, 255);
  cell(kCellBack, 0, L.T, L.W);
  cell(kCellBack, L.W, L.T, L.W);
  cell(kAngleBack, 2 * L.W, L.T, L.W);
  cell(kButtonCell, L.Fx, L.Fy, L.W);
  if (m_tipStage == 1) {
    m_tipStage = 2;
    const int w = m_hudBitmaps[kCellBack] ? m_hudBitmaps[kCellBack]->Width() : L.W;
    const int h = m_hudBitmaps[kCellBack] ? m_hudBitmaps[kCellBack]->Height() : L.u;
    ShowHudTip(0, w / 2, L.T + h / 2);
    ShowHudTip(1, L.W + w / 2, L.T + h / 2);
    ShowHudTip(2, 2 * L.W + w / 2, L.T + h / 2);
    // Buy has no cell of its own, so its tip points near the right end of the shared third cell.
    ShowHudTip(9, 2 * L.W + w - 10, L.T + h / 2);
    ShowHudTip(4, L.fireFrame.CentreX(), L.fireFrame.CentreY());
    ShowHudTip(5, -1, -1);
    ShowHudTip(6, L.MenuAnchor().CentreX(), L.MenuAnchor().CentreY());
  }
  // One row leaves no room for a wind cell, so the arrow is drawn on the field instead. With two
  // rows the text shows the horizontal part of the wind, its sign giving the direction.
  if (!L.twoRows) {
    DrawWindIndicator();
  } else {
    cell(kSlate, 0, L.T + L.u, L.W);
    if (m_windStrength != kWindDisabled) {
      cell(kCellBack, 2 * L.W, L.T + L.u, L.W);
      if (haveFont)
        font.PrintTo(&g_screen, 2 * L.W + L.W / 2, L.T + L.u + (L.u - lineH) / 2, TextCentre, "Wind %.1f",
                     m_wind.x * 10.0f);
    } else {
      cell(kSlate, 2 * L.W, L.T + L.u, L.W);
    }
  }

  // Firing countdown.
  const int stage = m_fireStage;
  // Lamps are put out by painting over them, which leaves the button cell's own picture visible
  // for a lit one. The first is left alone at stages 1, 3 and 4, the second only at stage 4.
  if (!(stage == 1 || stage == 3 || stage == 4))
    g_screen.FillRect(L.lamp1.x0, L.lamp1.y0, L.lamp1.x1, L.lamp1.y1, kUnlitLamp, 255);
  if (stage != 4)
    g_screen.FillRect(L.lamp2.x0, L.lamp2.y0, L.lamp2.x1, L.lamp2.y1, kUnlitLamp, 255);
  // The bar grows by 3 units a stage from 47, so stage 4 ends at 59, the right edge of the second
  // lamp.
  if (stage > 0)
    g_screen.HLine(L.Fy + 12 * L.s, L.Fx + 47 * L.s, L.Fx + (47 + 3 * stage) * L.s, 0x07E0, 255);

  // Everything above is public. The values, the weapon list and both panels come after this line,
  // so they stay unseen for a tank whose values are private.
  if (hidden)
    return;
  if (m_networkGame && m_localTank && m_localTank == CurrentTank()) {
    const float r = m_shotTime - m_turnTimer;
    // The frame around FIRE warns of the time left in the turn: 60 is green, 45 yellow and 20 red.
    const uint16_t c = r >= 50.0f ? 0x07E0 : (r >= 30.0f ? 0xFFE0 : 0xF800);
    g_screen.FrameRect(L.fireFrame.x0 - 1, L.fireFrame.y0 - 1, L.fireFrame.x1 + 1, L.fireFrame.y1 + 1, c, 255);
  }
  if (haveFont) {
    // Each text in its row's font, or a smaller one when the cell is too narrow for it.
    auto cellText = [&](const Box& box, int cx, int top, const char* text) {
      // Two pixels are kept free on either side of the text when the font is chosen.
      BitmapFont& f = FitFont(kHudFont, text, box.x1 - box.x0 - 4);
      f.DrawText(&g_screen, cx, top + (L.u - f.LineHeight()) / 2, TextCentre, text);
    };
    char text[64];
    snprintf(text, sizeof(text), "Power %d", power);
    cellText(L.power, L.power.CentreX(), L.T, text);
    snprintf(text, sizeof(text), "Angle %d", angle);
    cellText(L.angle, 2 * L.W + 30 * L.s, L.T, text);
    cellText(L.buy, 2 * L.W + 70 * L.s, L.T, "$");
    cellText(L.fire, L.Fx + 25 * L.s, L.Fy + 1, "FIRE");
    // A negative selection means there is nothing to fire. While the list is open the cell stays
    // blank, as the list itself shows the selection.
    if (sel < 0)
      cellText(L.weapon, L.weapon.CentreX(), L.T, "Out of ammo");
    else if (!m_weaponListOpen && sel < n && tank->m_inventory[sel])
      cellText(L.weapon, L.weapon.CentreX(), L.T, tank->m_inventory[sel]->m_name.c_str());
  }
  if (m_weaponListOpen && sel >= 0 && haveFont) {
    const int listLine = lineH;
    const int w = 2 * (m_hudBitmaps[kCellBack] ? m_hudBitmaps[kCellBack]->Width() : L.W);
    // Ten lines high and two cells wide, with its lower edge on the top of the HUD. The layout is
    // set again on each drawing, so it follows the current font and screen.
    m_weaponSelector.SetLayout(&g_screen, &font, 0, L.T - 10 * listLine, w, 10 * listLine, 0, 0);
    m_weaponSelector.SetPlain(m_weaponSelector.Count() <= 10);
    m_weaponSelector.SetSelection(sel);
    m_weaponSelector.Draw();
  }
  if (m_textStatic) {
    // The boxes are inset from the cells so that the sparkle touches the text and not the borders.
    const int y0 = L.T + 3 * L.s, y1 = L.T + L.u - 3 * L.s;
    DrawHudSparkle(5 * L.s, y0, L.W - 5 * L.s, y1);
    DrawHudSparkle(L.W + 5 * L.s, y0, 2 * L.W - 5 * L.s, y1);
    DrawHudSparkle(2 * L.W + 4 * L.s, y0, 2 * L.W + 57 * L.s, y1);
    DrawHudSparkle(2 * L.W + 65 * L.s, y0, 3 * L.W - 4 * L.s, y1);
    DrawHudSparkle(L.fireFrame.x0, L.fireFrame.y0, L.fireFrame.x1, L.fireFrame.y1);
    if (L.twoRows && m_windStrength != kWindDisabled)
      DrawHudSparkle(2 * L.W + 5 * L.s, L.T + L.u + 3 * L.s, 3 * L.W - 5 * L.s, L.T + 2 * L.u - 3 * L.s);
  }
  if (m_powerPanelOpen) {
    Surface* panel = m_hudBitmaps[kPowerPanel];
    const int h = BitmapHeight(panel);
    if (panel)
      g_screen.Blit(*panel, L.W, L.T - h);
    else
      g_screen.FillRect(L.W, L.T - h, L.W + 80, L.T, kStripColour, 255);
    // The unused part of the scale is covered from the top: a power of 250 covers (1 - 0.25) * 78,
    // cut to 58 rows. At 1000 nothing needs covering, so that value is left out.
    if (tank->m_power >= 0.0f && tank->m_power < 1000.0f)
      g_screen.FillRect(L.W + 41, L.T - h + 1, L.W + 79, L.T - h + 1 + (int)((1.0f - tank->m_power / 1000.0f) * 78.0f),
                        kStripColour, 255);
  }
  if (m_anglePanelOpen) {
    Surface* panel = m_hudBitmaps[kAnglePanel];
    const int h = BitmapHeight(panel);
    if (panel)
      g_screen.BlitKeyed(*panel, 2 * L.W, L.T - h, kColourKey);
    Surface* pointer = m_hudBitmaps[kAnglePointer];
    // The pointer turns about its own middle at the dial's centre, 40 pixels in from the panel's
    // left and top.
    if (pointer)
      DrawRotatedSprite(g_screen, *pointer, 2 * L.W + 40, L.T - h + 40, pointer->Width() / 2.0f,
                        pointer->Height() / 2.0f, 90.0f - (float)angle, 1.0f, false);
  }
}

// ================
// Game::HudTap
// The controls act only for a human tank whose turn it is on this device: the HUD never aims for a computer.
// ================
bool Game::HudTap() {
  const HudLayout L(*this);
  const int x = m_stylusPoint[0], y = m_stylusPoint[1];
  const int mode = m_inputMode;
  // Outside the aiming phase only the menu button works, and only on release. The result tells the
  // caller whether the input was used.
  if (m_shotPhase != PhaseAiming) {
    if (mode == InputLeftUp && L.menu.Contains(x, y)) {
      SetState(StateGameMenu);
      return true;
    }
    return false;
  }
  if (!CurrentTank())
    return false;
  Tank* tank = HudTank();
  if (!tank || tank->m_state != TankPlaying || tank->m_level != 0)
    return false;
  // On the network a server without a local tank is shown the current one, but it must not operate
  // it.
  if (m_networkGame && tank != m_localTank)
    return false;

  // Telling a drag from a plain move needs the button state, because both arrive as InputMove.
  const bool held = m_stylusButtons[0] != 0;
  Surface* powerPanel = m_hudBitmaps[kPowerPanel];
  Surface* anglePanel = m_hudBitmaps[kAnglePanel];
  const int ph = BitmapHeight(powerPanel), ah = BitmapHeight(anglePanel);
  const int pTop = L.T - ph, aTop = L.T - ah;

  if (mode == InputLeftDown || (mode == InputMove && held)) {
    if (m_powerPanelOpen && x >= L.W + 41 && x < L.W + 79 && y >= pTop + 1 && y < pTop + 79) {
      // The reverse of the scale in DrawHud: the top row gives 1000, 39 rows lower gives 500 and
      // the last row 0. Dragging changes the value too, but only the press itself is reported as
      // used.
      tank->m_power = 1000.0f * (1.0f - (float)(y - (pTop + 1)) / 78.0f);
      return mode == InputLeftDown;
    }
    if (m_anglePanelOpen) {
      const float dx = (float)(x - (2 * L.W + 40)), dy = (float)(y - (aTop + 40));
      const float d = ApproxLength(dx, dy);
      // Only a ring around the dial's centre sets the angle directly; points nearer or farther
      // fall through to the checks below.
      if (d > 21.0f && d < 38.0f) {
        float a = VectorAngle(dx, dy);
        // With relative turrets the angle is stored against the tank's tilt: a dial angle of 90 on
        // level ground becomes 0, and the result is wrapped afterwards.
        if (m_relativeTurrets)
          a -= tank->m_tilt + 90.0f;
        tank->m_angle = WrapDegrees(a);
        return mode == InputLeftDown;
      }
    }
  }

  if (mode == InputLeftUp) {
    // Releasing on one of these cells toggles its pop-up and closes the other two, so they never
    // overlap.
    if (L.weapon.Contains(x, y)) {
      m_weaponListOpen = !m_weaponListOpen;
      m_powerPanelOpen = m_anglePanelOpen = 0;
      // Forgets the last row, so the first tap in a freshly opened list cannot pass as the second
      // half of a double tap.
      m_lastListRow = -1;
      return true;
    }
    if (L.power.Contains(x, y)) {
      m_powerPanelOpen = !m_powerPanelOpen;
      m_weaponListOpen = m_anglePanelOpen = 0;
      return true;
    }
    if (L.angle.Contains(x, y)) {
      m_anglePanelOpen = !m_anglePanelOpen;
      m_weaponListOpen = m_powerPanelOpen = 0;
      return true;
    }
    if (L.buy.Contains(x, y)) {
      OpenDepot();
      m_weaponListOpen = m_powerPanelOpen = m_anglePanelOpen = 0;
      return true;
    }
    if (L.fire.Contains(x, y)) {
      m_weaponListOpen = m_powerPanelOpen = m_anglePanelOpen = 0;
      // A local tank may have its controls set while another tank has the turn, but it fires only
      // when it is the current one. The tap counts as used either way.
      if (tank == CurrentTank() && (m_localTank || !m_networkGame))
        UseItem(tank, nullptr, false);
      return true;
    }
    if (L.menu.Contains(x, y)) {
      SetState(StateGameMenu);
      return true;
    }
  }

  // Steps happen on release and on each repeat, but not on the first press, so a short tap changes
  // a value once.
  if (mode == InputLeftUp || (mode == InputRepeat && held)) {
    if (m_weaponListOpen) {
      const int hit = m_weaponSelector.HitTest(x, y);
      if (hit != ListBoxMiss) {
        tank->m_selected = m_weaponSelector.Selection();
        // A release closes the list when the same row was tapped twice with m_doubleTap set, or
        // when all entries fit without scrolling. Repeats never close it, so holding can go on
        // scrolling.
        if (mode == InputLeftUp && ((m_doubleTap && hit == m_lastListRow && hit >= 0) ||
                                    m_weaponSelector.ItemRows() >= m_weaponSelector.Count()))
          m_weaponListOpen = 0;
        m_lastListRow = hit;
        return true;
      }
    }
    if (m_powerPanelOpen && x >= L.W && x < L.W + 80 && y >= pTop && y < L.T) {
      const Box plus = {L.W + 5, pTop + 6, L.W + 35, pTop + 33};
      const Box minus = {L.W + 5, pTop + 47, L.W + 35, pTop + 74};
      if (plus.Contains(x, y) || minus.Contains(x, y)) {
        float p = tank->m_power + (plus.Contains(x, y) ? 1.0f : -1.0f);
        // Power is held within 0 to 1000: a step up from 999.5 stops at 1000.
        tank->m_power = p < 0.0f ? 0.0f : (p > 1000.0f ? 1000.0f : p);
        return true;
      }
      // A tap on the panel beside its buttons is not used, yet returning here skips the closing at
      // the end, so the panel stays open.
      return false;
    }
    if (m_anglePanelOpen && x >= 2 * L.W && x < 2 * L.W + 80 && y >= aTop && y < L.T) {
      const Box plus = {2 * L.W + 19, aTop + 19, 2 * L.W + 60, aTop + 40};
      const Box minus = {2 * L.W + 19, aTop + 41, 2 * L.W + 60, aTop + 61};
      const Box last = {2 * L.W + 68, aTop + 68, 2 * L.W + 80, aTop + 80};
      if (last.Contains(x, y)) {
        // The panel's lower right corner brings back the angle and power kept in the tank's firing
        // values.
        tank->m_angle = tank->m_firingAngle;
        tank->m_power = tank->m_firingPower;
        return true;
      }
      if (plus.Contains(x, y) || minus.Contains(x, y)) {
        // Unlike power, the angle has no end stops; stepping past the end of the range wraps
        // round.
        tank->m_angle = WrapDegrees(tank->m_angle + (plus.Contains(x, y) ? 1.0f : -1.0f));
        return true;
      }
      return false;
    }
  }
  // A release that no control took closes whatever is open, but still counts as unused.
  if (mode == InputLeftUp)
    m_weaponListOpen = m_powerPanelOpen = m_anglePanelOpen = 0;
  return false;
}

// ================
// Game::RepeatHeldControl
// A control held down for more than 0.4 s acts again for every 0.08 s of real time, clicking each time.
// ================
void Game::RepeatHeldControl(float realDt) {
  // Letting go, opening the depot or not yet having held long enough empties the collected time,
  // so the next hold starts afresh.
  if (!m_stylusButtons[0] || m_depotOpen || !(m_holdTimer.ElapsedSeconds() > 0.4f)) {
    m_repeatTime = 0.0f;
    return;
  }
  m_repeatTime += realDt;
  // A slow frame catches up: 0.25 s collected gives three repeats and leaves about 0.01 s for the
  // next frame.
  while (m_repeatTime >= 0.08f) {
    m_repeatTime -= 0.08f;
    const int mode = m_inputMode;
    // HudTap reads the mode from the member, so it is swapped for the call and restored before
    // anything else looks at it.
    m_inputMode = InputRepeat;
    const bool used = HudTap();
    m_inputMode = mode;
    if (used)
      PlaySound("click.wav", false, false);
  }
}

// ================
// Game::AdvanceBattle
// ================
void Game::AdvanceBattle(bool force) {
  // In a network game an unforced call does not advance anything: a client reports that it is
  // ready, and a server just returns.
  if (m_networkGame && !force) {
    if (!m_isServer)
      SendEmptyMessage(ServerReady);
    return;
  }
  m_battleOver = 0;
  m_battleOverTime = 0.0f;
  RemoveSentryTanks();
  // With m_battles at 3, battles 1 and 2 lead on to the next one and battle 3 ends the match.
  // Other game types always end here.
  if (m_gameType == GameDeathmatch && m_battleNumber < m_battles) {
    m_battleNumber++;
    ResetMatch();
    StartRound();
    StartNetworkBattle();
    if (m_networkGame && m_isServer)
      ShowStatusBox("Syncing server, please wait...", true);
    return;
  }
  if (!m_networkGame) {
    SetState(StateMainMenu);
    return;
  }
  // A finished network match goes back to the lobby instead of the main menu, whose entry actions
  // would disconnect.
  DropUnreadyTanks();
  SetState(StateNetworkLobby);
  SendEmptyMessage(PacketStartPreGame);
}

// ================
// Game::OpenDepot
// ================
void Game::OpenDepot() {
  if (!m_networkGame) {
    // In a local game the depot opens only for a human tank that may buy at present; otherwise the
    // call does nothing.
    Tank* tank = CurrentTank();
    if (!tank || tank->m_level != 0 || !tank->m_mayBuy)
      return;
  } else if (!m_isServer && m_localTank) {
    // A client sends its tank's present state before the depot opens.
    SendTankUpdate(m_localTank);
  }
  m_depotOpen = 1;
}

// ================
// Game::DedicatedServerKeyHook
// F8 on a server without a player of its own switches the drawing.
// ================
void Game::DedicatedServerKeyHook(host::HWND, uint32_t message, host::WPARAM key) {
  if (message != 256 || m_chatOpen || !m_networkGame || !m_isServer || m_localTank || key != 119)
    return;
  ShowStatusBox("F8 DRAWING OFF", true);
  // While this is set DrawHud returns at once. The check for a local tank above keeps a host who
  // is playing from losing the controls.
  m_drawingOff = !m_drawingOff;
}
