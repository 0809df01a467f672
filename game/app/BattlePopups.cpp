// The battle's pop-up balloons: the tutorial tips of a first battle, the speech balloons and notices anchored on the
// battlefield, and their life span.
#include "game/app/Game.h"
#include "game/world/Tank.h"

namespace {
const int kTipStyle = 1;
}

// ================
// Game::ShowHelpTips
// The welcome tips come once everything has come to rest; the screen tips follow those the HUD queued.
// ================
void Game::ShowHelpTips() {
  const int vx = (int)m_viewX, vy = (int)m_viewY;
  if (m_showTips && m_tipStage == 0 && IsEverythingAtRest()) {
    m_showTips = 0;
    m_tipStage = 1;
    m_helpPopups.Add(&g_screen,
                     m_noTouch ? "Welcome!  This is a help message to introduce you to the game."
                               : "Welcome!  This is a help message to introduce you to the game.  Click on this box "
                                 "to view the next help message.",
                     -1, -1, kTipStyle, 0, -1, -1);
    auto anchored = [&](Tank* tank, const char* text) {
      int ax = -1, ay = -1;
      if (tank) {
        const int x = (int)tank->m_pos.x - vx, y = (int)(tank->m_pos.y - tank->m_bodySize.x) - vy;
        if (x >= 0 && x < m_screenWidth && y >= 0 && y < m_screenHeight)
          ax = x, ay = y;
      }
      m_helpPopups.Add(&g_screen, text, ax, ay, kTipStyle, 0, -1, -1);
    };
    anchored(FirstHumanTank(),
             "This is your tank.  Your objective is to inflict more damage on your opponent than he inflicts on you.");
    anchored(FirstComputerTank(), "This is your enemy, try to hit him to score more damage points.");
  }
  if (m_tipStage != 2)
    return;
  m_tipStage = 3;
  const int topX = m_screenWidth / 2, topY = m_fonts[0].LineHeight();
  m_helpPopups.Add(&g_screen,
                   "Information about the current player and game is at the top of the screen.  If you have the land "
                   "set to wider than the screen, this will include a minimap of the landscape.  Up here is also the "
                   "current player's points or health, and how many rounds or shots have elapsed.",
                   topX, topY, kTipStyle, 0, -1, -1);
  if (m_noTouch)
    m_helpPopups.Add(&g_screen, "Use the * key to toggle the tank stats on.  The 0 and # keys will scroll the minimap.",
                     -1, -1, kTipStyle, 0, -1, -1);
  else
    m_helpPopups.Add(&g_screen,
                     "You can click in the minimap to scroll the view of the landscape.  You can click on any players "
                     "tank to view the current battle statistics.",
                     topX, topY, kTipStyle, 0, -1, -1);
  m_helpPopups.Add(&g_screen,
                   "There are many settings to change the game play to your preference, including two different game "
                   "types, ROUND and DEATH MATCH.  You can play both game types with up to 8 human teams and 8 computer "
                   "teams, with up to 5 tanks per team!",
                   -1, -1, kTipStyle, 0, -1, -1);
  m_helpPopups.Add(&g_screen,
                   "One game type is ROUND based and you play through a set number of rounds and gain points.  The "
                   "other game type is DEATH MATCH which is power based, each tank has a life meter and you try to "
                   "destroy other tanks before they get you.",
                   -1, -1, kTipStyle, 0, -1, -1);
  m_helpPopups.Add(&g_screen,
                   "If you want to see the tutorial again, simply click on the menu button (the X) in the lower right "
                   "corner and select the 'Show Help' option.  Good luck!",
                   -1, -1, kTipStyle, 0, -1, -1);
}

// ================
// Game::UpdateSpeechBalloons
// A balloon goes after 5 seconds, or once its tank has left the view.
// ================
void Game::UpdateSpeechBalloons() {
  const int vx = (int)m_viewX;
  for (int i = 0; i < m_worldPopups.Count(); ++i) {
    const PopupMessage* message = m_worldPopups.m_messages[i];
    if (message->shown > 5.0f || message->anchorX < vx || message->anchorX > vx + m_screenWidth) {
      m_worldPopups.CloseFront();
      break;
    }
  }
}

// ================
// Game::ShowSpeech
// A balloon over the tank, laid out on the land above the HUD; the front balloon gives way.
// ================
void Game::ShowSpeech(Tank* tank, const String& text) {
  if (!tank || text.IsEmpty())
    return;
  m_worldPopups.CloseFront();
  m_worldPopups.Add(&g_screen, text.c_str(), (int)tank->m_pos.x, (int)(tank->m_pos.y - 3.0f * tank->m_bodySize.y),
                    kTipStyle, 0, m_landscape.LandWidth(), m_screenHeight - m_hudHeight);
}

void Game::ClearWorldPopups() { m_worldPopups.Clear(); }

// ================
// Game::DrawBattlePopups
// With the depot open its page and its tips; otherwise its tips go and the balloons of the battlefield show at the
// view offset. The help tips come last, over everything, while a human plays.
// ================
void Game::DrawBattlePopups(float realDt) {
  const bool draw = !m_drawingOff;
  if (m_depotOpen) {
    WeaponsDepotScreen(realDt, false);
    if (draw)
      m_depotPopups.DrawFront(&g_screen, m_detail == 2 ? 210 : 255, 0, 0);
    m_depotPopups.Update(realDt);
  } else {
    m_depotPopups.Clear();
    if (draw)
      m_worldPopups.DrawFront(&g_screen, 255, -(int)m_viewX, -(int)m_viewY);
    m_worldPopups.Update(realDt);
  }
  // Without tips queued there is nothing to show or age. A frame has counted its humans as it began (tanks come and
  // go between frames, and those set down during one are sentries); elsewhere every tank is looked at.
  if (m_helpPopups.Count() == 0 || !(m_frameHumans >= 0 ? m_frameHumans > 0 : FirstHumanTank() != nullptr))
    return;
  if (draw)
    m_helpPopups.DrawFront(&g_screen, 255, 0, 0);
  m_helpPopups.Update(realDt);
}
