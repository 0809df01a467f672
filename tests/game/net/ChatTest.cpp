// Chat, console and admin commands: what a typed line does, what it prints, and that the password never shows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/app/Game.h"
#include "game/world/Tank.h"

namespace {

// Callers dereference the result in their expectations, so each must first have caused a line to
// be printed. A null from Line is passed on as null.
const String* LastLine(const Game& g) {
  const MessageLine* line = g.m_messages.Line(g.m_messages.Count() - 1);
  return line ? &line->text : nullptr;
}

struct ConsoleCase {
  const char* typed;
  const char* printed;   // null: nothing printed
};

}  // namespace

TEST(ChatTest, ConsoleCommandsPrintTheirValuesAndMaskThePassword) {
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  // The rows share one Game and run in order, so a "set" row decides what a later query prints.
  // "abcdef" shows as six stars; the 21-character password is cut to 15, seen first as 15 stars
  // and after the loop in the stored value.
  const ConsoleCase cases[] = {
      {"password", "var password = "},
      {"password abcdef", "set password to ******"},
      {"password", "var password = ******"},
      {"password 123456789012345678901", "set password to ***************"},
      {"servername Arena", "set servername to Arena"},
      {"servername", "var servername = Arena"},
      {"port", "var port = 24400"},
      {"port abc", nullptr},
      {"port 0", nullptr},
      {"port 24500", "set port to 24500"},
      {"stattime", "var stattime = 10"},
      {"turns", "var turns = 3"},
      {"?", "Commands: kick, stattime, shottime, turns, port, password, servername, netrate"},
  };
  for (const ConsoleCase& c : cases) {
    const int before = g.m_messages.Count();
    g.SendChat(c.typed, 0, nullptr);
    // A refused value prints nothing, so the count is compared: the last line would still be the
    // one of an earlier row.
    if (!c.printed) {
      EXPECT_EQ(g.m_messages.Count(), before) << c.typed;
      continue;
    }
    ASSERT_NE(LastLine(g), nullptr);
    EXPECT_STREQ(LastLine(g)->c_str(), c.printed) << c.typed;
  }
  EXPECT_EQ(g.m_serverPassword, "123456789012345");
  EXPECT_EQ(g.m_port, 24500);
  // Capital letters are chat, not a command.
  g.SendChat("HELP", 0, nullptr);
  EXPECT_STREQ(LastLine(g)->c_str(), "HELP");
  // A line from someone other than the local player is never a command.
  EXPECT_FALSE(g.HandleConsoleCommand("port 1000", 7));
  EXPECT_EQ(g.m_port, 24500);
}

TEST(ChatTest, AdminCommandsOnlyOnTheServerAndWithinRange) {
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  // With both flags set the same typed words act as admin commands, and "stattime 5" answers with
  // an "admin set" line instead of a "set ... to" line.
  g.m_networkGame = 1;
  g.m_isServer = 1;
  g.SendChat("stattime 5", 0, nullptr);
  // The game keeps ten times the typed number: 5 becomes 50.
  EXPECT_EQ(g.m_statTime, 50.0f);
  EXPECT_STREQ(LastLine(g)->c_str(), "admin set stat time to 5");
  g.SendChat("turns -4", 0, nullptr);
  // A negative count is refused and the 3 of a new game stays; the word typed for shottime below
  // leaves its 200 in the same way.
  EXPECT_EQ(g.m_maxMissedTurns, 3);
  g.SendChat("shottime x", 0, nullptr);
  EXPECT_EQ(g.m_shotTime, 200.0f);
  // An announcement is never parsed as a command, whatever it says.
  g.Announce("%s", "password abc");
  EXPECT_TRUE(g.m_serverPassword.IsEmpty());
  EXPECT_STREQ(LastLine(g)->c_str(), "password abc");
  g.m_isServer = 0;
  g.m_networkGame = 0;
  EXPECT_FALSE(g.HandleAdminCommand("bogus", 0));
}

TEST(ChatTest, KickRemovesOnlyExactNamesAndNeverTheLocalTank) {
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  Surface body, turret;
  body.Create(8, 4);
  turret.Create(6, 2);
  Tank* me = g.CreateTankFromBitmaps(0, 0, "Eve", "Green", 0, &body, &turret, nullptr);
  // This tank shares the local tank's name and the next differs only in case, so one kick tests
  // both the exception for the local tank and the exact comparison.
  Tank* eve = g.CreateTankFromBitmaps(1, 0, "Eve", "Green", 0, &body, &turret, nullptr);
  Tank* other = g.CreateTankFromBitmaps(2, 0, "eve", "Green", 0, &body, &turret, nullptr);
  g.m_localTank = me;
  g.KickTank("Eve");
  EXPECT_EQ(me->m_state, TankPlaying);
  EXPECT_EQ(eve->m_state, TankGone);
  EXPECT_EQ(eve->m_health, 0.0f);
  EXPECT_EQ(other->m_state, TankPlaying);
}

TEST(ChatTest, LinesAreSanitizedAndTheLogKeepsTheNewest256) {
  // Three bytes are outside printable ASCII: the tab, 0x7F and 0xE9. Each becomes one space in
  // place, so the text keeps its length.
  char text[] = "tab\there\x7f\xe9!";
  Game::SanitizeText(text);
  EXPECT_STREQ(text, "tab here  !");
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  for (int i = 0; i < 300; ++i)
    g.ConsolePrint("line %d", i);
  EXPECT_EQ(g.m_messages.Count(), 256);
  EXPECT_EQ(g.m_messages.Line(0)->text, "line 44");
  EXPECT_EQ(*LastLine(g), "line 299");
  g.ClearConsoleMessages();
  EXPECT_EQ(g.m_messages.Count(), 0);
}
