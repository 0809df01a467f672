// The information pages of the main menu: "Battle Heroes" (the top list of the current game type and the medals),
// "Define Weapons" and "Define Landscapes" (paged lists in which a tap switches an entry on or off) and "About"
// (credits, statistics and the pages of "about.txt").
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/gui/Panels.h"
#include "game/app/ScreenLayout.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/TextLoader.h"
#include "game/app/Game.h"
#include "game/app/HighScoreTable.h"
#include "game/world/FlareSystem.h"
#include "game/world/WeaponDef.h"

namespace {

// Row tints: the weapon list uses both colours, while the landscape page tints just its disabled
// entries and leaves the others as they are.
const uint16_t kEnabledColour = 0x07E0;
const uint16_t kDisabledColour = 0xF800;
// Serves as the limit on live flares and also on the attempts per frame to reach it.
const int kAboutFlares = 120;

// The button row of the two list pages: "Prev", "Next" and "Exit".
struct ListPageLayout {
  // Rows lie between top and bottom, buttonY is the upper edge of the buttons, and L is the line
  // height of the list font.
  int top, bottom, buttonY, L;
  PanelRect prev, next, exit;
};

// Works upwards from the screen's lower edge. With H = 480 and L2 = 16 the buttons run from 440 to
// 460 and the rows must end at 408. Both list pages call this for drawing and for taps alike, so
// what is drawn and what is hit stay in step.
ListPageLayout LayOutListPage(int W, int H, int T, int L0, int L2, int margin) {
  ListPageLayout p;
  p.L = L2;
  p.buttonY = H - 2 * (L2 + 4);
  const int bw = W >= 480 ? 100 : 50;
  // "Prev" and "Next" share an edge without a gap, while "Exit" is set against the right margin.
  p.prev = {margin, p.buttonY, margin + bw, p.buttonY + L2 + 4};
  p.next = {margin + bw, p.buttonY, margin + 2 * bw, p.buttonY + L2 + 4};
  p.exit = {W - margin - bw, p.buttonY, W - margin, p.buttonY + L2 + 4};
  p.top = T + L0 / 2;
  // The two lines kept free above the buttons hold the hint and, below it, the page number.
  p.bottom = p.buttonY - 2 * L2;
  return p;
}

// Keeps a list page's number within 0..last; returns the index of its first row.
int ClampListPage(int32_t* page, int last, int perPage) {
  // The upper limit is applied first, so a negative last still ends as page 0. The corrected
  // number goes back into the caller's field: page 5 with last = 2 and 10 rows per page becomes
  // page 2, and the result is 20.
  if (*page > last) *page = last;
  if (*page < 0) *page = 0;
  return *page * (perPage > 0 ? perPage : 0);
}

// The entry under a tap strictly inside the list box; -1 outside the box, -2 inside it but on no entry.
int ListRowAt(const ListPageLayout& p, int x, int y, int W, int M, int rowH, int perPage, int first, int count) {
  // The perPage test also guards the division below, because both callers get perPage = 0 when the
  // row height is 0. The edges themselves count as outside.
  if (perPage <= 0 || x <= M || x >= W - M || y <= p.top || y >= p.bottom)
    return -1;
  // With top = 100, rowH = 20 and first = 10, a tap at y = 145 gives row 2 and index 12.
  const int row = (y - p.top) / rowH;
  const int index = first + row;
  // -2 covers the strip below the last full row and the blank rows of a partly filled page.
  // Callers drop such a tap, whereas -1 lets them go on to test the buttons.
  return row < perPage && index < count ? index : -2;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::ListPageButtonTap: the buttons of a paged page: back and forward within 0..last (true), "Exit" to the main
// menu. Keypad devices have no buttons.
bool Game::ListPageButtonTap(const PanelRect& back, const PanelRect& forward, const PanelRect& exit, int32_t* page,
                             int last) {
  if (m_noTouch) return false;
  const int x = m_stylusPoint[0];
  const int y = m_stylusPoint[1];
  if (RectContains(back, x, y)) {
    // At either end the page stays put, but the tap still counts as used and returns true, which
    // makes OnStylus play the click.
    if (*page > 0) (*page)--;
    return true;
  }
  if (RectContains(forward, x, y)) {
    if (*page < last) (*page)++;
    return true;
  }
  // "Exit" plays its own click and then falls through to false, so OnStylus does not add a second
  // one.
  if (RectContains(exit, x, y)) {
    SetState(StateMainMenu);
    m_menu.SelectItem(-1);
    PlayClick();
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::HighScoreScreen: "Battle Heroes".
bool Game::HighScoreScreen(bool tapMode) {
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  BitmapFont& font = m_fonts[0];
  const int L0 = font.LineHeight();
  const int L1 = m_fonts[1].LineHeight();
  // Worked out before the tap branch so that the tap test and the drawn button share one
  // rectangle. It is 100 wide and centred: 270 to 370 on a screen 640 wide.
  const PanelRect exit = {(W - 100) / 2, H - 2 * (L1 + 4), (W - 100) / 2 + 100, H - 2 * (L1 + 4) + L1 + 4};

  if (tapMode) {
    if (!m_noTouch && RectContains(exit, m_stylusPoint[0], m_stylusPoint[1])) {
      SetState(StateMainMenu);
      m_menu.SelectItem(-1);
      PlayClick();
    }
    return false;
  }

  const int M = m_menuOffsetX;
  DrawBackdrop();
  const int T = DrawScreenTitle("Battle Heroes", false);
  int y = T + L0 / 2;
  const bool deathmatch = m_gameType == GameDeathmatch;
  font.DrawText(&g_screen, M + 10, y, 0, "Callsign");
  font.DrawText(&g_screen, W - M - 10, y, TextRight, deathmatch ? "Kills" : "Score");
  y += L0;
  // The rule is at least one pixel thick: a line height of 16 gives y + 2 to y + 3, a line height
  // of 40 gives y + 2 to y + 5.
  g_screen.FillRect(M, y + 2, W - M, y + (L0 / 8 > 2 ? L0 / 8 : 3), 0xFFFF, 255);
  y += L0 / 2;

  const HighScoreTable& table = deathmatch ? g_highKills : g_highScores;
  BitmapFont& rows = m_fonts[2];
  const int L2 = rows.LineHeight();
  if (table.Count() == 0) {
    rows.DrawText(&g_screen, W / 2, y, TextCentre, "No heroes yet.");
    y += L2;
  }
  // Names and values are separate arrays, so the loop stops at the shorter of the table's count
  // and its name count.
  for (int i = 0; i < table.Count() && i < table.m_names.Count(); ++i) {
    // An entry without a name still shows its value and takes up its line, so the numbers keep
    // matching the table positions.
    if (!table.m_names[i].IsEmpty()) rows.PrintTo(&g_screen, M + 10, y, 0, "%d. %s", i + 1, table.m_names[i].c_str());
    rows.PrintTo(&g_screen, W - M - 10, y, TextRight, "%d", table.m_values[i]);
    y += L2;
  }
  DrawBattleMedals(W / 2, y + L2);

  if (!m_noTouch) DrawSkinnedButton(&g_screen, m_fonts[1], exit, "Exit", false);
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DrawBattleMedals: the won/lost line, then a row of medals for each digit of the battles won. The corner
// pixel frame carries the same count in its colour, for whoever reads screenshots.
void Game::DrawBattleMedals(int x, int y) {
  BitmapFont& font = m_fonts[2];
  font.PrintTo(&g_screen, x, y, TextCentre, "%d Battles Won - %d Lost", m_gamesWon, m_gamesLost);
  y += font.LineHeight();
  // A negative count is treated as 0, which keeps the digits from going negative.
  const int won = m_gamesWon < 0 ? 0 : m_gamesWon;
  // Hundreds, tens and units, in the order of the medal images: 237 gives 2, 3, 7. Thousands are
  // dropped, so 1234 gives 2, 3, 4.
  const int digits[3] = {won / 100 % 10, won / 10 % 10, won % 10};

  Surface* medals[3] = {(Surface*)g_imageCache.Find("gui\\battle won 100.bmp"),
                        (Surface*)g_imageCache.Find("gui\\battle won 10.bmp"),
                        (Surface*)g_imageCache.Find("gui\\battle won.bmp")};
  static const char* const kMedals[3] = {"gui\\battle won 100.bmp", "gui\\battle won 10.bmp", "gui\\battle won.bmp"};
  bool all = true;
  for (int i = 0; i < 3; ++i) {
    // Acquire is asked just for images that Find did not return. After a failure the pointer is
    // set back to null so that the test below can rely on it.
    if (!medals[i] && g_imageCache.Acquire(kMedals[i], (void**)&medals[i], m_dataPath.c_str()) < 0)
      medals[i] = nullptr;
    // One unusable image hides all the medals, since a partial set would show a wrong number. The
    // text line and the corner frame are drawn regardless.
    all = all && medals[i] && medals[i]->Width() > 0;
  }
  if (all) {
    for (int row = 0; row < 3; ++row) {
      // A zero digit takes no space: 105 shows one hundreds medal with the five unit medals
      // directly beneath.
      if (digits[row] <= 0) continue;
      const Surface& medal = *medals[row];
      // Centres the row on x: three medals 20 wide around x = 320 start at 290.
      int left = x - digits[row] * medal.Width() / 2;
      for (int k = 0; k < digits[row]; ++k) g_screen.BlitKeyed(medal, left + k * medal.Width(), y, 0);
      y += medal.Height();
    }
  }
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  // Each digit is at most 9 and fits its own bit field, so none spills into the next: 237 becomes
  // 7 + 3 * 32 + 2 * 2048 = 4199.
  const uint16_t code = (uint16_t)(digits[2] | digits[1] << 5 | digits[0] << 11);
  g_screen.FrameRect(W - 2, H - 2, W, H, code, 255);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DefineWeaponsScreen: a tap on a row switches that weapon on or off; the depot lists only enabled ones.
bool Game::DefineWeaponsScreen(float, bool tapMode) {
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  const int M = m_menuOffsetX;
  BitmapFont& font = m_fonts[2];
  // Called here for its result alone, because tap mode needs the same title height as the drawing
  // below.
  const int T = DrawScreenTitle(nullptr, true);
  const ListPageLayout p = LayOutListPage(W, H, T, m_fonts[0].LineHeight(), font.LineHeight(), M);
  const int L2 = p.L;
  // One line is held back for a hint that wraps. From top = 60 to bottom = 408 with L2 = 16 there
  // is room for (348 - 16) / 16 = 20 rows.
  const int perPage = L2 > 0 ? (p.bottom - p.top - L2) / L2 : 0;
  const int count = m_weapons.Count();
  // Without room for a row there is one page and nothing on it.
  const int lastPage = perPage > 0 ? count / perPage : 0;
  // Must come before both modes, as the stored page may no longer exist once the row count per
  // page has changed.
  const int first = ClampListPage(&m_weaponsPage, lastPage, perPage);

  if (tapMode) {
    const int index = ListRowAt(p, m_stylusPoint[0], m_stylusPoint[1], W, M, L2, perPage, first, count);
    if (index >= 0) {
      m_weapons[index]->m_enabled = m_weapons[index]->m_enabled ? 0 : 1;
      PlayClick();
      // The depot works on this separate list, so it has to be rebuilt after each switch or it
      // would keep the old choice.
      BuildEnabledWeaponList(m_weapons, &m_enabledWeapons);
      return true;
    }
    if (index == -2)
      return false;
    return ListPageButtonTap(p.prev, p.next, p.exit, &m_weaponsPage, lastPage);
  }

  DrawBackdrop();
  DrawScreenTitle("Define Weapons", false);
  // One font for every row of the page: the largest in which each row fits beside its state.
  const int nameX = M + 12 + L2 / 2;
  // Reckoned with "Disabled" whatever the row's state, so switching a weapon does not change the
  // font. With W = 640, M = 20, L2 = 16 and a word 60 wide, nameX is 40 and the room is 504.
  const int room = W - M - L2 / 2 - font.TextWidth("Disabled") - L2 / 2 - nameX;
  char text[160];
  BitmapFont* rowFont = &font;
  // A first pass over the visible rows finds the smallest font needed; drawing has to wait for it,
  // or earlier rows could come out larger than later ones.
  for (int row = 0; row < perPage && first + row < count; ++row) {
    WeaponDef* weapon = m_weapons[first + row];
    snprintf(text, sizeof(text), "%s (%s)", weapon->m_name.c_str(), weapon->m_type.c_str());
    BitmapFont* fit = FitFont(text, room, 2);
    if (fit->LineHeight() < rowFont->LineHeight()) rowFont = fit;
  }
  for (int row = 0; row < perPage && first + row < count; ++row) {
    WeaponDef* weapon = m_weapons[first + row];
    const int y = p.top + row * L2;
    StripedRows(g_screen, M, y, W - M, y + L2, weapon->m_enabled ? kEnabledColour : kDisabledColour, 128);
    // Loaded when the row is first drawn without one, then kept in the weapon for later frames.
    if (!weapon->m_icon) weapon->m_icon = LoadWeaponIcon(weapon, 12);
    if (weapon->m_icon) {
      g_screen.BlitKeyed(*weapon->m_icon, M + 1, y, kColourKey);
      g_screen.FrameRect(M + 1, y, M + 1 + weapon->m_icon->Width(), y + weapon->m_icon->Height(), 0, 255);
    }
    snprintf(text, sizeof(text), "%s (%s)", weapon->m_name.c_str(), weapon->m_type.c_str());
    // A smaller font is centred in the row: a height of 12 in a row of 16 starts 2 pixels down.
    rowFont->DrawText(&g_screen, nameX, y + (L2 - rowFont->LineHeight()) / 2, 0, text);
    font.DrawText(&g_screen, W - M - L2 / 2, y, TextRight, weapon->m_enabled ? "Enabled" : "Disabled");
  }
  // A hint that needs two lines starts a line higher, in the spare line under the rows.
  const char* hint = "Click a weapon to enable or disable it.";
  DrawFittedLine(W / 2, p.bottom - (FittedLineCount(hint, 2) - 1) * L2, hint, 2);
  font.PrintTo(&g_screen, W / 2, p.bottom + L2, TextCentre, "Page %d of %d", m_weaponsPage + 1, lastPage + 1);
  if (!m_noTouch) {
    DrawSkinnedButton(&g_screen, font, p.prev, "Prev", false);
    DrawSkinnedButton(&g_screen, font, p.next, "Next", false);
    DrawSkinnedButton(&g_screen, font, p.exit, "Exit", false);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DefineLandscapesScreen: thumbnails of the landscapes; a tap switches one on or off.
bool Game::DefineLandscapesScreen(float, bool tapMode) {
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  const int M = m_menuOffsetX;
  BitmapFont& font = m_fonts[2];
  const int T = DrawScreenTitle(nullptr, true);
  const ListPageLayout p = LayOutListPage(W, H, T, m_fonts[0].LineHeight(), font.LineHeight(), M);
  const int L2 = p.L;
  const int q = H / 6;
  // Three quarters of the width, a 4:3 box: H = 480 gives 80 by 60.
  const int rowH = 3 * q / 4;
  const int perPage = rowH > 0 ? (p.bottom - p.top) / rowH : 0;
  const int count = m_landscapes.Count();
  // Subtracting one keeps a full last page from being followed by an empty one: 12 entries at 6
  // per page give last page 1, that is two pages.
  const int lastPage = perPage > 0 ? (count > 0 ? (count - 1) / perPage : 0) : 0;
  const int first = ClampListPage(&m_landscapesPage, lastPage, perPage);

  if (tapMode) {
    // The whole row between the margins reacts, not just the thumbnail in the middle.
    const int index = ListRowAt(p, m_stylusPoint[0], m_stylusPoint[1], W, M, rowH, perPage, first, count);
    if (index >= 0) {
      m_landscapes[index].enabled = m_landscapes[index].enabled ? 0 : 1;
      PlayClick();
      return true;
    }
    if (index == -2)
      return false;
    return ListPageButtonTap(p.prev, p.next, p.exit, &m_landscapesPage, lastPage);
  }

  DrawBackdrop();
  DrawScreenTitle("Define Landscapes", false);
  for (int row = 0; row < perPage && first + row < count; ++row) {
    const LandscapeEntry& entry = m_landscapes[first + row];
    const int y = p.top + row * rowH;
    if (y + rowH > p.bottom) break;
    const int x = (W - q) / 2;
    // Without a thumbnail the number and the state are still drawn, so the entry can be recognised
    // and switched.
    if (entry.thumbnail) g_screen.Blit(*entry.thumbnail, x, y);
    // Laid over the picture but under the text, which keeps the words readable.
    if (!entry.enabled) StripedRows(g_screen, x, y, x + q, y + rowH, kDisabledColour, 128);
    font.PrintTo(&g_screen, W / 2, y, TextCentre, "%d", first + row + 1);
    font.DrawText(&g_screen, W / 2, y + L2, TextCentre, entry.enabled ? "Enabled" : "Disabled");
  }
  const char* hint = "Click a landscape to enable or disable it.";
  DrawFittedLine(W / 2, p.bottom - (FittedLineCount(hint, 2) - 1) * L2, hint, 2);
  font.PrintTo(&g_screen, W / 2, p.bottom + L2, TextCentre, "Page %d of %d", m_landscapesPage + 1, lastPage + 1);
  if (!m_noTouch) {
    DrawSkinnedButton(&g_screen, font, p.prev, "Prev", false);
    DrawSkinnedButton(&g_screen, font, p.next, "Next", false);
    DrawSkinnedButton(&g_screen, font, p.exit, "Exit", false);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::WrapText: cuts a text into pieces that each fill one box of the font; a measure that does not advance
// ends the cutting.
void Game::WrapText(const char* text, BitmapFont* font, int width, int height, StringArray* pages) {
  if (!text || !font || !pages) return;
  const char* rest = text;
  while (*rest) {
    int32_t end = 0;
    // With no surface and TextMeasure this is used just to learn how many characters fit the box;
    // the count comes back in end.
    font->DrawWrappedText(nullptr, 0, 0, width, height, TextMeasure, rest, &end, nullptr, -1);
    if (end <= 0) break;
    pages->Append(String(rest, end));
    // Line breaks right at the cut are skipped below, so that the next page does not open with
    // blank lines.
    rest += end;
    while (*rest == '\r' || *rest == '\n') ++rest;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::AboutScreen: page 0 the makers, page 1 the engine and the statistics, then the text of "about.txt".
bool Game::AboutScreen(float dt, bool tapMode) {
  const int W = g_screen.Width();
  const int H = g_screen.Height();
  BitmapFont& font = m_fonts[1];
  const int L1 = font.LineHeight();
  const int T = DrawScreenTitle(nullptr, true);
  const int boxTop = T + 8;
  // With H = 480, T = 40 and L1 = 20 the box starts at 48 and is 388 high; the buttons then run
  // from 444 to 468.
  const int boxH = H - boxTop - (L1 + 4) - 20;
  const int buttonY = boxTop + boxH + 8;
  // 226 is three buttons of 70 with two gaps of 8.
  const int bx = (W - 226) / 2;
  const PanelRect up = {bx, buttonY, bx + 70, buttonY + L1 + 4};
  const PanelRect down = {bx + 78, buttonY, bx + 148, buttonY + L1 + 4};
  const PanelRect exit = {bx + 156, buttonY, bx + 226, buttonY + L1 + 4};

  // The pages are kept once cut, so later frames and taps skip the file.
  if (m_aboutLines.Count() == 0 && !m_aboutFailed) {
    char* text = nullptr;
    if (LoadTextFile("about.txt", &text, m_dataPath.c_str()) < 0 || !text) {
      // Tried once per visit of the page, not every frame.
      m_aboutFailed = 1;
      LogPrintf("ABOUT: Failed to load the text error %d\n", (int)g_loaderstatus);
      ReportError("Failed to load the about text.");
    } else {
      // The last line of a page must end inside the box, not merely start in it.
      WrapText(text, &font, W - 32, boxH - 12 - L1, &m_aboutLines);
      delete[] text;
    }
  }
  // Two fixed pages come before the text, so three text pages give last = 4 and no text gives 1.
  // AboutKeys uses the same formula and must change with this one.
  const int last = m_aboutLines.Count() + 1;
  if (m_aboutPage > last) m_aboutPage = last;
  if (m_aboutPage < 0) m_aboutPage = 0;

  if (tapMode) {
    return ListPageButtonTap(up, down, exit, &m_aboutPage, last);
  }

  DrawBackdrop();
  DrawScreenTitle("About", false);
  StripedRows(g_screen, 12, boxTop, W - 12, boxTop + boxH, 0, 160);
  if (m_aboutPage == 0) {
    font.DrawText(&g_screen, W / 2, boxTop + 4, TextCentre, "Kabolter was produced by");
    Surface* logo = nullptr;
    Surface* flare = nullptr;
    // The flare is requested only if the logo was obtained. The width test also keeps the
    // remainder by logo width below from dividing by zero.
    if (AcquireImage("gui\\brmx.bmp", &logo) && AcquireImage("flares\\00.bmp", &flare) && logo->Width() > 0) {
      const int lx = (W - logo->Width()) / 2;
      const int ly = boxTop + 4 + 2 * L1;
      // The limit on tries ends the loop even if AddSprite does not raise the count.
      for (int tries = 0; m_flares.Count() < kAboutFlares && tries < kAboutFlares; ++tries) {
        const float life = 1.0f + RandFraction() * 2.0f;
        const float size = 6.0f + RandFraction() * 10.0f;
        // The rate -size / life brings the size to zero just as the life runs out: size 10 with
        // life 2 shrinks by 5 per unit of time.
        m_flares.AddSprite(flare, (float)(lx + Rand() % logo->Width()), (float)(ly + Rand() % logo->Height()),
                           RandFraction() * 20.0f - 10.0f, RandFraction() * 20.0f - 10.0f, size, -size / life, life,
                           1, 0xFFFF);
      }
      // Reached only when page 0 is drawn, so taps do not advance the flares.
      m_flares.ShiftParticles(dt, 0.0f, 0.0f);
      m_flares.Draw(g_screen, 0, 0);
      // Drawn after the flares so that the logo lies over them.
      g_screen.BlitBlend(*logo, lx, ly, 1);
      font.DrawText(&g_screen, W / 2, ly + logo->Height() + 2 * L1, TextCentre, "Thanks for playing!");
    }
  } else if (m_aboutPage == 1) {
    int y = boxTop + 4;
    font.DrawText(&g_screen, 16, y, 0, "Kabolter uses the");
    y += L1;
    Surface* engine = nullptr;
    // If the image is missing, y stays where it is and the statistics move up.
    if (AcquireImage("gui\\quarn engine.bmp", &engine) && engine->Width() > 0) {
      g_screen.BlitBlend(*engine, (W - engine->Width()) / 2, y, 0);
      y += engine->Height();
    }
    y += L1;
    font.DrawText(&g_screen, 16, y, 0, "Statistics");
    y += L1;
    font.PrintTo(&g_screen, 16, y, 0, "Battles: %d won / %d lost", m_gamesWon, m_gamesLost);
    y += L1;
    font.PrintTo(&g_screen, 16, y, 0, "Total shots: %d", m_shotsFired);
  } else if (m_aboutPage - 2 < m_aboutLines.Count()) {
    // The width must equal the one given to WrapText, or lines would break differently from the
    // measured page. The height is one line more than was measured, which leaves the last line
    // room to finish.
    font.DrawWrappedText(&g_screen, 16, boxTop + 6, W - 32, boxH - 12, 0, m_aboutLines[m_aboutPage - 2].c_str(),
                         nullptr, nullptr, -1);
  }

  if (!m_noTouch) {
    // The last argument marks "up" on the first page and "down" on the last, where
    // ListPageButtonTap leaves the page unchanged.
    DrawSkinnedButton(&g_screen, font, up, "/\\", m_aboutPage == 0);
    DrawSkinnedButton(&g_screen, font, down, "\\/", m_aboutPage == last);
    DrawSkinnedButton(&g_screen, font, exit, "Exit", false);
  }
  return false;
}
