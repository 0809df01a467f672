// Menu commands: which notifications count, where "Done" and "Cancel" lead, the quit prompt, the client settings
// of a network game, the Detail preset after every command, and the tree of a keypad device.
#include "tests/game/app/MenuTestKit.h"

#include "engine/graphics/RotatedSprite.h"

namespace {

// These tests set a state and a menu page by hand, run a command and check the page and state that
// follow. Most go through Command, which finds the title on the current page only, so the page has
// to be right before each call. The same title can lead to different places, depending on the
// page, the state and whether a network game is on. An accepted command also ends with the Detail
// preset, which overwrites drawing switches, even one that the command has just changed.
TEST_F(MenuGame, OnlyTapsAndTheMenuKeysAreCommands) {
  game->m_detail = 0;
  // Smoke on together with Detail 0 serves as a marker: the preset for 0 switches smoke off, so a
  // value still at 1 shows that the preset has not run.
  game->m_drawSmoke = 1;
  OptionsMenu& menu = game->m_menu;
  menu.SelectPage(PageMain);
  menu.SelectItem(menu.FindItem(PageMain, "Exit"));
  game->OnMenuCommand(&menu, 12345, String(), String(), menu.Item(PageMain, menu.CurrentItem()));
  EXPECT_EQ(game->m_state, StateMainMenu);
  EXPECT_EQ(game->m_drawSmoke, 1) << "an ignored notification does not run the Detail preset";
  // The item and the strings are the same as before. Only the code differs, now the key of action
  // 0, so the code alone decides whether the call counts.
  game->OnMenuCommand(&menu, (int32_t)KeyOf(0), String(), String(), menu.Item(PageMain, menu.CurrentItem()));
  EXPECT_EQ(game->m_state, StateExit);
  EXPECT_EQ(game->m_drawSmoke, 0);
}

TEST_F(MenuGame, DoneAndCancelLeadOneLevelUp) {
  // The state matters for the shared pages: Settings leads to the main page from the main menu but
  // to the game menu page during a battle.
  struct Case {
    int page;
    int state;
    int expected;
  } cases[] = {
      {PageSettings, StateMainMenu, PageMain}, {PageSettings, StateGameMenu, PageGameMenu},
      {PageGraphics, StateMainMenu, PageSettings}, {PageGameplay, StateMainMenu, PageSettings},
      {PageAudio, StateMainMenu, PageSettings}, {PageContent, StateMainMenu, PageSettings},
      {PageEconomy, StateGameMenu, PageSettings}, {PageTank, StateMainMenu, PageSettings},
      {PagePlay, StateMainMenu, PageMain}, {PageMoreGraphics, StateMainMenu, PageGraphics},
      {PageNetwork, StateMainMenu, PageMain}, {PageHost, StateMainMenu, PageNetwork},
      {PageClient, StateGameMenu, PageGameMenu},
  };
  for (const Case& c : cases) {
    game->m_state = c.state;
    game->m_menu.SelectPage(c.page);
    // FindItem gives -1 for a title that the page lacks. Such a page is left by "Cancel", and
    // Command fails the test if that is missing too.
    const int done = game->m_menu.FindItem(c.page, "Done");
    Command(done >= 0 ? "Done" : "Cancel");
    EXPECT_EQ(game->m_menu.CurrentPage(), c.expected) << "page " << c.page << " in state " << c.state;
  }
}

TEST_F(MenuGame, QuitAsksFirstAndYesEndsTheBattle) {
  game->m_state = StateGameMenu;
  game->m_menu.SelectPage(PageGameMenu);
  Command("Quit");
  EXPECT_EQ(game->m_menu.CurrentPage(), PageQuit);
  EXPECT_EQ(game->m_state, StateGameMenu);
  Command("NO");
  EXPECT_EQ(game->m_menu.CurrentPage(), PageGameMenu);
  // NO has already left the quit page, and YES can only be found there, so the question must be
  // opened a second time.
  Command("Quit");
  Command("YES");
  EXPECT_EQ(game->m_state, StateMainMenu);
  EXPECT_EQ(game->m_menu.CurrentPage(), PageMain);
}

// With m_networkGame set, "Settings" opens the client page instead of the settings page, and
// "Done" goes straight back to the game menu page.
TEST_F(MenuGame, SettingsOfANetworkGameAreTheClientSettings) {
  game->m_state = StateGameMenu;
  game->m_networkGame = 1;
  game->m_menu.SelectPage(PageGameMenu);
  Command("Settings");
  EXPECT_EQ(game->m_menu.CurrentPage(), PageClient);
  Command("Done");
  EXPECT_EQ(game->m_menu.CurrentPage(), PageGameMenu);
}

TEST_F(MenuGame, DetailPresetFollowsEveryCommand) {
  // Level 1 keeps smoke alone and level 2 turns everything on. Level 3 gives the same result as 0,
  // and since it follows 2 it shows that the switches are really cleared.
  struct Case {
    int detail;
    uint8_t weather, trails, smoke, crackle;
    bool smooth;
  } cases[] = {{0, 0, 0, 0, 0, false}, {1, 0, 0, 1, 0, false}, {2, 1, 1, 1, 1, true}, {3, 0, 0, 0, 0, false}};
  game->m_menu.SelectPage(PageGraphics);
  for (const Case& c : cases) {
    game->m_detail = c.detail;
    // Starting from 0 makes the command switch smoke on. With Detail 0 the value then goes 0, 1,
    // 0, and with Detail 1 it goes 0, 1, 1.
    game->m_drawSmoke = 0;
    Command("Draw Smoke");   // switches it on, then the preset decides
    EXPECT_EQ(game->m_weatherOn, c.weather) << c.detail;
    EXPECT_EQ(game->m_trailsOn, c.trails) << c.detail;
    EXPECT_EQ(game->m_drawSmoke, c.smoke) << c.detail;
    EXPECT_EQ(game->m_craterCrackle, c.crackle) << c.detail;
    EXPECT_EQ(g_smoothSprites, c.smooth) << c.detail;
  }
}

TEST_F(MenuGame, TheTreeHasItsFifteenPagesAndAKeypadDeviceNoGameContent) {
  EXPECT_EQ(game->m_menu.PageCount(), 15);
  EXPECT_GE(game->m_menu.FindItem(PageSettings, "Game Content"), 0);
  // Start replaces the game object, so a reference to the old menu must not be kept across it. The
  // page count stays at 15 while the entry disappears from the settings page.
  Start(true);
  EXPECT_EQ(game->m_menu.PageCount(), 15);
  EXPECT_EQ(game->m_menu.FindItem(PageSettings, "Game Content"), -1);
  EXPECT_EQ(game->m_menu.FindItem(PageSettings, "Customize Controls"), 5);
}

TEST_F(MenuGame, OnlyMissingPlayersGetTheCallsigns) {
  // Headless there is no owner, so the first player is "Player".
  EXPECT_STREQ(game->m_players.KeyAt(0).c_str(), "Player");
  EXPECT_STREQ(game->m_players.ValueAt(0).c_str(), "Green");
  EXPECT_STREQ(game->m_players.ValueAt(3).c_str(), "Green");
  Start(false, 3);
  // A callsign belongs to a position in the roster: with three stored names, index 3 gets "Keen"
  // and the list runs on to index 7. With eight stored names nothing is filled in.
  const char* expected[] = {"P1", "P2", "P3", "Keen", "Rex", "Flash", "Mavrick", "Bob"};
  ASSERT_EQ(game->m_players.Count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(game->m_players.KeyAt(i).c_str(), expected[i]) << i;
  Start(false, 8);
  EXPECT_STREQ(game->m_players.KeyAt(7).c_str(), "P8");
}

}  // namespace
