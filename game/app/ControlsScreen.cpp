// The Customize Controls overlay: the player binds a key to each action of the control map in turn. A completed
// pass and "Defaults" write "controls.dat".
#include <cstdio>

#include "engine/gui/Panels.h"
#include "game/app/ScreenLayout.h"
#include "game/app/Game.h"
#include "game/app/MenuPages.h"

namespace {

const uint16_t kGrey = 0x8410;

struct ControlsLayout {
  BitmapFont* font;
  int L;
  PanelRect customize, done, defaults;
};

// Three buttons 70 wide, or as wide as the widest caption needs.
ControlsLayout LayOutControls(BitmapFont* fonts, int W, int H, bool keypad) {
  ControlsLayout c;
  c.font = H < 320 ? &fonts[7] : &fonts[1];
  c.L = c.font->LineHeight();
  int bw = 70;
  const char* captions[3] = {keypad ? "1. Customize" : "Customize", keypad ? "2. Done" : "Done",
                             keypad ? "3. Defaults" : "Defaults"};
  for (const char* caption : captions) {
    const int need = c.font->TextWidth(caption) + c.L;
    if (need > bw) bw = need;
  }
  if (3 * bw + 8 > W - 4) bw = (W - 12) / 3;
  const int y = H - 8 - (c.L + 4);
  const int x = (W - (3 * bw + 8)) / 2;
  c.customize = {x, y, x + bw, y + c.L + 4};
  c.done = {x + bw + 4, y, x + 2 * bw + 4, y + c.L + 4};
  c.defaults = {x + 2 * bw + 8, y, x + 3 * bw + 8, y + c.L + 4};
  return c;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::ControlsScreen
bool Game::ControlsScreen(bool tapMode) {
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  const ControlsLayout layout = LayOutControls(m_fonts, W, H, m_noTouch != 0);
  const bool defining = m_controlsAction >= 0;

  if (tapMode) {
    if (defining) {
      AssignControl(-1);
      return true;
    }
    const int x = m_stylusPoint[0];
    const int y = m_stylusPoint[1];
    if (RectContains(layout.defaults, x, y)) {
      ResetControls();
      return true;
    }
    if (RectContains(layout.customize, x, y)) {
      m_controlsAction = 0;
      while (m_controlsAction < m_controls.m_actionFlags.Count() &&
             (m_controls.m_actionFlags[m_controlsAction] & kControlFixed))
        m_controlsAction++;
      if (m_controlsAction >= m_controls.m_actionNames.Count()) m_controlsAction = -1;
      return true;
    }
    if (RectContains(layout.done, x, y)) {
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

  // The rows take a smaller font when an action name and its key do not fit side by side, or when the rows and
  // the prompt under them would not end above the buttons.
  int listed = 0;
  BitmapFont* rowFont = &font;
  for (int i = 0; i < m_controls.m_actionNames.Count(); ++i) {
    if (i < m_controls.m_actionFlags.Count() && (m_controls.m_actionFlags[i] & kControlFixed)) continue;
    ++listed;
    const int32_t key = i < m_controls.m_actionKeys.Count() ? m_controls.m_actionKeys[i] : -1;
    String pair = m_controls.m_actionNames[i];
    pair += "  ";
    pair += m_controls.KeyName(key);
    BitmapFont* fit = FitFont(pair.c_str(), buttonX - actionX, (int)(layout.font - m_fonts));
    if (fit->LineHeight() < rowFont->LineHeight()) rowFont = fit;
  }
  static const int kSmaller[] = {8, 7};
  for (int index : kSmaller) {
    const int rows = rowFont->LineHeight();
    if (y + (listed + 4) * rows <= layout.customize.y0 - 2) break;
    if (m_fonts[index].GlyphCount() > 0 && m_fonts[index].LineHeight() < rows) rowFont = &m_fonts[index];
  }
  const int R = rowFont->LineHeight();
  const int rowFontIndex = (int)(rowFont - m_fonts);
  for (int i = 0; i < m_controls.m_actionNames.Count(); ++i) {
    if (i < m_controls.m_actionFlags.Count() && (m_controls.m_actionFlags[i] & kControlFixed)) continue;
    if (y + R > panelBottom) break;
    const int32_t key = i < m_controls.m_actionKeys.Count() ? m_controls.m_actionKeys[i] : -1;
    rowFont->DrawText(&g_screen, actionX, y, 0, m_controls.m_actionNames[i].c_str());
    rowFont->DrawText(&g_screen, buttonX, y, TextRight, m_controls.KeyName(key).c_str());
    if (i == m_controlsAction) g_screen.FrameRect(L / 4 + 8, y, W - 8 - L / 4, y + R, 0xFFFF, 255);
    y += R;
  }

  if (defining && m_controlsAction < m_controls.m_actionNames.Count()) {
    y += W == 240 ? 2 * R : R;
    if (y + 3 * R > layout.customize.y0 - 2) y = layout.customize.y0 - 2 - 3 * R;
    char prompt[160];
    snprintf(prompt, sizeof(prompt), "Press a button to define \"%s\".", m_controls.m_actionNames[m_controlsAction].c_str());
    const int lines = DrawFittedLine(W / 2, y, prompt, rowFontIndex);
    DrawFittedLine(W / 2, y + lines * R, m_noTouch ? "Or click '#' unassign." : "Or click screen to unassign.",
                   rowFontIndex);
  }

  // Captions too wide for buttons on a narrow screen take a smaller font.
  const char* customize = m_noTouch ? "1. Customize" : "Customize";
  BitmapFont& captions = *FitFont(customize, layout.customize.x1 - layout.customize.x0 - 6, (int)(layout.font - m_fonts));
  DrawSkinnedButton(&g_screen, captions, layout.customize, customize, defining);
  DrawSkinnedButton(&g_screen, captions, layout.done, m_noTouch ? "2. Done" : "Done", defining);
  DrawSkinnedButton(&g_screen, captions, layout.defaults, m_noTouch ? "3. Defaults" : "Defaults", defining);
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
