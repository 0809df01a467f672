// One frame of the game: the deferred initialisation on the second frame, the once-a-second statistics, the frame
// pacing (the netrate cap and Power Save), the frame's dt, the page of the current state, and the present.
#include <cstdio>

#include "game/app/Game.h"
#include "host/Clock.h"

PresentTimes g_presentTime = {0.0, 0.0, 0, 0.0};
float g_netReceiveRate = 0.0f;
float g_netSendRate = 0.0f;

namespace {

const float kFirstFrameTime = 1.0f / 30.0f;
const float kLongestFrame = 0.5f;          // a longer frame (a load, a debugger stop) counts as no time at all
const float kNetRateCapFloor = 10.0f;      // a console netrate below this means no cap
const float kPowerSaveActiveRate = 15.0f;  // 16 frames a second once nothing moved for a second
const float kPowerSaveIdleRate = 2.0f;     // 3 frames a second a second after that

// Waits until the frame timer shows the target: one long sleep for all but the last part (when more than
// sleepAbove seconds remain, sleeping the remainder less spareMs, at most maxSleepMs), then yields until it is
// reached. A frame already past its target does not sleep. A yield after which the clock has not moved (a clock
// that only moves when the program sleeps) becomes a 1 ms sleep, so the wait always ends.
void WaitForTarget(HighResTimer& timer, float target, float sleepAbove, float spareMs, float maxSleepMs) {
  float elapsed = timer.ElapsedSeconds();
  float remaining = target - elapsed;
  if (remaining > sleepAbove) {
    float ms = remaining * 1000.0f - spareMs;
    if (ms > maxSleepMs) ms = maxSleepMs;
    if (ms >= 1.0f) {
      host::Sleep((uint32_t)ms);
      elapsed = timer.ElapsedSeconds();
    }
  }
  while (elapsed < target) {
    host::Sleep(0);
    float now = timer.ElapsedSeconds();
    if (now <= elapsed) {
      host::Sleep(1);
      now = timer.ElapsedSeconds();
    }
    elapsed = now;
  }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::DrawFrame: the engine's idle step calls this once per frame. E_FAIL ends the message loop.
host::HRESULT Game::DrawFrame() {
  if (m_initPending && m_frameCount > 0) {
    m_initPending = 0;
    if (!GameInit()) return host::E_FAIL;
  }

  UpdateFrame();

  if (m_quit) {
    RequestQuit();
    // A debugging line: it goes to the log, never to the player's terminal.
    LogPrintf("DrawFrame resolution %s\n", m_resolution.c_str());
    return host::E_FAIL;
  }

  if (m_optimizedDrawing)
    Params().flags &= ~(uint32_t)AppNoCompareCache;
  else
    Params().flags |= AppNoCompareCache;

  if (!m_drawingOff) {
    HighResTimer presentTimer;
    presentTimer.Reset();
    Present();
    g_presentTime.last = presentTimer.ElapsedSeconds();
    g_presentTime.sum += g_presentTime.last;
    g_presentTime.count++;
  }

  // The frame counter goes up once per frame, in UpdateFrame, so that "every fourth frame" means what it says.

  if (m_minimiseRequest) {
    m_minimiseRequest = 0;
    RequestMinimise();
  }
  return host::S_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::FrameCap: seconds one frame should take, or 0 for no cap. Power Save's own rate counts while it is on; the
// console's netrate (stored in "settings.dat") is never overwritten by it.
float Game::FrameCap() const {
  if (m_powerSave) return m_restTime > 1.0f ? 1.0f / (m_powerSaveRate + 1.0f) : 0.0f;
  if (m_netRate >= kNetRateCapFloor) return 1.0f / (m_netRate + 1.0f);
  return 0.0f;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::PaceFrame: steps 2 to 4 of a frame. Returns the seconds of the frame before any sleep.
float Game::PaceFrame() {
  float work = m_frameTimer.ElapsedSeconds();

  if (!m_powerSave) {
    float target = FrameCap();
    if (target > 0.0f)
      WaitForTarget(m_frameTimer, target, 0.002f, 2.0f, 1e9f);
    else
      host::Sleep(0);
    return work;
  }

  m_powerSaveRate = m_idleTime > 1.0f ? kPowerSaveIdleRate : kPowerSaveActiveRate;
  if (IsComputerTurn()) m_idleTime = 0.0f;   // a computer's turn never counts as idle
  if ((m_state == StateBattle && !IsEverythingAtRest()) || m_state == StateMainMenu || m_state == StateExit ||
      m_winner)
    m_restTime = 0.0f;
  if (m_restTime < 1.0f) m_idleTime = 0.0f;

  float target = FrameCap();
  if (target > 0.0f)
    WaitForTarget(m_frameTimer, target, 0.02f, 0.0f, 500.0f);
  else
    host::Sleep(0);
  return work;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::UpdateFrame: statistics, pacing, dt, then the page of the current state.
void Game::UpdateFrame() {
  if (m_frameCount == 0) m_statsTimer.Reset();
  float statsSeconds = m_statsTimer.ElapsedSeconds();
  if (statsSeconds >= 1.0f) {
    m_fps = (float)m_framesThisSecond / statsSeconds;
    g_presentTime.average = g_presentTime.count > 0 ? g_presentTime.sum / g_presentTime.count : 0.0;
    g_presentTime.sum = 0.0;
    g_presentTime.count = 0;
    g_netReceiveRate = (float)m_bytesReceived / statsSeconds;
    g_netSendRate = (float)m_bytesSent / statsSeconds;
    m_bytesReceived = 0;
    m_bytesSent = 0;
    m_framesThisSecond = 0;
    m_statsTimer.Reset();
    g_log.Flush();   // the log stays buffered after the start-up; a crash then loses at most this second
  }
  m_framesThisSecond++;

  m_frameWorkTime = PaceFrame();
  PaceRealClock();

  float dt = m_frameTimer.ElapsedSeconds();
  m_restTime += dt;
  m_idleTime += dt;
  m_frameTimer.Reset();
  if (m_frameCount == 0) dt = kFirstFrameTime;
  m_frameCount++;
  if (dt < 0.0f || dt > kLongestFrame) dt = 0.0f;
  m_frameTime = dt;
  m_messages.Advance(dt);

  switch (m_state) {
    case StateNone:
    case StateStartup:
    case StateReady:
      g_screen.Fill(0);
      DrawBackdrop();
      if (m_state == StateReady) {
        SetState(StateMainMenu);
        if (DedicatedServerRequested()) StartDedicatedServer();
      }
      return;
    case StateLoading:
      LoadingScreen();
      return;
    case StateNetworkLobby:
      LobbyScreen(0);
      ServiceNetwork();
      return;
    case StateExit:
      m_quit = 1;
      return;
    default:
      break;
  }

  ServiceNetwork();
  switch (m_state) {
    case StateMainMenu: MainMenuScreen(1); break;
    case StateHighScores: HighScoreScreen(false); break;
    case StateAbout: AboutScreen(dt, false); break;
    case StatePlayerSettings: PlayerSettingsScreen(false); break;
    case StateMunitionsDeployment: MunitionsDeploymentScreen(false); break;
    case StateDefineWeapons: DefineWeaponsScreen(dt, false); break;
    case StateDefineLandscapes: DefineLandscapesScreen(dt, false); break;
    case StateBattle:
    case StateGameMenu: BattleFrame(); break;
    case StateServerList: ServerListScreen(false); break;
    default: break;   // StateTerrain draws nothing; 3, 6 and 18 are not used
  }
  if (m_controlsOpen) ControlsScreen(false);
  DrawFrameOverlays();
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DrawFrameOverlays: the frame-rate line (Show Framerate) and the attract battle's "Demo mode" mark.
void Game::DrawFrameOverlays() {
  const bool attract = m_attractBattle && m_state == StateBattle;
  if (m_showFramerate) {
    BitmapFont& font = m_fonts[7];
    if (attract) {
      font.Print(2, 0, 0, "Battles %d Shots %d FPS %d", m_battlesPlayed, m_shotsFired, (int)m_fps);
    } else {
      font.Print(2, 0, 0, "FPS %d FT %.1f SWAP %.1f SLP %.0f NET %.0f/%.0f %.0f Bps", (int)m_fps,
                 m_frameWorkTime * 1000.0f, g_presentTime.average * 1000.0, (m_frameTime - m_frameWorkTime) * 1000.0f,
                 g_netReceiveRate, g_netSendRate, g_netReceiveRate + g_netSendRate);
    }
  }
  if (attract) {
    BitmapFont& font = m_fonts[2];
    font.Print(g_screen.Width() - 2, g_screen.Height() - m_hudHeight - font.LineHeight(), TextRight, "Demo mode");
  }
  // A screenshot that could not be saved says so for a few seconds over whatever page is shown.
  if (m_shotNoticeTime > 0.0f) {
    ShowStatusBox(m_shotNotice.c_str(), false);
    m_shotNoticeTime -= m_frameTime;
  }
}
