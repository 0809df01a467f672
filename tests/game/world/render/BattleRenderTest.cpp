// A seeded battle with the game's own data drawn into headless 480 x 640 and 240 x 320 screens: the frames show
// the sky, the layered land, the tanks in their team colours, shots with trails, explosions and smoke (a few are
// saved as BMP files under test-output/ of the build), and the battle runs the same with drawing on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFiles.h"
#include "game/app/Game.h"
#include "game/world/Shot.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

namespace {

const char* const kTurnWeapons[] = {"Rocket", "Missile Swarm", "Three Way", "Mini Nuke", "Acid Rain",
                                    "Star Burst", "Heavy Shell", "Barrage"};

// FNV-1a over the battle's state: land heights, every tank's place and health, the shots, the generator.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
      h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T> void Add(const T& v) { Add(&v, sizeof v); }
};

uint64_t StateDigest(Game& g) {
  Digest d;
  for (int x = 0; x < g.m_landscape.m_heights.Count(); ++x)
    d.Add(g.m_landscape.m_heights[x]);
  for (const Tank* t : g.m_tanks) {
    d.Add(t->m_pos.x);
    d.Add(t->m_pos.y);
    d.Add(t->m_health);
    d.Add(t->m_dead);
    d.Add(t->m_points);
  }
  d.Add(g.m_shotNumber);
  d.Add(g.m_crateList.Count());
  d.Add(g.m_smoke.Count());
  d.Add(g.m_trails.Count());
  d.Add(g.m_flares.Count());
  d.Add(g.m_weather.Count());
  d.Add(GetRandState());
  return d.h;
}

void SaveBmp(const std::string& path, const uint16_t* pixels, int w, int h) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  const int row = (w * 3 + 3) & ~3;
  const uint32_t size = 54 + row * h;
  uint8_t head[54] = {'B', 'M'};
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      head[at + i] = (uint8_t)(v >> (8 * i));
  };
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  head[26] = 1;
  head[28] = 24;
  put32(34, row * h);
  fwrite(head, 1, 54, f);
  std::vector<uint8_t> line(row, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint16_t c = pixels[y * w + x];
      line[x * 3 + 0] = (uint8_t)((c & 31) * 255 / 31);
      line[x * 3 + 1] = (uint8_t)(((c >> 5) & 63) * 255 / 63);
      line[x * 3 + 2] = (uint8_t)((c >> 11) * 255 / 31);
    }
    fwrite(line.data(), 1, row, f);
  }
  fclose(f);
}

std::string OutputFolder() {
  const std::string folder = std::string(KABOLTER_BIN_DIR) + "/../test-output";
  mkdir(folder.c_str(), 0755);
  return folder;
}

// The frames of an earlier run go first: moments fall on other frame numbers once anything changes, and a folder
// holding two runs shows things appear and vanish between neighbouring names.
void RemoveSavedFrames(const char* prefix) {
  const std::string folder = OutputFolder();
  DIR* dir = opendir(folder.c_str());
  if (!dir)
    return;
  const std::string start = std::string(prefix) + "-";
  while (dirent* entry = readdir(dir)) {
    const size_t n = strlen(entry->d_name);
    if (n > 4 && strncmp(entry->d_name, start.c_str(), start.size()) == 0 &&
        strcmp(entry->d_name + n - 4, ".bmp") == 0)
      remove((folder + "/" + entry->d_name).c_str());
  }
  closedir(dir);
}

int DistinctColours(const uint16_t* pixels, int w, int x0, int y0, int x1, int y1) {
  std::vector<bool> seen(65536, false);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!seen[pixels[y * w + x]]) {
        seen[pixels[y * w + x]] = true;
        ++n;
      }
  return n;
}

// How far a column stands above the land on both of its sides (four columns away): thrown dirt that piles up where
// it falls builds narrow towers; hills, heaps on slopes and beam cuts stay low by this measure.
int TallestSpike(const Landscape& land) {
  const GrowArray<int16_t>& h = land.m_heights;
  int tallest = 0;
  for (int x = 4; x + 4 < h.Count(); ++x) {
    const int rise = std::min(h[x - 4], h[x + 4]) - h[x];
    tallest = std::max(tallest, rise);
  }
  return tallest;
}

// Within a few steps of each channel: smooth sprites blend the team colour with its shades.
bool NearColour(uint16_t a, uint16_t b) {
  const int dr = (a >> 11) - (b >> 11), dg = ((a >> 5) & 63) - ((b >> 5) & 63), db = (a & 31) - (b & 31);
  return dr * dr <= 16 && dg * dg <= 64 && db * db <= 16;
}

// What a run saw, frame by frame.
struct BattleRun {
  std::vector<uint64_t> turnDigests;
  int framesWithTrails = 0;
  int framesWithFlares = 0;
  int framesWithSmoke = 0;
  int shotsFired = 0;
  int teamColourPixels = 0;      // pixels of a team colour on the screen, summed over the checked frames
  int skyColours = 0;
  int tallestSpike = 0;          // rows a column stood above the land four columns to each side, at the worst
  int groundColours = 0;
  int stripChanges = 0;          // frames whose strip below the land held more than the HUD
  std::vector<std::string> weaponsFired;
  std::vector<std::string> saved;
};

// How a run draws: the land's look, High Contrast, and weather forced on after the set-up (0 none, 1 rain, 2 snow).
struct Looks {
  int detail = 2;
  int highContrast = 0;
  int weather = 0;
  bool computers = false;   // two computer teams aim and fire by themselves
  int weaponsFrom = -1;     // >= 0: the humans fire every weapon of the table in turn, from this index on
};

// Plays the battle of one seed for a fixed number of frames on a w x h headless screen.
void PlayBattle(int w, int h, bool draw, uint32_t seed, int frames, const char* savePrefix, BattleRun* run,
                const Looks& looks = Looks()) {
  std::unique_ptr<Game> game(new Game);
  Game& g = *game;
  g.m_dataPath = KABOLTER_BIN_DIR "/data.pak";
  SetPakSourceEnabled(true);
  InitMathTables();
  ASSERT_TRUE(g.InitLandscapeTable());
  ASSERT_EQ(g.LoadWeaponDefinitions(), 0);
  std::vector<uint16_t> pixels((size_t)w * h, 0);
  g_screen.Attach(pixels.data(), w, h);
  g.m_screenWidth = w;
  g.m_screenHeight = h;
  g.m_hudHeight = h / 16;
  g.m_drawingOff = draw ? 0 : 1;
  g.m_detail = looks.detail;
  g.m_highContrast = looks.highContrast;
  g.m_drawSmoke = 1;
  g.m_trailsOn = g.m_flaresOn = g.m_debrisOn = g.m_weatherOn = 1;
  g.m_landSize = 0;
  g.m_landType = 1;
  g.m_gameType = GameDeathmatch;
  g.m_humans = looks.computers ? 0 : 2;
  g.m_computers = looks.computers ? 2 : 0;
  g.m_tanksPerTeam = 2;
  g.m_windStrength = 1;
  g.m_crates = 40;
  g.m_showTips = 0;
  g.m_chatter = 0;
  g.m_state = StateBattle;
  const char* models[] = {"MA1", "Green", "TRZQ", "Kabolter"};
  for (const char* m : models)
    g.m_tankModels.Append(String(m));
  g.UpdateExplosionScale();
  g.UpdateShotScales();
  g.m_trails.SetPlumeBitmap(g.WorldImage("gui\\rocket plume.bmp"));
  g.m_flareBitmap = g.WorldImage("flares\\04.bmp");
  g.m_crateBitmap = g.WorldImage("gui\\crate.bmp");
  g.m_parachuteBitmap = g.WorldImage("gui\\crate parachute.bmp");

  SRand(seed);
  g.AddPlayers();
  ASSERT_EQ(g.m_tanks.Count(), 4);
  g.ResetMatch();
  g.StartRound();
  ASSERT_EQ(g.m_landscape.LandWidth(), w);
  if (looks.weather) {
    g.m_weatherRain = looks.weather == 1;
    g.m_weatherSnow = looks.weather == 2;
    g.SetupWeatherParticles();
  }
  g.m_viewX = 0.0f;
  if (savePrefix)
    RemoveSavedFrames(savePrefix);

  int turnTank = -1, turnShot = -1, saves = 0, flightFrames = 0, calm = 0, lastFlares = 0, sinceBlast = -1,
      overFrames = 0;
  for (int f = 0; f < frames; ++f) {
    Tank* current = g.CurrentTank();
    if (current && (g.m_currentTank != turnTank || g.m_shotNumber != turnShot)) {
      turnTank = g.m_currentTank;
      turnShot = g.m_shotNumber;
      run->turnDigests.push_back(StateDigest(g));
    }
    if (!looks.computers && current && !current->m_dead && g.m_shotPhase == 0 && !g.m_battleOver &&
        g.m_shots.Count() == 0) {
      // A fixed aim: towards the nearest tank of another team, a little higher for farther ones.
      float best = 1e9f, target = current->m_pos.x;
      for (const Tank* t : g.m_tanks)
        if (t->m_team != current->m_team && !t->m_dead) {
          const float d = t->m_pos.x - current->m_pos.x;
          if ((d < 0 ? -d : d) < best) {
            best = d < 0 ? -d : d;
            target = t->m_pos.x;
          }
        }
      const float reach = best / (float)w;
      current->m_angle = target > current->m_pos.x ? 300.0f : 240.0f;
      current->m_power = 250.0f + 500.0f * reach;
      WeaponDef* weapon = looks.weaponsFrom >= 0
                              ? g.m_weapons[(looks.weaponsFrom + run->shotsFired) % g.m_weapons.Count()]
                              : g.FindWeaponByName(kTurnWeapons[run->shotsFired % 8]);
      ASSERT_NE(weapon, nullptr);
      // The countdown launches the selected inventory entry.
      current->m_inventory.Append(weapon);
      current->m_selected = current->m_inventory.Count() - 1;
      run->weaponsFired.push_back(weapon->m_name.c_str());
      g.UseItem(current, nullptr, false);
      run->shotsFired++;
    }
    g.BattleFrame(1.0f / 30.0f);
    g.m_frameCount++;
    if (draw) {
      // The strip below the land is the HUD's: nothing of the battle may reach it or stay in it. The HUD drawn
      // alone over a cleared strip must give the same pixels as the frame did.
      const int landH = std::min(g.m_landscape.LandHeight() - (int)g.m_viewY, h);
      const std::vector<uint16_t> now(pixels.begin() + (size_t)landH * w, pixels.end());
      std::fill(pixels.begin() + (size_t)landH * w, pixels.end(), 0);
      g_screen.SetClip(0, landH, w, h);
      g.DrawHud();
      g_screen.SetClip(0, 0, w, h);
      const std::vector<uint16_t> hudOnly(pixels.begin() + (size_t)landH * w, pixels.end());
      std::copy(now.begin(), now.end(), pixels.begin() + (size_t)landH * w);
      if (now != hudOnly)
        run->stripChanges++;
    }
    if (draw) {
      // The shots themselves belong to the overlays, which are drawn elsewhere; they too stay over the land.
      g_screen.SetClip(0, 0, w, std::min(g.m_landscape.LandHeight() - (int)g.m_viewY, h));
      for (Shot* s : g.m_shots)
        s->Draw(g_screen, (int)g.m_viewX, (int)g.m_viewY, false);
      g_screen.SetClip(0, 0, w, h);
    }

    if (g.m_landscape.m_chunks.Count() == 0)    // ground still falling stands in ragged columns for a moment
      run->tallestSpike = std::max(run->tallestSpike, TallestSpike(g.m_landscape));
    run->framesWithTrails += g.m_trails.Count() > 0;
    run->framesWithFlares += g.m_flares.Count() > 0;
    run->framesWithSmoke += g.m_smoke.Count() > 0;
    if (!draw)
      continue;
    flightFrames = g.m_shots.Count() > 0 ? flightFrames + 1 : 0;
    calm = g.m_shots.Count() == 0 && g.m_flares.Count() == 0 ? calm + 1 : 0;
    if (f == 5) {
      // Before the first blast: sky above the land, textured layers below it, tanks in team colours.
      run->skyColours = DistinctColours(pixels.data(), w, 0, 0, w, h / 8);
      run->groundColours = DistinctColours(pixels.data(), w, 0, h - h / 6, w, h - g.m_hudHeight);
      for (const Tank* t : g.m_tanks)
        for (int y = (int)t->m_pos.y - 12; y <= (int)t->m_pos.y; ++y)
          for (int x = (int)t->m_pos.x - 12; x <= (int)t->m_pos.x + 12; ++x)
            if (x >= 0 && x < w && y >= 0 && y < h && NearColour(pixels[y * w + x], t->m_colour))
              run->teamColourPixels++;
    }
    // A few moments worth looking at: the opening, a shot in flight, an explosion two frames after its blast, the
    // smoke once everything has calmed down, the end of the battle and the last frame.
    if (g.m_flares.Count() >= lastFlares + 5)
      sinceBlast = 0;
    else if (sinceBlast >= 0)
      ++sinceBlast;
    lastFlares = g.m_flares.Count();
    const bool flight = flightFrames == 14;
    const bool blast = sinceBlast == 2;
    overFrames = g.m_battleOver ? overFrames + 1 : 0;
    const bool ending = overFrames == 100 || f == frames - 1;
    if (savePrefix && ((saves < 8 && (f == 5 || flight || blast || (calm == 40 && g.m_smoke.Count() > 0))) || ending)) {
      char name[64];
      snprintf(name, sizeof(name), "%s-%04d.bmp", savePrefix, f);
      const std::string path = OutputFolder() + "/" + name;
      SaveBmp(path, pixels.data(), w, h);
      run->saved.push_back(path);
      ++saves;
    }
  }
  run->turnDigests.push_back(StateDigest(g));
  g.DeleteWorldObjects();
  g.ClearFlashEffects();
  g_screen.Detach();
}

}  // namespace

class BattleRenderTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BattleRenderTest, SeededBattleShowsTheWorldAndRunsTheSameWithoutDrawing) {
  const int w = GetParam().first, h = GetParam().second;
  char prefix[32];
  snprintf(prefix, sizeof(prefix), "battle-%dx%d", w, h);
  BattleRun drawn, dark, again;
  PlayBattle(w, h, true, 4242, 1500, prefix, &drawn);
  if (HasFatalFailure())
    return;
  PlayBattle(w, h, false, 4242, 1500, nullptr, &dark);
  PlayBattle(w, h, true, 4242, 1500, nullptr, &again);

  EXPECT_GE(drawn.shotsFired, 4);
  EXPECT_GE(drawn.turnDigests.size(), 4u);
  EXPECT_EQ(drawn.turnDigests, dark.turnDigests);
  EXPECT_EQ(drawn.turnDigests, again.turnDigests);
  EXPECT_GT(drawn.framesWithTrails, 20);
  EXPECT_GT(drawn.framesWithFlares, 20);
  EXPECT_GT(drawn.framesWithSmoke, 20);
  EXPECT_EQ(drawn.framesWithSmoke, dark.framesWithSmoke);
  EXPECT_GT(drawn.skyColours, 8);
  EXPECT_GT(drawn.groundColours, 8);
  EXPECT_GT(drawn.teamColourPixels, 20);
  EXPECT_GE(drawn.saved.size(), 3u);
  EXPECT_LT(drawn.tallestSpike, h / 8);   // thrown dirt lands as scattered dirt, never as towers
  EXPECT_EQ(drawn.stripChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleRenderTest,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

// The land's look and High Contrast change only the picture, never the battle; rain and snow fill the sky.
TEST(BattleLooksTest, EveryLookShowsTheSameBattle) {
  struct Case { const char* name; Looks looks; } cases[] = {
      {"old-school", {0, 0, 1}}, {"simple", {1, 0, 1}}, {"high-contrast", {2, 1, 1}}, {"wargame", {3, 0, 1}}};
  std::vector<uint64_t> first;
  for (const Case& c : cases) {
    BattleRun run;
    char prefix[48];
    snprintf(prefix, sizeof(prefix), "look-%s", c.name);
    PlayBattle(240, 320, true, 99, 200, prefix, &run, c.looks);
    if (HasFatalFailure())
      return;
    if (first.empty())
      first = run.turnDigests;
    EXPECT_EQ(run.turnDigests, first) << c.name;
  }
  BattleRun snow;
  Looks snowy;
  snowy.weather = 2;
  PlayBattle(240, 320, true, 99, 200, "look-snow", &snow, snowy);
}

// Every weapon and item of the table, fired in battles of eight turns: the strip below the land stays as it was.
TEST(BattleLooksTest, NoShotLeavesAnythingBelowTheLand) {
  std::vector<std::string> fired;
  for (int from = 0; from < 64; from += 8) {
    Looks looks;
    looks.weaponsFrom = from;
    BattleRun run;
    PlayBattle(240, 320, true, 7 + from, 900, nullptr, &run, looks);
    if (HasFatalFailure())
      return;
    std::string names;
    for (const std::string& n : run.weaponsFired)
      names += n + ", ";
    EXPECT_EQ(run.stripChanges, 0) << "after " << names;
    fired.insert(fired.end(), run.weaponsFired.begin(), run.weaponsFired.end());
  }
  EXPECT_NE(std::find(fired.begin(), fired.end(), "Drill"), fired.end());
}

// Computers aiming for real: hits, tank explosions and wrecks, the end of the battle and its victory flags.
TEST(BattleLooksTest, ComputerBattleRunsTheSameWithoutDrawing) {
  Looks computers;
  computers.computers = true;
  BattleRun drawn, dark;
  PlayBattle(480, 640, true, 7, 2400, "computers-480x640", &drawn, computers);
  if (HasFatalFailure())
    return;
  PlayBattle(480, 640, false, 7, 2400, nullptr, &dark, computers);
  EXPECT_GE(drawn.turnDigests.size(), 4u);
  EXPECT_EQ(drawn.turnDigests, dark.turnDigests);
  EXPECT_LT(drawn.tallestSpike, 640 / 8);
}
