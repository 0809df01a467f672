// Menu commands: every action and value change of the menu tree, matched by the item's title, with the side
// effects of the settings that need more than the new field value. The Detail preset follows every command.
#include <cstring>

#include "engine/graphics/RotatedSprite.h"
#include "engine/platform/SoundManager.h"
#include "game/app/Game.h"
#include "game/app/MenuPages.h"
#include "game/world/Tank.h"

namespace {

// Turns a used or changed menu item into its effect on the game. OnMenuCommand filters the input
// code, then compares the item's title with a chain of literals; a match switches the game state,
// selects another page, raises a flag, or hands a setting already stored in its field on to the
// tanks, the sound manager or the display. "Done" and "Cancel" go through LeaveMenuPage, which
// picks the target from the current page. Each accepted command ends in ApplyDetailPreset, so the
// effect flags are rewritten from m_detail again and again.
const int kActionFire = 0;
const int kActionLeft = 3;
const int kActionRight = 5;

// Exact and case-sensitive, so a title reworded in the menu tree but not here no longer finds its
// branch, and nothing reports it.
bool Is(const char* title, const char* name) { return strcmp(title, name) == 0; }

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::OnMenuCommand: only a tap (code 1) or the keys of "Fire cannon", "Left" and "Right" are commands.
void Game::OnMenuCommand(OptionsMenu* menu, int32_t code, const String&, const String&, OptionItem* item) {
  // Any other code returns before the preset too. The three keys are looked up on each call.
  if (code != 1 && code != m_controls.ActionKey(kActionFire) && code != m_controls.ActionKey(kActionLeft) &&
      code != m_controls.ActionKey(kActionRight))
    return;
  // Without an item there is no title to read, but the preset still has to follow.
  if (!item) {
    ApplyDetailPreset();
    return;
  }
  OptionsMenu& tree = menu ? *menu : m_menu;
  const char* title = item->m_name.c_str();

  // Only the title is compared, not the page, so items of the same name on several pages share one
  // branch. A title without a branch, such as "Rounds", falls through to the preset and has no
  // other effect here.
  if (Is(title, "Exit")) {
    SetState(StateExit);
  } else if (Is(title, "Quit")) {
    tree.SelectPage(PageQuit);
  } else if (Is(title, "High Scores")) {
    SetState(StateHighScores);
  } else if (Is(title, "About")) {
    SetState(StateAbout);
  } else if (Is(title, "Customize Controls")) {
    m_controlsOpen = 1;
  } else if (Is(title, "Customize Players")) {
    SetState(StatePlayerSettings);
  } else if (Is(title, "Resume")) {
    SetState(StateBattle);
  } else if (Is(title, "Minimize")) {
    m_minimiseRequest = 1;
  } else if (Is(title, "Show Help")) {
    // Raised before the preset call at the end, whose ResetTipsWhenIdle puts m_tipStage back to 0
    // if the flag is set and no help popup is open.
    m_showTips = 1;
    SetState(StateBattle);
  } else if (Is(title, "Settings")) {
    // A network game gets the short client page instead of the full settings.
    tree.SelectPage(m_networkGame ? PageClient : PageSettings);
  } else if (Is(title, "Graphics Options")) {
    tree.SelectPage(PageGraphics);
  } else if (Is(title, "Gameplay Options")) {
    tree.SelectPage(PageGameplay);
  } else if (Is(title, "Game Content")) {
    tree.SelectPage(PageContent);
  } else if (Is(title, "Economy Options")) {
    tree.SelectPage(PageEconomy);
  } else if (Is(title, "Tank Options")) {
    tree.SelectPage(PageTank);
  } else if (Is(title, "Audio Options")) {
    tree.SelectPage(PageAudio);
  } else if (Is(title, "Play")) {
    tree.SelectPage(PagePlay);
  } else if (Is(title, "More Graphics Options")) {
    tree.SelectPage(PageMoreGraphics);
  } else if (Is(title, "Network Game")) {
    tree.SelectPage(PageNetwork);
  } else if (Is(title, "Join Game")) {
    SetState(StateServerList);
  } else if (Is(title, "Host Game")) {
    tree.SelectPage(PageHost);
  } else if (Is(title, "Start Host")) {
    StartHost();
  } else if (Is(title, "Weapons")) {
    SetState(StateDefineWeapons);
  } else if (Is(title, "Landscapes")) {
    SetState(StateDefineLandscapes);
  } else if (Is(title, "Start Game")) {
    PlaySound("Mechanismus4.wav", false, false);
    StartQuickPlay();
  } else if (Is(title, "Quick Play")) {
    StartQuickPlay();
  } else if (Is(title, "Player Size")) {
    // The factor is worked out once from the setting and given to every tank, then the shots
    // follow.
    const float scale = PlayerSizeScale();
    for (int i = 0; i < m_tanks.Count(); ++i) m_tanks[i]->SetScale(scale);
    UpdateShotScales();
  } else if (Is(title, "Explosion Size")) {
    UpdateExplosionScale();
  } else if (Is(title, "Relative Turrets")) {
    for (int i = 0; i < m_tanks.Count(); ++i) m_tanks[i]->SetRelativeTurret(m_relativeTurrets != 0);
  } else if (Is(title, "Optimized Drawing")) {
    InvalidateScreenCache();
  } else if (Is(title, "Sound") || Is(title, "Music") || Is(title, "Stereo") || Is(title, "Playback Rate")) {
    // These four settings take effect through a restart of the sound; the two volumes below are
    // passed straight to the manager.
    RestartSound();
  } else if (Is(title, "Sound Volume")) {
    g_soundManager.SetEffectsVolume(m_soundVolume);
  } else if (Is(title, "Music Volume")) {
    g_soundManager.SetMusicVolume(m_musicVolume);
  } else if (Is(title, "Screen")) {
    // Indexed by m_screenMode, so the order has to match kScreenNames: "Portrait" is value 2 and
    // picks DisplayMode16.
    static const uint32_t kModes[4] = {DisplayMode32, DisplayMode64, DisplayMode16, DisplayMode128};
    if (m_screenMode >= ScreenLandscape1 && m_screenMode <= ScreenInverted) SetDisplayMode(kModes[m_screenMode]);
  } else if (Is(title, "Done") || Is(title, "Cancel")) {
    LeaveMenuPage();
  } else if (Is(title, "NO")) {
    if (tree.CurrentPage() == PageQuit) tree.SelectPage(PageGameMenu);
  } else if (Is(title, "YES")) {
    if (tree.CurrentPage() == PageQuit) SetState(StateMainMenu);
  }

  // "Detail" has no branch above; this call is what makes its new value count. It also means that
  // "Draw Smoke" switched on while Detail is 0 goes straight back to 0.
  ApplyDetailPreset();
}

// ---------------------------------------------------------------------------------------------------------------
// Game::LeaveMenuPage: where "Done" and "Cancel" lead from each page.
void Game::LeaveMenuPage() {
  switch (m_menu.CurrentPage()) {
    case PageSettings:
      // The settings page opens from both the main menu and the game menu, so the game state tells
      // which one to return to.
      if (m_state != StateMainMenu) {
        m_menu.SelectPage(PageGameMenu);
      } else {
        m_attractTimer.Reset();
        m_menu.SelectPage(PageMain);
      }
      break;
    case PageGraphics:
    case PageGameplay:
    case PageAudio:
    case PageContent:
    case PageEconomy:
    case PageTank:
      m_menu.SelectPage(PageSettings);
      break;
    case PagePlay:
      m_attractTimer.Reset();
      m_menu.SelectPage(PageMain);
      break;
    case PageMoreGraphics:
      // One level up only: a second "Done" then leads from the graphics page to the settings.
      m_menu.SelectPage(PageGraphics);
      break;
    case PageNetwork:
      m_menu.SelectPage(PageMain);
      break;
    case PageHost:
      m_menu.SelectPage(PageNetwork);
      break;
    case PageClient:
      m_menu.SelectPage(PageGameMenu);
      break;
    // The main, game menu and quit pages have no "Done" or "Cancel" item and stay where they are.
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Game::StartQuickPlay: a local game with the current settings, through the loading page.
void Game::StartQuickPlay() {
  m_turnTimer = 0.0f;
  // Zeroed before the state change, so loading starts from step 0.
  m_loadStep = 0;
  SetState(StateLoading);
  ClearConsoleMessages();
  m_attractBattle = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::ApplyDetailPreset: Detail decides the effect flags; Draw Smoke is kept only by "Simple" and "High".
void Game::ApplyDetailPreset() {
  ResetTipsWhenIdle();
  switch (m_detail) {
    case 1:
      m_weatherOn = 0;
      m_debrisOn = 1;
      m_trailsOn = 0;
      m_flaresOn = 1;
      m_craterDebris = 1;
      m_craterCrackle = 0;
      g_smoothSprites = false;
      break;
    case 2:
      m_weatherOn = 1;
      m_debrisOn = 1;
      m_trailsOn = 1;
      m_flaresOn = 1;
      m_craterDebris = 1;
      m_craterCrackle = 1;
      g_smoothSprites = true;
      break;
    // Catches 0 and 3, and any value outside the list as well.
    default:   // "Old School" and "Wargame"
      m_weatherOn = 0;
      m_debrisOn = 0;
      m_trailsOn = 0;
      // The other two cases leave this flag alone, so going from "Old School" to "High" does not
      // bring the smoke back; the player has to switch it on again.
      m_drawSmoke = 0;
      m_flaresOn = 0;
      m_craterDebris = 0;
      m_craterCrackle = 0;
      g_smoothSprites = false;
      break;
  }
}

void Game::ResetTipsWhenIdle() {
  // An open help popup keeps its stage, even though this runs after every accepted command.
  if (m_showTips && m_helpPopups.Count() == 0) m_tipStage = 0;
}
