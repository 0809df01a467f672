// The "Munitions Deployment" page: before a game the players take turns picking weapons from a shared pool; when the
// pool is empty the game loads.
#include "game/app/Game.h"

namespace {
struct Buttons {
  PanelRect random, allRandom, cancel;
};

// The three 100-wide buttons and two 12-pixel gaps make 324, centred 12 pixels below the picker: a
// 480-wide screen puts them at x 78, 190 and 302. Drawing and taps both call this, so they agree.
Buttons Layout(Game& g) {
  const MunitionsPicker& p = g.m_munitionsPicker;
  // A font without glyphs counts as 12 high, giving 16-pixel buttons.
  const int h = (g.m_fonts[1].GlyphCount() > 0 ? g.m_fonts[1].LineHeight() : 12) + 4;
  const int y = p.m_rectY + p.m_rectHeight + 12;
  const int x = (g.m_screenWidth - 324) / 2;
  return {{x, y, x + 100, y + h}, {x + 112, y, x + 212, y + h}, {x + 224, y, x + 324, y + h}};
}

// The right and bottom edges lie outside, so x1 itself misses.
bool Inside(const PanelRect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }
} // namespace

// ================
// Game::MunitionsDeploymentScreen
// ================
bool Game::MunitionsDeploymentScreen(bool tapMode) {
  const Buttons b = Layout(*this);
  if (!tapMode) {
    DrawBackdrop();
    if (m_fonts[0].GlyphCount() > 0)
      m_fonts[0].DrawText(&g_screen, m_screenWidth / 2, 8, TextCentre, "Munitions Deployment");
    m_munitionsPicker.Draw();
    BitmapFont* font = &m_fonts[1];
    DrawButtonRect(&g_screen, font, b.random, "Random", false);
    DrawButtonRect(&g_screen, font, b.allRandom, "All Random", false);
    DrawButtonRect(&g_screen, font, b.cancel, "Cancel", false);
    return false;
  }
  // Taps act on release only; other input modes are reported as unused.
  if (m_inputMode != InputLeftUp)
    return false;
  const int x = m_stylusPoint[0], y = m_stylusPoint[1];
  bool used = true;
  if (Inside(b.random, x, y)) {
    m_munitionsPicker.PickRandom();
  } else if (Inside(b.allRandom, x, y)) {
    m_munitionsPicker.PickAllRandom();
  } else if (Inside(b.cancel, x, y)) {
    // Returns before the IsDone check, so cancelling cannot go on to StateLoading.
    SetState(StateMainMenu);
    return true;
  } else {
    // A result of -1 leaves the tap unused.
    used = m_munitionsPicker.Tap(x, y) != -1;
  }
  if (m_munitionsPicker.IsDone())
    FinishDeployment();
  return used;
}

// ================
// Game::FinishDeployment
// ================
void Game::FinishDeployment() {
  // Without tanks the state stays unchanged.
  if (m_tanks.Count() < 1)
    return;
  m_currentTank = 0;
  RefreshWeaponSelector();
  // Reset before SetState, so StateLoading is entered with step 0.
  m_loadStep = 0;
  SetState(StateLoading);
}
