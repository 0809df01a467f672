// Game states: Game::SetState, the one way the page changes, with the leave actions of the old state and the entry
// actions of the new one.
#include "engine/graphics/ImageLoader.h"
#include "engine/platform/SoundManager.h"
#include "game/app/Game.h"

namespace {

// Changes state in two passes: the first switch gives up what the state in m_state holds, the
// second prepares the requested one. m_state is replaced last, so the entry actions still run
// under the old value, except on a server entering the lobby. Entering the main menu also ends a
// network game and puts back the update scale and seats that were saved earlier.
const int kPacketServerQuit = 13;
const int kServerLeave = 101;

const char kTitleMusic[] = "lumenfrass - vellowmere - 09 - four-ages.mp3";
const char kTitleMusicFallback[] = "Four Ages.it";
const char kSteelPanel[] = "panels\\steel.jpg";

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::SetState: setting the current state again runs its leave and entry actions again.
void Game::SetState(int state) {
  switch (m_state) {
    case StateAbout:
      m_aboutLines.Free();
      ClearFlares();
      g_imageCache.Release("gui\\controls.bmp", nullptr);
      g_imageCache.Release("gui\\quarn engine.bmp", nullptr);
      g_imageCache.Release("gui\\lumenfrass.bmp", nullptr);
      break;
    case StatePlayerSettings:
      g_imageCache.Release("gui\\lc keyboard.bmp", nullptr);
      g_imageCache.Release("gui\\uc keyboard.bmp", nullptr);
      break;
    case StateDefineLandscapes:
      // Pairs with LoadLandscapeThumbnails in the entry actions, so entering this state again
      // frees the old set before a new one is loaded.
      FreeLandscapeThumbnails();
      break;
    default:
      break;
  }

  switch (state) {
    case StateExit:
      LoadBackground(nullptr, false);
      break;
    case StateMainMenu:
      // StateBattle stored this value on entry. The demo's saved scale is applied afterwards and
      // therefore wins when both are present.
      if (!m_networkGame) m_updateScale = m_savedUpdateScale;
      if (m_attractScaleSaved) {
        // A Fast Test demo ran at its own speed; the user's Update Scale comes back.
        m_updateScale = m_attractUserScale;
        m_savedUpdateScale = m_attractUserScale;
        m_attractScaleSaved = 0;
      }
      // The farewell has to go out before Disconnect: a server tells everyone, a client speaks for
      // its own tank and then forgets it.
      if (m_networkGame && m_isServer) {
        SendEmptyMessage(kPacketServerQuit);
      } else if (m_networkGame && m_localTank) {
        SendTankCommand(m_localTank, kServerLeave, 0, 0);
        m_localTank = nullptr;
      }
      Disconnect();
      m_fullRedraw = 1;
      InvalidateScreenCache();
      g_soundManager.StopAllEffects();
      m_movingSound = 0;
      LoadBackground(m_screenHeight > m_screenWidth ? "panels\\title port.jpg" : "panels\\title.jpg", true);
      m_menuTimer.Reset();
      m_attractTimer.Reset();
      SelectMenuPage(0);
      // The flag is cleared once the seats are back, so a later visit to the menu keeps what the
      // user has chosen since.
      if (m_seatsSaved) {
        m_humans = m_savedSeats[0];
        m_computers = m_savedSeats[1];
        m_tanksPerTeam = m_savedSeats[2];
        m_gameType = m_savedSeats[3];
        m_seatsSaved = 0;
      }
      if (!PlayMusic(kTitleMusic, true)) PlayMusic(kTitleMusicFallback, true);
      break;
    case StatePlayerSettings:
    case StateHighScores:
    case StateDefineWeapons:
    case StateTerrain:
    case 6:
      LoadBackground(kSteelPanel, true);
      break;
    case StateAbout:
      m_aboutPage = 0;
      m_aboutFailed = 0;
      ClearFlares();
      LoadBackground(kSteelPanel, true);
      break;
    case StateMunitionsDeployment:
    case StateServerList:
      Disconnect();
      LoadBackground(kSteelPanel, true);
      break;
    case StateNetworkLobby:
      if (m_needKeyboard) m_chatOpen = 1;
      m_lobbyTime = 0.0f;
      m_turnTimer = 0.0f;
      m_countdownAnnounced = 0;
      RemoveSentryTanks();
      LoadBackground(kSteelPanel, true);
      if (m_isServer) {
        // Stored early so that whatever ShowStatusBox does already finds the lobby as the current
        // state.
        m_state = state;
        ShowStatusBox("Syncing server, please wait...", true);
      }
      break;
    case StateDefineLandscapes:
      LoadLandscapeThumbnails();
      LoadBackground(kSteelPanel, true);
      break;
    case StateBattle:
      m_fullRedraw = 1;
      InvalidateScreenCache();
      m_loadStep = 0;
      m_soundNames.Free();
      m_soundTimers.Free();
      m_frameCount = 0;
      m_framesThisSecond = 0;
      // Kept for the return to the main menu, which restores it after a local game.
      m_savedUpdateScale = m_updateScale;
      break;
    case StateGameMenu:
      m_fullRedraw = 1;
      InvalidateScreenCache();
      SelectMenuPage(2);
      break;
    default:
      break;
  }

  m_state = state;
}
