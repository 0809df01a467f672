// Particle systems: the update's ageing and culling, swap removal, trimming, the emitter, smoke, flares and bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/MathTables.h"
#include "engine/core/Random.h"
#include "engine/graphics/Surface.h"
#include "game/world/BurstSystem.h"
#include "game/world/FlareSystem.h"
#include "game/world/ParticleEffect.h"
#include "game/world/ParticleList.h"
#include "game/world/ParticleSystem.h"
#include "game/world/SmokeSystem.h"
#include "game/world/TrailSystem.h"

namespace {

// Counts removals and can be told to drop particles whose param is negative.
class CountingSystem : public ParticleSystem {
public:
  void OnRemove(Particle& p) override { removed.push_back(p.param); }
  bool UpdateParticle(Particle& p, float) override {
    ++updates;
    return p.param < 0.0f;
  }
  std::vector<float> removed;
  int updates = 0;
};

class ParticleSystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitMathTables();
    SRand(1234);
  }
};

}  // namespace

TEST_F(ParticleSystemTest, ParticleAtItsLifeLivesOneMoreUpdate) {
  ParticleSystem s;
  s.SetBounds(0, 0, 100, 100);
  s.m_drift = 0.0f;
  s.AddParticle(10, 10, 0, 0, 0, 2.0f, 0);
  s.ShiftParticles(1.0f, 0, 0);
  s.ShiftParticles(1.0f, 0, 0);
  ASSERT_EQ(s.Count(), 1);
  EXPECT_FLOAT_EQ(s.At(0).age, 2.0f);
  s.ShiftParticles(1.0f, 0, 0);
  EXPECT_EQ(s.Count(), 0);
}

TEST_F(ParticleSystemTest, BoundsUseTheTruncatedPositionWithExclusiveFarEdges) {
  struct Case { float x, y; bool alive; } cases[] = {
      {0.0f, 0.0f, true}, {9.9f, 9.9f, true}, {10.0f, 5.0f, false}, {5.0f, 10.0f, false},
      {-0.5f, 5.0f, true},  // truncates to column 0
      {-1.0f, 5.0f, false}};
  for (const Case& c : cases) {
    ParticleSystem s;
    s.SetBounds(0, 0, 10, 10);
    s.m_drift = 0.0f;
    s.AddParticle(c.x, c.y, 0, 0, 0, 100.0f, 0);
    s.ShiftParticles(0.0f, 0, 0);
    EXPECT_EQ(s.Count() == 1, c.alive) << c.x << "," << c.y;
  }
}

// Removing a particle moves the last one into its slot; the scan must still update that one exactly once.
TEST_F(ParticleSystemTest, SwapRemovalVisitsTheMovedParticleOnce) {
  CountingSystem s;
  s.SetBounds(0, 0, 100, 100);
  s.AddParticle(1, 1, 0, 0, 0, 100, -1.0f);   // removed by UpdateParticle
  s.AddParticle(2, 2, 0, 0, 0, 100, 1.0f);
  s.AddParticle(3, 3, 0, 0, 0, 100, 2.0f);
  s.ShiftParticles(1.0f, 0.0f, 0.0f);
  EXPECT_EQ(s.updates, 3);
  ASSERT_EQ(s.Count(), 2);
  EXPECT_FLOAT_EQ(s.At(0).param, 2.0f);      // the last moved into the freed slot
  EXPECT_FLOAT_EQ(s.At(0).age, 1.0f);
  EXPECT_FLOAT_EQ(s.At(1).age, 1.0f);
  EXPECT_EQ(s.removed, std::vector<float>{-1.0f});
}

TEST_F(ParticleSystemTest, AccelerationAndDriftAddUp) {
  ParticleSystem s;
  s.SetBounds(-1000, -1000, 1000, 1000);
  s.m_drift = 0.5f;
  s.AddParticle(0, 0, 1, 0, 0, 100, 0);
  s.ShiftParticles(2.0f, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(s.At(0).vx, 3.0f);
  EXPECT_FLOAT_EQ(s.At(0).vy, 1.0f);
  EXPECT_FLOAT_EQ(s.At(0).x, 6.0f);
  EXPECT_FLOAT_EQ(s.m_drift, 0.5f);
}

TEST_F(ParticleSystemTest, TrimRemovesTheOldestAndKeepsOrder) {
  CountingSystem s;
  s.SetBounds(0, 0, 100, 100);
  for (int i = 0; i < 6; ++i)
    s.AddParticle(1, 1, 0, 0, 0, 100, (float)i);
  EXPECT_EQ(s.Count(), 6);     // maximum count 0 never trims
  s.TrimTo(4);
  EXPECT_EQ(s.removed, (std::vector<float>{0.0f, 1.0f}));
  ASSERT_EQ(s.Count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(s.At(i).param, (float)(i + 2));
  s.m_maxCount = 3;
  s.AddParticle(1, 1, 0, 0, 0, 100, 6.0f);   // OnAdd trims to the maximum
  ASSERT_EQ(s.Count(), 3);
  EXPECT_FLOAT_EQ(s.At(0).param, 4.0f);
  EXPECT_FLOAT_EQ(s.At(2).param, 6.0f);
}

TEST_F(ParticleSystemTest, KeepOrderRemovalShiftsDown) {
  CountingSystem s;
  s.m_keepOrder = true;
  s.SetBounds(0, 0, 100, 100);
  for (int i = 0; i < 4; ++i)
    s.AddParticle(1, 1, 0, 0, 0, 100, i == 1 ? -1.0f : (float)i);
  s.ShiftParticles(0.5f, 0, 0);
  ASSERT_EQ(s.Count(), 3);
  EXPECT_FLOAT_EQ(s.At(1).param, 2.0f);
  EXPECT_FLOAT_EQ(s.At(2).param, 3.0f);
  EXPECT_EQ(s.updates, 4);
}

TEST_F(ParticleSystemTest, EmitterSpreadsWithinItsRanges) {
  ParticleSystem s;
  s.Emit(50, 60, 3, 200, 1.0f, 2.0f, 5.0f, 7.0f, 90.0f, 180.0f, 250, 3, 128, 16);
  ASSERT_EQ(s.Count(), 200);
  for (int i = 0; i < s.Count(); ++i) {
    const Particle& p = s.At(i);
    EXPECT_GE(p.param, 0.0f);
    EXPECT_LT(p.param, 1.0f);
    EXPECT_GE(p.life, 5.0f);
    EXPECT_LE(p.life, 7.0f);
    EXPECT_GE(p.x, 47.0f);
    EXPECT_LT(p.x, 53.0f);
    EXPECT_LE(p.vx, 0.02f);       // directions from 90 to 180 degrees point left and down
    EXPECT_GE(p.vy, -0.03f);
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(p.payload, nullptr);
  }
}

// An empty angle span must not divide by zero: the particles leave along the minimum angle with param 0.
TEST_F(ParticleSystemTest, EmitterWithoutAngleSpanGoesAlongTheMinimum) {
  ParticleSystem s;
  s.Emit(0, 0, 0, 5, 10.0f, 10.0f, 1, 1, 90.4f, 90.9f, 0, 0, 0, 0);
  ASSERT_EQ(s.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.At(i).param, 0.0f);
    EXPECT_NEAR(s.At(i).vx, 0.0f, 0.11f);
    EXPECT_NEAR(s.At(i).vy, 10.0f, 0.11f);
  }
}

// The list keeps its records in order through any mix of appends and removals, however often its window slides
// back or its block grows: checked against a plain vector over a long random run that trims its oldest as the
// systems do, with records appended from the list's own storage as its window reaches the block's end.
TEST_F(ParticleSystemTest, ListKeepsItsOrderAsItsWindowSlidesAndGrows) {
  ParticleList list;
  list.SetGrowStep(8);
  std::vector<float> expected;
  auto record = [](float id) { return Particle{id, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, id, nullptr}; };
  float next = 0.0f;
  int slides = 0, grows = 0, selfAppends = 0;
  for (int step = 0; step < 20000; ++step) {
    const int op = Rand() % 10;
    const Particle* block = list.Count() ? &list[0] : nullptr;
    const int capacity = list.Capacity();
    if (op < 5 || list.Count() == 0) {
      if (op == 4 && list.Count() > 0) {
        const int from = Rand() % list.Count();
        ASSERT_EQ(list.Append(list[from]), 1);     // from the storage that may move
        expected.push_back(expected[from]);
        ++selfAppends;
      } else if (op == 3) {
        Particle* slot = list.AppendSlot();
        ASSERT_NE(slot, nullptr);
        *slot = record(next);
        expected.push_back(next++);
      } else {
        ASSERT_EQ(list.Append(record(next)), 1);
        expected.push_back(next++);
      }
      grows += list.Capacity() != capacity;
      slides += list.Capacity() == capacity && block && &list[0] != block && list.Count() > 1;
    } else if (op < 8) {
      const int n = Rand() % 4;                    // the oldest go, as a trim takes them
      list.RemoveRange(0, n);
      expected.erase(expected.begin(), expected.begin() + std::min<size_t>(n, expected.size()));
    } else if (op == 8) {
      int i = Rand() % list.Count();
      const int n = Rand() % 3;
      list.RemoveRange(i, n);
      expected.erase(expected.begin() + i, expected.begin() + std::min<size_t>(i + n, expected.size()));
    } else {
      int i = Rand() % list.Count();
      list.RemoveAtSwap(i);
      expected[i + 1] = expected.back();
      expected.pop_back();
    }
    ASSERT_EQ(list.Count(), (int)expected.size()) << step;
    for (int k = 0; k < list.Count(); ++k)
      ASSERT_EQ(list[k].param, expected[k]) << "step " << step << " record " << k;
    ASSERT_LE(list.Count(), list.Capacity());
  }
  EXPECT_GT(slides, 10);
  EXPECT_GT(grows, 3);
  EXPECT_GT(selfAppends, 100);
  // Removals that reach nothing change nothing.
  const int count = list.Count();
  EXPECT_EQ(list.RemoveRange(count, 1), 0);
  EXPECT_EQ(list.RemoveRange(-1, 1), 0);
  int past = count;
  EXPECT_EQ(list.RemoveAtSwap(past), 0);
  EXPECT_EQ(list.Count(), count);
  list.Free();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Append(record(1.0f)), 1);
}

TEST_F(ParticleSystemTest, EnvelopeRampShape) {
  struct Case { float t, want; } cases[] = {{-1, 0}, {0, 0}, {1, 0.5f}, {2, 1}, {3, 1}, {4, 1}, {5, 0.5f}, {6, 0},
                                            {7, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(EnvelopeRamp(c.t, 0, 2, 4, 6), c.want) << c.t;
}

TEST_F(ParticleSystemTest, SmokePuffsAtItsRateAndTrimsTheOldest) {
  SmokeSystem smoke;
  smoke.SetBounds(0, 0, 1000, 1000);
  smoke.Puff(10, 10, 10, 1, 2.5f, 1.0f);     // 2.5 owed: two puffs, 0.5 kept
  EXPECT_EQ(smoke.Count(), 2);
  smoke.Puff(10, 10, 10, 1, 0.6f, 1.0f);     // 1.1 owed: one more
  EXPECT_EQ(smoke.Count(), 3);
  smoke.SetLimits(4, 20);
  smoke.Puff(10, 10, 10, 1, 10.0f, 1.0f);
  EXPECT_EQ(smoke.Count(), 4);
  for (int i = 0; i < smoke.Count(); ++i)
    ASSERT_NE(smoke.At(i).payload, nullptr);
}

TEST_F(ParticleSystemTest, SmokeSourcePuffsLiveLongestInItsMiddle) {
  SmokeSystem smoke;
  smoke.SetBounds(0, 0, 1000, 1000);
  smoke.SetLimits(400, 2);
  smoke.AddSource(100, 100, 1.0f, 100.0f);
  smoke.AddSource(200, 100, 1.0f, 100.0f);
  smoke.AddSource(300, 100, 1.0f, 100.0f);   // the oldest source goes
  ASSERT_EQ(smoke.m_sources.Count(), 2);
  EXPECT_FLOAT_EQ(smoke.m_sources.At(0).x, 200.0f);
  smoke.m_sources.m_maxCount = 0;
  smoke.m_sources.At(0).age = 48.5f;         // mid-life after the shift
  smoke.m_sources.At(1).age = -1.5f;         // 0 after this update's shift
  smoke.m_accumulator = 0.0f;
  smoke.Update(1.5f);                        // 1.5 owed by the first source, then 0.5 + 1.5 by the second
  ASSERT_EQ(smoke.Count(), 2);
  EXPECT_GE(smoke.At(0).life, 30.0f);
  EXPECT_LE(smoke.At(0).life, 34.0f);
  EXPECT_LE(smoke.At(1).life, 2.5f);
}

TEST_F(ParticleSystemTest, FlaresNeedABitmapAndMakeTheirStyleCounts) {
  Surface bitmap;
  ASSERT_EQ(bitmap.Create(4, 4), 1);
  struct Case { int style; float size; int count; } cases[] = {
      {1, 10, 1}, {3, 10, 20}, {2, 10, 6}, {4, 10, 7}, {4, 9, 7}, {5, 10, 0}};
  for (const Case& c : cases) {
    FlareSystem flares;
    flares.Emit(nullptr, 0, 0, c.size, c.style, 0, 0x1234);
    EXPECT_EQ(flares.Count(), 0) << "no bitmap, style " << c.style;
    flares.Emit(&bitmap, 0, 0, c.size, c.style, 0, 0x1234);
    EXPECT_EQ(flares.Count(), c.count) << "style " << c.style << " size " << c.size;
  }
}

TEST_F(ParticleSystemTest, FlashStartsWhiteAndEndsBlack) {
  Surface target;
  ASSERT_EQ(target.Create(4, 4), 1);
  Surface bitmap;
  bitmap.Create(2, 2);
  FlareSystem flares;
  flares.Emit(&bitmap, -100, -100, 2, 4, 0, 0x001F);   // sprites off screen, the flash covers all
  target.Fill(0);
  flares.Draw(target, 0, 0);
  EXPECT_EQ(target.GetPixel(0, 0), 0xFFFF);
  for (int i = 0; i < flares.Count(); ++i)
    flares.At(i).age = flares.At(i).life - 0.0001f;
  target.Fill(0);
  flares.Draw(target, 0, 0);
  EXPECT_LE(target.GetPixel(3, 3), 0x0001);   // 1/64 of the colour is all that is left
}

TEST_F(ParticleSystemTest, BurstTrailRemembersPositionsInTurn) {
  BurstSystem bursts;
  bursts.SetBounds(0, 0, 1000, 1000);
  bursts.m_drift = 0.0f;
  bursts.AddParticle(10, 10, 2, 0, 0xFFFF, 100, 0);
  const BurstTrail* trail = static_cast<const BurstTrail*>(bursts.At(0).payload);
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->x[3], 10);
  bursts.ShiftParticles(0.25f, 0, 0);
  EXPECT_EQ(trail->slot, 0);
  bursts.ShiftParticles(0.25f, 0, 0);        // the timer reaches 0: slot 0 takes x 11
  EXPECT_EQ(trail->slot, 1);
  EXPECT_EQ(trail->x[0], 11);
  for (int i = 0; i < 8; ++i)
    bursts.ShiftParticles(0.5f, 0, 0);
  EXPECT_EQ(trail->slot, 1);
  EXPECT_EQ(trail->x[0], 19);
}

TEST_F(ParticleSystemTest, EffectRowReadsItsColumnsInAnyOrderAndKeepsDefaultsForEmptyCells) {
  StringArray columns, cells;
  const char* names[] = {"maxTheta", "name", "density", "colorVar", "unknown"};
  const char* values[] = {"", "Sparks", "24", "12.5", "9"};
  for (int i = 0; i < 5; ++i) {
    columns.Append(String(names[i]));
    cells.Append(String(values[i]));
  }
  ParticleEffect effect;
  effect.ReadRow(columns, cells);
  EXPECT_STREQ(effect.m_name.c_str(), "Sparks");
  EXPECT_FLOAT_EQ(effect.m_density, 24.0f);
  EXPECT_FLOAT_EQ(effect.m_colorVar, 12.5f);
  EXPECT_FLOAT_EQ(effect.m_maxTheta, 360.0f);   // empty cell: the default stays
  EXPECT_FLOAT_EQ(effect.m_minV, 0.0f);         // missing column: the default stays
  cells.RemoveRange(2, 3);                        // a row shorter than the header
  ParticleEffect shortRow;
  shortRow.ReadRow(columns, cells);
  EXPECT_FLOAT_EQ(shortRow.m_density, 0.0f);
  EXPECT_FLOAT_EQ(shortRow.m_colorVar, 64.0f);
}

// The plume picture is a colour table: columns over the first part of a life, rows across the emission's spread.
TEST_F(ParticleSystemTest, TrailColoursComeFromThePlumeTable) {
  Surface plume;
  ASSERT_EQ(plume.Create(5, 2), 1);
  for (int x = 0; x < 5; ++x) {
    plume.Row(0)[x] = (uint16_t)(0x0800 * (x + 1));
    plume.Row(1)[x] = (uint16_t)(0x0001 * (x + 1));
  }
  Surface target;
  ASSERT_EQ(target.Create(40, 40), 1);
  TrailSystem trails;
  trails.SetBounds(0, 0, 40, 40);
  trails.SetPlumeBitmap(&plume);
  trails.AddParticle(10, 10, 0, 0, 0, 10.0f, 0.0f);     // short-lived: a disc, first column, first row
  trails.AddParticle(30, 30, 0, 0, 0, 100.0f, 1.0f);    // long-lived: a plus, last row
  trails.At(1).age = 5.0f;                               // past two units: the last column
  trails.AddParticle(20, 0, 0, 0, 0, 10.0f, 0.0f);      // above the top screen row: not drawn
  target.Fill(0);
  trails.Draw(target, 0, 0, 1.0f);
  EXPECT_EQ(target.GetPixel(10, 10), 0x0800);
  EXPECT_EQ(target.GetPixel(12, 10), 0x0800);            // radius 3 at age 0
  EXPECT_EQ(target.GetPixel(14, 10), 0);
  EXPECT_EQ(target.GetPixel(30, 30), 0x0005);
  EXPECT_EQ(target.GetPixel(31, 30), 0x0005);
  EXPECT_EQ(target.GetPixel(31, 31), 0);
  EXPECT_EQ(target.GetPixel(20, 0), 0);
  trails.SetPlumeBitmap(nullptr);
  target.Fill(0);
  trails.Draw(target, 0, 0, 1.0f);                       // no plume: nothing to colour with
  EXPECT_EQ(target.GetPixel(10, 10), 0);
}

TEST_F(ParticleSystemTest, SmokeNeedsItsBitmapAndFadesIn) {
  Surface target;
  ASSERT_EQ(target.Create(40, 40), 1);
  SmokeSystem smoke;
  smoke.SetBounds(0, 0, 40, 40);
  smoke.AddPuffs(20, 20, 0.0f, 10.0f, 1);
  target.Fill(0);
  smoke.Draw(target, 0, 0);                              // no bitmap yet
  EXPECT_EQ(target.GetPixel(20, 20), 0);
  Surface puff;
  ASSERT_EQ(puff.Create(8, 8), 1);
  puff.Fill(0xFFFF);
  smoke.SetBitmap(&puff);
  smoke.Draw(target, 0, 0);                              // age 0: alpha 0
  EXPECT_EQ(target.GetPixel(20, 20), 0);
  smoke.At(0).age = 2.5f;                                // in the full part of its envelope
  smoke.Draw(target, 0, 0);
  EXPECT_GT(target.GetPixel(20, 20), 0x8000);
}
