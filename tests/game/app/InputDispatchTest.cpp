// Input dispatch: double taps, the rest timer, the "Exit" key through the menu levels, keys that match no action,
// the chat line (Enter standing for an unbound "Chat Taunt") and name limits, aiming keys with their repeat steps,
// and the controls overlay taking every key.
#include "tests/game/app/MenuTestKit.h"

#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"

namespace {

TEST_F(MenuGame, TwoReleasesWithin250MsAreADoubleTap) {
  struct Case {
    uint64_t gapMs;
    uint8_t doubleTap;
  } cases[] = {{250, 1}, {251, 0}, {40, 1}};
  for (const Case& c : cases) {
    host::AdvanceVirtualClock(1000000);
    Tap(5, 5);
    host::AdvanceVirtualClock(c.gapMs * 1000);
    Tap(5, 5);
    EXPECT_EQ(game->m_doubleTap, c.doubleTap) << c.gapMs << " ms";
  }
}

TEST_F(MenuGame, OnlyAMovedStylusCountsAsInputForTheRestTimer) {
  Tap(100, 100);
  game->m_restTime = 3.0f;
  game->OnStylus(1, 0, 0, 100, 100);   // a move to the same point
  EXPECT_EQ(game->m_restTime, 3.0f);
  game->OnStylus(1, 0, 0, 120, 100);
  EXPECT_EQ(game->m_restTime, 0.0f);
}

TEST_F(MenuGame, ExitKeyClimbsTheMenuAndNeverLeavesTheGameMenuForTheMainMenu) {
  game->m_state = StateGameMenu;
  game->m_menu.SelectPage(PageEconomy);
  game->OnKeyDown(KeyOf(7));
  EXPECT_EQ(game->m_menu.CurrentPage(), PageSettings);
  game->OnKeyDown(KeyOf(7));
  EXPECT_EQ(game->m_menu.CurrentPage(), PageGameMenu);
  EXPECT_EQ(game->m_state, StateGameMenu);
  game->OnKeyDown(KeyOf(7));
  EXPECT_EQ(game->m_state, StateBattle);

  game->SetState(StateMainMenu);
  game->m_menu.SelectPage(PageMoreGraphics);
  game->OnKeyDown(KeyOf(7));
  EXPECT_EQ(game->m_menu.CurrentPage(), PageGraphics);
  game->m_menu.SelectPage(PageMain);
  game->OnKeyDown(KeyOf(7));
  EXPECT_EQ(game->m_state, StateExit);
}

TEST_F(MenuGame, UnassignedActionsMatchNoKey) {
  // "Screen shot" and "Chat Taunt" are unassigned (-1): no key code, not even 0xFFFFFFFF, reaches them.
  ASSERT_EQ(game->m_controls.m_actionKeys[9], -1);
  for (uint32_t key : {0xFFFFFFFFu, 0u, 300u}) {
    game->OnKeyDown(key);
    EXPECT_EQ(game->m_state, StateMainMenu) << key;
    EXPECT_EQ(game->m_chatOpen, 0) << key;
  }
}

TEST_F(MenuGame, ChatLineAndNameLimits) {
  game->m_chatOpen = 1;
  for (int i = 0; i < 300; ++i) game->OnChar('a' + i % 26);
  EXPECT_EQ(game->m_chatText.Length(), 256);
  game->OnChar(0xE9);
  game->OnChar(7);
  EXPECT_EQ(game->m_chatText.Length(), 256);
  game->OnChar(8);
  EXPECT_EQ(game->m_chatText.Length(), 255);
  game->m_chatOpen = 0;

  game->SetState(StatePlayerSettings);
  for (int i = 0; i < 20; ++i) game->OnChar(8);
  EXPECT_STREQ(game->m_players.KeyAt(0).c_str(), "");
  for (const char* c = "Fourteen chars"; *c; ++c) game->OnChar((uint8_t)*c);
  EXPECT_STREQ(game->m_players.KeyAt(0).c_str(), "Fourteen ch");
  game->OnChar(8);
  EXPECT_STREQ(game->m_players.KeyAt(0).c_str(), "Fourteen c");
}

TEST_F(MenuGame, EnterOpensAndSendsTheLobbyChatWhileChatTauntIsUnbound) {
  auto lastLine = [&]() -> std::string {
    const MessageLine* line = game->m_messages.Line(game->m_messages.Count() - 1);
    return line ? line->text.c_str() : "";
  };
  game->m_needKeyboard = 0;   // a hardware keyboard: the lobby shows "Press ENTER to chat"
  game->SetState(StateNetworkLobby);
  game->OnChar(kKeyEnter);
  ASSERT_EQ(game->m_chatOpen, 1);
  for (const char* c = "gg all"; *c; ++c) game->OnChar((uint8_t)*c);
  game->OnChar(kKeyEnter);
  EXPECT_EQ(game->m_chatOpen, 0);
  EXPECT_EQ(game->m_chatText.Length(), 0);
  EXPECT_EQ(lastLine(), "gg all");

  // Outside the lobby Enter opens nothing (it is the menus' and the battle's own key), but sends an open line.
  game->SetState(StateMainMenu);
  game->OnChar(kKeyEnter);
  EXPECT_EQ(game->m_chatOpen, 0);
  game->m_chatOpen = 1;
  game->OnChar('x');
  game->OnChar(kKeyEnter);
  EXPECT_EQ(game->m_chatOpen, 0);
  EXPECT_EQ(lastLine(), "x");

  // A bound "Chat Taunt" is the chat key: Enter no longer opens or sends, it is an ignored character.
  game->m_controls.m_actionKeys[12] = 'T';
  game->SetState(StateNetworkLobby);
  game->OnChar(kKeyEnter);
  EXPECT_EQ(game->m_chatOpen, 0);
  game->OnKeyDown('T');
  ASSERT_EQ(game->m_chatOpen, 1);
  game->OnChar('y');
  game->OnChar(kKeyEnter);
  EXPECT_EQ(game->m_chatOpen, 1);
  game->OnKeyDown('T');
  EXPECT_EQ(game->m_chatOpen, 0);
  EXPECT_EQ(lastLine(), "y");
}

TEST_F(MenuGame, AimingKeysStepFasterWhenHeldAndStayInRange) {
  Tank* tank = game->CreateTank(1, 0, "Aimer", "Green", 1);
  ASSERT_NE(tank, nullptr);
  game->m_tanks.Append(tank);
  game->m_currentTank = 0;
  game->m_shotPhase = PhaseAiming;
  game->SetState(StateBattle);
  tank->m_angle = 10.0f;
  for (int i = 0; i < 16; ++i) game->OnKeyDown(KeyOf(3));
  EXPECT_FLOAT_EQ(tank->m_angle, 354.0f);   // 16 single degrees, through 0 to 359 and on
  game->OnKeyDown(KeyOf(3));
  EXPECT_FLOAT_EQ(tank->m_angle, 352.0f);
  game->KeyUp(KeyOf(3), 0);
  game->OnKeyDown(KeyOf(5));
  EXPECT_FLOAT_EQ(tank->m_angle, 353.0f);

  tank->m_power = 998.0f;
  for (int i = 0; i < 5; ++i) game->OnKeyDown(KeyOf(4));
  EXPECT_FLOAT_EQ(tank->m_power, 1000.0f);
  game->KeyUp(KeyOf(4), 0);
  tank->m_power = 2.0f;
  for (int i = 0; i < 5; ++i) game->OnKeyDown(KeyOf(6));
  EXPECT_FLOAT_EQ(tank->m_power, 0.0f);

  // During the start countdown nothing moves.
  game->m_startCountdown = 2.0f;
  game->OnKeyDown(KeyOf(5));
  EXPECT_FLOAT_EQ(tank->m_angle, 353.0f);
  game->m_startCountdown = 0.0f;
  // A computer's tank does not take the keys.
  tank->m_level = 3;
  game->OnKeyDown(KeyOf(5));
  EXPECT_FLOAT_EQ(tank->m_angle, 353.0f);
  game->m_tanks.Free();
  delete tank;
  game->m_currentTank = -1;
}

TEST_F(MenuGame, ControlsOverlayBindsInTurnSkipsTheFixedActionAndWritesTheFile) {
  game->m_menu.SelectPage(PageSettings);
  Command("Customize Controls");
  ASSERT_EQ(game->m_controlsOpen, 1);
  game->m_controlsAction = 0;
  for (uint32_t key = 'A'; key < 'A' + 5; ++key) game->KeyDown(key, 0);
  EXPECT_EQ(game->m_controlsAction, 5);
  // A held key repeats: the repeat binds nothing.
  game->KeyDown('E', 0x40000000);
  EXPECT_EQ(game->m_controlsAction, 5);
  // Leaving half-way and opening again goes on where it stopped.
  game->m_controlsOpen = 0;
  game->m_controlsOpen = 1;
  for (uint32_t key = 'F'; key < 'F' + 7; ++key) game->KeyDown(key, 0);
  EXPECT_EQ(game->m_controlsAction, -1);
  EXPECT_TRUE(Exists("controls.dat"));
  EXPECT_EQ(game->m_controls.m_actionKeys[10], 'K');
  EXPECT_EQ(game->m_controls.m_actionKeys[11], 122) << "Toggle full screen keeps F11";
  EXPECT_EQ(game->m_controls.m_actionKeys[12], 'L');
  // At the closing prompt any key closes the overlay onto the settings page.
  game->KeyDown('Z', 0);
  EXPECT_EQ(game->m_controlsOpen, 0);
  EXPECT_EQ(game->m_menu.CurrentPage(), PageSettings);
  // The file is read back by the next start.
  game->m_controls.m_actionKeys[0] = 0;
  ASSERT_TRUE(game->LoadSaveControls(false));
  EXPECT_EQ(game->m_controls.m_actionKeys[0], 'A');
}

TEST_F(MenuGame, ControlsOverlayOfTheGameMenuKeepsTheBattle) {
  game->m_state = StateGameMenu;
  game->m_controlsOpen = 1;
  game->m_controlsAction = -1;
  game->KeyDown('Z', 0);
  EXPECT_EQ(game->m_controlsOpen, 0);
  EXPECT_EQ(game->m_state, StateGameMenu);
  EXPECT_EQ(game->m_menu.CurrentPage(), PageSettings);
}

}  // namespace
