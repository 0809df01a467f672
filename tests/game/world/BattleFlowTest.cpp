// Battle flow and outcome: death-match deaths and kills, the winner rules with their ties, the round game's end
// and its blasts, the end screen's texts and the high-score tables.
#include <vector>

#include "WorldTestKit.h"
#include "game/app/HighScoreTable.h"

using worldtest::World;

namespace {

// Resolving, so that a death never passes the turn in these tests.
struct FlowWorld : World {
  FlowWorld() {
    game->m_shotPhase = 2;
    // The two high-score tables are globals that outlive a world, so they are emptied here.
    // Otherwise entries recorded by an earlier test would upset the counts checked later.
    g_highScores.m_names.Free();
    g_highScores.m_values.Free();
    g_highKills.m_names.Free();
    g_highKills.m_values.Free();
  }
};

}  // namespace

// Three deaths are settled in a single update, then a fourth one ends the battle. Phase 2 from the
// fixture keeps the battle open until the test itself switches to phase 0.
TEST(BattleFlowTest, KillsCountForOtherTeamsAndAgainstTeamMatesAndSelf) {
  FlowWorld w;
  w.game->m_gameType = GameDeathmatch;
  Tank* a = w.AddTank(1, 50.0f);
  Tank* mate = w.AddTank(1, 100.0f);
  Tank* b = w.AddTank(2, 200.0f);
  Tank* c = w.AddTank(2, 300.0f);
  Tank* d = w.AddTank(3, 350.0f);
  // Taken before the update because the check is on the net change. The credits for killing b and
  // the loss for killing the team mate cancel out for a, while c, who only shot itself, ends 500
  // lower.
  const float credits = a->m_credits;
  b->m_health = 0.0f;                              // killed by a
  b->m_lastAttacker = a;
  mate->m_health = 0.0f;                           // killed by its team mate a, in the same frame
  mate->m_lastAttacker = a;
  c->m_health = 0.0f;                              // killed by its own shot
  c->m_lastAttacker = c;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_EQ(b->m_deaths, 1);
  EXPECT_EQ(mate->m_deaths, 1);
  EXPECT_EQ(c->m_deaths, 1);
  EXPECT_TRUE(b->m_dead && mate->m_dead && c->m_dead);
  EXPECT_EQ(a->m_kills, 0);                        // +1 for b, -1 for the team mate
  EXPECT_FLOAT_EQ(a->m_credits, credits);
  EXPECT_EQ(c->m_kills, -1);
  EXPECT_FLOAT_EQ(c->m_credits, credits - 500.0f);
  EXPECT_EQ(w.game->m_battleOver, 0);              // two teams still alive (1 and 3)
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_EQ(b->m_deaths, 1);                       // a death counts once
  // With d gone only team 1 has a living tank, so from here the phase alone holds back the end of
  // the battle.
  d->m_health = 0.0f;
  d->m_lastAttacker = a;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_EQ(w.game->m_battleOver, 0);              // still resolving: the end waits for the aiming phase
  w.game->m_shotPhase = 0;
  w.game->m_currentTank = 0;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_EQ(w.game->m_battleOver, 1);
  // The kill of d lifts a from 0 to 1, against 0 for team 3 and -1 for team 2, so a leads on kills
  // as well as being the last one alive.
  EXPECT_EQ(w.game->m_winner, a);
}

// Kills are tied at 2, so life decides. Team 2 has b at 700 of 1000 and a sentry at 0: leaving the
// sentry out gives 70 percent and beats a's 60, whereas counting it would give 35 and hand the win
// to a.
TEST(BattleFlowTest, DeathmatchTieGoesToTheHigherLifeWithoutSentries) {
  FlowWorld w;
  Tank* a = w.AddTank(1, 50.0f);
  Tank* b = w.AddTank(2, 200.0f);
  Tank* sentry = w.AddTank(2, 300.0f);
  sentry->m_model = "Sentry";
  a->m_kills = b->m_kills = 2;
  a->m_health = 600.0f;
  b->m_health = 700.0f;
  sentry->m_health = 0.0f;
  EXPECT_FLOAT_EQ(w.game->TeamLifePercent(2), 70.0f);
  EXPECT_EQ(w.game->DeathmatchWinner(), b);
  b->m_health = 600.0f;
  EXPECT_EQ(w.game->DeathmatchWinner(), a);        // equal both: the earlier team
  // Life is now level at 60 percent for both teams, so the single extra kill is what lets the
  // later team win.
  b->m_kills = 3;
  EXPECT_EQ(w.game->DeathmatchWinner(), b);
}

// Points are compared as team sums: 100 + 200 equals a's 300, and raising b2 to 201 makes it 301
// against 300. The winning team is reported through its first tank, so b is returned although b2
// has earned more.
TEST(BattleFlowTest, RoundWinnerAndTies) {
  FlowWorld w;
  EXPECT_TRUE(w.game->AllTeamsTied());             // no tank at all
  Tank* a = w.AddTank(1, 50.0f);
  Tank* b = w.AddTank(2, 200.0f);
  Tank* b2 = w.AddTank(2, 250.0f);
  a->m_points = 300;
  b->m_points = 100;
  b2->m_points = 200;
  EXPECT_TRUE(w.game->AllTeamsTied());
  EXPECT_EQ(w.game->RoundWinner(), a);             // a later team needs strictly more
  b2->m_points = 201;
  EXPECT_FALSE(w.game->AllTeamsTied());
  EXPECT_EQ(w.game->RoundWinner(), b);
}

TEST(BattleFlowTest, RoundGameOfEqualPointsIsADraw) {
  FlowWorld w;
  w.game->m_gameType = GameRounds;
  w.game->m_rounds = 3;
  // A round number above m_rounds means that the last round has been played. Together with the
  // aiming phase set below, this lets one update end the game.
  w.game->m_roundNumber = 4;
  w.game->m_shotPhase = 0;
  Tank* a = w.AddTank(1, 50.0f);
  Tank* b = w.AddTank(2, 200.0f, 3);
  a->m_points = b->m_points = 400;
  // The counters of lost and won games are compared with their value before the update, so the
  // test does not depend on where they start. A draw is entered as a lost game.
  const int lost = w.game->m_gamesLost;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_EQ(w.game->m_battleOver, 1);
  EXPECT_EQ(w.game->m_winner, nullptr);
  EXPECT_STREQ(w.game->m_endText.heading.c_str(), "Draw!");
  EXPECT_TRUE(w.game->m_endText.line.IsEmpty());
  EXPECT_EQ(w.game->m_gamesLost, lost + 1);
}

// The loser's blasts are timed by m_battleOverTime, which the test sets by hand to avoid playing
// out the seconds. The winning tank must survive them all.
TEST(BattleFlowTest, WonRoundGameBlowsUpTheLosersOncePerThousandPointsPerTank) {
  FlowWorld w;
  w.game->m_gameType = GameRounds;
  w.game->m_rounds = 3;
  w.game->m_roundNumber = 4;
  w.game->m_shotPhase = 0;
  Tank* a = w.AddTank(1, 50.0f, 0, "Ann");
  Tank* a2 = w.AddTank(1, 100.0f, 0, "Al");
  Tank* b = w.AddTank(2, 300.0f, 3);
  a->m_points = 4000;
  a2->m_points = 500;
  const int won = w.game->m_gamesWon;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  ASSERT_EQ(w.game->m_winner, a);
  EXPECT_EQ(w.game->m_fireworksCount, 2);          // 4500 / 1000 = 4, over two tanks
  EXPECT_EQ(w.game->m_gamesWon, won + 1);
  EXPECT_STREQ(w.game->m_endText.heading.c_str(), "Victory!");
  EXPECT_STREQ(w.game->m_endText.line.c_str(), "Ann wins the battle!");
  EXPECT_STREQ(w.game->m_endText.hint1.c_str(), "Try playing with a higher difficulty");
  EXPECT_FALSE(b->m_dead);
  // Although 4.9 + 0.2 passes five seconds, this update launches nothing. The blast comes with the
  // next call, so the time reached in one update only takes effect in the following one.
  w.game->m_battleOverTime = 4.9f;
  w.game->UpdateBattleFlow(0.2f, 1.0f);
  EXPECT_FALSE(b->m_dead);                         // not before five seconds
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_TRUE(b->m_dead);
  EXPECT_EQ(w.game->m_fireworksLaunched, 1);
  // The jump to 20 seconds makes the second blast due. The call after it must leave the number at
  // 2, which is m_fireworksCount.
  w.game->m_battleOverTime = 20.0f;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_EQ(w.game->m_fireworksLaunched, 2);
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_EQ(w.game->m_fireworksLaunched, 2);
  EXPECT_FALSE(a->m_dead);
}

// Both tanks have a computer level (0 is a human), so there is a winner but no victory or defeat
// to announce, and no high score is recorded.
TEST(BattleFlowTest, ComputerOnlyBattleHasNoHeading) {
  FlowWorld w;
  w.game->m_gameType = GameRounds;
  w.game->m_roundNumber = w.game->m_rounds + 1;
  w.game->m_shotPhase = 0;
  Tank* a = w.AddTank(1, 50.0f, 2);
  w.AddTank(2, 200.0f, 2);
  a->m_points = 10;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_EQ(w.game->m_winner, a);
  EXPECT_TRUE(w.game->m_endText.heading.IsEmpty());
  EXPECT_EQ(g_highScores.Count(), 0);
}

TEST(BattleFlowTest, DeathmatchBeforeTheLastBattleIsNotOverYet) {
  FlowWorld w;
  w.game->m_gameType = GameDeathmatch;
  w.game->m_battles = 3;
  // Battles count from 1, as the expected "Battle 1 of 3" shows. Team 2 loses its only tank, which
  // ends this battle but leaves two more in the war.
  w.game->m_battleNumber = 1;
  w.game->m_shotPhase = 0;
  Tank* a = w.AddTank(1, 50.0f, 0, "Ann");
  Tank* b = w.AddTank(2, 200.0f, 2);
  a->m_kills = 1;
  b->m_health = 0.0f;
  b->m_lastAttacker = a;
  w.game->m_currentTank = 0;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  ASSERT_EQ(w.game->m_battleOver, 1);
  EXPECT_TRUE(w.game->m_endText.heading.IsEmpty());
  EXPECT_STREQ(w.game->m_endText.line.c_str(), "Ann is winning the war.");
  EXPECT_STREQ(w.game->m_endText.hint1.c_str(), "The War is not over yet.");
  EXPECT_STREQ(w.game->m_endText.hint2.c_str(), "Battle 1 of 3 completed.");
  EXPECT_EQ(g_highScores.Count(), 0);              // recorded only when the war is over
}

// Points enter the table as an average per tank: Ann's team gets (900 + 300) / 2 = 600, below Cy's
// 700. The computer's 5000 would be on top if it were recorded.
TEST(BattleFlowTest, HighScoresRecordHumanTeamsUnderTheirFirstHuman) {
  FlowWorld w;
  Tank* a = w.AddTank(1, 50.0f, 0, "Ann");
  Tank* a2 = w.AddTank(1, 100.0f, 0, "Al");
  Tank* bot = w.AddTank(2, 200.0f, 4, "Bot");
  Tank* cy = w.AddTank(3, 300.0f, 0, "Cy");
  a->m_points = 900;
  a2->m_points = 300;
  a->m_kills = 2;
  a2->m_kills = 1;
  bot->m_points = 5000;
  cy->m_points = 700;
  w.game->RecordHighScores();
  // Recording twice shows how the tables differ. Scores gain a new entry each time, giving 700,
  // 700, 600, 600, while kills are added up under the name: (2 + 1) twice makes 6. Cy has no kills
  // and gets no entry there.
  w.game->RecordHighScores();
  ASSERT_EQ(g_highScores.Count(), 4);
  EXPECT_STREQ(g_highScores.m_names[0].c_str(), "Cy");    // the newer of two equal entries first
  EXPECT_EQ(g_highScores.m_values[0], 700);
  EXPECT_EQ(g_highScores.m_values[2], 600);
  EXPECT_STREQ(g_highScores.m_names[2].c_str(), "Ann");
  ASSERT_EQ(g_highKills.Count(), 1);
  EXPECT_STREQ(g_highKills.m_names[0].c_str(), "Ann");
  EXPECT_EQ(g_highKills.m_values[0], 6);
}

// The sentry and b carry the same weapon and die in the same way, one after the other, so the
// model is what makes the difference.
TEST(BattleFlowTest, ADyingTankFiresItsDeathWeaponButASentryNever) {
  FlowWorld w;
  w.game->m_gameType = GameDeathmatch;
  WeaponDef* blast = w.Weapon("Death Blast", {{WvExtType, (float)ExtTriggerOnly}, {WvRadius, 10.0f}}, "Death");
  w.AddTank(1, 50.0f);
  Tank* b = w.AddTank(2, 200.0f);
  Tank* sentry = w.AddTank(2, 300.0f);
  w.AddTank(3, 350.0f);
  sentry->m_model = "Sentry";
  sentry->m_inventory.Append(blast);
  sentry->m_health = 0.0f;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_TRUE(sentry->m_dead);
  EXPECT_EQ(w.game->m_shots.Count(), 0);
  b->m_inventory.Append(blast);
  b->m_health = 0.0f;
  w.game->UpdateBattleFlow(0.1f, 1.0f);
  EXPECT_TRUE(b->m_dead);
  ASSERT_GT(w.game->m_shots.Count(), 0);
  EXPECT_EQ(w.game->m_shots[0]->m_owner, b);
  EXPECT_EQ(w.game->m_shots[0]->m_weapon, blast);
}

TEST(BattleFlowTest, BlastCirclesAreFilledOnlyAtWargame) {
  struct Case {
    const char* name;
    int detail;
    bool filled;
  };
  const Case cases[] = {{"Old School", 0, false}, {"Simple", 1, false}, {"High", 2, false}, {"Wargame", 3, true}};
  for (const Case& c : cases) {
    FlowWorld w;
    std::vector<uint16_t> pixels(320 * 240, 0);
    g_screen.Attach(pixels.data(), 320, 240);
    w.AddTank(1, 50.0f);
    w.game->m_detail = c.detail;
    // With the view at the origin, land coordinates are also screen coordinates, so the circle's
    // centre is pixel (160, 60), at index 60 * 320 + 160.
    w.game->m_viewX = w.game->m_viewY = 0.0f;
    w.game->m_floatingNumbers.AddCircle(160, 60, 12, 0x001F);
    // No time passes, so the circle is checked at its starting radius: the rim lies at x 160 + 12
    // = 172. The fill is looked for as 0xFFFF, not as the circle's own colour.
    w.game->UpdateBattleFlow(0.0f, 0.0f);
    EXPECT_EQ(pixels[60 * 320 + 160] == 0xFFFF, c.filled) << c.name << ": the centre";
    EXPECT_NE(pixels[60 * 320 + 172], 0) << c.name << ": the rim is drawn either way";
    // g_screen is global and the pixel buffer ends with this pass of the loop, so it must be
    // detached first or it would keep pointing at freed memory.
    g_screen.Detach();
  }
}
