// The landscape: generated profiles per land type and seed, surface queries, settling, stamping, taking over
// heights, and deformation: craters, chunks, debris, dirt, crackle, fallout and the beam cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/platform/ResourceCache.h"
#include "game/world/Landscape.h"
#include "WorldTestKit.h"

namespace {

const int W = 320, H = 240;

// A land of W x H with `layers` plain-coloured layers, generated from a seed with the game's bounds.
struct GeneratedLand {
  GeneratedLand(int type, uint32_t seed, int layers = 2) {
    InitMathTables();
    for (int i = 0; i < 3; ++i)
      worldtest::MakeSurface(textures[i], 8, 8, (uint16_t)(0x1111 * (i + 1)));
    land.Resize(W, H, nullptr);
    for (int i = 0; i < layers; ++i)
      land.AddLayer(&textures[i], 20);
    land.m_landType = type;
    land.m_walkStep = 15;
    SRand(seed);
    land.Generate(2 * H / 5, 5 * H / 6, H / 5);
  }
  std::vector<int> Heights() const {
    std::vector<int> h;
    for (int x = 0; x < land.m_heights.Count(); ++x)
      h.push_back(land.m_heights[x]);
    return h;
  }
  Surface textures[3];
  Landscape land;
};

double MeanHeight(const std::vector<int>& h, int a, int b) {
  double s = 0;
  for (int x = a; x < b; ++x)
    s += h[x];
  return s / (b - a);
}

TEST(LandscapeTest, EveryTypeStaysInItsRangeAndRepeatsWithItsSeed) {
  for (int type = LandFlat; type <= LandRandom; ++type) {
    for (uint32_t seed : {1u, 77u, 4242u}) {
      GeneratedLand a(type, seed), b(type, seed);
      const std::vector<int> ha = a.Heights();
      ASSERT_EQ((int)ha.size(), W);
      EXPECT_EQ(ha, b.Heights()) << "type " << type << " seed " << seed;
      for (int x = 0; x < W; ++x) {
        // the smoothed surface stays within the profile's rows
        EXPECT_GE(ha[x], 2 * H / 5) << type;
        EXPECT_LE(ha[x], 5 * H / 6) << type;
      }
      EXPECT_EQ(a.land.m_sentHeights.Count(), W);
    }
  }
  EXPECT_NE(GeneratedLand(LandRandom, 1).Heights(), GeneratedLand(LandRandom, 2).Heights());
}

TEST(LandscapeTest, ShapesOfTheLandTypes) {
  // Hill: the middle stands higher (smaller rows) than both ends; Gulley the other way round.
  const std::vector<int> hill = GeneratedLand(LandHill, 5).Heights();
  EXPECT_LT(MeanHeight(hill, W * 2 / 5, W * 3 / 5), MeanHeight(hill, 0, W / 8));
  EXPECT_LT(MeanHeight(hill, W * 2 / 5, W * 3 / 5), MeanHeight(hill, W * 7 / 8, W));
  const std::vector<int> gulley = GeneratedLand(LandGulley, 5).Heights();
  EXPECT_GT(MeanHeight(gulley, W * 2 / 5, W * 3 / 5), MeanHeight(gulley, 0, W / 8));
  // Flat: one level with small bumps.
  const std::vector<int> flat = GeneratedLand(LandFlat, 9).Heights();
  int lo = H, hi = 0;
  for (int v : flat) {
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  EXPECT_LE(hi - lo, 30);
  // Slope: one end high, the other low, by most of the range.
  for (uint32_t seed : {3u, 4u}) {
    const std::vector<int> slope = GeneratedLand(LandSlope, seed).Heights();
    const double d = MeanHeight(slope, 0, W / 10) - MeanHeight(slope, W * 9 / 10, W);
    EXPECT_GT(d < 0 ? -d : d, 0.5 * (5 * H / 6 - 2 * H / 5)) << seed;
  }
}

TEST(LandscapeTest, LayersPaintTheGroundAndTheFirstBoundaryIsTheSurface) {
  GeneratedLand g(LandHill, 11, 2);
  const Landscape& land = g.land;
  for (int x = 0; x < W; x += 37) {
    const int h = land.m_heights[x];
    EXPECT_EQ(land.m_pixels[h * W + x], 0x1111) << x;           // the top layer starts at the surface
    EXPECT_EQ(land.m_pixels[(H - 1) * W + x], 0x2222) << x;     // the last layer reaches the bottom
    if (h > 0) {
      EXPECT_EQ(land.m_pixels[(h - 1) * W + x], 0) << x;        // sky above (no background: black)
    }
  }
}

// Makes 4 x 4 pictures and counts what it is given back.
struct CountingLoader : ResourceLoader {
  host::HRESULT Load(const char*, void** object, const char*) override {
    Surface* s = new Surface;
    worldtest::MakeSurface(*s, 4, 4, 0x1234);
    *object = s;
    return host::S_OK;
  }
  host::HRESULT Unload(const char*, void* object) override {
    delete static_cast<Surface*>(object);
    ++unloaded;
    return host::S_OK;
  }
  int unloaded = 0;
};

TEST(LandscapeTest, ReleasedLayersGoBackToTheirCache) {
  CountingLoader loader;
  ResourceCache cache(&loader, 4);
  void* rock = nullptr;
  void* sand = nullptr;
  ASSERT_EQ(cache.Acquire("land\\rock.bmp", &rock, nullptr), 0);
  ASSERT_EQ(cache.Acquire("land\\sand.bmp", &sand, nullptr), 0);
  Surface own;
  worldtest::MakeSurface(own, 4, 4, 0x4321);
  Landscape land;
  land.Resize(32, 24, nullptr);
  ASSERT_TRUE(land.AddLayer(static_cast<Surface*>(rock), 10));
  ASSERT_TRUE(land.AddLayer(static_cast<Surface*>(rock), 10));  // listed twice: given back once
  ASSERT_TRUE(land.AddLayer(static_cast<Surface*>(sand), 10));
  ASSERT_TRUE(land.AddLayer(&own, 10));                         // not the cache's: left alone
  land.ReleaseLayers(cache);
  EXPECT_EQ(land.m_layers.Count(), 0);
  EXPECT_EQ(land.m_layerOffsets.Count(), 0);
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(loader.unloaded, 2);
  EXPECT_EQ(own.Row(0)[0], 0x4321);
}

TEST(LandscapeTest, NoLayersGenerateNothing) {
  GeneratedLand g(LandHill, 11, 0);
  EXPECT_EQ(g.land.m_heights.Count(), 0);
  EXPECT_EQ(g.land.HeightAt(10), 0);
}

TEST(LandscapeTest, HeightAtReadsTheNearestEdgeColumn) {
  GeneratedLand g(LandRandom, 8);
  EXPECT_EQ(g.land.HeightAt(-5), g.land.m_heights[0]);
  EXPECT_EQ(g.land.HeightAt(W), g.land.m_heights[W - 1]);
  EXPECT_EQ(g.land.HeightAt(100000), g.land.m_heights[W - 1]);
}

TEST(LandscapeTest, NormalOfAFlatSurfacePointsUp) {
  worldtest::World world(50, 40, 30);
  const Vector2 n = world.game->m_landscape.Normal(20);
  EXPECT_NEAR(n.x, 0.0f, 1e-6);
  EXPECT_NEAR(n.y, -1.0f, 0.003);
}

TEST(LandscapeTest, SettlingStartsAtEightRows) {
  for (int step : {7, 8}) {
    worldtest::World world(20, 40, 30);
    Landscape& land = world.game->m_landscape;
    land.m_heights[10] = (int16_t)(30 - step);
    land.m_settlePending = 1;
    land.Update(0.1f);
    if (step == 7) {
      EXPECT_EQ(land.m_heights[10], 23);
      EXPECT_EQ(land.m_heights[9], 30);
    } else {
      EXPECT_EQ(land.m_heights[10], 23);  // gave one pixel ...
      EXPECT_EQ(land.m_heights[9], 29);   // ... to its left neighbour first
      EXPECT_EQ(land.m_heights[11], 30);
    }
  }
}

TEST(LandscapeTest, ChangedColumnsReportsOnce) {
  worldtest::World world(50, 40, 30);
  Landscape& land = world.game->m_landscape;
  land.m_heights[7] = 20;
  land.m_heights[12] = 25;
  uint16_t first, last;
  land.ChangedColumns(&first, &last);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(last, 12);
  land.ChangedColumns(&first, &last);
  EXPECT_EQ(first, 50);
  EXPECT_EQ(last, 0);
}

TEST(LandscapeTest, StampNearTheRightEdgeMovesInsideAndNeverAboveTheTop) {
  worldtest::World world(100, 40, 30);
  Landscape& land = world.game->m_landscape;
  Surface block;
  worldtest::MakeSurface(block, 20, 50, 0x1234);   // taller than the land
  land.StampBitmap(block, 1.0f, 99);
  // x is clamped to W - half - 1 = 89, raised columns 78..99
  for (int x = 0; x < 100; ++x) {
    EXPECT_GE(land.m_heights[x], 0);
    if (x >= 78)
      EXPECT_EQ(land.m_heights[x], 0) << x;
    else
      EXPECT_EQ(land.m_heights[x], 30) << x;
  }
  // A block wider than the land stays inside it too.
  Surface wide;
  worldtest::MakeSurface(wide, 300, 5, 0x1234);
  land.StampBitmap(wide, 1.0f, 50);
  for (int x = 0; x < 100; ++x)
    EXPECT_GE(land.m_heights[x], 0);
}

// A stamped wall stands as built through any number of settling passes; dirt heaped on it slides off, and a crater
// bitten into it leaves the rest standing.
TEST(LandscapeTest, AStampedWallStandsWhileDirtOnItSlidesOff) {
  worldtest::World world(100, 80, 60);
  Landscape& land = world.game->m_landscape;
  Surface wall;
  worldtest::MakeSurface(wall, 10, 30, 0x7BEF);
  land.StampBitmap(wall, 1.0f, 50);
  ASSERT_EQ(land.m_heights[50], 30);
  for (int i = 0; i < 100; ++i)
    land.Update(0.1f);
  for (int x = 45; x < 55; ++x)
    EXPECT_EQ(land.m_heights[x], 30) << x;
  EXPECT_EQ(land.m_pixels[40 * 100 + 50], 0x7BEF);
  EXPECT_EQ(land.m_heights[40], 60);
  land.AddDirt(45, 10, 6);                     // a heap over the wall's left edge
  land.Carve(53, 50, 3, 0.0f);
  for (int i = 0; i < 300; ++i)
    land.Update(0.1f);
  for (int x = 46; x < 50; ++x) {
    EXPECT_LE(land.m_heights[x], 30) << x;     // the wall under the heap and beside the crater
    EXPECT_EQ(land.m_pixels[45 * 100 + x], 0x7BEF) << x;
  }
  EXPECT_LT(land.m_heights[42], 60);           // dirt slid down beside the wall
  EXPECT_GT(land.m_heights[52], 30);           // the crater bit into the wall's top
}

TEST(LandscapeTest, ApplyHeightsScalesAndRefusesASourceWithoutRows) {
  worldtest::World world(100, 100, 50);
  Landscape& land = world.game->m_landscape;
  const int16_t src[4] = {10, 20, 30, 200};
  EXPECT_FALSE(land.ApplyHeights(src, 4, 0, 1.0f));
  EXPECT_EQ(land.m_heights[0], 50);
  ASSERT_TRUE(land.ApplyHeights(src, 4, 50, 1.0f));   // twice the rows
  EXPECT_EQ(land.m_heights[0], 20);
  EXPECT_EQ(land.m_heights[30], 40);
  EXPECT_EQ(land.m_heights[99], 100);                  // clamped to the land height
  EXPECT_EQ(land.m_sentHeights[30], 40);
  EXPECT_FALSE(land.ApplyHeightRange(src, 0, 3, 4, 0, 1.0f, 1.0f));
}

// ---- deformation

struct CarveCase {
  const char* name;
  int ground;      // flat surface row
  int cy, r;
  int expectCentre; // height of the centre column afterwards
  int chunks;      // falling chunks made
};

TEST(LandscapeTest, CarvingADisc) {
  const CarveCase cases[] = {
      {"disc in the air changes nothing", 30, 10, 5, 30, 0},
      {"disc across the surface", 30, 30, 5, 34, 0},
      // every column of the disc, its two rim columns of half height 0 included, drops the ground above it
      {"disc under the surface drops the ground above it", 20, 30, 5, 34, 10},
      {"disc below the land bottom stays inside", 38, 45, 10, 40, 6},
  };
  for (const CarveCase& c : cases) {
    worldtest::World world(60, 40, c.ground);
    Landscape& land = world.game->m_landscape;
    for (int i = 0; i < 60 * 40; ++i)
      land.m_pixels[i] = 0x5555;
    land.Carve(30, c.cy, c.r, 0.0f);
    EXPECT_EQ(land.m_heights[30], c.expectCentre) << c.name;
    EXPECT_EQ(land.m_chunks.Count(), c.chunks) << c.name;
    for (int x = 0; x < 60; ++x) {
      EXPECT_GE(land.m_heights[x], 0) << c.name;
      EXPECT_LE(land.m_heights[x], 40) << c.name;
    }
  }
}

// Craters of every size, across, under and just touching the surface, once the ground and the thrown dirt have
// fallen: no grain stands alone on the surface, every pixel above a column's surface is the sky's and every pixel
// of the ground is ground, so nothing floats over a rim and no sliver of sky stands in a crater's lip.
TEST(LandscapeTest, CratersOfEverySizeLeaveThePictureMatchingTheSurface) {
  const int w = 200, h = 120;
  Surface sky;
  worldtest::MakeSurface(sky, w, h, 0x001F);
  for (int r = 1; r <= 48; ++r) {
    for (int depth : {-r, -r / 2, 0, r / 2, r}) {
      worldtest::World world(w, h, 60);
      Landscape& land = world.game->m_landscape;
      Surface background;
      background.Copy(sky);
      land.Resize(w, h, &background);
      for (int y = 60; y < h; ++y)
        for (int x = 0; x < w; ++x)
          land.m_pixels[y * w + x] = 0x8200;
      const int cx = 97 + r % 5;
      land.Carve(cx, 60 + depth, r, 0.5f);
      for (int i = 0; i < 400 && (land.m_chunks.Count() > 0 || land.m_debris.Count() > 0 || land.m_settlePending); ++i)
        land.Update(0.2f);
      int floating = 0, skyInGround = 0;
      for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
          const bool isSky = land.m_pixels[y * w + x] == 0x001F;
          if (y < land.m_heights[x] && !isSky)
            ++floating;
          if (y >= land.m_heights[x] && isSky)
            ++skyInGround;
        }
      int alone = 0;     // columns standing above both neighbours: a grain of thrown dirt on its own
      for (int x = 1; x + 1 < w; ++x)
        alone += land.m_heights[x] < land.m_heights[x - 1] && land.m_heights[x] < land.m_heights[x + 1];
      EXPECT_EQ(alone, 0) << "radius " << r << " centre " << depth << " rows under the surface";
      EXPECT_EQ(floating, 0) << "radius " << r << " centre " << depth << " rows under the surface";
      EXPECT_EQ(skyInGround, 0) << "radius " << r << " centre " << depth << " rows under the surface";
    }
  }
}

TEST(LandscapeTest, ChunksOfACarvedHoleLandAndCloseIt) {
  worldtest::World world(60, 40, 20);
  Landscape& land = world.game->m_landscape;
  land.Carve(30, 30, 4, 0.0f);
  ASSERT_GT(land.m_chunks.Count(), 0);
  for (int i = 0; i < 200 && land.m_chunks.Count() > 0; ++i)
    land.Update(0.2f);
  EXPECT_EQ(land.m_chunks.Count(), 0);
  // The column fell by the chunk: the first pixel lands on the top ground row, so it ends one row lower
  // than the carve left it minus the chunk length.
  EXPECT_GT(land.m_heights[30], 20);
  EXPECT_LT(land.m_heights[30], 34);
}

TEST(LandscapeTest, AChunkLandingInAnEmptyColumnStaysInsideThePicture) {
  worldtest::World world(20, 40, 40);    // every column empty: height = land height
  Landscape& land = world.game->m_landscape;
  land.AddDirt(10, 10, 3);
  ASSERT_GT(land.m_chunks.Count(), 0);
  for (int i = 0; i < 100 && land.m_chunks.Count() > 0; ++i)
    land.Update(0.2f);
  EXPECT_EQ(land.m_chunks.Count(), 0);
  for (int x = 0; x < 20; ++x)
    EXPECT_LE(land.m_heights[x], 40);
  EXPECT_LT(land.m_heights[10], 40);     // dirt piled up
}

TEST(LandscapeTest, ChunksStopAtTheTopLimit) {
  worldtest::World world(20, 40, 12);
  Landscape& land = world.game->m_landscape;
  land.m_topLimit = 10;
  land.AddDirt(10, 0, 5);
  for (int i = 0; i < 100 && land.m_chunks.Count() > 0; ++i)
    land.Update(0.2f);
  EXPECT_EQ(land.m_heights[10], 10);
}

struct CutCase {
  const char* name;
  int top, bottom;       // carved rows [top, bottom)
  int chunks;            // chunks left in the column
  int firstCount;        // pixels of the first chunk
  int firstBottom;       // (int)y of the first chunk
};

TEST(LandscapeTest, CuttingFallingChunks) {
  // A chunk occupying rows 10..19 (y 20, ten pixels).
  const CutCase cases[] = {
      {"carve covers it whole", 5, 25, 0, 0, 0},
      {"carve from its top row into it", 10, 14, 1, 6, 20},
      {"carve from inside to its bottom row", 15, 20, 1, 5, 15},
      {"carve inside it splits it", 13, 16, 2, 4, 20},
      {"carve beside it leaves it", 21, 30, 1, 10, 20},
  };
  for (const CutCase& c : cases) {
    worldtest::World world(20, 40, 30);
    Landscape& land = world.game->m_landscape;
    FallingChunk* chunk = new FallingChunk;
    chunk->x = 5;
    chunk->y = 20;
    chunk->vx = chunk->vy = 0;
    for (int k = 0; k < 10; ++k)
      chunk->pixels.Append((uint16_t)(100 + k));   // pixel k sits at row 19 - k
    land.m_chunks.Append(chunk);
    land.CutChunks(5, c.bottom, c.top);
    ASSERT_EQ(land.m_chunks.Count(), c.chunks) << c.name;
    if (c.chunks == 0)
      continue;
    EXPECT_EQ(land.m_chunks[0]->pixels.Count(), c.firstCount) << c.name;
    EXPECT_EQ((int)land.m_chunks[0]->y, c.firstBottom) << c.name;
    if (c.chunks == 2) {
      // the upper part: rows 10..12, bottom row 13, its lowest pixel the one that sat at row 12
      EXPECT_EQ((int)land.m_chunks[1]->y, 13) << c.name;
      EXPECT_EQ(land.m_chunks[1]->pixels.Count(), 3) << c.name;
      EXPECT_EQ(land.m_chunks[1]->pixels[0], 107) << c.name;
    }
    for (int i = 0; i < land.m_chunks.Count(); ++i)
      EXPECT_GT(land.m_chunks[i]->pixels.Count(), 0) << c.name;
  }
}

TEST(LandscapeTest, DebrisPilesOnlyUpToTheTopLimit) {
  for (int surface : {10, 9}) {
    worldtest::World world(20, 40, surface);
    Landscape& land = world.game->m_landscape;
    for (int x = 1; x < 20; x += 2)
      land.m_heights[x] = (int16_t)(surface - 1);    // one-column hollows for the grain to fill
    land.m_topLimit = 10;
    Debris d = {10.0f, 30.0f, 0.0f, 0.0f, 0x1234};
    land.m_debris.Append(d);
    SRand(5);
    land.Update(0.0f);
    EXPECT_EQ(land.m_debris.Count(), 0);
    // exactly at the limit a pixel is still added; above it the debris is dropped
    int raised = 0;
    for (int x = 0; x < 20; x += 2)
      if (land.m_heights[x] != surface) {
        ++raised;
        EXPECT_EQ(land.m_heights[x], surface - 1);
        EXPECT_EQ(land.m_pixels[(surface - 1) * 20 + x], 0x1234);
      }
    EXPECT_EQ(raised, surface == 10 ? 1 : 0) << surface;
  }
}

// A grain rolls down into hollows and onto steps; on level ground, where it would stand alone, it is pressed into
// the surface and colours its top pixel.
TEST(LandscapeTest, DebrisRollsIntoHollowsAndNeverStandsAlone) {
  struct Case { const char* name; int heights[7]; int column, height; } cases[] = {
      {"level ground colours the top pixel", {30, 30, 30, 30, 30, 30, 30}, 3, 30},
      {"rolls down a slope into the hollow", {30, 30, 30, 31, 32, 33, 31}, 5, 32},
      {"fills a step beside a higher column", {30, 30, 30, 30, 29, 29, 29}, 3, 29},
  };
  for (const auto& c : cases) {
    worldtest::World world(7, 40, 30);
    Landscape& land = world.game->m_landscape;
    for (int x = 0; x < 7; ++x)
      land.m_heights[x] = (int16_t)c.heights[x];
    SRand(11);
    const int n = std::min(std::max(3 + Rand() % 4 - 2, 0), 6);   // where the landing grain first touches
    ASSERT_EQ(n, 3) << "the case assumes the grain first touches column 3";
    SRand(11);
    Debris d = {3.5f, 39.0f, 0.0f, 0.0f, 0x1234};
    land.m_debris.Append(d);
    land.Update(0.0f);
    EXPECT_EQ(land.m_heights[c.column], c.height) << c.name;
    EXPECT_EQ(land.m_pixels[c.height * 7 + c.column], 0x1234) << c.name;
  }
}

TEST(LandscapeTest, CarvingThrowsDebrisInProportion) {
  worldtest::World world(100, 60, 30);
  Landscape& land = world.game->m_landscape;
  SRand(3);
  land.Carve(50, 30, 6, 0.5f);
  int removed = 0;
  for (int x = 44; x < 56; ++x)
    removed += land.m_heights[x] - 30;
  EXPECT_EQ(land.m_debris.Count(), removed / 2);
}

TEST(LandscapeTest, CrackleWithEqualRadiiIsFullStrengthAndStaysBelowTheSurface) {
  for (int r : {0, 1, 5}) {
    worldtest::World world(40, 40, 20);
    Landscape& land = world.game->m_landscape;
    for (int i = 0; i < 40 * 40; ++i)
      land.m_pixels[i] = 0xFFFF;
    land.Crackle(20, 20, r, r, 100);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        EXPECT_EQ(land.m_pixels[y * 40 + x], 0xFFFF) << "sky touched at " << x << "," << y;
    if (r > 0) {
      EXPECT_NE(land.m_pixels[(20 + r) * 40 + 20], 0xFFFF) << r;   // the ring's bottom point, full strength
    }
  }
}

TEST(LandscapeTest, FalloutWithoutLifeIsNone) {
  worldtest::World world(100, 60, 30);
  Landscape& land = world.game->m_landscape;
  land.SpawnFallout(50, 25, 10, 0.2f, 1.0f, 0.0f, 255, 0, 0, nullptr);
  EXPECT_EQ(land.m_fallout.Count(), 0);
  land.SpawnFallout(50, 25, 10, 0.2f, 1.0f, 40.0f, 255, 0, 0, nullptr);
  EXPECT_EQ(land.m_fallout.Count(), (int)(10.0f * 10.0f * 3.14f * 0.2f));
}

TEST(LandscapeTest, FalloutLandsAgesOutAndGoesWithItsGround) {
  worldtest::World world(100, 60, 30);
  Landscape& land = world.game->m_landscape;
  land.SpawnFallout(50, 25, 5, 0.3f, 1.0f, 50.0f, 255, 0, 0, nullptr);
  const int n = land.m_fallout.Count();
  ASSERT_GT(n, 0);
  for (int i = 0; i < 30; ++i)
    land.Update(0.5f);
  int landed = 0;
  for (int i = 0; i < land.m_fallout.Count(); ++i) {
    landed += land.m_fallout[i].landed;
  }
  EXPECT_EQ(landed, land.m_fallout.Count());
  // Carving where they lie removes those inside the disc; the rest goes when its ground is gone.
  const int before = land.m_fallout.Count();
  land.Carve(50, 32, 20, 0.0f);
  land.Update(0.1f);
  EXPECT_LT(land.m_fallout.Count(), before);
  for (int i = 0; i < land.m_fallout.Count(); ++i) {
    const FalloutParticle& p = land.m_fallout[i];
    EXPECT_GE((p.x - 50) * (p.x - 50) + (p.y - 32) * (p.y - 32), 400.0f);
    EXPECT_GE((int)p.y, land.HeightAt((int)p.x));
  }
  // And every speck dies at the end of its life.
  land.m_fallout.Free();
  land.SpawnFallout(50, 25, 5, 0.3f, 1.0f, 2.0f, 255, 0, 0, nullptr);
  for (int i = 0; i < 5; ++i)
    land.Update(0.5f);
  EXPECT_EQ(land.m_fallout.Count(), 0);
}

TEST(LandscapeTest, ChangedRangeAfterACarveInTheAir) {
  worldtest::World world(100, 60, 50);
  Landscape& land = world.game->m_landscape;
  land.SaveColumns(50, 5);
  land.Carve(50, 10, 5, 0.0f);
  int first, last;
  land.ChangedRange(50, 5, &first, &last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  land.SaveColumns(50, 5);
  land.Carve(50, 50, 5, 0.0f);
  land.ChangedRange(50, 5, &first, &last);
  EXPECT_EQ(first, 46);   // the rim columns have half height 0
  EXPECT_EQ(last, 53);
}

TEST(LandscapeTest, BeamCutWithoutABackgroundRestoresBlack) {
  worldtest::World world(40, 40, 10);
  Landscape& land = world.game->m_landscape;
  for (int i = 0; i < 40 * 40; ++i)
    land.m_pixels[i] = 0x5555;
  Surface mask;
  worldtest::MakeSurface(mask, 6, 4, 0xFFFF);
  for (int x = 0; x < 6; ++x)
    mask.m_pixels[2 * 6 + x] = 0;   // the beam is row 2 of the mask
  MarkShadowedPixels(mask);
  land.CarveBeam(mask, 10, 20);
  for (int x = 10; x < 16; ++x) {
    EXPECT_EQ(land.m_heights[x], 23) << x;                 // down to the lowest beam row
    for (int y = 20; y < 23; ++y)
      EXPECT_EQ(land.m_pixels[y * 40 + x], 0) << x;        // sky now
    EXPECT_EQ(land.m_pixels[23 * 40 + x], 0x5555) << x;    // the mask row below the beam stays ground
  }
  EXPECT_EQ(land.m_debris.Count(), 12);                    // the two rows above the beam fall as debris
  EXPECT_EQ(land.m_chunks.Count(), 6);                     // the ground above the rectangle falls
}

}  // namespace

namespace {

// Craters, heaps, crackle, stamps and beam cuts anywhere, inside the land or not, of any size: every height
// stays within 0..land height and the picture is never written outside (the sanitizer run checks that).
TEST(LandscapeTest, RandomDeformationKeepsEveryHeightInsideTheLand) {
  worldtest::World world(90, 60, 40);
  Landscape& land = world.game->m_landscape;
  Surface block, mask;
  worldtest::MakeSurface(block, 30, 70, 0x2222);
  worldtest::MakeSurface(mask, 40, 9, 0xFFFF);
  for (int x = 0; x < 40; ++x)
    mask.m_pixels[4 * 40 + x] = 0;
  MarkShadowedPixels(mask);
  land.m_topLimit = 12;
  SRand(2024);
  for (int i = 0; i < 1500; ++i) {
    const int x = Rand() % 160 - 35, y = Rand() % 140 - 40, r = Rand() % 80;
    switch (Rand() % 5) {
      case 0: land.Carve(x, y, r, 0.3f); break;
      case 1: land.AddDirt(x, y, r % 20); break;
      case 2: land.Crackle(x, y, r % 10, r % 10 + Rand() % 3, 50); break;
      case 3: land.StampBitmap(block, 0.2f + (float)(Rand() % 10) * 0.1f, x); break;
      default: land.CarveBeam(mask, x, y); break;
    }
    land.Update(0.3f);
    for (int c = 0; c < land.m_heights.Count(); ++c) {
      ASSERT_GE(land.m_heights[c], 0) << i;
      ASSERT_LE(land.m_heights[c], 60) << i;
    }
    for (int k = 0; k < land.m_chunks.Count(); ++k)
      ASSERT_GT(land.m_chunks[k]->pixels.Count(), 0) << i;
  }
}

}  // namespace
