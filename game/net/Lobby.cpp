// The lobby of a network game and the start of every network battle: the waiting page with its countdown, the
// server's start of the match, the removal of tanks that left, and the retiring of a team whose player is gone.
#include <cstdio>

#include "game/app/Game.h"
#include "game/net/NetMessages.h"
#include "game/net/NetPeerRecord.h"
#include "game/world/Tank.h"
#include "host/Clock.h"

namespace {

const float kLongLobby = 1800.0f;   // real seconds after which the lobby says it is still syncing

BitmapFont& PageFont(Game& g) { return g.m_fonts[g.m_screenWidth >= 480 ? 2 : 7]; }

int PageMargin(int width) { return width >= 480 ? 20 : (width >= 240 ? 10 : 4); }

// The "Exit" button in the top right corner, the same for drawing and for taps.
void ExitButton(Game& g, int* x0, int* y0, int* x1, int* y1) {
  BitmapFont& font = PageFont(g);
  *x1 = g.m_screenWidth;
  *x0 = *x1 - (font.TextWidth("Exit") + 3);
  *y0 = 0;
  *y1 = font.LineHeight() + 3;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::LobbyScreen: the countdown runs on both sides; only the server starts the battle when it ends.
bool Game::LobbyScreen(bool tapMode) {
  if (tapMode) {
    int x0, y0, x1, y1;
    ExitButton(*this, &x0, &y0, &x1, &y1);
    const int x = m_stylusPoint[0], y = m_stylusPoint[1];
    if (x >= x0 && x < x1 && y >= y0 && y < y1) {
      SetState(StateMainMenu);
      return true;
    }
    return false;
  }
  if (!m_drawingOff)
    DrawBackdrop();
  const float seconds = m_frameTime;
  if (m_tanks.Count() < m_matchMinPlayers) {
    m_turnTimer = 0.0f;
    m_countdownAnnounced = 0;
  } else if (m_turnTimer < m_statTime) {
    // Once per countdown, also when a frame of no time leaves the timer at 0.
    if (m_isServer && m_turnTimer == 0.0f && !m_countdownAnnounced) {
      Announce("Starting game in %d seconds.", (int)(m_statTime * 0.1f));
      m_countdownAnnounced = 1;
    }
    m_turnTimer += m_updateScale * seconds;
  }
  if (m_isServer && m_networkGame && m_turnTimer >= m_statTime) {
    m_countdownAnnounced = 0;
    m_roundNumber = 1;
    m_battleNumber = 1;
    for (int i = 0; i < m_tanks.Count(); ++i)
      m_tanks[i]->m_state = TankPlaying;
    ResetMatch();
    StartRound();
    // A start with too few ready tanks stays in the lobby with its clients.
    StartNetworkBattle();
    int playing = 0;
    for (int i = 0; i < m_tanks.Count(); ++i)
      playing += m_tanks[i]->m_state == TankPlaying;
    if (playing >= m_minPlayers) {
      SetState(StateBattle);
      ShowStatusBox("Syncing server, please wait...", true);
      return false;
    }
  }
  m_lobbyTime += seconds;
  if (m_lobbyTime > kLongLobby)
    ShowStatusBox("Syncing server, please wait...", true);
  if (m_drawingOff) {
    host::Sleep(1);
    return false;
  }

  BitmapFont& font = PageFont(*this);
  if (font.GlyphCount() == 0)
    return false;
  const int W = m_screenWidth, H = m_screenHeight, L = font.LineHeight();
  const int margin = PageMargin(W);
  const char* side = m_isServer ? "Server" : "Client";
  char title[128];
  if (m_tanks.Count() < m_matchMinPlayers) {
    std::snprintf(title, sizeof(title), "%s waiting for %d players", side, (int)(m_matchMinPlayers - m_tanks.Count()));
  } else {
    float left = (m_statTime - m_turnTimer) * 0.1f;
    if (left < 0.0f) left = 0.0f;
    std::snprintf(title, sizeof(title), "%s starting in %.0f seconds", side, left);
  }
  // The title stays clear of the "Exit" button: a title too wide for the space beside it takes the small font.
  int bx0, by0, bx1, by1;
  ExitButton(*this, &bx0, &by0, &bx1, &by1);
  BitmapFont& titleFont = font.TextWidth(title) <= 2 * bx0 - W - 4 || m_fonts[5].GlyphCount() == 0 ? font : m_fonts[5];
  titleFont.DrawText(&g_screen, W / 2, 0, TextCentre, title);

  String players("Players: ");
  for (int i = 0; i < m_tanks.Count(); ++i) {
    if (i > 0) players += ", ";
    players += m_tanks[i]->m_name;
  }
  const int boxWidth = W - 2 * margin;
  const int listTop = 2 * L;
  const int listHeight = font.WrappedHeight(players.c_str(), boxWidth, nullptr);
  for (int row = listTop; row < listTop + listHeight; ++row)
    g_screen.HLine(row, margin, margin + boxWidth, 0, (row & 1) ? 200 : 255);
  g_screen.FrameRect(margin - 1, listTop - 1, margin + boxWidth + 1, listTop + listHeight + 1, 0xFFFF, 255);
  font.DrawWrappedText(&g_screen, margin, listTop, boxWidth, listHeight, 0, players.c_str(), nullptr, nullptr, -1);

  const int chatTop = listTop + listHeight + L;
  int bottom = H - L;
  if (m_needKeyboard) bottom -= m_hiRes ? 160 : 80;
  int lines = (bottom - chatTop) / (L > 0 ? L : 1);
  if (lines < 1) lines = 1;
  DrawChatBox(margin, chatTop, boxWidth, lines);

  int x0, y0, x1, y1;
  ExitButton(*this, &x0, &y0, &x1, &y1);
  g_screen.FillRect(x0, y0, x1, y1, 0, 160);
  g_screen.FrameRect(x0, y0, x1, y1, 0xFFFF, 255);
  font.DrawText(&g_screen, x0 + 2, y0 + 2, 0, "Exit");
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::StartNetworkBattle: the server tells every client the land, the match and every tank, then starts.
void Game::StartNetworkBattle() {
  if (!m_networkGame || !m_isServer)
    return;
  DropUnreadyTanks();
  int playing = 0;
  for (int i = 0; i < m_tanks.Count(); ++i)
    if (m_tanks[i]->m_state == TankPlaying)
      ++playing;
  if (playing < m_minPlayers) {
    Announce("%d players required for a game.", (int)m_minPlayers);
    SendEmptyMessage(PacketStartPreGame, nullptr);
    SetState(StateNetworkLobby);
    return;
  }
  m_startCountdown = m_startDelay;
  SendLandscape(PacketInitLandscape, nullptr);
  SendSettings(nullptr);
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* tank = m_tanks[i];
    if (tank->m_state != TankWaiting)
      tank->m_dead = 0;
    SendTank(tank, PacketUpdatePlayer, 0, nullptr);
    SendTankWeapons(tank);
  }
  for (int i = 0; i < m_peerRecords.Count(); ++i)
    m_peerRecords[i]->ready = 0;
  SendSettings(nullptr);
  SendEmptyMessage(PacketStartGame, nullptr);
  SendSettings(nullptr);
  WriteTurnDigest(m_shotNumber);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DropUnreadyTanks: tanks that left the match are removed everywhere.
void Game::DropUnreadyTanks() {
  if (!m_networkGame || !m_isServer)
    return;
  for (int i = 0; i < m_tanks.Count(); ++i) {
    if (m_tanks[i]->m_state != TankGone)
      continue;
    SendTank(m_tanks[i], PacketDeletePlayer, 0, nullptr);
    RemoveTankAt(i);
    --i;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::RetireTeam: the rest of the tank's team leaves with it.
void Game::RetireTeam(Tank* tank) {
  if (!tank)
    return;
  for (int i = 0; i < m_tanks.Count(); ++i) {
    Tank* other = m_tanks[i];
    if (other == tank || other->m_team != tank->m_team)
      continue;
    other->m_state = TankGone;
    other->m_health = 0.0f;
    SendTank(other, PacketUpdatePlayer, 0, nullptr);
  }
}
