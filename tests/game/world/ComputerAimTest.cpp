// The computer player's aim over many seeded shots: hit rates rise with the level, and an aim the simulation
// found to hit really hits when the shell is fired.
#include <cstdio>

#include "AiTestKit.h"

using aitest::Field;

namespace {

struct Config {
  aitest::Land land;
  bool wind;
};

const Config kConfigs[] = {{aitest::Flat, false}, {aitest::Flat, true}, {aitest::Hilly, false},
                           {aitest::Hilly, true}};
const int kShotsPerConfig = 100;   // 400 shots per level

}  // namespace

TEST(ComputerAimTest, HitRateRisesWithTheLevel) {
  Field f;
  float rate[11] = {0};
  for (int level = 1; level <= 10; ++level) {
    f.game().m_difficulty = level;
    f.shooter->m_level = level;
    int hits = 0, shots = 0;
    for (const Config& c : kConfigs)
      for (int i = 0; i < kShotsPerConfig; ++i) {
        f.Setup(1000u * (uint32_t)level + (uint32_t)i * 7919u + (c.wind ? 1u : 0u) + (c.land == aitest::Hilly ? 2u : 0u),
                c.land, c.wind);
        hits += f.AiShot() ? 1 : 0;
        ++shots;
      }
    rate[level] = (float)hits / (float)shots;
  }
  for (int level = 1; level <= 10; ++level)
    printf("level %2d: hit rate %.2f\n", level, rate[level]);
  const float low = (rate[1] + rate[2] + rate[3]) / 3.0f;
  const float mid = (rate[4] + rate[5] + rate[6]) / 3.0f;
  const float high = (rate[7] + rate[8] + rate[9] + rate[10]) / 4.0f;
  const float tolerance = 0.05f;
  EXPECT_LE(low, mid + tolerance);
  EXPECT_LE(mid, high + tolerance);
  EXPECT_GT(rate[10], rate[1] + 0.3f);
}

// Elite has no error: what the simulation reported as a hit lands on the target when fired.
TEST(ComputerAimTest, EliteSimulatedHitReallyHits) {
  Field f;
  f.game().m_difficulty = 10;
  int reported = 0, real = 0;
  for (const Config& c : kConfigs)
    for (int i = 0; i < kShotsPerConfig; ++i) {
      f.Setup(77u + (uint32_t)i * 104729u, c.land, c.wind);
      if (!f.game().AimAtTarget(f.shooter, f.target))
        continue;
      ++reported;
      real += f.FireReal() ? 1 : 0;
    }
  printf("elite: %d reported hits, %d real\n", reported, real);
  ASSERT_GT(reported, 150);
  EXPECT_GE(real, reported * 95 / 100);
}
