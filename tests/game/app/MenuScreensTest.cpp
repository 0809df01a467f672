// The pages outside battle: attract mode and its Update Scale, the medals and their corner code, Define Weapons
// switching a weapon out of the depot list, About's page count and its end stops, the owner's default name.
#include "tests/game/app/MenuTestKit.h"

#include <cstdlib>

#include "engine/graphics/ImageLoader.h"
#include "game/world/WeaponDef.h"

namespace {

// These tests call the page functions directly, in place of the frame loop, and move time with a
// virtual clock that counts microseconds. SetState comes first because entering or leaving a state
// also does work, such as giving back the Update Scale or freeing the About text. Taps and keys
// then go through the normal input handlers, and the results are read from the game's fields, its
// lists or the screen's pixels.
TEST_F(MenuGame, FastTestDemoStartsAfterFourSecondsAndGivesTheUpdateScaleBack) {
  game->m_demoMode = 2;
  game->m_updateScale = 8.0f;
  game->SetState(StateMainMenu);
  // 3.9 seconds is just short of the limit, and the further 0.2 seconds bring the wait to 4.1. The
  // clock alone starts nothing: MainMenuScreen has to run to notice the time.
  host::AdvanceVirtualClock(3900000);
  game->MainMenuScreen(1);
  EXPECT_EQ(game->m_state, StateMainMenu);
  host::AdvanceVirtualClock(200000);
  game->MainMenuScreen(1);
  EXPECT_EQ(game->m_state, StateLoading);
  EXPECT_EQ(game->m_attractBattle, 1);
  EXPECT_EQ(game->m_updateScale, 100.0f);
  game->SetState(StateBattle);
  game->SetState(StateMainMenu);
  EXPECT_EQ(game->m_updateScale, 8.0f);
  EXPECT_EQ(game->m_savedUpdateScale, 8.0f);

  // Another page than the main page stops the countdown.
  game->m_demoMode = 1;
  game->m_menu.SelectPage(PageSettings);
  host::AdvanceVirtualClock(40000000);
  game->MainMenuScreen(1);
  EXPECT_EQ(game->m_state, StateMainMenu);
}

TEST_F(MenuGame, MedalsCountTheBattlesWonInTheCornerColour) {
  game->m_gamesWon = 123;
  game->DrawBattleMedals(240, 100);
  // Each decimal digit of 123 goes into its own colour field of the 16-bit pixel: 3 in the low
  // five bits, 2 from bit 5 and 1 from bit 11, which gives 3 + 64 + 2048 = 2115. The corner pixel
  // and its diagonal neighbour both carry it.
  EXPECT_EQ(g_screen.GetPixel(479, 639), 3 | 2 << 5 | 1 << 11);
  EXPECT_EQ(g_screen.GetPixel(478, 638), 3 | 2 << 5 | 1 << 11);
}

TEST_F(MenuGame, ATapOnAWeaponRowSwitchesItOutOfTheDepotList) {
  game->SetState(StateDefineWeapons);
  game->DefineWeaponsScreen(0.0f, false);
  ASSERT_GT(game->m_weapons.Count(), 0);
  WeaponDef* first = game->m_weapons[0];
  ASSERT_EQ(first->m_enabled, 1);
  const int enabled = game->m_enabledWeapons.Count();
  // The rows begin half a line below the title, so top + 2 falls inside the first row.
  const int top = game->DrawScreenTitle(nullptr, true) + game->m_fonts[0].LineHeight() / 2;
  Tap(240, top + 2);
  EXPECT_EQ(first->m_enabled, 0);
  EXPECT_EQ(game->m_enabledWeapons.Count(), enabled - 1);
  for (int i = 0; i < game->m_enabledWeapons.Count(); ++i) EXPECT_NE(game->m_enabledWeapons[i], first);
  // A disabled weapon keeps its row, since m_weapons still holds it, and the same point therefore
  // switches it on again.
  Tap(240, top + 2);
  EXPECT_EQ(first->m_enabled, 1);
}

TEST_F(MenuGame, AboutHasTwoPagesMoreThanItsTextAndStopsAtBothEnds) {
  game->SetState(StateAbout);
  game->AboutScreen(0.0f, false);
  // The count is taken now because leaving the page empties the list. Page indexes run from 0 to
  // texts + 1: three texts would make five pages and stop at index 4.
  const int texts = game->m_aboutLines.Count();
  ASSERT_GT(texts, 0);
  for (int i = 0; i < texts + 5; ++i) game->OnKeyDown(KeyOf(6));
  EXPECT_EQ(game->m_aboutPage, texts + 1);
  for (int i = 0; i < texts + 5; ++i) game->OnKeyDown(KeyOf(4));
  EXPECT_EQ(game->m_aboutPage, 0);
  game->OnKeyDown(KeyOf(0));
  EXPECT_EQ(game->m_state, StateMainMenu);
  EXPECT_EQ(game->m_aboutLines.Count(), 0) << "leaving the page frees its text";
}

TEST_F(MenuGame, WrapTextCutsPagesThatFillTheBox) {
  StringArray pages;
  std::string text;
  for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
  BitmapFont* font = &game->m_fonts[1];
  const int lines = 3;
  game->WrapText(text.c_str(), font, 200, lines * font->LineHeight(), &pages);
  ASSERT_GT(pages.Count(), 1);
  std::string joined;
  for (int i = 0; i < pages.Count(); ++i) {
    EXPECT_LE(font->WrappedHeight(pages[i].c_str(), 200, nullptr), lines * font->LineHeight()) << i;
    joined += pages[i].c_str();
  }
  // The pages must join up to exactly the input, including the trailing space, so a cut may
  // neither drop nor add a separator.
  EXPECT_EQ(joined, text);
}

TEST_F(MenuGame, DefaultPlayerNameIsTheOwnersFirstWord) {
  struct Case {
    const char* owner;
    // The name ends at the first space, unless that space is the very first character, in which
    // case the whole text is kept. An empty owner gives "Player".
    const char* name;
  } cases[] = {{"Jane Doe", "Jane"}, {" Jane Doe", " Jane Doe"}, {"", "Player"}, {"Solo", "Solo"}};
  for (const Case& c : cases) {
    setenv("KABOLTER_OWNER", c.owner, 1);
    String name;
    game->DefaultPlayerName(name);
    EXPECT_STREQ(name.c_str(), c.name) << "\"" << c.owner << "\"";
  }
  // The environment belongs to the whole process, and a leftover owner would change the default
  // name in later tests.
  unsetenv("KABOLTER_OWNER");
}

}  // namespace
