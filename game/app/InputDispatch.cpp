// Input dispatch: stylus events become one input mode and a tap offered to the page of the current state; keys
// are matched against the actions of the control map (and the phone keypad on devices without a touch screen);
// characters feed the chat line and name entry; the wheel scrolls lists.
#include "game/app/Game.h"
#include "game/app/MenuPages.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"

namespace {

// Actions of the control map by index.
enum Action {
  ActFire = 0, ActPrevWeapon, ActNextWeapon, ActLeft, ActUp, ActRight, ActDown, ActExit, ActMinimize,
  ActScreenShot, ActTutorial, ActFullScreen, ActChatTaunt
};

const float kDoubleTapMs = 250.0f;
const int kChatLimit = 256;
const uint32_t kKeyUnassign = 35;     // keypad devices: unassigns an action in Customize Controls
const uint32_t kKeyStar = 119;        // F8, the "*" key of a phone keypad
const uint32_t kKeyHash = 120;        // F9, the "#" key
const int kKeypadScroll = 8;

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace

bool Game::KeyIs(uint32_t key, int action) const {
  if (action < 0 || action >= m_controls.m_actionKeys.Count()) return false;
  const int32_t bound = m_controls.m_actionKeys[action];
  return bound != -1 && (uint32_t)bound == key;
}

int32_t Game::ChatTauntKey() const {
  return ActChatTaunt < m_controls.m_actionKeys.Count() ? m_controls.m_actionKeys[ActChatTaunt] : -1;
}

bool Game::IsDigitKey(uint32_t key) const { return m_noTouch && key >= '0' && key <= '9'; }

bool Game::HasCurrentTank() const { return m_currentTank >= 0 && m_currentTank < m_tanks.Count(); }

void Game::PlayClick() { PlaySound("click.wav", false, false); }

// ---------------------------------------------------------------------------------------------------------------
// Game::OnStylus: the event becomes the input mode, the point and the button flags, then a tap.
void Game::OnStylus(int move, int upButton, int downButton, int32_t x, int32_t y) {
  static const int kUpModes[4] = {InputRepeat, InputLeftUp, InputMiddleUp, InputRightUp};
  static const int kDownModes[4] = {InputRepeat, InputLeftDown, InputMiddleDown, InputRightDown};
  if (move) {
    m_inputMode = InputMove;
  } else if (upButton >= 1 && upButton <= 3) {
    m_inputMode = kUpModes[upButton];
    m_stylusButtons[3 + upButton - 1] = m_stylusButtons[upButton - 1];
    m_stylusButtons[upButton - 1] = 0;
  } else if (downButton >= 1 && downButton <= 3) {
    m_inputMode = kDownModes[downButton];
    m_stylusButtons[3 + downButton - 1] = m_stylusButtons[downButton - 1];
    m_stylusButtons[downButton - 1] = 1;
  } else {
    return;
  }
  m_stylusPoint[2] = m_stylusPoint[0];
  m_stylusPoint[3] = m_stylusPoint[1];
  m_stylusPoint[0] = x;
  m_stylusPoint[1] = y;
  m_stylusPoint[4] = m_stylusPoint[2] - x;
  m_stylusPoint[5] = m_stylusPoint[3] - y;
  if (OnTap(true)) PlayClick();
}

// ---------------------------------------------------------------------------------------------------------------
// Game::OnTap: offers the current stylus event to the page of the current state.
bool Game::OnTap(bool fromStylus) {
  if (fromStylus) {
    if (m_stylusPoint[4] != 0 || m_stylusPoint[5] != 0) {
      m_hoverTime = 0.0f;
      m_restTime = 0.0f;
      if (m_depotPopups.Count() > 0) m_depotPopups.Clear();
    }
  } else {
    m_inputMode = InputRepeat;
  }
  if (m_inputMode == InputLeftDown && fromStylus) m_holdTimer.Reset();
  m_doubleTap = 0;
  if (m_inputMode == InputLeftUp) {
    m_doubleTap = m_tapTimer.ElapsedSeconds() * 1000.0f <= kDoubleTapMs ? 1 : 0;
    m_tapTimer.Reset();
  }

  const bool leftUp = m_inputMode == InputLeftUp;
  if (m_controlsOpen) return leftUp ? ControlsScreen(true) : false;

  const int x = m_stylusPoint[0];
  const int y = m_stylusPoint[1];
  switch (m_state) {
    case StateMainMenu:
    case StateGameMenu:
      if (leftUp)
        MenuTap(x, y, 1);
      else if (m_stylusButtons[0])
        MenuTap(x, y, 0);
      return false;
    case StatePlayerSettings:
      return PlayerSettingsScreen(true);
    case StateMunitionsDeployment:
      return leftUp ? MunitionsDeploymentScreen(true) : false;
    case StateHighScores:
      return leftUp && fromStylus ? HighScoreScreen(true) : false;
    case StateAbout:
      return leftUp && fromStylus ? AboutScreen(m_frameTime, true) : false;
    case StateDefineWeapons:
      return leftUp && fromStylus ? DefineWeaponsScreen(m_frameTime, true) : false;
    case StateDefineLandscapes:
      return leftUp && fromStylus ? DefineLandscapesScreen(m_frameTime, true) : false;
    case StateServerList:
      return leftUp && fromStylus ? ServerListScreen(true) : false;
    case StateNetworkLobby: {
      if (!leftUp || !fromStylus) return false;
      const bool typed = m_needKeyboard ? KeyboardTap() : false;
      return LobbyScreen(true) || typed;
    }
    case StateBattle:
      return BattleTap(fromStylus);
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::BattleTap: the pop-ups first, then the depot alone while it is open, then the overlays, then the HUD.
bool Game::BattleTap(bool fromStylus) {
  if (m_startCountdown > 0.0f) return false;
  const int x = m_stylusPoint[0];
  const int y = m_stylusPoint[1];
  const bool leftUp = m_inputMode == InputLeftUp;

  if (fromStylus && leftUp && CountHumans() > 0 && m_helpPopups.Count() > 0) {
    // Only a tap on the tip itself closes it; a tap elsewhere still reaches the battle.
    if (m_helpPopups.Click(x, y)) {
      if (m_helpPopups.Count() == 0 && m_showTips) {
        m_showTips = 0;
        ApplyDetailPreset();
      }
      return true;
    }
  }
  if (m_inputMode == InputLeftDown &&
      m_worldPopups.Click(x + (int)m_viewX, y + (int)m_viewY))
    return true;
  if (m_chatOpen && m_needKeyboard && leftUp && fromStylus) return KeyboardTap();
  if (m_battleOver) {
    if (leftUp) AdvanceBattle(false);
    return false;
  }
  if (m_depotOpen) return WeaponsDepotScreen(m_frameTime, true);

  bool used = DrawScoreboard(true, 0, nullptr);
  used = DrawMinimap(true) || used;
  if (m_dragOwner == 0 || m_dragOwner == 1) used = StylusAim(true) || used;
  if (leftUp) m_dragOwner = 0;
  if (!used) return HudTap();
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::MenuTap: the same page offset and margin as the drawing.
bool Game::MenuTap(int x, int y, int released) {
  const bool hit = m_menu.Tap(&g_screen, MenuItemFont(), x, y, released, MenuPageOffset(), m_menuOffsetX);
  if (hit) PlayClick();
  return hit;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::OnChar: printable Latin-1 below 127 and backspace; everything else is ignored. With "Chat Taunt" unbound
// (its default) Enter stands for it on the chat line: it opens the line in the lobby, whose hint asks for Enter, and
// sends an open line. A bound key does that itself, so Enter stays out of its way.
void Game::OnChar(uint32_t ch) {
  if (ch == (uint32_t)kKeyEnter && !m_controlsOpen && ChatTauntKey() == -1) {
    if (m_chatOpen) SendChatLine();
    else if (m_state == StateNetworkLobby) m_chatOpen = 1;
    return;
  }
  if (m_chatOpen) {
    if (ch == 8) {
      if (m_chatText.Length() > 0) m_chatText = String(m_chatText.c_str(), m_chatText.Length() - 1);
    } else if (ch >= 32 && ch <= 126 && m_chatText.Length() < kChatLimit) {
      const char text[2] = {(char)ch, 0};
      m_chatText += text;
    }
    return;
  }
  if (m_state == StatePlayerSettings && (ch == 8 || (ch >= 32 && ch <= 126))) EditPlayerName(ch);
}

void Game::SendChatLine() {
  SendChat(m_chatText.c_str(), m_localTank ? m_localTank->m_id : 0, nullptr);
  m_chatText = "";
  m_chatOpen = m_state == StateNetworkLobby && m_needKeyboard ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::OnKeyDown: the controls overlay takes every key while open; the screenshot key works everywhere; an open
// chat line takes the rest; then the page of the current state.
void Game::OnKeyDown(uint32_t key) {
  if (m_controlsOpen) {
    // A held key repeats: it binds one action, and the prompt after the last one waits for a fresh press.
    if (m_keyRepeatEvent) return;
    if (m_controlsAction >= 0) {
      AssignControl(m_noTouch && key == kKeyUnassign ? -1 : (int32_t)key);
      PlayClick();
    } else if (!m_noTouch) {
      CloseControlsScreen();
      PlayClick();
    } else if (key == '1') {
      m_controlsAction = 0;
      CloseControlsScreen();
      PlayClick();
    } else if (key == '3') {
      ResetControls();
    } else {
      CloseControlsScreen();
      PlayClick();
    }
    return;
  }

  if (KeyIs(key, ActScreenShot)) {
    TakeScreenshot();
    PlayClick();
    return;
  }

  if (m_chatOpen) {
    if (KeyIs(key, ActChatTaunt)) {
      SendChatLine();
    } else if (KeyIs(key, ActExit)) {
      m_chatOpen = 0;
    }
    return;
  }

  switch (m_state) {
    case StateMainMenu:
    case StateGameMenu:
      if (KeyIs(key, ActExit)) {
        MenuExitKey();
        PlayClick();
      } else {
        MenuKeys(key);
      }
      // Only a network game has anybody to chat with.
      if (m_networkGame && KeyIs(key, ActChatTaunt)) m_chatOpen = 1;
      break;
    case StateNetworkLobby:
      if (KeyIs(key, ActChatTaunt)) m_chatOpen = 1;
      else if (KeyIs(key, ActExit)) SetState(StateMainMenu);
      break;
    case StateServerList:
      if (KeyIs(key, ActUp)) ScrollServerList(-1);
      else if (KeyIs(key, ActDown)) ScrollServerList(1);
      else if (KeyIs(key, ActFire)) JoinSelectedServer();
      else if (KeyIs(key, ActExit)) SetState(StateMainMenu);
      break;
    case StateExit:
      m_quit = 1;
      break;
    case StateBattle:
      BattleKeyDown(key);
      break;
    case StatePlayerSettings:
      if (KeyIs(key, ActRight) || (IsDigitKey(key) && key == '2')) {
        const int count = m_tankModels.Count();
        if (count > 0 && m_playerIndex >= 0 && m_playerIndex < m_players.Count()) {
          const int current = m_tankModels.IndexOf(m_players.ValueAt(m_playerIndex).c_str());
          m_players.SetValueAt(m_playerIndex, m_tankModels[(current + 1) % count]);
        }
      } else if (KeyIs(key, ActUp) || (IsDigitKey(key) && key == '3')) {
        m_playerIndex = m_playerIndex + 1 >= m_maxHumans ? 0 : m_playerIndex + 1;
        PlayClick();
      } else if (KeyIs(key, ActExit) || (IsDigitKey(key) && key == '1')) {
        SetState(StateMainMenu);
        SelectMenuPage(PageSettings);
        PlayClick();
      }
      break;
    case StateMunitionsDeployment:
      if (KeyIs(key, ActUp) || KeyIs(key, ActPrevWeapon)) {
        m_munitionsPicker.SelectPrevious();
        PlayClick();
      } else if (KeyIs(key, ActDown) || KeyIs(key, ActNextWeapon)) {
        m_munitionsPicker.SelectNext();
        PlayClick();
      } else if (KeyIs(key, ActFire)) {
        m_munitionsPicker.PickSelected();
        if (m_munitionsPicker.IsDone()) FinishDeployment();
        PlayClick();
      } else if (KeyIs(key, ActExit)) {
        SetState(StateMainMenu);
        PlayClick();
      }
      break;
    case StateHighScores:
      SetState(StateMainMenu);
      PlayClick();
      break;
    case StateAbout:
      AboutKeys(key);
      break;
    case StateDefineWeapons:
    case StateDefineLandscapes:
    case StateTerrain:
      if (KeyIs(key, ActExit) || IsDigitKey(key)) SetState(StateMainMenu);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::MenuExitKey: the "Exit" key leaves a menu page one level up; on the main page it ends the program.
void Game::MenuExitKey() {
  switch (m_menu.CurrentPage()) {
    case PageMain:
      SetState(StateExit);
      break;
    case PageSettings:
      if (m_state == StateMainMenu) {
        m_attractTimer.Reset();
        SelectMenuPage(PageMain);
      } else {
        SelectMenuPage(PageGameMenu);
      }
      break;
    case PageGameMenu:
      SetState(StateBattle);
      break;
    case PageGraphics:
    case PageGameplay:
    case PageAudio:
    case PageContent:
    case PageEconomy:
    case PageTank:
      SelectMenuPage(PageSettings);
      break;
    case PagePlay:
    case PageNetwork:
      m_attractTimer.Reset();
      SelectMenuPage(PageMain);
      break;
    case PageMoreGraphics:
      SelectMenuPage(PageGraphics);
      break;
    case PageHost:
      SelectMenuPage(PageNetwork);
      break;
    case PageClient:
    case PageQuit:
      SelectMenuPage(PageGameMenu);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::MenuKeys: up and down move the selection; left, right and fire step the selected item.
void Game::MenuKeys(uint32_t key) {
  if (KeyIs(key, ActUp)) {
    m_menu.PreviousItem();
    PlayClick();
  } else if (KeyIs(key, ActDown)) {
    m_menu.NextItem();
    PlayClick();
  } else if (KeyIs(key, ActLeft) || KeyIs(key, ActRight) || KeyIs(key, ActFire)) {
    PlayClick();
    m_menu.ChangeCurrent((int32_t)key, m_controls.ActionKey(ActLeft));
  }
  if (m_noTouch) m_menu.KeypadKey((int32_t)key);
}

// ---------------------------------------------------------------------------------------------------------------
// Game::AboutKeys: pages back and forward; fire, exit or another keypad digit leave.
void Game::AboutKeys(uint32_t key) {
  const int last = m_aboutLines.Count() + 1;
  if (KeyIs(key, ActUp) || KeyIs(key, ActLeft)) {
    if (m_aboutPage >= 1) m_aboutPage--;
    PlayClick();
  } else if (KeyIs(key, ActDown) || KeyIs(key, ActRight) || (IsDigitKey(key) && key == '1')) {
    if (m_aboutPage < last) m_aboutPage++;
    PlayClick();
  } else if (KeyIs(key, ActFire) || KeyIs(key, ActExit) || IsDigitKey(key)) {
    SetState(StateMainMenu);
    PlayClick();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::BattleKeyDown: keys of the battle; nothing during the start countdown.
void Game::BattleKeyDown(uint32_t key) {
  if (m_startCountdown > 0.0f) return;
  const bool digit = IsDigitKey(key);
  if (m_depotOpen) {
    if (m_depotPopups.Count() > 0 || m_helpPopups.Count() > 0) {
      if (m_depotPopups.Count() > 0)
        m_depotPopups.CloseFront();
      else
        m_helpPopups.CloseFront();
    } else if (KeyIs(key, ActUp) || KeyIs(key, ActPrevWeapon) || (digit && key == '4')) {
      DepotSelectPrevious();
    } else if (KeyIs(key, ActDown) || KeyIs(key, ActNextWeapon) || (digit && key == '7')) {
      DepotSelectNext();
    } else if (KeyIs(key, ActRight) || KeyIs(key, ActFire) || (digit && key == '1')) {
      BuyWeapon();
    } else if (KeyIs(key, ActLeft) || (digit && key == '2')) {
      SellWeapon();
    } else if (KeyIs(key, ActExit) || (digit && key == '8')) {
      m_depotOpen = 0;
    } else if (digit && key == '6') {
      m_showDepotHelp = 1;
    } else if (digit && key == '3') {
      m_depotView = m_depotView ? 0 : 1;
    } else if (digit && key == '5') {
      DepotAutoBuy();
    } else if (digit && key == '9') {
      m_buyTime = m_buyTime == 3 ? 0 : 3;
    }
    return;
  }
  if (m_battleOver) {
    if (m_networkGame && KeyIs(key, ActChatTaunt))
      m_chatOpen = 1;
    else
      AdvanceBattle(false);
    return;
  }
  if (KeyIs(key, ActExit) || (digit && key == '9')) {
    if (m_helpPopups.Count() > 0) {
      m_helpPopups.Clear();
      m_tipStage = 0;
    } else {
      SetState(StateGameMenu);
    }
    PlayClick();
    return;
  }
  if (KeyIs(key, ActMinimize)) {
    m_minimiseRequest = 1;
    PlayClick();
  }
  if (KeyIs(key, ActTutorial)) {
    if (m_helpPopups.Count() == 0) {
      m_showTips = 1;
    } else {
      m_helpPopups.Clear();
      m_tipStage = 0;
    }
  }
  if (KeyIs(key, ActChatTaunt)) {
    if (m_networkGame) {
      m_chatOpen = 1;
    } else {
      Tank* tank = CurrentTank();
      if (tank && tank->m_level == 0) Say(m_taunts, 60, tank);
    }
    return;
  }
  if (m_noTouch && (key == '0' || key == kKeyHash)) {
    const int step = key == '0' ? -kKeypadScroll : kKeypadScroll;
    const int limit = m_landWidth - m_screenWidth > 0 ? m_landWidth - m_screenWidth : 0;
    const float x = (float)ClampInt((int)m_viewX + step, 0, limit);
    m_viewTargetX = x;
    m_viewX = x;
    m_manualScroll = 1;
    m_idleTime = 0.0f;
  }
  if (BattleKeys(key)) PlayClick();
}

// ---------------------------------------------------------------------------------------------------------------
// Game::BattleKeys: aiming, firing and the weapon choice of the human tank whose turn it is. True for a weapon
// change (the caller clicks).
bool Game::BattleKeys(uint32_t key) {
  if (m_shotPhase != PhaseAiming || m_battleOver || !HasCurrentTank()) return false;
  Tank* current = m_tanks[m_currentTank];
  if (m_networkGame && !m_isServer && m_localTank != current) return false;
  Tank* tank = m_networkGame ? m_localTank : current;
  if (!tank || tank->m_level != 0 || tank->m_jetFuel > 0.0f) return false;
  const bool digit = IsDigitKey(key);

  if (KeyIs(key, ActLeft) || (digit && key == '3') || KeyIs(key, ActRight) || (digit && key == '6')) {
    const float step = m_keyRepeat < 16 ? 1.0f : 2.0f;
    m_keyRepeat++;
    const bool left = KeyIs(key, ActLeft) || (digit && key == '3');
    float angle = tank->m_angle + (left ? -step : step);
    if (angle < 0.0f) angle += 360.0f;
    if (angle >= 360.0f) angle -= 360.0f;
    tank->m_angle = angle;
    return false;
  }
  if (KeyIs(key, ActUp) || (digit && key == '2') || KeyIs(key, ActDown) || (digit && key == '5')) {
    const float step = m_keyRepeat <= 15 ? 1.0f : 5.0f;
    m_keyRepeat++;
    const bool up = KeyIs(key, ActUp) || (digit && key == '2');
    float power = tank->m_power + (up ? step : -step);
    tank->m_power = power < 0.0f ? 0.0f : (power > 1000.0f ? 1000.0f : power);
    return false;
  }
  if (KeyIs(key, ActFire) || (digit && key == '7')) {
    if (m_helpPopups.Count() > 0) {
      m_helpPopups.CloseFront();
      if (m_helpPopups.Count() == 0) m_showTips = 0;
    } else if (tank == current) {
      UseItem(tank, nullptr, false);
    }
    return false;
  }
  if (KeyIs(key, ActPrevWeapon) || (digit && key == '1') || KeyIs(key, ActNextWeapon) || (digit && key == '4')) {
    if (m_weaponSelector.Count() == 0) return false;
    if (KeyIs(key, ActPrevWeapon) || (digit && key == '1'))
      m_weaponSelector.SelectPrevious();
    else
      m_weaponSelector.SelectNext();
    tank->m_selected = m_weaponSelector.Selection();
    return true;
  }
  if (digit && key == '8') {
    OpenDepot();
  } else if (m_noTouch && key == kKeyStar) {
    m_statsShown = m_statsShown ? 0 : 1;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::OnScroll: the wheel moves the server list, the depot selection or the HUD weapon list.
void Game::OnScroll(int steps) {
  m_restTime = 0.0f;
  if (m_state == StateServerList) {
    ScrollServerList(-steps);
    return;
  }
  if (m_state != StateBattle || m_startCountdown > 0.0f || m_battleOver) return;
  if (m_depotOpen) {
    for (int i = 0; i < steps; ++i) DepotSelectPrevious();
    for (int i = 0; i < -steps; ++i) DepotSelectNext();
    return;
  }
  // The wheel changes the weapon under the same gates as the keys: a human tank's own turn while aiming.
  if (m_shotPhase != PhaseAiming || !HasCurrentTank()) return;
  Tank* tank = m_networkGame ? m_localTank : m_tanks[m_currentTank];
  if (!tank || tank != m_tanks[m_currentTank] || tank->m_level != 0 || m_weaponSelector.Count() == 0) return;
  for (int i = 0; i < steps; ++i) {
    m_weaponSelector.SelectPrevious();
    tank->m_selected = m_weaponSelector.Selection();
    PlayClick();
  }
  for (int i = 0; i < -steps; ++i) {
    m_weaponSelector.SelectNext();
    tank->m_selected = m_weaponSelector.Selection();
    PlayClick();
  }
}

host::HRESULT Game::MouseWheel(int32_t, int32_t, int32_t steps) {
  OnScroll(steps);
  return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::DepotSelectPrevious, Game::DepotSelectNext: one row up or down; the first visible row follows.
void Game::DepotSelectPrevious() {
  if (m_depotSelection < 0) return;
  m_depotSelection--;
  if (m_depotSelection < m_depotFirst) m_depotFirst = m_depotSelection < 0 ? 0 : m_depotSelection;
  PlayClick();
}

void Game::DepotSelectNext() {
  if (m_depotSelection >= m_enabledWeapons.Count()) return;
  m_depotSelection++;
  if (m_depotRows > 0 && m_depotSelection > m_depotFirst + m_depotRows - 1)
    m_depotFirst = m_depotSelection - m_depotRows + 1;
  PlayClick();
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ScrollServerList: the selection moves within the rows and the page follows it.
void Game::ScrollServerList(int delta) {
  ServerListState& list = m_serverRows;
  if (list.rowsPerPage <= 0) return;
  const int last = list.entries - 1;
  list.selection = ClampInt(list.selection + delta, 0, last < 0 ? 0 : last);
  list.page = list.selection / list.rowsPerPage;
  m_serverSelection = list.selection;
}
