// The loading page: "Loading..." goes on screen first, the next frame loads what a game needs (HUD pictures, pop-up
// skin, sounds, music, weapon icons), creates the players and enters the battle or the network lobby.
#include "engine/core/Random.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/platform/PlatformHelpers.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"
#include "host/HostFiles.h"

namespace {

const char* const kHudFiles[8] = {
    "gui\\guiFireBig.bmp", "gui\\guiAngleBig.bmp", "gui\\guiTextBg.bmp", "gui\\guiAnglePointerBig.bmp",
    "gui\\guiSlate.bmp",   "gui\\guiButton.bmp",   "gui\\move control.bmp", "gui\\angle bg.bmp"};
const char* const kHudFilesHiRes[8] = {
    "gui\\guiFireBig.bmp",  "gui\\guiAngleBig.bmp", "gui\\guiTextBgBig.bmp", "gui\\guiAnglePointerBig.bmp",
    "gui\\guiSlateBig.bmp", "gui\\guiButtonBig.bmp", "gui\\move control.bmp", "gui\\angle bgBig.bmp"};

const char* const kPlaylist[10] = {
    "lumenfrass - vellowmere - 01 - feline.mp3",
    "lumenfrass - vellowmere - 02 - dance of the butterfly.mp3",
    "lumenfrass - vellowmere - 03 - karota.mp3",
    "lumenfrass - vellowmere - 04 - bugeater.mp3",
    "lumenfrass - vellowmere - 05 - vellowmere.mp3",
    "lumenfrass - vellowmere - 06 - clarion.mp3",
    "lumenfrass - vellowmere - 07 - rust.mp3",
    "lumenfrass - vellowmere - 08 - into the wild blue monster.mp3",
    "lumenfrass - vellowmere - 10 - anubis.claws.mp3",
    "lumenfrass - vellowmere - 11 - rise of sol.mp3"};
const char* const kModules[3] = {"Into the Wild Blue Monster.it", "Anubis Claws.it", "Rust.it"};

const char* const kPreloaded[] = {
    "gui\\angle bg.bmp",    "gui\\arrow.bmp",        "gui\\guiAngleBig.bmp",   "gui\\guiAnglePointerBig.bmp",
    "gui\\guiButton.bmp",   "gui\\guiFireBig.bmp",   "gui\\guiSlate.bmp",      "gui\\guiTextBg.bmp",
    "gui\\move control.bmp", "gui\\rocket plume.bmp", "gui\\smoke.bmp",        "gui\\square target.bmp",
    "gui\\target turret.bmp", "bursts\\circle.bmp",  "bursts\\delta.bmp",      "bursts\\hexagon.bmp",
    "bursts\\octagon.bmp",  "bursts\\pentagon.bmp",  "bursts\\ring.bmp",       "bursts\\star1.bmp",
    "bursts\\star2.bmp"};

const char* const kSkinFiles[4] = {"gui\\zeon\\dialog.bmp", "gui\\zeon\\button.bmp", "gui\\zeon\\tt arrow up.bmp",
                                   "gui\\zeon\\tt arrow down.bmp"};

const int kWindPerGame = 0;

// A picture from the image cache without reporting a failure: the loading decides what a missing one means.
Surface* Fetch(const char* name, const char* dataPath) {
  void* handle = nullptr;
  return g_imageCache.Acquire(name, &handle, dataPath) >= 0 ? (Surface*)handle : nullptr;
}

} // namespace

// ================
// Game::LoadingScreen
// ================
void Game::LoadingScreen() {
  g_screen.Fill(0x0000);
  BitmapFont& font = m_fonts[0];
  if (m_loadStep == 0) {
    if (font.GlyphCount() > 0)
      font.DrawText(&g_screen, m_screenWidth / 2, (m_screenHeight - font.LineHeight()) / 2, TextCentre,
                    "Loading...");
    m_loadStep = 1;
    return;
  }
  if (m_loadStep == 1) {
    LoadGameAssets();
    m_loadStep = 2;
  }
  if (m_loadStep != 2)
    return;
  if (!m_networkGame) {
    AddPlayers();
    ResetMatch();
    StartRound();
  } else if (!m_isServer) {
    String name, model;
    RosterPlayer(0, &name, &model);
    SendJoinRequest(name.c_str(), model.c_str());
  } else {
    AddPlayers();
  }
  m_loadStep = 3;
  SetState(m_networkGame ? StateNetworkLobby : StateBattle);
}

// ================
// Game::LoadHudBitmaps
// The first picture that cannot be had is reported and ends the loading; the HUD draws plain cells without it.
// ================
bool Game::LoadHudBitmaps() {
  for (int i = 0; i < 8; ++i)
    m_hudBitmaps[i] = nullptr;
  for (int i = 0; i < 8; ++i) {
    const char* name = m_hiRes ? kHudFilesHiRes[i] : kHudFiles[i];
    m_hudBitmaps[i] = Fetch(name, m_dataPath.c_str());
    if (!m_hudBitmaps[i]) {
      ReportError("Failed to load %s.\n", name);
      return false;
    }
  }
  return true;
}

// ================
// Game::LoadPopupSkin
// The balloons of the help tips, the battlefield and the depot; false, silently, when a picture is missing.
// ================
bool Game::LoadPopupSkin() {
  for (int i = 0; i < 4; ++i) {
    m_popupSkin[i] = Fetch(kSkinFiles[i], m_dataPath.c_str());
    if (!m_popupSkin[i])
      return false;
  }
  PopupMessages* queues[3] = {&m_helpPopups, &m_worldPopups, &m_depotPopups};
  for (PopupMessages* popups : queues) {
    popups->Clear();
    popups->SetSkin(&m_fonts[3], m_popupSkin[0], m_popupSkin[1], m_popupSkin[2], m_popupSkin[3], 80, 400, 10,
                    nullptr);
  }
  return true;
}

// ================
// Game::LoadGameAssets
// A missing HUD picture ends the loading (the HUD then does without it); a missing pop-up skin skips the rest.
// ================
void Game::LoadGameAssets() {
  for (Shot* shot : m_shots)
    delete shot;
  m_shots.Free();
  for (Tank* tank : m_tanks)
    delete tank;
  m_tanks.Free();
  // Nothing may keep pointing at the tanks just deleted.
  m_localTank = nullptr;
  m_winner = nullptr;
  m_firingTank = nullptr;
  m_currentTank = -1;
  m_roundNumber = 1;
  m_battleNumber = 1;
  m_matchMinPlayers = m_minPlayers;
  m_matchMaxPlayers = m_maxPlayers;

  if (!LoadHudBitmaps())
    return;
  m_floatingNumbers.Setup(&m_fonts[2], 0.0f, -0.6f, 0);
  m_weaponSelector.SetColours(0x0100, 0x0400, 0x0600);
  if (m_rounds > 10)
    m_rounds = 10;
  if (m_battles > 3)
    m_battles = 3;
  if (!LoadPopupSkin())
    return;
  if (m_windStrength != 0 && m_windChange == kWindPerGame)
    ChangeWind(false, 0.0f);
  if (m_soundOn)
    PreloadSounds();
  if (m_musicOn) {
    String first;
    ExecutablePath(first, "music\\lumenfrass - vellowmere - 01 - feline.mp3");
    if (host::FileExists(first.c_str()))
      PlayMusic(kPlaylist[Rand() % 10], true);
    else
      PlayMusic(kModules[Rand() % 3], true);
  }
  for (WeaponDef* weapon : m_weapons)
    LoadWeaponIcon(weapon, 12);
  for (const char* name : kPreloaded)
    Fetch(name, m_dataPath.c_str());
}
