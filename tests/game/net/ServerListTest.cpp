// The server list page's rules: paging, the row under a tap, refusing to join without a row or a free seat, and the
// wait between refreshes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/app/Game.h"
#include "host/Clock.h"

namespace {

ServerEntry Entry(const char* name, int players, int maxPlayers) {
  ServerEntry e;
  e.name = name;
  e.address = "127.0.0.1";
  e.players = players;
  e.maxPlayers = maxPlayers;
  e.port = 24400;
  e.state = StateNetworkLobby;
  return e;
}

const char* LastLine(const Game& g) {
  const MessageLine* line = g.m_messages.Line(g.m_messages.Count() - 1);
  return line ? line->text.c_str() : "";
}

}  // namespace

TEST(ServerListTest, PagesCycleAndRowsAreFoundOnTheCurrentPageOnly) {
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  for (int i = 0; i < 7; ++i) g.m_serverList.Append(Entry("S", 0, 8));
  g.m_serverRows.rowsPerPage = 3;
  g.m_serverRows.rowHeight = 20;
  g.m_serverRows.top = 100;
  const int selections[] = {3, 6, 0};
  for (int expected : selections) {
    g.NextServerPage();
    EXPECT_EQ(g.m_serverRows.selection, expected);
  }
  EXPECT_EQ(g.ServerRowAt(125), 1);      // page 0, second row
  EXPECT_EQ(g.ServerRowAt(99), -1);      // above the rows
  EXPECT_EQ(g.ServerRowAt(165), -1);     // below the page
  g.NextServerPage();
  g.NextServerPage();                    // page 2 holds row 6 only
  EXPECT_EQ(g.ServerRowAt(105), 6);
  EXPECT_EQ(g.ServerRowAt(125), -1);
}

TEST(ServerListTest, JoiningNeedsARowAndAFreeSeat) {
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  g.m_serverRows.selection = 0;
  EXPECT_FALSE(g.JoinSelectedServer());
  EXPECT_STREQ(LastLine(g),
               "Please select a server.  If no servers are shown refresh this page or start your own server.");
  g.m_serverList.Append(Entry("Busy", 8, 8));
  EXPECT_FALSE(g.JoinSelectedServer());
  EXPECT_STREQ(LastLine(g), "Can't join Busy server is full.");
  EXPECT_FALSE(g.m_networkGame);
}

TEST(ServerListTest, ARefreshWaitsThirtySecondsAfterTheLastOne) {
  setenv("KABOLTER_BROADCAST", "none", 1);
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  g.m_noTouch = 0;
  g.m_screenWidth = 480;
  g.m_screenHeight = 640;
  g.RefreshServerList();
  EXPECT_TRUE(g.m_refreshed);
  host::AdvanceVirtualClock(10400000);
  // The "Refresh" button, where the page lays it out: the third of four centred buttons, the first right of the
  // middle.
  int found = 0;
  for (int x = 242; x < 480 && !found; x += 4) {
    for (int y = 560; y < 640 && !found; y += 2) {
      const int before = g.m_messages.Count();
      g.m_stylusPoint[0] = x;
      g.m_stylusPoint[1] = y;
      g.ServerListScreen(true);
      if (g.m_messages.Count() > before) found = 1;
    }
  }
  ASSERT_TRUE(found);
  EXPECT_STREQ(LastLine(g), "Please wait 20 more seconds between refreshes.");
  unsetenv("KABOLTER_BROADCAST");
}
