// The menu screens: the options menu full screen in the main menu and over the paused battle in the game menu, the
// title animation of the main page, the attract mode that starts a demo battle when the main menu is left alone,
// and the backdrop and title-bar helpers of every full-screen page.
#include <cstdlib>
#include <cstring>

#include "engine/graphics/ImageLoader.h"
#include "game/app/Game.h"
#include "game/app/MenuPages.h"
#include "game/app/ScreenLayout.h"

namespace {

const float kAttractNormalSeconds = 30.0f;
const float kAttractFastSeconds = 4.0f;
const float kFastTestUpdateScale = 100.0f;
const int kDemoNormal = 1;
const int kDemoFastTest = 2;
const uint16_t kGrey = 0x8410;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// CopyOffsetRect, OffsetRect: rectangles as left, top, right, bottom.
void CopyOffsetRect(int32_t* dst, const int32_t* src, int32_t dx, int32_t dy) {
  dst[0] = src[0] + dx;
  dst[1] = src[1] + dy;
  dst[2] = src[2] + dx;
  dst[3] = src[3] + dy;
}

void OffsetRect(int32_t* rect, const int32_t* point) {
  rect[0] += point[0];
  rect[1] += point[1];
  rect[2] += point[0];
  rect[3] += point[1];
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DarkenRows: black rows over a rectangle, every even row opaque and every odd one at the given alpha.
void Game::DarkenRows(int x0, int y0, int x1, int y1, uint8_t alternateAlpha) {
  StripedRows(g_screen, x0, y0, x1, y1, 0, alternateAlpha);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DrawDarkBackdrop: the backdrop under black rows, alternately opaque and at alpha 200. The picture does not
// change while a page is shown, so it is darkened once and copied afterwards.
void Game::DrawDarkBackdrop() {
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  if (m_darkBackdrop.Width() != W || m_darkBackdrop.Height() != H || m_darkGeneration != m_backgroundGeneration) {
    g_screen.Fill(0);
    DrawBackdrop();
    DarkenRows(0, 0, W, H, 200);
    if (m_darkBackdrop.Copy(g_screen)) m_darkGeneration = m_backgroundGeneration;
    return;
  }
  g_screen.Blit(m_darkBackdrop, 0, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DrawScreenTitle: the title bar of a full-screen page; its height either way.
int Game::DrawScreenTitle(const char* title, bool measureOnly) {
  BitmapFont& font = m_fonts[0];
  const int height = font.LineHeight() + 12;
  if (measureOnly) return height;
  DarkenRows(0, 4, g_screen.Width(), height, 128);
  if (title) font.DrawText(&g_screen, g_screen.Width() / 2, 8, TextCentre, title);
  return height;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::MenuPageOffset: the page sits a tenth of the screen higher; "Play" moves up a line on short screens and
// the main page down a line on upright ones.
int Game::MenuPageOffset() { return MenuPageOffsetFor(m_menu.CurrentPage(), MenuItemFont()->LineHeight()); }

int Game::MenuPageOffsetFor(int page, int line) const {
  int offset = -(m_screenHeight / 10);
  if (page == PagePlay && m_screenHeight <= 240) offset -= line;
  if (page == PageMain && m_screenMode > ScreenLandscape2) offset += line;
  return offset;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::SmallerFont: the tallest outlined font shorter than the given one (none below the smallest). The outlined
// fonts read on any background, so a text that does not fit steps down through them.
BitmapFont* Game::SmallerFont(const BitmapFont* font) {
  static const int kChain[] = {0, 2, 8, 7};
  BitmapFont* next = nullptr;
  for (int index : kChain) {
    BitmapFont* candidate = &m_fonts[index];
    if (candidate->GlyphCount() == 0 || candidate->LineHeight() >= font->LineHeight()) continue;
    if (!next || candidate->LineHeight() > next->LineHeight()) next = candidate;
  }
  return next;
}

// Game::FitFont: the preferred font when the text fits the width, else the largest smaller one that does (the
// smallest when none does). Long texts stay on the screen at every device size.
BitmapFont* Game::FitFont(const char* text, int width, int preferred) {
  BitmapFont* best = &m_fonts[preferred];
  if (!text || best->TextWidth(text) <= width) return best;
  for (BitmapFont* next = SmallerFont(best); next; next = SmallerFont(next)) {
    best = next;
    if (next->TextWidth(text) <= width) break;
  }
  return best;
}

// Game::DrawFittedLine: one line centred on x, in the preferred font or a smaller one that keeps it on the screen;
// a line too long even for the smallest font is broken at the blank nearest its middle. The number of lines.
int Game::FittedLineCount(const char* text, int preferred) {
  if (!text) return 0;
  const int room = g_screen.Width() - 8;
  return FitFont(text, room, preferred)->TextWidth(text) <= room || !strchr(text, ' ') ? 1 : 2;
}

int Game::DrawFittedLine(int x, int y, const char* text, int preferred) {
  if (!text) return 0;
  const int room = g_screen.Width() - 8;
  BitmapFont* font = FitFont(text, room, preferred);
  if (font->TextWidth(text) <= room) {
    font->DrawText(&g_screen, x, y, TextCentre, text);
    return 1;
  }
  const int length = (int)strlen(text);
  int cut = -1;
  for (int i = 0; i < length; ++i)
    if (text[i] == ' ' && (cut < 0 || abs(i - length / 2) < abs(cut - length / 2))) cut = i;
  if (cut < 0) {
    font->DrawText(&g_screen, x, y, TextCentre, text);
    return 1;
  }
  const String first(text, cut);
  font = FitFont(first.c_str(), room, preferred);
  BitmapFont* second = FitFont(text + cut + 1, room, preferred);
  if (second->LineHeight() < font->LineHeight()) font = second;
  font->DrawText(&g_screen, x, y, TextCentre, first.c_str());
  font->DrawText(&g_screen, x, y + font->LineHeight(), TextCentre, text + cut + 1);
  return 2;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::MenuItemFont: font 0 for the items of a page, unless its rows do not fit beside their values or the page
// does not fit above the description line; then the first smaller font that does. Chosen once per page and
// screen size, so a value stepping through its range never changes the font under the stylus.
BitmapFont* Game::MenuItemFont() {
  const int page = m_menu.CurrentPage();
  if (page < 0 || page >= kMenuPageSlots) return &m_fonts[0];
  if (m_menuFonts[page] >= 0) return &m_fonts[m_menuFonts[page]];
  static const int kChain[] = {0, 2, 3, 8, 7};
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  const int n = m_menu.ItemCount(page);
  int chosen = kChain[0];
  for (int index : kChain) {
    chosen = index;
    BitmapFont& font = m_fonts[index];
    if (font.GlyphCount() == 0) continue;
    const int rowH = font.LineHeight();
    const int arrow = font.TextWidth(" < ");
    const int gap = font.TextWidth(" ");
    bool fits = true;
    for (int i = 0; i < n && fits; ++i) {
      const OptionItem* item = m_menu.Item(page, i);
      int need = font.TextWidth(item->m_name.c_str());
      if (item->IsValue()) {
        int value = font.TextWidth(item->m_valueText.c_str());
        for (int v = 0; v < item->m_valueNames.Count(); ++v) {
          const int w = font.TextWidth(item->m_valueNames[v].c_str());
          if (w > value) value = w;
        }
        if (item->m_type == OptionToggle) {
          const int on = font.TextWidth(m_menu.m_onCaption.c_str());
          const int off = font.TextWidth(m_menu.m_offCaption.c_str());
          value = value > on ? value : on;
          value = value > off ? value : off;
        }
        need += 2 * arrow + gap + value;
      }
      fits = need <= W - 2 * m_menuOffsetX;
    }
    // The rows must end above the description line, two lines of the description font.
    const int top = H / 2 - rowH * n / 2 + 2 * rowH + MenuPageOffsetFor(page, rowH);
    const int bottom = top + rowH * n;
    if (fits && top >= 0 && bottom <= H - 2 * m_fonts[2].LineHeight() - 2) break;
  }
  m_menuFonts[page] = chosen;
  return &m_fonts[chosen];
}

// ---------------------------------------------------------------------------------------------------------------
// Game::StartAttractBattle: a demo battle of computers. Fast Test runs it at Update Scale 100; the user's value is
// kept aside and comes back with the main menu (and is what the settings file stores meanwhile).
void Game::StartAttractBattle() {
  m_attractBattle = 1;
  m_loadStep = 0;
  if (m_demoMode == kDemoFastTest) {
    if (!m_attractScaleSaved) m_attractUserScale = m_updateScale;
    m_attractScaleSaved = 1;
    m_updateScale = kFastTestUpdateScale;
  }
  m_turnTimer = 0.0f;
  SetState(StateLoading);
  ClearConsoleMessages();
}

// ---------------------------------------------------------------------------------------------------------------
// Game::MainMenuScreen: draws the menu page; full screen in the main menu, over the battle in the game menu.
bool Game::MainMenuScreen(int fullScreen) {
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  const int L1 = m_fonts[1].LineHeight();
  int descY;
  if (m_state == StateGameMenu) {
    g_screen.FillRect(0, H - m_hudHeight, W, H, 0, 255);
    descY = m_hudHeight == 120 ? H - 2 * L1 : H - m_hudHeight;
  } else {
    descY = (W == 320 || W == 640) ? H - L1 - 2 : H - 2 * (L1 + 1);
  }

  const int page = m_menu.CurrentPage();
  if (fullScreen) {
    if (page == PageMain) {
      const float seconds = m_attractTimer.ElapsedSeconds();
      if ((m_demoMode == kDemoNormal && seconds > kAttractNormalSeconds) ||
          (m_demoMode == kDemoFastTest && seconds > kAttractFastSeconds)) {
        StartAttractBattle();
        return false;
      }
    }
    if (page == PageMain) {
      g_screen.Fill(0);
      DrawBackdrop();
      DrawTitleTargets();
      DrawTitleLogo();
      m_fonts[1].DrawText(&g_screen, L1 / 2, H - L1, 0, "v3.0");
    } else {
      DrawDarkBackdrop();
    }
    if (page == PageHost) {
      const int m = W >= 480 ? 16 : 8;
      DrawChatBox(m, m, W - 2 * m, 4);
    }
    if (m_showFramerate && g_imageCache.Count() > 0) {
      // How far the image cache has filled its first 256 places.
      const int cached = g_imageCache.Count();
      const int fill = 150 * (cached < 256 ? cached : 256) / 256;
      g_screen.FrameRect(W / 2 - 75, H - 8, W / 2 + 75, H - 2, 0, 255);
      g_screen.FillRect(W / 2 - 74, H - 7, W / 2 - 74 + (fill > 148 ? 148 : fill), H - 3, kGrey, 255);
    }
  }

  const int offset = MenuPageOffset();
  if (page == PageQuit) {
    BitmapFont& font = *MenuItemFont();
    font.DrawText(&g_screen, W / 2, H / 2 - 3 * font.LineHeight() + offset, TextCentre, "Quit this game?");
  }
  // A description that wraps starts higher, so that its last line still ends on the screen.
  const char* help = m_menu.ItemHelp(page, m_menu.CurrentItem());
  BitmapFont& descFont = m_fonts[2];
  const int half = MenuItemFont()->LineHeight() / 2;
  if (help && descFont.TextWidth(help) >= W - 2 * half) {
    const int bottom = descY + descFont.WrappedHeight(help, W - half, nullptr);
    if (bottom > H) descY -= bottom - H;
  }
  m_menu.Draw(&g_screen, MenuItemFont(), &descFont, offset, m_menuOffsetX, 0, descY, 0, m_noTouch != 0);
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DrawTitleTargets: two rows of targets sliding in opposite directions at a sixteenth of the screen width
// per second.
void Game::DrawTitleTargets() {
  m_titleTime += m_frameTime * 1000.0f;
  LoadTitleArt();
  Surface* target = m_titleTarget;
  if (!target) return;
  const int d = target->Width();
  if (d <= 0) return;
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  const int p = (int)((float)W * m_titleTime * 0.0000625f) % (2 * d) - d;
  for (int x = p; x < W; x += 2 * d) g_screen.BlitBlend(*target, x, (int)(0.8f * H), 0);
  for (int x = -p - 2 * d; x < W; x += 2 * d) g_screen.BlitBlend(*target, x, (int)(0.75f * H), 0);
}

// Game::DrawTitleLogo: the engine's logo added in the bottom right corner.
void Game::DrawTitleLogo() {
  LoadTitleArt();
  Surface* logo = m_titleLogo;
  if (!logo) return;
  g_screen.BlitBlend(*logo, g_screen.Width() - logo->Width(), g_screen.Height() - logo->Height(), 0);
}

// Game::LoadTitleArt: the pictures of the title animation, asked for once (a missing one is reported once).
void Game::LoadTitleArt() {
  if (m_titleArtTried) return;
  m_titleArtTried = 1;
  AcquireImage("gui\\square target.bmp", &m_titleTarget);
  AcquireImage("gui\\quarn.bmp", &m_titleLogo);
}
