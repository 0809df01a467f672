// Game's message writers: what each takes from the game (land changes, the current tank, the password, the jet
// keys) and that the send buffer holds the finished message.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/Game.h"
#include "game/net/NetMessages.h"
#include "game/world/Tank.h"

namespace {

// A game with flat land of 300 columns, each at height 150. Every writer fills the same send
// buffer, so a test must read a message back through Sent() before it writes the next.
struct GameWithLand {
  std::unique_ptr<Game> game{new Game};
  GameWithLand() {
    Landscape& land = game->m_landscape;
    land.Resize(300, 200, nullptr);
    land.m_heights.SetCapacity(300, false);
    // The count is set by hand, so the loop below has to give all 300 entries a value before
    // anything reads them.
    land.m_heights.m_count = 300;
    for (int x = 0; x < 300; ++x)
      land.m_heights[x] = 150;
    land.m_backgroundNumber = 18;
  }
  // The width must equal the land's 300, since the reader refuses an update of another width. No
  // weapon is read here, so a count of 0 will do.
  NetLimits Limits() const { return NetLimits{0, 300}; }
  const uint8_t* Sent() const { return game->m_sendBuffer.Data(); }
};

}  // namespace

TEST(MessageWritingTest, LandUpdateCarriesEachChangeOnce) {
  GameWithLand w;
  Game& g = *w.game;
  const int full = g.WriteLandscape(PacketInitLandscape);
  // 12 bytes of header, 20 of fixed fields and two for each column: 632 in all.
  ASSERT_EQ(full, 32 + 2 * 300);
  LandscapeRecord land;
  ASSERT_TRUE(ReadLandscape(w.Sent(), full, w.Limits(), &land));
  EXPECT_EQ(land.background, 18);
  EXPECT_EQ(land.heights[299], 150);

  // Writing the whole land above does not mark its columns as sent to the update writer.
  EXPECT_GT(g.WriteLandscape(PacketUpdateLandscape), 0);   // the first update carries the never-sent land
  EXPECT_EQ(g.WriteLandscape(PacketUpdateLandscape), 0);   // nothing changed since
  g.m_landscape.m_heights[123] = 160;
  const int one = g.WriteLandscape(PacketUpdateLandscape);
  ASSERT_EQ(one, 34);
  ASSERT_TRUE(ReadLandscape(w.Sent(), one, w.Limits(), &land));
  EXPECT_EQ(land.first, 123);
  EXPECT_EQ(land.last, 123);
  // Heights in a record count from its first column, so index 0 here is column 123.
  EXPECT_EQ(land.heights[0], 160);
  EXPECT_EQ(g.WriteLandscape(PacketUpdateLandscape), 0);
  EXPECT_EQ(g.WriteLandscape(PacketUpdatePlayer), 0);      // not a land type
}

TEST(MessageWritingTest, SettingsCarryTheCurrentTankId) {
  GameWithLand w;
  Game& g = *w.game;
  MatchSettings s;
  ASSERT_EQ(g.WriteSettings(), 112);
  ASSERT_TRUE(ReadMatchSettings(w.Sent(), 112, &s));
  EXPECT_EQ(s.currentTankId, 0);                            // no turn yet
  EXPECT_EQ(s.gravity, g.m_gravity);
  EXPECT_EQ(s.updateScale, g.m_updateScale);

  Tank* t = new Tank;
  t->m_id = 42;
  g.m_tanks.Append(t);
  // m_currentTank is an index into m_tanks, but the message carries the tank's id: index 0 is sent
  // as 42.
  g.m_currentTank = 0;
  ASSERT_EQ(g.WriteSettings(), 112);
  ASSERT_TRUE(ReadMatchSettings(w.Sent(), 112, &s));
  EXPECT_EQ(s.currentTankId, 42);
  g.m_currentTank = -1;                                     // the turn ends: the last id stays
  ASSERT_EQ(g.WriteSettings(), 112);
  ASSERT_TRUE(ReadMatchSettings(w.Sent(), 112, &s));
  EXPECT_EQ(s.currentTankId, 42);
  // Free empties the list but leaves the tank itself to the test. It must come before the delete,
  // or the game would still hold a pointer to a deleted tank when it is destroyed.
  g.m_tanks.Free();
  delete t;
}

TEST(MessageWritingTest, JoinRequestAndJetUpdateTakeTheGamesValues) {
  GameWithLand w;
  Game& g = *w.game;
  g.m_serverPassword = "letmein";
  const int join = g.WriteJoinRequest("Ann", "Light");
  JoinRequestRecord j;
  ASSERT_TRUE(ReadJoinRequest(w.Sent(), join, &j));
  EXPECT_STREQ(j.password, "letmein");
  EXPECT_STREQ(j.model, "Light");

  Tank t;
  t.m_id = 5;
  // The keys come from the game and the id from the tank passed in; with no tank the writer
  // returns 0 and there is nothing to send.
  g.m_jetKeys = 3;
  const int up = g.WriteTankUpdate(&t);
  TankUpdateRecord u;
  ASSERT_TRUE(ReadTankUpdate(w.Sent(), up, &u));
  EXPECT_EQ(u.jetKeys, 3);
  EXPECT_EQ(u.tankId, 5);
  EXPECT_EQ(g.WriteTankUpdate(nullptr), 0);
}
