// The scoreboard: the status lines at the top of the battle screen (each team's points or life, the battle or round
// counter, hints, the network turn time) and the statistics table of the teams, on request during a battle and
// always after it.
#include <cstdio>

#include "game/app/Game.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {
// The value of m_dragOwner that marks a press begun on a tank, to be completed by the release that
// switches the statistics table.
const int kDragScoreboard = 3;
}

// A team takes the colour of its first tank; 0, which is black, stands for a team without one.
uint16_t Game::TeamColor(int team) {
  Tank* tank = FirstTankOfTeam(team);
  return tank ? tank->m_colour : 0;
}

String Game::TeamName(int team) {
  Tank* tank = FirstTankOfTeam(team);
  return tank ? tank->m_name : String();
}

// ================
// Game::DrawTeamLine
// The team whose turn it is stands on a band of its colour.
// ================
void Game::DrawTeamLine(BitmapFont& font, int x, int y, int align, int team) {
  char text[128];
  const String name = TeamName(team);
  // Screens narrower than 240 drop the words "points" and "life" to keep the line short.
  const bool wide = m_screenWidth >= 240;
  if (m_gameType == GameRounds)
    snprintf(text, sizeof(text), wide ? "%s: %d points" : "%s: %d", name.c_str(), TeamPoints(team));
  else
    snprintf(text, sizeof(text), wide ? "%s: %d%% life" : "%s: %d%%", name.c_str(), (int)TeamLifePercent(team));
  Tank* current = CurrentTank();
  if (!m_battleOver && current && current->m_team == team) {
    const int w = font.TextWidth(text), L = font.LineHeight();
    // The band needs the text's left edge, while x is the middle when the text is centred. Other
    // alignments are treated as starting at x.
    const int x0 = (align & TextCentre) ? x - w / 2 : x;
    const int pad = L / 6;
    const uint16_t colour = TeamColor(team);
    // Even rows counted from the text's top are opaque and odd ones half transparent. The test on
    // the lowest bit also works for the negative offsets in the padding above the text. The text
    // is drawn last so that the band does not cover it.
    for (int r = y - pad; r < y + L + pad; ++r)
      g_screen.HLine(r, x0 - pad, x0 + w + pad, colour, ((r - y) & 1) ? 128 : 255);
    g_screen.FrameRect(x0 - pad, y - pad, x0 + w + pad, y + L + pad, colour, 255);
  }
  font.DrawText(&g_screen, x, y, align, text);
}

// ================
// Game::StatusFont
// The status lines take the scoreboard's font, or a smaller one when the widest of them would leave the screen.
// ================
BitmapFont& Game::StatusFont(int x) {
  const int W = m_screenWidth;
  const int preferred = W >= 480 ? 2 : 7;
  char widest[128];
  // The search starts with the battle counter and then tries a line for each team. Those use fixed
  // large values, 10000 points or 100% life, so the font does not change size as the scores change
  // during play.
  snprintf(widest, sizeof(widest), "Battle %d of %d - Shot %d", (int)m_battleNumber, (int)m_battles,
           (int)m_shotNumber);
  GrowArray<int32_t> teams;
  CollectTeams(teams);
  int best = m_fonts[preferred].TextWidth(widest);
  for (int i = 0; i < teams.Count(); ++i) {
    char line[128];
    snprintf(line, sizeof(line), m_gameType == GameRounds ? "%s: 10000 points" : "%s: 100%% life",
             TeamName(teams[i]).c_str());
    const int w = m_fonts[preferred].TextWidth(line);
    if (w > best) {
      best = w;
      // The text is copied because line ends with each pass of the loop, while widest is needed
      // after it.
      snprintf(widest, sizeof(widest), "%s", line);
    }
  }
  return FitFont(preferred, widest, W - x - 2);
}

// ================
// Game::DrawStatsTable
// One row per team, most kills first, ties by life.
// ================
void Game::DrawStatsTable(int y, int* outBottom) {
  const int W = m_screenWidth;
  // A 240-wide screen has no room for the accuracy columns.
  const int columns = W <= 240 ? 4 : 6;
  // E is the margin at both sides and C the width of a column. A 480-wide screen gives 30 and (480
  // - 60) / 6 = 70; a 240-wide one gives 5 and 230 / 4 = 57.
  const int E = W < 480 ? 5 : (W < 1024 ? 30 : W / 4);
  const int C = (W - 2 * E) / columns;
  const bool death = m_gameType == GameDeathmatch;
  // On narrow screens the figures after the name start a third of a column further right, which
  // leaves more room for the name.
  const int shift = W < 480 ? C / 3 : 0;
  // Outside a deathmatch the second column stays empty and the points stand in the third, so the
  // life and accuracy columns keep their places in both game types.
  const char* heads[6] = {"Name", death ? "Kills" : "", death ? "Deaths" : "Points", "Life",
                          W < 640 ? "Acc" : "Accuracy", W < 640 ? "Dmg/hit" : "Damage/hit"};
  // The table's font is the scoreboard's unless a title or a name would run into the next column.
  BitmapFont& preferred = m_fonts[W >= 480 ? 2 : 7];
  const char* widest = heads[0];
  for (int i = 0; i < columns; ++i)
    if (preferred.TextWidth(heads[i]) > preferred.TextWidth(widest))
      widest = heads[i];
  for (const Tank* tank : m_tanks)
    if (tank && preferred.TextWidth(tank->m_name.c_str()) > preferred.TextWidth(widest))
      widest = tank->m_name.c_str();
  // The widest title or name must fit in one column with 4 pixels to spare, since text is not cut
  // at the column's edge.
  BitmapFont& font = FitFont(W >= 480 ? 2 : 7, widest, C - 4);
  if (font.GlyphCount() == 0)
    return;
  const int L = font.LineHeight();
  for (int i = 0; i < columns; ++i)
    font.DrawText(&g_screen, E + i * C + (i == 1 ? shift : 0), y, 0, heads[i]);
  y += L;

  GrowArray<int32_t> teams;
  // Each team is listed once, however many tanks it has. Dead tanks still count here as long as
  // they are in play, so a team that has lost them all keeps its row.
  for (const Tank* tank : m_tanks)
    if (tank && tank->m_state == TankPlaying && teams.Find(tank->m_team) < 0)
      teams.Append(tank->m_team);
  for (int i = 0; i < teams.Count(); ++i)
    for (int j = i + 1; j < teams.Count(); ++j) {
      const int ki = TeamKills(teams[i]), kj = TeamKills(teams[j]);
      // Swaps whenever the later team ranks higher: with 2 kills each, a team at 70% life moves
      // ahead of one at 40%. A full tie is left as it is.
      if (kj > ki || (kj == ki && TeamLifePercent(teams[j]) > TeamLifePercent(teams[i]))) {
        const int t = teams[i];
        teams[i] = teams[j];
        teams[j] = t;
      }
    }
  for (int i = 0; i < teams.Count(); ++i) {
    int shots, hits, tanks, kills, deaths;
    float damage;
    TeamStats(teams[i], &shots, &hits, &damage, &tanks, &kills, &deaths);
    const String name = TeamName(teams[i]);
    font.PrintTo(&g_screen, E, y, 0, "%s", name.c_str());
    if (death) {
      font.PrintTo(&g_screen, E + C + shift, y, 0, "%d", kills);
      font.PrintTo(&g_screen, E + 2 * C + shift, y, 0, "%d", deaths);
    } else {
      font.PrintTo(&g_screen, E + 2 * C + shift, y, 0, "%d", TeamPoints(teams[i]));
    }
    font.PrintTo(&g_screen, E + 3 * C, y, 0, "%d%%", (int)TeamLifePercent(teams[i]));
    if (columns == 6) {
      // Whole-number arithmetic: 3 hits from 8 shots show as 300 / 8 = 37%. The tests for zero
      // shots and zero hits prevent a division by zero before a team has fired or hit.
      font.PrintTo(&g_screen, E + 4 * C, y, 0, "%d%%", shots > 0 ? hits * 100 / shots : 0);
      font.PrintTo(&g_screen, E + 5 * C, y, 0, "%d", hits > 0 ? TeamPoints(teams[i]) / hits : 0);
    }
    y += L;
  }
  if (death && !m_networkGame && W >= 240 && m_fonts[7].GlyphCount() > 0) {
    y += L;
    m_fonts[7].DrawText(&g_screen, W / 2, y, TextCentre, "The team with the most kills or life wins.");
    y += m_fonts[7].LineHeight();
  }
  if (outBottom)
    *outBottom = y;
}

// ================
// Game::DrawScoreboard
// ================
bool Game::DrawScoreboard(bool tapMode, int y, int* outBottom) {
  if (tapMode) {
    // Tanks are tested in land coordinates, so the view offset is added to the stylus point. The
    // table is switched by tapping a living tank, not the board itself.
    const int px = m_stylusPoint[0] + (int)m_viewX, py = m_stylusPoint[1] + (int)m_viewY;
    bool onTank = false;
    for (const Tank* tank : m_tanks)
      if (tank && !tank->m_dead && tank->ContainsPoint(px, py))
        onTank = true;
    if (!onTank)
      return false;
    if (m_inputMode == InputLeftDown && m_dragOwner == 0)
      m_dragOwner = kDragScoreboard;
    // The release counts only if the press was claimed here, so a drag that began on the minimap
    // and ends over a tank does not switch the table.
    if (m_inputMode == InputLeftUp && m_dragOwner == kDragScoreboard) {
      m_statsShown = !m_statsShown;
      return true;
    }
    return false;
  }
  if (m_drawingOff)
    return false;
  const int W = m_screenWidth;
  // Beside the minimap on a wide land; as close to it as the narrowest screens need.
  int x = 4;
  if (m_landscape.LandWidth() > W) {
    int mx, my, mw, mh;
    MinimapRect(&mx, &my, &mw, &mh);
    // The lines start 4 pixels right of the minimap but no further than the middle of the screen:
    // at 240 wide that is 3 + 101 + 4 = 108, below the limit of 120.
    x = mx + mw + 4 < W / 2 ? mx + mw + 4 : W / 2;
  }
  BitmapFont& font = StatusFont(x);
  if (font.GlyphCount() == 0)
    return false;
  const int L = font.LineHeight();
  Tank* current = CurrentTank();
  if (!m_battleOver && current) {
    GrowArray<int32_t> teams;
    for (const Tank* tank : m_tanks)
      if (tank && tank->m_state == TankPlaying && teams.Find(tank->m_team) < 0)
        teams.Append(tank->m_team);
    // One or two teams each get a line; from three on only the team whose turn it is gets one, so
    // the block does not grow with the number of teams.
    if (teams.Count() < 3) {
      for (int i = 0; i < teams.Count(); ++i, y += L)
        DrawTeamLine(font, x, y, 0, teams[i]);
    } else {
      DrawTeamLine(font, x, y, 0, current->m_team);
      y += L;
    }
    if (W >= 240) {
      if (m_gameType == GameDeathmatch) {
        font.PrintTo(&g_screen, x, y, 0, "Battle %d of %d - Shot %d", (int)m_battleNumber, (int)m_battles,
                     (int)m_shotNumber);
        y += L;
      } else if (m_roundNumber <= m_rounds) {
        font.PrintTo(&g_screen, x, y, 0, "Round %d of %d", (int)m_roundNumber, (int)m_rounds);
        y += L;
      }
    }
    // The drawing call returns how many lines the text took, and y, captured by reference, moves
    // down by that many. Hints therefore stack below each other whatever their length, and the
    // order of the calls is their order on screen.
    auto hint = [&](const char* text) {
      y += L * font.DrawWrappedText(&g_screen, x, y, W - x, m_screenHeight - y, 0, text, nullptr, nullptr, -1);
    };
    char text[64];
    if (!current->IsUnburied(m_landscape))
      hint("Can't move underground.");
    if (current->m_jetFuel > 0.0f) {
      snprintf(text, sizeof(text), "Jet time remaining: %.0f", current->m_jetFuel);
      hint(text);
    }
    const int sel = current->m_selected;
    // The selection can be out of range or point at an empty inventory slot, so both are checked
    // before the weapon is asked for its kind.
    if (sel >= 0 && sel < current->m_inventory.Count() && current->m_inventory[sel] &&
        current->m_inventory[sel]->Ext() == ExtTriggerOnly)
      hint("Death weapons are used automatically and cannot be fired manually.");
    if (m_moveRange > 0.0f)
      hint("Click in the green area to move.");
    if (m_networkGame && m_shotPhase == PhaseAiming) {
      // The timers are scaled by a tenth for display: a limit of 600 with 450 used shows 15. An
      // overrun shows 0 instead of a negative time.
      const float left = (m_shotTime - m_turnTimer) * 0.1f;
      snprintf(text, sizeof(text), "Time %.0f", left < 0.0f ? 0.0f : left);
      hint(text);
    }
  }
  // Starts at the end of the status lines, so the value is still valid when the table is not shown
  // or returns early for want of a font.
  int bottom = y;
  if (m_statsShown || m_battleOver)
    DrawStatsTable(y + L, &bottom);
  // Kept in the game object as well as handed back, so the board's lower edge can be read without
  // drawing it again.
  m_scoreBottom = bottom;
  if (outBottom)
    *outBottom = bottom;
  return false;
}
