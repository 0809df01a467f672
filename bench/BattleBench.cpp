// The battle: simulated frames per second of seeded computer battles with drawing off and on (480x640, Detail
// "High"), the cost of one crater as its radius grows, and the computer player's decision time per level. There is
// no peer for these; each prints its figure beside its goal (drawing off >= 2000 frames/s, on >= 500, an Elite
// decision within a third of a 30 fps frame). Long battles compare the frames of whole rounds late in a battle of
// 1000 rounds (sentry tanks pile up, smoke stays at its maximum) with those of its rounds 10 to 13:
// "LongBattle/frame/ours" is round 1000 on, its peer "round10" the same battle early on, and the ratio must stay
// within 1.25. Reaching round 1000 plays the battle for about 15 seconds first (untimed).
#include <chrono>
#include <cstdlib>
#include <memory>

#include "BenchSupport.h"
#include "engine/core/Random.h"
#include "game/app/Game.h"
#include "game/world/Tank.h"
#include "tools/battle-sim/BattleSim.h"

namespace {

using Clock = std::chrono::steady_clock;

BattleOptions Options(uint32_t seed, bool draw) {
  BattleOptions o;
  o.seed = seed;
  o.tanks = 4;
  o.levels[0] = 3;
  o.levels[1] = 6;
  o.levels[2] = 8;
  o.levels[3] = 10;
  o.levelCount = 4;
  o.landType = 5;
  o.wind = 1;
  o.rounds = 4;
  o.draw = draw;
  o.maxFrames = 4000;
  return o;
}

// Frames of one battle after another (set-up not timed); the rate is simulated frames per second of one core.
void BattleFrames(benchmark::State& state, bool draw) {
  uint32_t seed = 1;
  BattleSim* sim = nullptr;
  String error;
  for (auto _ : state) {
    if (!sim) {
      state.PauseTiming();
      sim = new BattleSim;
      if (!sim->Setup(Options(seed++, draw), &error)) {
        state.SkipWithError(error.c_str());
        delete sim;
        return;
      }
      state.ResumeTiming();
    }
    if (!sim->Frame(nullptr)) {
      state.PauseTiming();
      delete sim;
      sim = nullptr;
      state.ResumeTiming();
    }
  }
  delete sim;
  state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.counters["goal"] = draw ? 500.0 : 2000.0;
}

void BM_BattleDrawOff(benchmark::State& state) { BattleFrames(state, false); }
void BM_BattleDrawOn(benchmark::State& state) { BattleFrames(state, true); }

// Long battles: one battle played (untimed) up to round 10 and a copy of it up to round 1000, both before either is
// timed, so that both are timed on a processor warmed up alike, and each repetition reports the time per frame of
// whole rounds: frames differ with what flies, so whole rounds are what compares fairly. The early side times
// rounds 10 to 13 (about 2,600 frames), played again from the start (untimed) for every repetition, so its
// repetitions time the same frames and a slow spell of a shared machine shows as one outlying repetition rather
// than as a change of rounds; the late side plays one round a repetition on from where the one before stopped
// (about 9,400 frames, every sentry taking its turn; every round that late holds as many). The program interleaves
// the repetitions of its benchmarks at random, so that such spells fall on both sides alike.
// The game has one random generator; each battle keeps its own place in the sequence, so that neither changes the
// other's rounds.
struct LongBattles {
  static const int kEarlyRound = 10, kLateRound = 1000;
  std::unique_ptr<BattleSim> sims[2];
  uint32_t randStates[2] = {0, 0};
  String error;

  LongBattles() {
    sims[0] = PlayTo(kEarlyRound, &randStates[0]);
    sims[1] = PlayTo(kLateRound, &randStates[1]);
  }

  std::unique_ptr<BattleSim> PlayTo(int round, uint32_t* randState) {
    std::unique_ptr<BattleSim> sim(new BattleSim);
    BattleOptions o = Options(1, false);
    o.rounds = 1000000;
    o.maxFrames = 2000000000;
    if (!error.IsEmpty() || !sim->Setup(o, &error))
      return sim;
    while (error.IsEmpty() && sim->GetGame().m_roundNumber < round)
      if (!sim->Frame(nullptr))
        error = "the battle ended before the round";
    *randState = GetRandState();
    return sim;
  }
};

void LongBattleFrames(benchmark::State& state, int late) {
  static LongBattles* battles = new LongBattles;
  if (!battles->error.IsEmpty()) {
    state.SkipWithError(battles->error.c_str());
    return;
  }
  const int rounds = late ? 1 : 4;
  int64_t frames = 0;
  for (auto _ : state) {
    if (!late && battles->sims[0]->GetGame().m_roundNumber != LongBattles::kEarlyRound) {
      battles->sims[0].reset();
      battles->sims[0] = battles->PlayTo(LongBattles::kEarlyRound, &battles->randStates[0]);
      if (!battles->error.IsEmpty()) {
        state.SkipWithError(battles->error.c_str());
        return;
      }
    }
    BattleSim& sim = *battles->sims[late];
    const int end = sim.GetGame().m_roundNumber + rounds;
    int64_t n = 0;
    SetRandState(battles->randStates[late]);
    const Clock::time_point t0 = Clock::now();
    while (sim.GetGame().m_roundNumber < end) {
      if (!sim.Frame(nullptr)) {
        state.SkipWithError("the battle ended");
        return;
      }
      ++n;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count() / (double)n);
    battles->randStates[late] = GetRandState();
    frames += n;
  }
  const Game& game = battles->sims[late]->GetGame();
  state.counters["round"] = game.m_roundNumber;
  state.counters["tanks"] = game.m_tanks.Count();
  state.counters["frames"] = (double)frames;
}

// One crater in the middle of a flat land (the land is restored between craters, untimed).
void BM_Crater(benchmark::State& state) {
  const int r = (int)state.range(0);
  BattleSim sim;
  String error;
  BattleOptions o = Options(3, false);
  o.landType = 0;
  if (!sim.Setup(o, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Game& g = sim.GetGame();
  Landscape& land = g.m_landscape;
  const GrowArray<int16_t> heights = land.m_heights;
  const int x = land.LandWidth() / 2, y = land.HeightAt(x);
  for (auto _ : state) {
    land.m_heights = heights;
    land.ClearMovingLists();
    const Clock::time_point t0 = Clock::now();
    g.Crater(x, y, (float)r, 0.0f, 0.03f, false);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}

// One computer decision (target, aim search, error, weapon) in a battle's opening position.
void BM_Decision(benchmark::State& state) {
  const int level = (int)state.range(0);
  BattleSim sim;
  String error;
  BattleOptions o = Options(5, false);
  o.levels[0] = level;
  o.levelCount = 1;
  if (!sim.Setup(o, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Game& g = sim.GetGame();
  // Let the tanks come to rest with nobody deciding (level 0 for now), then decide again and again from there.
  for (Tank* t : g.m_tanks)
    t->m_level = 0;
  for (int i = 0; i < 300 && !g.IsEverythingAtRest(); ++i)
    sim.Frame(nullptr);
  for (Tank* t : g.m_tanks)
    t->m_level = level;
  if (!g.IsEverythingAtRest()) {
    state.SkipWithError("the battle did not come to rest");
    return;
  }
  g.m_roundNumber = 2;                 // the level's own careful-aim frequency
  g.m_difficulty = level;
  uint32_t seed = 1;
  double worst = 0.0;
  for (auto _ : state) {
    Tank* t = g.CurrentTank();
    const float angle = t->m_angle, power = t->m_power;
    const int selected = t->m_selected;
    const GrowArray<WeaponDef*> inventory = t->m_inventory;
    SRand(seed++);
    const Clock::time_point t0 = Clock::now();
    g.AiTurn();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    worst = s > worst ? s : worst;
    if (g.m_shotPhase != 1) {
      state.SkipWithError("no decision was made");
      return;
    }
    g.m_shotPhase = 0;
    g.m_moveRange = 0.0f;
    t->m_angle = angle;
    t->m_power = power;
    t->m_selected = selected;
    t->m_inventory = inventory;
    t->StopMove();
    t->m_jetFuel = 0.0f;
  }
  state.counters["worst_ms"] = worst * 1000.0;
  state.counters["goal_ms"] = 1000.0 / 30.0 / 3.0;
}

// The longest search: no sweep can hit (the target stands far outside the field), so the current aim, the window
// around it and all 16 sweeps are flown in full.
void BM_FullSearch(benchmark::State& state) {
  BattleSim sim;
  String error;
  if (!sim.Setup(Options(5, false), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Game& g = sim.GetGame();
  Tank* shooter = g.m_tanks[0];
  Tank* target = g.m_tanks[1];
  target->m_pos = Vector2(-100000.0f, -100000.0f);
  for (auto _ : state) {
    const float angle = shooter->m_angle, power = shooter->m_power;
    benchmark::DoNotOptimize(g.AimAtTarget(shooter, target));
    shooter->m_angle = angle;
    shooter->m_power = power;
  }
  state.counters["goal_ms"] = 1000.0 / 30.0 / 3.0;
}

}  // namespace

BENCHMARK(BM_FullSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleDrawOff)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BattleDrawOn)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_CAPTURE(LongBattleFrames, round10, 0)->Name("LongBattle/frame/round10")->Unit(benchmark::kMicrosecond)
    ->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(LongBattleFrames, round1000, 1)->Name("LongBattle/frame/ours")->Unit(benchmark::kMicrosecond)
    ->UseManualTime()->Iterations(1);
BENCHMARK(BM_Crater)->RangeMultiplier(2)->Range(8, 256)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decision)->DenseRange(1, 10)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  setenv("KABOLTER_HOST", "headless", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return RunBenchmarksWithRatios(argc, argv, {}, {"--benchmark_enable_random_interleaving=true"});
}
