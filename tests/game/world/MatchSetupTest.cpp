// The match set-up: teams and tanks, placement on the land, turn order, inventories and team sharing; and the
// wind's limits in both modes.
#include <gtest/gtest.h>

#include "WorldTestKit.h"

namespace {

using worldtest::World;

// AddPlayers tops up a match that has fewer than two players, so 0 or 1 players still give 2
// teams, while 2 humans and 1 computer give 3.
TEST(MatchSetupTest, AddPlayersFillsAnEmptyMatchAndNumbersTeamsDensely) {
  struct Case {
    int humans, computers, teams;
  } cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 1, 3}};
  for (const Case& c : cases) {
    World world;
    Game& g = *world.game;
    g.m_humans = c.humans;
    g.m_computers = c.computers;
    g.m_tanksPerTeam = 2;
    g.m_tankModels.Append(String("Green"));
    g.m_tankModels.Append(String("Red"));
    g.AddPlayers();
    ASSERT_EQ(g.m_tanks.Count(), 2 * c.teams) << c.humans << c.computers;
    for (int i = 0; i < g.m_tanks.Count(); ++i) {
      // Tanks of one team stand next to each other in m_tanks: with two per team, indexes 0 and 1
      // are team 1, and 2 and 3 are team 2. Ids run from 1 in the same order.
      EXPECT_EQ(g.m_tanks[i]->m_team, i / 2 + 1);
      EXPECT_EQ(g.m_tanks[i]->m_id, (uint32_t)(i + 1));
      EXPECT_FALSE(g.m_tanks[i]->m_name.IsEmpty());
      EXPECT_FLOAT_EQ(g.m_tanks[i]->m_credits, 2 * g.m_creditStart);
    }
    // Dense numbering leaves no gaps, so the next free number is one past the last team.
    EXPECT_EQ(g.FreeTeamNumber(), c.teams + 1);
  }
}

TEST(MatchSetupTest, HumansComeFromTheRoster) {
  World world;
  Game& g = *world.game;
  g.m_tankModels.Append(String("Green"));
  g.m_tankModels.Append(String("Red"));
  g.m_players.Set(String("Ada"), String("Red"), 0, 8);
  g.m_humans = 1;
  g.m_computers = 1;
  g.m_tanksPerTeam = 1;
  g.AddPlayers();
  ASSERT_EQ(g.m_tanks.Count(), 2);
  // Humans are added before computers, so the roster entry lands at index 0 and becomes the local
  // tank.
  EXPECT_TRUE(g.m_tanks[0]->m_name == "Ada");
  EXPECT_TRUE(g.m_tanks[0]->m_model == "Red");
  EXPECT_EQ(g.m_localTank, g.m_tanks[0]);
  EXPECT_EQ(g.m_tanks[1]->m_level, g.m_difficulty);
}

TEST(MatchSetupTest, UnknownModelsDriveTheSecondModelAndMissingBitmapsMakeNoTank) {
  World world;
  Game& g = *world.game;
  g.m_tankModels.Append(String("Green"));
  g.m_tankModels.Append(String("Red"));
  // Purple is not in m_tankModels, so the entry at index 1 is used in its place.
  Tank* t = g.CreateTank(1, 0, "X", "Purple", 0);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->m_model == "Red");
  // Sentry is not in the list either, yet it keeps its own model name and does not fall back.
  Tank* s = g.CreateTank(1, 10, "X", "Sentry", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->m_model == "Sentry");
  // The fallback entry now names a model without bitmaps, so the same Purple request that worked
  // above returns null.
  g.m_tankModels[1] = "Missing";
  EXPECT_EQ(g.CreateTank(1, 0, "X", "Purple", 0), nullptr);
  // The failed call must not leave a null or half-made entry behind; only the first two tanks
  // count.
  EXPECT_EQ(g.m_tanks.Count(), 2);
}

TEST(MatchSetupTest, TwoTanksGoToOppositeSixths) {
  // Several seeds are tried because both the positions and which tank gets which side may vary.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    World world(600, 200, 150);
    Game& g = *world.game;
    Tank* a = world.AddTank(1, 0.0f);
    Tank* b = world.AddTank(2, 0.0f);
    SRand(seed);
    g.PlaceTanks();
    Tank* left = a->m_pos.x < b->m_pos.x ? a : b;
    Tank* right = left == a ? b : a;
    // A sixth of 600 is 100 and the margin is 12, so the left tank lies in [12, 112) and the right
    // one in [488, 588).
    EXPECT_GE(left->m_pos.x, 12.0f);
    EXPECT_LT(left->m_pos.x, 112.0f);
    EXPECT_GE(right->m_pos.x, 600 - 100 - 12);
    EXPECT_LT(right->m_pos.x, 600 - 12);
    EXPECT_FLOAT_EQ(left->m_pos.y, 150.0f);        // settled on the surface
    for (Tank* t : {a, b}) {
      EXPECT_GE(t->m_angle, 180.0f);
      EXPECT_LT(t->m_angle, 360.0f);
      EXPECT_GE(t->m_power, 200.0f);
      EXPECT_LT(t->m_power, 700.0f);
      EXPECT_FLOAT_EQ(t->m_health, (float)g.m_hitpoints);
    }
  }
}

TEST(MatchSetupTest, MoreTanksShareTheLandInSlots) {
  World world(600, 200, 150);
  Game& g = *world.game;
  for (int i = 0; i < 4; ++i)
    world.AddTank(i + 1, 0.0f);
  SRand(7);
  g.PlaceTanks();
  bool slotUsed[4] = {false, false, false, false};
  for (int i = 0; i < 4; ++i) {
    // Four tanks on 600 columns get 150 each, so x 320 would be slot 2. Four tanks in four
    // different slots fill them all.
    const int slot = (int)g.m_tanks[i]->m_pos.x / 150;
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 4);
    EXPECT_FALSE(slotUsed[slot]);
    slotUsed[slot] = true;
  }
}

TEST(MatchSetupTest, PlacementRepeatsWithTheSeedAndShieldGoesButHazmatStays) {
  float first[3];
  for (int run = 0; run < 2; ++run) {
    World world(600, 200, 150);
    Game& g = *world.game;
    for (int i = 0; i < 3; ++i)
      world.AddTank(i + 1, 0.0f);
    g.m_tanks[0]->m_shield = 500.0f;
    g.m_tanks[0]->m_armour = 0.5f;
    g.m_tanks[0]->m_hazmat = 0.5f;
    // Keeps hold of the tank itself, so the checks below stay right even if PlaceTanks reorders
    // m_tanks.
    Tank* firstTank = g.m_tanks[0];
    SRand(42);
    g.PlaceTanks();
    // The first run records the positions and the second, in a fresh world with the same seed,
    // must match them index by index.
    for (int i = 0; i < 3; ++i) {
      if (run == 0)
        first[i] = g.m_tanks[i]->m_pos.x;
      else
        EXPECT_FLOAT_EQ(g.m_tanks[i]->m_pos.x, first[i]);
    }
    EXPECT_FLOAT_EQ(firstTank->m_shield, 0.0f);
    EXPECT_FLOAT_EQ(firstTank->m_armour, 0.0f);
    EXPECT_FLOAT_EQ(firstTank->m_hazmat, 0.5f);
  }
}

TEST(MatchSetupTest, InventoriesGetAShellAndTeamsShareThem) {
  World world;
  Game& g = *world.game;
  WeaponDef* shell = world.Weapon("Shell", {});
  WeaponDef* nuke = world.Weapon("Nuke", {});
  g.m_buyTime = 0;
  Tank* a = world.AddTank(1, 50.0f);
  Tank* b = world.AddTank(1, 150.0f);
  Tank* c = world.AddTank(2, 250.0f);
  a->m_inventory.Append(nuke);
  g.PrepareInventories();
  // a gets its Shell beside the Nuke and shares both with b, which then has a Shell already.
  EXPECT_EQ(a->m_inventory.Count(), 2);
  EXPECT_EQ(b->m_inventory.Count(), 2);
  EXPECT_EQ(a->m_selected, 1);                     // a human with more than one entry selects entry 1
  // Tank c is on team 2, so the Nuke does not reach it and its first entry is the Shell.
  EXPECT_EQ(c->m_inventory[0], shell);
  // A second Nuke is a separate entry, so a holds three and sharing must carry the duplicate over
  // to b.
  a->m_inventory.Append(nuke);
  a->m_credits = 1234.0f;
  g.ShareTeamInventory(a);
  EXPECT_EQ(b->m_inventory.Count(), 3);
  EXPECT_FLOAT_EQ(b->m_credits, 1234.0f);
  // Credits are shared within the team only; c keeps its own.
  EXPECT_NE(c->m_credits, 1234.0f);
}

TEST(MatchSetupTest, ResetMatchEmptiesShotsAndRemovesSentries) {
  World world;
  Game& g = *world.game;
  world.AddTank(1, 50.0f);
  // Passing the bitmaps in directly gives a Sentry without any loading by model name.
  g.CreateTankFromBitmaps(1, 10, "S", "Sentry", 0, &world.body, &world.turret, &world.wreck);
  g.m_shots.Append(new Shot);
  g.m_shotNumber = 9;
  g.m_shotPhase = 2;
  g.ResetMatch();
  EXPECT_EQ(g.m_shots.Count(), 0);
  EXPECT_EQ(g.m_tanks.Count(), 1);
  // Shot numbers restart at 1, while the phase and the current tank restart at 0.
  EXPECT_EQ(g.m_shotNumber, 1);
  EXPECT_EQ(g.m_shotPhase, 0);
  EXPECT_EQ(g.m_currentTank, 0);
}

TEST(MatchSetupTest, TeamColoursAndNames) {
  // Colours are 16-bit with 5 red, 6 green and 5 blue bits, so 0xF800 is full red.
  EXPECT_EQ(Game::TeamColour(1), 0xF800);
  EXPECT_EQ(Game::TeamColour(15), 0x87E0);
  EXPECT_EQ(Game::TeamColour(16), 0x0000);
  World world;
  world.game->m_detail = 3;
  EXPECT_STREQ(world.game->BotName(), "Whopper");
}

// ---- wind

TEST(WindTest, LimitsInBothModes) {
  const float limits[4] = {0.0f, 0.25f, 0.5f, 0.75f};
  for (int strength = 0; strength < 4; ++strength) {
    World world;
    Game& g = *world.game;
    g.m_windStrength = strength;
    // The vertical limit is a third of the horizontal one: strength 3 allows 0.75 sideways and
    // about 0.25 up or down.
    const float L = limits[strength], V = L * 0.33333334f;
    // The wind is random, so many draws are needed to give a value beyond the limit a chance to
    // show.
    for (int i = 0; i < 300; ++i) {
      g.ChangeWind(false, 0.0f);
      EXPECT_LE(g.m_wind.x < 0 ? -g.m_wind.x : g.m_wind.x, L);
      EXPECT_LE(g.m_wind.y < 0 ? -g.m_wind.y : g.m_wind.y, V);
    }
    g.m_windChange = 3;
    // This covers 6000 time units, far beyond the longest gust time of 150 that the next test
    // allows.
    for (int i = 0; i < 3000; ++i) {
      g.UpdateWind(2.0f);
      EXPECT_LE(g.m_wind.x < 0 ? -g.m_wind.x : g.m_wind.x, L);
      EXPECT_LE(g.m_wind.y < 0 ? -g.m_wind.y : g.m_wind.y, V);
    }
  }
}

TEST(WindTest, DisabledIsCalmAndAnytimeDriftsOnlyWithoutShots) {
  World world;
  Game& g = *world.game;
  g.m_windStrength = 0;
  // Starts from a wind that strength 0 does not permit, to show that a single update clears it.
  g.m_wind = Vector2(0.3f, 0.1f);
  g.UpdateWind(1.0f);
  EXPECT_FLOAT_EQ(g.m_wind.x, 0.0f);
  EXPECT_FLOAT_EQ(g.m_wind.y, 0.0f);
  g.m_windStrength = 3;
  g.m_windChange = 3;
  // One shot in the list is enough to hold the drift: the wind and the gust timer both stay at 0.
  g.m_shots.Append(new Shot);
  g.UpdateWind(1.0f);
  EXPECT_FLOAT_EQ(g.m_wind.x, 0.0f);
  EXPECT_FLOAT_EQ(g.m_gustTimer, 0.0f);
  // The list holds plain pointers, so the shot is deleted while its entry can still be read,
  // before Free drops it.
  delete g.m_shots[0];
  g.m_shots.Free();
  g.UpdateWind(1.0f);
  EXPECT_GE(g.m_gustTimer, 50.0f);                 // a new gust rate after the first step
  EXPECT_LE(g.m_gustTimer, 150.0f);
}

}  // namespace
