// The "Player Settings" page: the human roster edited one slot at a time, the name by typing (or the on-screen
// keyboard on devices without one) and the tank model by cycling through the models, with a preview of the tank.
#include <cstdio>

#include "engine/graphics/ImageLoader.h"
#include "engine/gui/Panels.h"
#include "game/app/ScreenLayout.h"
#include "game/app/Game.h"
#include "game/app/MenuPages.h"
#include "game/world/Tank.h"

namespace {

// The most characters EditPlayerName lets a name grow to; a longer name from elsewhere is not cut.
const int kNameLimit = 11;
const char kLowerKeyboard[] = "gui\\lc keyboard.bmp";
const char kUpperKeyboard[] = "gui\\uc keyboard.bmp";

struct PlayerLayout {
  PanelRect previous, next, model, done;
  int nameX, nameY, lineHeight;
};

// L is the font's line height and T the height where the title ends. For L = 16 and T = 20 the
// arrows run from y 32 to 52, the model button from 86 to 106 and Done from 106 to 126. The gap
// from 52 to 86 is where the tank's picture goes.
PlayerLayout LayOutPlayerPage(int L, int T) {
  PlayerLayout p;
  const int h2 = L / 2;
  const int y0 = h2 + T + 4;
  p.previous = {h2 + 16, y0, h2 + 39, y0 + L + 4};
  p.next = {h2 + 16 + 27, y0, h2 + 39 + 27, y0 + L + 4};
  const int y1 = y0 + L + 38;
  p.model = {h2 + 16, y1, h2 + 116, y1 + L + 4};
  p.done = {h2 + 16, y1 + L + 4, h2 + 86, y1 + 2 * (L + 4)};
  p.nameX = p.next.x1 + 4;
  p.nameY = T + 4 + h2;
  p.lineHeight = L;
  return p;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::PlayerSettingsScreen
bool Game::PlayerSettingsScreen(bool tapMode) {
  BitmapFont& font = m_fonts[2];
  const int T = DrawScreenTitle(nullptr, true);
  // The layout is worked out before the modes part, so taps are tested against the same rectangles
  // that are drawn.
  const PlayerLayout layout = LayOutPlayerPage(font.LineHeight(), T);
  const int count = m_players.Count();
  // A stale index falls back to the first slot. With an empty roster it stays 0, which is not a
  // valid slot, hence the count checks further down.
  if (m_playerIndex < 0 || m_playerIndex >= count) m_playerIndex = 0;
  const String model = count > 0 ? m_players.ValueAt(m_playerIndex) : String();

  char path[3][96];
  snprintf(path[0], sizeof(path[0]), "tanks\\%s body.bmp", model.c_str());
  snprintf(path[1], sizeof(path[1]), "tanks\\%s turret.bmp", model.c_str());
  snprintf(path[2], sizeof(path[2]), "tanks\\%s wreck.bmp", model.c_str());
  Surface* pictures[3] = {nullptr, nullptr, nullptr};
  // True only when the model has a name and its body, turret and wreck pictures were all found or
  // loaded; the loop stops at the first one that fails. Only the body is shown, but the Done
  // button depends on all three.
  bool complete = !model.IsEmpty();
  for (int i = 0; i < 3 && complete; ++i) {
    pictures[i] = (Surface*)g_imageCache.Find(path[i]);
    if (!pictures[i] && g_imageCache.Acquire(path[i], (void**)&pictures[i], m_dataPath.c_str()) < 0)
      pictures[i] = nullptr;
    complete = pictures[i] != nullptr;
  }

  if (tapMode) {
    // The page acts when the stylus is lifted; presses and drags are ignored.
    if (m_inputMode != InputLeftUp) return false;
    // The on-screen keyboard is asked first, so a tap on one of its keys does not also reach a
    // button of the page.
    if (KeyboardTap()) return true;
    const int x = m_stylusPoint[0];
    const int y = m_stylusPoint[1];
    if (RectContains(layout.model, x, y)) {
      const int models = m_tankModels.Count();
      if (count > 0 && models > 0) {
        const int current = m_tankModels.IndexOf(model.c_str());
        // Steps to the next model and wraps: with three models index 2 goes to (2 + 1) % 3 = 0. A
        // model missing from the list gives -1 and restarts at the first.
        m_players.SetValueAt(m_playerIndex, m_tankModels[current < 0 ? 0 : (current + 1) % models]);
      }
      return false;
    }
    if (RectContains(layout.next, x, y)) {
      m_playerIndex = m_playerIndex + 1 >= count ? 0 : m_playerIndex + 1;
      return true;
    }
    if (RectContains(layout.previous, x, y)) {
      // Going back from the first slot leads to the last; the inner test keeps an empty roster at
      // 0 instead of -1.
      m_playerIndex = m_playerIndex <= 0 ? (count > 0 ? count - 1 : 0) : m_playerIndex - 1;
      return true;
    }
    // The same condition decides below whether Done is drawn, so the button cannot be hit while it
    // is hidden. Keep the two in step.
    if (complete && RectContains(layout.done, x, y)) {
      SetState(StateMainMenu);
      SelectMenuPage(PageSettings);
      PlayClick();
    }
    return false;
  }

  const int W = g_screen.Width();
  const int H = g_screen.Height();
  const int L = layout.lineHeight;
  DrawBackdrop();
  DrawScreenTitle("Player Settings", false);
  DarkenRows(16, T + 4, W - 16, H - L - 24, 196);

  const String name = count > 0 ? m_players.KeyAt(m_playerIndex) : String();
  // The printed width is kept because the cursor is placed directly after the name.
  const int textWidth =
      font.PrintTo(&g_screen, layout.nameX, layout.nameY, 0, "Player %d: %s", m_playerIndex + 1, name.c_str());
  DrawSkinnedButton(&g_screen, font, layout.previous, "<", false);
  DrawSkinnedButton(&g_screen, font, layout.next, ">", false);
  DrawSkinnedButton(&g_screen, font, layout.model, model.c_str(), false);

  // The cursor shows for the second half of every 1.5 seconds.
  const float cycle = m_cursorTimer.ElapsedSeconds();
  // The whole cycles are taken off the elapsed time: at 4.0 seconds two cycles have passed, which
  // leaves 1.0, so the cursor is on.
  const float phase = cycle - 1.5f * (float)(int)(cycle / 1.5f);
  if (phase >= 0.75f) {
    const int cx = layout.nameX + textWidth;
    const int cy = layout.nameY + L - L / 8;
    g_screen.HLine(cy, cx, cx + font.CharWidth(' ') - 1, 0xFFFF, 255);
  }

  SetupKeyboard();

  if (complete) {
    g_screen.BlitKeyed(*pictures[0], layout.previous.x0, layout.nameY + L + 4, kColourKey);
    DrawSkinnedButton(&g_screen, font, layout.done, "Done", false);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::EditPlayerName: one character for the current slot's name; a name holds at most 11 characters.
void Game::EditPlayerName(uint32_t code) {
  // With no valid slot, as in an empty roster, the character is dropped before the sound is
  // played.
  if (m_playerIndex < 0 || m_playerIndex >= m_players.Count()) return;
  if (m_needKeyboard) PlaySound("typing.wav", false, false);
  String name = m_players.KeyAt(m_playerIndex);
  // Code 8 is backspace, and on an empty name it does nothing. Other characters must be printable
  // ASCII, 32 to 126, and are ignored once the name is full.
  if (code == 8) {
    if (name.Length() > 0) name = String(name.c_str(), name.Length() - 1);
  } else if (name.Length() < kNameLimit && code >= 32 && code <= 126) {
    const char text[2] = {(char)code, 0};
    name += text;
  }
  // The name is the roster's key and the model its value, so the edited copy is written back by
  // position and the model stays with its slot.
  m_players.SetKeyAt(m_playerIndex, name);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::SetupKeyboard: the on-screen keyboard at the bottom of the screen, twice as large on wide screens.
void Game::SetupKeyboard() {
  if (!m_needKeyboard) return;
  const int width = m_hiRes ? 480 : 240;
  const int height = m_hiRes ? 160 : 80;
  // Centred on the bottom edge. The placement is set before the pictures are fetched, and
  // KeyboardTap relies on it, so the page must be drawn before a tap can be matched to a key.
  m_keyboard.SetPlacement((g_screen.Width() - width) / 2, g_screen.Height() - height, width, height);
  Surface* lower = nullptr;
  Surface* upper = nullptr;
  if (!AcquireImage(kLowerKeyboard, &lower) || !AcquireImage(kUpperKeyboard, &upper)) return;
  if (m_hiRes) {
    // The width test makes the enlargement happen once; without it each frame would resize the
    // picture again.
    if (lower->Width() != width) lower->Resize(width, height, 0, kColourKey);
    if (upper->Width() != width) upper->Resize(width, height, 0, kColourKey);
  }
  m_keyboard.Draw(&g_screen, lower, upper);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::KeyboardTap: a character of the on-screen keyboard; its Enter is the key that sends a chat line.
bool Game::KeyboardTap() {
  if (!m_needKeyboard) return false;
  // A tap only looks the pictures up and does not load them. Until the lower-case one is in the
  // cache, the tap is left to the page.
  Surface* lower = (Surface*)g_imageCache.Find(kLowerKeyboard);
  Surface* upper = (Surface*)g_imageCache.Find(kUpperKeyboard);
  if (!lower) return false;
  // With shift on but no upper-case picture, the lower-case one serves for finding the key.
  const Surface* picture = m_keyboard.m_shift && upper ? upper : lower;
  const int32_t code = m_keyboard.KeyAt(m_stylusPoint[0], m_stylusPoint[1], picture, m_hiRes ? 2 : 1);
  // A negative code means that no key was hit, and false lets the page test its own buttons.
  if (code < 0) return false;
  OnChar((uint32_t)code);
  // Enter is the key of "Chat Taunt"; unbound, the character itself has done its work.
  if (code == kKeyEnter && ChatTauntKey() != -1) OnKeyDown((uint32_t)ChatTauntKey());
  return true;
}
