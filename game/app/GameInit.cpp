// The deferred initialisation: everything that needs the window and g_screen, run once on the second frame while
// the splash is on screen. Fonts, controls, weapon and GUI bitmaps, the menu tree, sound, chat phrases and key
// names; the held log lines are written out at the end.
#include <cstdio>

#include "engine/core/MathTables.h"
#include "engine/core/TextTable.h"
#include "engine/graphics/LoadImage.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/PlatformHelpers.h"
#include "engine/platform/RegKey.h"
#include "engine/platform/TextLoader.h"
#include "game/app/Game.h"

namespace {

// Carries the game from an open window to StateReady in one fixed sequence. Game::LoadFonts, the
// weapon bitmaps and the rocket plume are required: a failure in one of them makes GameInit return
// false before the state is changed to ready. The remaining images and the chat phrases are loaded
// without a check, so their members can stay null or empty. m_stepTimer is reset ahead of each
// timed step, while a separate timer covers the whole run. The constant tables supply font files
// by column and default players by slot number.
const int kFontOutOfMemory = 7480;
const char kOutOfMemory[] = "Out of memory.\r\nError code 0x%05d.";

// Font files by screen width: below 240, 240 to 479, 480 and more; then the hi-res replacements (null: none).
const char* const kFontFiles[9][4] = {
    {"fonts\\UPF Silkscreen ReMix 8 outlined.bmp", "fonts\\Arial Black 16 outlined.bmp",
     "fonts\\BazoukSSK 28 bold outlined.bmp", nullptr},
    {"fonts\\UPF Silkscreen ReMix 8 white.bmp", "fonts\\Arial 14.bmp", "fonts\\BeijingSSK 16.bmp",
     "fonts\\BeijingSSK 20.bmp"},
    {"fonts\\UPF Silkscreen ReMix 8 outlined.bmp", "fonts\\Arial 14 outlined.bmp", "fonts\\BeijingSSK 16 outlined.bmp",
     "fonts\\BeijingSSK 20 outlined.bmp"},
    {"fonts\\Trebuchet MS 9 bold.bmp", "fonts\\Microsoft Sans Serif 14.bmp", "fonts\\Microsoft Sans Serif 12.bmp",
     "fonts\\Microsoft Sans Serif 18.bmp"},
    {"fonts\\Verdana 10 bold outlined.bmp", "fonts\\Microsoft Sans Serif 14.bmp", "fonts\\fire.bmp",
     "fonts\\Trebuchet MS 9 bold.bmp"},
    {"fonts\\UPF Silkscreen ReMix 8 black.bmp", "fonts\\Microsoft Sans Serif 14.bmp", "fonts\\Trebuchet MS 18.bmp",
     nullptr},
    {"fonts\\UPF Silkscreen ReMix 8 black.bmp", "fonts\\UPF Silkscreen ReMix 8.bmp", "fonts\\UPF Silkscreen ReMix 8.bmp",
     nullptr},
    {"fonts\\UPF Silkscreen ReMix 8 outlined.bmp", "fonts\\UPF Silkscreen ReMix 8 outlined.bmp",
     "fonts\\UPF Silkscreen ReMix 8 outlined.bmp", nullptr},
    {"fonts\\UPF Silkscreen ReMix 8 outlined.bmp", "fonts\\UPF Silkscreen ReMix 8 outlined.bmp",
     "fonts\\Verdana 10 bold outlined.bmp", nullptr},
};

// Both tables are indexed by slot number modulo 8, so a ninth player would get the first name and
// colour again. Keep the two the same length.
const char* const kCallsigns[8] = {"Spider", "Ice", "Zoltar", "Keen", "Rex", "Flash", "Mavrick", "Bob"};
const uint16_t kPlayerColours[8] = {0xF800, 0xFFE0, 0xFC00, 0xFFFF, 0xFE40, 0xBC28, 0xBDD8, 0xF051};

// Splits a loaded phrase file into its lines; a file that does not load leaves the list empty.
void LoadPhrases(const char* name, const char* pakPath, StringArray* out) {
  char* text = nullptr;
  // A null text counts as a failed load even when the result code is good. Past this point the
  // buffer belongs to this function, which releases it after the split.
  if (LoadTextFile(name, &text, pakPath) < 0 || !text) return;
  SplitString(text, "\r\n", out);
  delete[] text;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Game::LoadFonts: the nine fonts for the screen width (the hi-res set replacing some), with their spacing; false
// after the report when one cannot be loaded.
bool Game::LoadFonts() {
  const int width = m_screenWidth;
  // Picks the column of kFontFiles: a width of 176 gives 0, 320 gives 1, and exactly 480 already
  // gives 2.
  const int column = width < 240 ? 0 : (width < 480 ? 1 : 2);
  for (int i = 0; i < 9; ++i) {
    const char* file = kFontFiles[i][column];
    // Only rows 1 to 4 have a hi-res file; the other fonts keep the one chosen by width.
    if (m_hiRes && kFontFiles[i][3]) file = kFontFiles[i][3];
    BitmapFont& font = m_fonts[i];
    host::HRESULT hr = LoadImage(file, &font, m_dataPath.c_str());
    // The glyph table is built only once the image has loaded. If the image loads but its glyphs
    // cannot be found, hr is still a success code, so the message naming the file is the one
    // reported.
    if (hr < 0 || !font.BuildGlyphTable()) {
      if (hr == host::E_OUTOFMEMORY)
        ReportError(kOutOfMemory, kFontOutOfMemory);
      else
        ReportError("Could not load font file %s.", file);
      return false;
    }
    // Common starting values for all nine fonts. The adjustments below must stay after the loop,
    // which would otherwise overwrite them.
    font.SetLetterSpacing(1);
    font.SetTarget(&g_screen);
  }
  m_fonts[7].SetLetterSpacing(-1);
  m_fonts[7].SetLineSpacing(-2);
  if (width < 240) m_fonts[3].SetLineSpacing(-3);
  // Font 2 gets the same spacing in both branches; the wider screens additionally tighten the
  // lines of fonts 0, 4 and 5, while the narrow ones tighten the letters of font 0.
  if (width < 480) {
    m_fonts[0].SetLetterSpacing(-1);
    m_fonts[2].SetLetterSpacing(-1);
    m_fonts[2].SetLineSpacing(-1);
  } else {
    m_fonts[0].SetLineSpacing(-2);
    m_fonts[2].SetLineSpacing(-1);
    m_fonts[2].SetLetterSpacing(-1);
    m_fonts[5].SetLineSpacing(-3);
    m_fonts[4].SetLineSpacing(-10);
  }
  // Comes last because it overrides the width-based values: the line spacing of font 2 goes from
  // -1 to -4 here.
  if (m_hiRes) {
    m_fonts[2].SetLineSpacing(-4);
    m_fonts[2].SetLetterSpacing(-1);
    m_fonts[1].SetLineSpacing(-2);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Game::GameInit: false ends the program; what could not be had is then the error box shown at exit.
bool Game::GameInit() {
  // The on-screen keyboard is assumed to be needed. Only a non-zero HasKeyboard value turns it
  // off, so a registry key that cannot be opened leaves it on.
  m_needKeyboard = 1;
  {
    RegKey shell;
    if (shell.Open(host::HKEY_CURRENT_USER, "Software\\Microsoft\\Shell", host::KEY_ALL_ACCESS) ==
        host::ERROR_SUCCESS) {
      uint32_t hasKeyboard = 0;
      shell.QueryDword("HasKeyboard", &hasKeyboard);
      LogPrintf("HasKeyboard %d\n", (int)hasKeyboard);
      m_needKeyboard = hasKeyboard == 0 ? 1 : 0;
    }
  }

  SetState(StateStartup);
  HighResTimer total;
  m_stepTimer.Reset();

  MemoryUsedSinceStart();
  // Only the upper ends are limited: 25 rounds become 10 and 5 battles become 3, while smaller
  // values pass unchanged.
  if (m_rounds > 10) m_rounds = 10;
  if (m_battles > 3) m_battles = 3;
  LogPrintf("Data integrity check %.2fs.\n", (double)m_stepTimer.ElapsedSeconds());

  m_stepTimer.Reset();
  InitMathTables();
  LogPrintf("Initialized lookup tables %.2fs.\n", (double)m_stepTimer.ElapsedSeconds());

  // Emptied first so that the list holds exactly these four names. The order matters, since the
  // default players below pick their model by index.
  m_tankModels.Free();
  m_tankModels.Append(String("MA1"));
  m_tankModels.Append(String("Green"));
  m_tankModels.Append(String("TRZQ"));
  m_tankModels.Append(String("Kabolter"));

  // Starts at the present count, so players already in the list are kept and only the slots still
  // free up to m_maxHumans get defaults.
  for (int i = m_players.Count(); i < m_maxHumans; ++i) {
    char name[32];
    snprintf(name, sizeof(name), "%s", kCallsigns[i % 8]);
    // The first slot prefers the name from DefaultPlayerName and falls back to the callsign when
    // that is empty. Names are cut to 31 characters by the buffer.
    if (i == 0) {
      String owner;
      DefaultPlayerName(owner);
      if (!owner.IsEmpty()) snprintf(name, sizeof(name), "%s", owner.c_str());
    }
    // Entry 0 is never handed out as a default. With four models the index is 1 + i % 3, so slots
    // 0, 1, 2 and 3 get Green, TRZQ, Kabolter and Green again.
    const String& model = m_tankModels[1 + i % (m_tankModels.Count() - 1)];
    m_players.Set(String(name), model, kPlayerColours[i % 8], m_maxHumans);
  }

  m_stepTimer.Reset();
  if (!LoadFonts()) return false;
  LogPrintf("Loaded fonts %.2fs.\n", (double)m_stepTimer.ElapsedSeconds());

  // The defaults go in first, so there is a usable map when no saved one can be loaded.
  SetDefaultControls();
  if (LoadSaveControls(false)) {
    if (m_logging) LogPrintf("Loaded control map.\n");
  } else if (m_logging) {
    LogPrintf("Using default controls.\n");
  }

  m_stepTimer.Reset();
  if (!LoadWeaponBitmaps()) {
    if (m_logging) LogPrintf("Failed to load weapons and effects data.\n");
    return false;
  }
  LogPrintf("Loaded weapons data %.2fs.\n", (double)m_stepTimer.ElapsedSeconds());

  m_stepTimer.Reset();
  m_menu.SetCallback(MenuCallback, this, nullptr);
  BuildMenuPages();
  LogPrintf("Initialized menu system %.2fs.\n", (double)m_stepTimer.ElapsedSeconds());
  BuildQuitPage();

  Surface* plume = nullptr;
  if (!AcquireImage("gui\\rocket plume.bmp", &plume) || !plume) {
    ReportError("Could not load required bitmap file.");
    return false;
  }
  m_trails.SetPlumeBitmap(plume);
  // The playing field ends where the HUD begins. On a 240 by 320 screen with a HUD of 32 it is
  // 288, so trails are kept within -10, -160, 250, 298 and flares within -200, -200, 440, 488.
  const int fieldBottom = m_screenHeight - m_hudHeight;
  m_trails.SetBounds(-10, -(m_screenHeight / 2), m_screenWidth + 10, fieldBottom + 10);
  m_trails.Clear();
  m_flares.SetBounds(-200, -200, m_screenWidth + 200, fieldBottom + 200);
  m_flares.Clear();

  RestartSound();
  LoadNotchBitmaps();

  AcquireImage("gui\\weapons depot.jpg", &m_depotPanel);
  AcquireImage("gui\\arrow.bmp", &m_arrowBitmap);
  AcquireImage("gui\\target turret.bmp", &m_targetBitmap);
  AcquireImage("gui\\crate parachute.bmp", &m_parachuteBitmap);
  AcquireImage("gui\\crate.bmp", &m_crateBitmap);
  AcquireImage("gui\\jet.bmp", &m_jetBitmap);
  AcquireImage("weapons\\mine.bmp", &m_mineBitmap);

  // Loose files are allowed just for the phrase lists; the previous setting is put back afterwards
  // so that later loads are not affected.
  const bool looseWasOn = SetLooseFileSourceEnabled(true);
  LoadPhrases("chat death.txt", m_dataPath.c_str(), &m_deathPhrases);
  LoadPhrases("chat taunt.txt", m_dataPath.c_str(), &m_taunts);
  LoadPhrases("chat post fire.txt", m_dataPath.c_str(), &m_postFirePhrases);
  SetLooseFileSourceEnabled(looseWasOn);

  LogPrintf("Init total %.2fs.\n", (double)total.ElapsedSeconds());
  // Switching buffering off writes out the lines held so far, including the total just logged;
  // switching it on again holds the following ones.
  g_log.SetBuffering(false);
  g_log.SetBuffering(true);

  const host::GXKeyList& keys = DefaultKeys();
  // Old names are dropped before the list is rebuilt. The device's own key codes are named first,
  // then the fixed codes, and a code may occur in both groups.
  m_controls.ClearKeyNames();
  m_controls.AddKeyName(-1, "Unassigned");
  m_controls.AddKeyName(keys.start.vk, "Dir pad");
  m_controls.AddKeyName(keys.left.vk, "Left");
  m_controls.AddKeyName(keys.up.vk, "Up");
  m_controls.AddKeyName(keys.right.vk, "Right");
  m_controls.AddKeyName(keys.down.vk, "Down");
  m_controls.AddKeyName(keys.a.vk, "Key A");
  m_controls.AddKeyName(keys.b.vk, "Key B");
  m_controls.AddKeyName(keys.c.vk, "Key C");
  static const struct {
    int32_t code;
    const char* name;
  } kFixedNames[] = {{0xC1, "Button 1"}, {0xC2, "Button 2"}, {0xC3, "Button 3"}, {0xC4, "Button 4"},
                     {0xC5, "Button 5"}, {0x86, "Dir pad"},  {0x25, "Left"},     {0x26, "Up"},
                     {0x27, "Right"},    {0x28, "Down"},     {0x2E, "Delete"},   {0x22, "Page Down"},
                     {0x20, "Space"},    {0x0D, "Enter"},    {0x1B, "Escape"},   {0x08, "Backspace"},
                     {0x09, "Tab"},      {0x14, "Capslock"}, {0x10, "Shift"},    {0x11, "Control"}};
  for (const auto& entry : kFixedNames) m_controls.AddKeyName(entry.code, entry.name);
  // Codes 0x70 to 0x7B become F1 to F12; the longest name needs four of the eight bytes.
  for (int f = 0; f < 12; ++f) {
    char name[8];
    snprintf(name, sizeof(name), "F%d", f + 1);
    m_controls.AddKeyName(0x70 + f, name);
  }

  // Reached only when every required load has succeeded, so a start that fails is not counted.
  m_launchCount++;
  SetState(StateReady);
  return true;
}
