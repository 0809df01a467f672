// The menu tree: every page of the one options menu, in page order, with value items bound to the settings
// fields. Pages change only through Game::OnMenuCommand, so the tree has no page links.
#include "game/app/Game.h"
#include "game/app/MenuPages.h"

namespace {

// Builds the option pages and binds their value items straight to the fields of Game. PageBuilder
// turns each call into an OptionItemRecord with type, field, range and format, and adds it to the
// page added last, so the order of calls decides both layout and page numbers. BuildMenuPages has
// to run first and BuildQuitPage after it for the numbers to agree with MenuPages.h. Later,
// MenuCallback carries menu events to Game::OnMenuCommand, which knows items by title alone; the
// titles here and the literals there have to stay the same.
const char* const kScreenNames[] = {"Landscape1", "Landscape2", "Portrait", "Inverted"};
// The position is the value ApplyDetailPreset switches on: 1 is "Simple", 2 is "High", and 0 and 3
// share its default case. Reordering the names would change what each one does.
const char* const kDetailNames[] = {"Old School", "Simple", "High", "Wargame"};
const char* const kLandTypeNames[] = {"Flat", "Hill", "Gulley", "Plateau", "Slope", "Random"};
// Ten names for the values 1 to 10. This is the one list here whose range does not start at 0.
const char* const kDifficultyNames[] = {"1. Easiest", "2. Very Easy", "3. Easy", "4. Moderate", "5. Fun",
                                        "6. Challenging", "7. Hard", "8. Very Hard", "9. Mastery", "10. Elite"};
const char* const kWindNames[] = {"Disabled", "Low", "Medium", "High"};
const char* const kWindChangeNames[] = {"Per game", "After round", "After shot", "Anytime"};
const char* const kExplosionNames[] = {"Small", "Normal", "Large", "Massive"};
// The field holds the position, not the rate itself: "22050 Hz" is stored as 3.
const char* const kRateNames[] = {"8000 Hz", "11025 Hz", "16000 Hz", "22050 Hz", "32000 Hz", "44100 Hz"};
const char* const kGameTypeNames[] = {"Rounds", "Deathmatch"};
const char* const kLandSizeNames[] = {"1 Screen", "2x", "3x", "4x", "5x"};
const char* const kDemoNames[] = {"Off", "Normal", "Fast Test"};
const char* const kBuyTimeNames[] = {"Anytime", "Round", "Start", "Automatic"};
const char* const kKickbackNames[] = {"Off", "Low", "Normal", "High"};
const char* const kPlayerSizeNames[] = {"Small", "Normal", "Large"};

// Adds items to the last page of the menu, one call per item.
class PageBuilder {
public:
  // Keeps a reference, so the menu has to outlive the builder. Both users create it as a local
  // over m_menu.
  explicit PageBuilder(OptionsMenu& menu) : m_menu(menu) {}

  // Every item call after this one lands on the new page, until the next Page call.
  void Page(const char* title, const char* description) { m_menu.AddPage(String(title), String(description)); }

  // No field is bound, so an action does nothing by itself; its effect comes from the branch for
  // its title in OnMenuCommand.
  void Action(const char* name, const char* help) {
    OptionItemRecord r = Record(name, help, OptionAction, nullptr);
    r.format = "%d";
    r.step = 1.0f;
    m_menu.AddItem(r);
  }
  // The field is a single byte. It needs no Range call, as there are only two values to switch
  // between.
  void Toggle(const char* name, uint8_t* field, const char* help) {
    m_menu.AddItem(Record(name, help, OptionToggle, field));
  }
  // The limits are stored as floats, which hold whole numbers of this size exactly; the largest
  // here is 10000. The format has to take an int: "%d%%" shows 70 as "70%".
  void Int(const char* name, int32_t* field, int minimum, int maximum, int step, const char* format,
           const char* help) {
    OptionItemRecord r = Record(name, help, OptionInt, field);
    Range(r, (float)minimum, (float)maximum, (float)step);
    r.format = format;
    m_menu.AddItem(r);
  }
  // The format has to take a floating-point value: "X %.0f" shows 10 as "X 10".
  void Float(const char* name, float* field, float minimum, float maximum, float step, const char* format,
             const char* help) {
    OptionItemRecord r = Record(name, help, OptionFloat, field);
    Range(r, minimum, maximum, step);
    r.format = format;
    m_menu.AddItem(r);
  }
  // Both limits are values the item can take, so 0 to 3 needs four names; a larger maximum without
  // more names would read past the table. The tables are static, so the pointer to them stays
  // valid after building.
  void List(const char* name, int32_t* field, int minimum, int maximum, const char* const* names,
            const char* help) {
    OptionItemRecord r = Record(name, help, OptionList, field);
    Range(r, (float)minimum, (float)maximum, 1.0f);
    r.valueNames = names;
    m_menu.AddItem(r);
  }

private:
  // The field loses its type here, and only the type value beside it tells how to read it. The
  // typed methods above keep the two in step; a wrong pair made here would still compile.
  static OptionItemRecord Record(const char* name, const char* help, OptionType type, void* field) {
    OptionItemRecord r;
    r.name = name;
    r.help = help;
    r.type = type;
    r.field = field;
    return r;
  }
  static void Range(OptionItemRecord& r, float minimum, float maximum, float step) {
    r.minimum = minimum;
    r.maximum = maximum;
    r.step = step;
  }

  OptionsMenu& m_menu;
};

} // namespace

// A plain function with an untyped context, which has to be the Game itself, since the cast checks
// nothing. A null context drops the event.
void MenuCallback(OptionsMenu* menu, void* context, int32_t code, const String& pageTitle, const String& pageHelp,
                  OptionItem* item) {
  if (context) static_cast<Game*>(context)->OnMenuCommand(menu, code, pageTitle, pageHelp, item);
}

// Goes straight to the menu, so neither the title branches nor the Detail preset run.
void Game::SelectMenuPage(int page) { m_menu.SelectPage(page); }

// ---------------------------------------------------------------------------------------------------------------
// Game::BuildMenuPages: pages 0 to 13. Items shared by several pages are bound to the same fields.
void Game::BuildMenuPages() {
  // The order of the Page calls below is the numbering of MenuPages.h, from PageMain as 0 to
  // PageClient as 13. A page put in the middle shifts all later ones, and the commands would then
  // open the wrong pages unless the enum moves with them.
  PageBuilder b(m_menu);
  // Read once, while the pages are built: the back buffer has to exist by then, or both "Screen"
  // items are left out.
  const bool rotatable = BackBuffer() != nullptr;

  b.Page("Main Menu", "The main menu");
  b.Action("Play", "Jump right in and start blasting away");
  b.Action("Quick Play", "Play with your last config");
  b.Action("High Scores", "View the top players by score");
  b.Action("Settings", "Adjust the game settings");
  b.Action("About", "Details about the game");
  b.Action("Exit", "Run like a coward");

  b.Page("Settings", "Adjust game settings");
  b.Action("Economy Options", "Adjust economic settings");
  b.Action("Tank Options", "Adjust tank settings");
  b.Action("Gameplay Options", "Adjust gameplay settings");
  b.Action("Graphics Options", "Adjust graphics settings");
  b.Action("Audio Options", "In game razzle dazzle soundfecta");
  // Only the way in is left out; the "Game Content" page itself is still added below, so the later
  // page numbers do not move.
  if (!m_noTouch) b.Action("Game Content", "Enable specific weapons and landscapes");
  b.Action("Customize Controls", "Define custom buttons for game actions");
  b.Action("Customize Players", "Define custom names and colors (quits current game)");
  b.Action("Network Game", "*** BETA - MAY CRASH ***");
  b.Action("Done", "Return to the main menu");

  b.Page("Game Menu", "The in game menu");
  b.Action("Resume", "Continue playing the game in progress");
  b.Action("Minimize", "Pause the game in progress and minimize");
  b.Action("Settings", "Adjust the game settings");
  b.Action("Show Help", "Show the in game help tutorial");
  b.Action("Quit", "Quit and return to the main menu");

  b.Page("Graphics Options", "Adjust graphics settings");
  // Leaving the item out moves the ones after it up, which does no harm to the commands, as they
  // go by title and not by position.
  if (rotatable) b.List("Screen", &m_screenMode, 0, 3, kScreenNames, "Change the screen rotation");
  b.Toggle("Tracking", &m_tracking, "Draws a notch for off screen shots");
  b.Toggle("Draw Smoke", &m_drawSmoke, "Draws smoking plumes on ground");
  b.List("Detail", &m_detail, 0, 3, kDetailNames, "Lower detail for smoother gameplay");
  // The cast hands the flag over as a byte, which counts on the field being one byte wide.
  b.Toggle("High Contrast", (uint8_t*)&m_highContrast, "Outlines objects with white");
  b.List("Land Type", &m_landType, 0, 5, kLandTypeNames, "Select different landscapes");
  b.Toggle("Show AI Stats", &m_showAiStats, "Show the computer's stats");
  b.Toggle("Show Team Color", &m_showTeamColor, "Display each tanks name and team color");
  b.Toggle("Small Buy Fonts", &m_smallBuyFonts, "Use a smaller font on the buy menu");
  b.Toggle("Power Save", &m_powerSave, "The game idles to lower power usage");
  b.Action("More Graphics Options", "Adjust graphics settings");
  b.Action("Done", "Return to the settings menu");

  b.Page("Gameplay Options", "Adjust gameplay settings");
  // "Battles" and "Rounds" come again on the "Play" page with limits written out a second time.
  // Keep the copies equal, so that a value set on one page is within range on the other.
  b.Int("Battles", &m_battles, 1, 3, 1, "%d", "How many battles per Deathmatch");
  b.Int("Rounds", &m_rounds, 1, 10, 1, "%d", "How many rounds in a Point game");
  b.List("Difficulty", &m_difficulty, 1, 10, kDifficultyNames, "How badly the computer will dominate you");
  b.List("Wind", &m_windStrength, 0, 3, kWindNames, "How the wind affects the trajectories");
  b.List("Change Wind", &m_windChange, 0, 3, kWindChangeNames, "Defines when the wind changes direction");
  // A change also runs UpdateExplosionScale, found by this title.
  b.List("Explosion Size", &m_explosionSize, 0, 3, kExplosionNames, "How big the explosions are.");
  b.Toggle("Variance", &m_variance, "All weapons have a different random variance when shot");
  b.Toggle("Utility Turn", &m_utilityTurn, "If a utility item use counts as turn");
  b.Toggle("Randomize Turns", &m_randomizeTurns, "Randomly assings the turn order each battle");
  // Steps of 10 give eleven settings, from 0 to 100.
  b.Int("Crates", &m_crates, 0, 100, 10, "%d", "Chance to drop a crate each round");
  b.Float("Update Scale", &m_updateScale, 1.0f, 20.0f, 1.0f, "X %.0f",
          "The speed at which the game is animated (default 10)");
  b.Action("Done", "Return to the settings menu");

  b.Page("Audio Options", "Adjust sound and music settings");
  b.Toggle("Sound", &m_soundOn, "Toggle sound effects on and off");
  b.Toggle("Music", &m_musicOn, "Toggle music on and off");
  b.Int("Sound Volume", &m_soundVolume, 0, 100, 10, "%d%%", "Sound effects volume");
  b.Int("Music Volume", &m_musicVolume, 0, 100, 10, "%d%%", "Music soundtrack volume");
  b.Toggle("Stereo", &m_stereo, "Enable stereo sound");
  b.List("Playback Rate", &m_playbackRate, 0, 5, kRateNames, "Sound playback sampling frequency rate");
  b.Action("Done", "Return to the settings menu");

  b.Page("Play", "");
  b.Action("Start Game", "Start the game");
  // The player limits are copied into the items now, so m_maxHumans and m_maxComputers have to be
  // set before the pages are built; a later change does not move these limits.
  b.Int("Humans", &m_humans, 0, m_maxHumans, 1, "%d", "Number of human players");
  b.Int("Computers", &m_computers, 0, m_maxComputers, 1, "%d", "Number of computer AI players");
  b.Int("Tanks", &m_tanksPerTeam, 1, 5, 1, "%d", "Number of tanks per player's team");
  b.List("Game Type", &m_gameType, 0, 1, kGameTypeNames, "What type of battle");
  b.Int("Battles", &m_battles, 1, 3, 1, "%d", "How many battles per Deathmatch");
  b.Int("Rounds", &m_rounds, 1, 10, 1, "%d", "How many rounds in a Point game");
  b.List("Land Size", &m_landSize, 0, 4, kLandSizeNames, "How large the battle landscape is");
  b.List("Difficulty", &m_difficulty, 1, 10, kDifficultyNames, "How badly the computer will dominate you");
  b.List("Wind", &m_windStrength, 0, 3, kWindNames, "How the wind affects the trajectories");
  // Takes the same branch as "Done": LeaveMenuPage changes the page but puts no setting back, so
  // values changed on this page stay changed.
  b.Action("Cancel", "Return to the main menu");

  // Has the same title as page 3. The page number tells them apart, and "More Graphics Options"
  // leads to this one.
  b.Page("Graphics Options", "Adjust graphics settings");
  b.Toggle("Show Turn", &m_showTurn, "Display an arrow when its your turn");
  b.Toggle("Show Blast Circles", &m_showBlastCircles, "Display bounds of explosions");
  b.Toggle("Show Points", &m_showPoints, "Display damage points for each shot");
  b.Toggle("Show Power", &m_showPower, "Display power bars for each tank");
  b.Toggle("Show Tank Stats", &m_showTankStats, "Display stats of each tank");
  b.Toggle("Auto Scroll", &m_autoScroll, "Automatically scrolls during game events");
  b.Toggle("Show Last Aim", &m_showLastAim, "Show last power and angle position");
  b.Toggle("Text Static", &m_textStatic, "Staticizes text on blasts");
  // A change also invalidates the screen cache.
  b.Toggle("Optimized Drawing", &m_optimizedDrawing, "Enable for faster drawing on most devices");
  b.Toggle("Show Framerate", &m_showFramerate, "Display frames rendered per second");
  b.List("Demo Mode", &m_demoMode, 0, 2, kDemoNames, "Game automatically plays itself");
  b.Action("Done", "Return to the settings menu");

  b.Page("Game Content", "Enable specific weapons and landscapes");
  // This and the next action leave the menu pages for a game state of their own instead of
  // selecting a page.
  b.Action("Weapons", "Enable only the weapons you want (quits current game)");
  b.Action("Landscapes", "Enable only the landscapes you want (quits current game)");
  b.Action("Done", "Return to the settings menu");

  b.Page("Economy Options", "Adjust economic settings");
  b.List("Buy Time", &m_buyTime, 0, 3, kBuyTimeNames,
         "When players are allowed to buy, set to automatic for randomly assigned weapons");
  // Steps of 500 from 0 make 21 settings; the default of 3000 named in the help is the sixth step
  // up.
  b.Float("Credit Start", &m_creditStart, 0.0f, 10000.0f, 500.0f, "%.0f",
          "Credits given to each player at match start (default 3000)");
  b.Float("Credit Round", &m_creditRound, 0.0f, 10000.0f, 500.0f, "%.0f",
          "Credits given to each player each round (default 1000)");
  b.Float("Credit Turn", &m_creditTurn, 0.0f, 10000.0f, 500.0f, "%.0f",
          "Credits given to each player per turn (default 0)");
  b.Float("Credit Kill", &m_creditKill, 0.0f, 10000.0f, 500.0f, "%.0f",
          "Credits given to each player per kill (default 500)");
  // Counted per point of damage, hence the finer step and the lower limit than the other credits
  // have.
  b.Float("Credit Damage", &m_creditDamage, 0.0f, 100.0f, 1.0f, "%.0f",
          "Credits given to each player per damage done (default 1)");
  // Holds a percentage, not a fraction: half the price is 50.0, shown as "50%".
  b.Float("Sell Back Rate", &m_sellBackRate, 0.0f, 100.0f, 10.0f, "%.0f%%",
          "Rate at which weapons are sold back to depot (default 50%)");
  b.Action("Done", "Return to the settings menu");

  b.Page("Tank Options", "Adjust tank settings");
  b.List("Kickback", &m_kickback, 0, 3, kKickbackNames, "How much explosions move the tanks.");
  // Three names, so the maximum is 2. A change rescales the tanks and shots already in play.
  b.List("Player Size", &m_playerSize, 0, 2, kPlayerSizeNames, "How big the tanks are.");
  b.Toggle("Relative Turrets", &m_relativeTurrets, "Aiming it relative to the tank");
  b.Toggle("Bury Tanks", &m_buryTanks, "Tanks can be underground");
  // A step of 0.1 has no exact binary form, so a stepped value can be slightly off; "%.1f" rounds
  // that away on screen. The lower limit keeps the scale above zero.
  b.Float("Power Scale", &m_powerScale, 0.1f, 5.0f, 0.1f, "%.1f", "This affects how far a shot will go based on power");
  b.Int("Hitpoints", &m_hitpoints, 100, 10000, 100, "%d", "Number of points tank starts with");
  b.Toggle("Chatter", &m_chatter, "Tanks talk to each other");
  b.Toggle("Colorize Team", &m_colorizeTeam, "Tanks are team color");
  b.Action("Done", "Return to the settings menu");

  b.Page("Network Game", "Adjust network game settings");
  b.Action("Join Game", "Find a server on the network and join it");
  b.Action("Host Game", "Run a server on this device for other players");
  b.Action("Cancel", "");

  b.Page("Host Server", "");
  // Named differently from "Host Game", the action that opens this page, because the title alone
  // chooses the branch.
  b.Action("Start Host", "");
  // The same field as "Humans" on the "Play" page, but offered only as 0 or 1.
  b.Int("Host Player", &m_humans, 0, 1, 1, "%d", "Human player on the server");
  // Here the upper limit is a fixed 4, not m_maxComputers as on the "Play" page.
  b.Int("Computers", &m_computers, 0, 4, 1, "%d", "Number of computer AI players");
  b.Int("Min Players", &m_minPlayers, 0, 16, 1, "%d", "Number of required players");
  b.Int("Max Players", &m_maxPlayers, 0, 16, 1, "%d", "Maximum number of players allowed");
  b.Int("Battles", &m_battles, 1, 3, 1, "%d", "How many battles per Deathmatch");
  // Offers only the first two names of the table, "1 Screen" and "2x", where the "Play" page
  // offers all five.
  b.List("Land Size", &m_landSize, 0, 1, kLandSizeNames, "How large the battle landscape is");
  b.Action("Cancel", "");

  // The short settings page for a network game. Its items repeat titles and fields from the pages
  // above, so a change here has the same side effects as there.
  b.Page("Client Settings", "");
  if (rotatable) b.List("Screen", &m_screenMode, 0, 3, kScreenNames, "Change the screen rotation");
  b.Toggle("High Contrast", (uint8_t*)&m_highContrast, "Outlines objects with white");
  b.Toggle("Small Buy Fonts", &m_smallBuyFonts, "Use a smaller font on the buy menu");
  b.Toggle("Show Turn", &m_showTurn, "Display an arrow when its your turn");
  b.Toggle("Auto Scroll", &m_autoScroll, "Automatically scrolls during game events");
  b.Int("Sound Volume", &m_soundVolume, 0, 100, 10, "%d%%", "Sound effects volume");
  b.Int("Music Volume", &m_musicVolume, 0, 100, 10, "%d%%", "Music soundtrack volume");
  b.Action("Done", "Return to the previous menu");
}

// ---------------------------------------------------------------------------------------------------------------
// Game::BuildQuitPage: page 14, added after the rest of the tree is timed.
void Game::BuildQuitPage() {
  // A second builder over the same menu goes on where the first one stopped. Called before
  // BuildMenuPages, it would take number 0 and shift every other page.
  PageBuilder b(m_menu);
  b.Page("Quit Game", "");
  // The capitals matter, as the title match is case-sensitive. Both answers are obeyed only while
  // PageQuit is the current page.
  b.Action("YES", "Quit the current game");
  b.Action("NO", "");
}
