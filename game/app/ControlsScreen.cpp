// The Customize Controls overlay: the player binds a key to each action of the control map in turn. A completed
// pass and "Defaults" write "controls.dat".
#include "engine/gui/Panels.h"
#include "game/app/Game.h"
#include "game/app/MenuPages.h"

namespace {

const uint16_t kGrey = 0x8410;

struct ControlsLayout {
  BitmapFont* font;
  int L;
  PanelRect customize, done, defaults;
};

bool Inside(const PanelRect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

} // namespace

namespace {

ControlsLayout LayOutControls(BitmapFont* fonts, int W, int H) {
  ControlsLayout c;
  c.font = H < 320 ? &fonts[7] : &fonts[1];
  c.L = c.font->LineHeight();
  const int y = H - 8 - (c.L + 4);
  const int x = (W - 218) / 2;
  c.customize = {x, y, x + 70, y + c.L + 4};
  c.done = {x + 74, y, x + 144, y + c.L + 4};
  c.defaults = {x + 148, y, x + 218, y + c.L + 4};
  return c;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::ControlsScreen
bool Game::ControlsScreen(bool tapMode) {
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  const ControlsLayout layout = LayOutControls(m_fonts, W, H);
  const bool defining = m_controlsAction >= 0;

  if (tapMode) {
    if (defining) {
      AssignControl(-1);
      return true;
    }
    const int x = m_stylusPoint[0];
    const int y = m_stylusPoint[1];
    if (Inside(layout.defaults, x, y)) {
      ResetControls();
      return true;
    }
    if (Inside(layout.customize, x, y)) {
      m_controlsAction = 0;
      while (m_controlsAction < m_controls.m_actionFlags.Count() &&
             (m_controls.m_actionFlags[m_controlsAction] & kControlFixed))
        m_controlsAction++;
      if (m_controlsAction >= m_controls.m_actionNames.Count()) m_controlsAction = -1;
      return true;
    }
    if (Inside(layout.done, x, y)) {
      m_controlsOpen = 0;
      return true;
    }
    return false;
  }

  BitmapFont& font = *layout.font;
  const int L = layout.L;
  const int T = DrawScreenTitle(nullptr, true);
  g_screen.Fill(kGrey);
  DrawScreenTitle("Customize Controls", false);
  const int panelBottom = H - L - 20;
  DarkenRows(8, T + 4, W - 8, panelBottom, 145);
  g_screen.FrameRect(8, T + 4, W - 8, panelBottom, 0, 255);

  const int actionX = L / 2 + 8;
  const int buttonX = W - 16 - L / 2 + 8;
  int y = T + 4 + L / 2;
  font.DrawText(&g_screen, actionX, y, 0, "Action");
  font.DrawText(&g_screen, buttonX, y, TextRight, "Button");
  y += L;
  g_screen.HLine(y, actionX, buttonX, 0xFFFF, 255);
  y += L / 2;

  for (int i = 0; i < m_controls.m_actionNames.Count(); ++i) {
    if (i < m_controls.m_actionFlags.Count() && (m_controls.m_actionFlags[i] & kControlFixed)) continue;
    if (y + L > panelBottom) break;
    const int32_t key = i < m_controls.m_actionKeys.Count() ? m_controls.m_actionKeys[i] : -1;
    font.DrawText(&g_screen, actionX, y, 0, m_controls.m_actionNames[i].c_str());
    font.DrawText(&g_screen, buttonX, y, TextRight, m_controls.KeyName(key).c_str());
    if (i == m_controlsAction) g_screen.FrameRect(L / 4 + 8, y, W - 8 - L / 4, y + L, 0xFFFF, 255);
    y += L;
  }

  if (defining && m_controlsAction < m_controls.m_actionNames.Count()) {
    y += W == 240 ? 2 * L : L;
    font.PrintWrappedTo(&g_screen, W / 2, y, W - 16, -1, TextCentre, "Press a button to define \"%s\".",
                        m_controls.m_actionNames[m_controlsAction].c_str());
    font.DrawText(&g_screen, W / 2, y + L, TextCentre,
                  m_noTouch ? "Or click '#' unassign." : "Or click screen to unassign.");
  }

  DrawButtonRect(&g_screen, &font, layout.customize, m_noTouch ? "1. Customize" : "Customize", defining);
  DrawButtonRect(&g_screen, &font, layout.done, m_noTouch ? "2. Done" : "Done", defining);
  DrawButtonRect(&g_screen, &font, layout.defaults, m_noTouch ? "3. Defaults" : "Defaults", defining);
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::AssignControl: binds the key to the action being defined and moves past the fixed actions; after the last
// one the pass is written to "controls.dat".
void Game::AssignControl(int32_t key) {
  const int count = m_controls.m_actionKeys.Count();
  if (m_controlsAction < 0 || m_controlsAction >= count) return;
  m_controls.m_actionKeys[m_controlsAction] = key;
  m_controlsAction++;
  while (m_controlsAction < count && m_controlsAction < m_controls.m_actionFlags.Count() &&
         (m_controls.m_actionFlags[m_controlsAction] & kControlFixed))
    m_controlsAction++;
  if (m_controlsAction >= count) {
    LoadSaveControls(true);
    m_controlsAction = -1;
  }
}

// Game::ResetControls: the default keys, written at once.
void Game::ResetControls() {
  SetDefaultControls();
  LoadSaveControls(true);
}

// Game::CloseControlsScreen: back to the settings page. Opened from the game menu, the paused battle stays.
void Game::CloseControlsScreen() {
  m_controlsOpen = 0;
  if (m_state != StateGameMenu) SetState(StateMainMenu);
  SelectMenuPage(PageSettings);
}
