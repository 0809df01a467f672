// The battle screens: what the HUD, the tank labels, the overlays and the pop-ups cost on top of the battle frame,
// and how fast a whole human-against-computer battle runs headlessly with everything drawn.
//   BattleFrame<W>x<H>/ours  one whole battle frame with the HUD and the overlays
//   BattleFrame<W>x<H>/bare  the same frames without them: each iteration times the whole frame and, on the same
//                            state right after, the screens' drawing alone, and counts the difference
// The ratio ours / bare is the share the screens add. HumanBattle/ours plays a seeded battle of a human, who fires
// as soon as the turn is his, against a computer, and reports frames per second.
#include <chrono>
#include <string>

#include "BenchSupport.h"
#include "engine/core/Random.h"
#include "game/app/Game.h"
#include "game/world/ShotPhase.h"
#include "game/world/Tank.h"
#include "tools/battle-sim/BattleSim.h"

namespace {

using Clock = std::chrono::steady_clock;

// A battle of a human and a computer on a screen of W x H with the fonts, the HUD pictures and the pop-up skin.
BattleSim* StartBattle(int width, int height, uint32_t seed, String* error) {
  BattleOptions o;
  o.seed = seed;
  o.tanks = 2;
  o.levels[0] = 0;
  o.levels[1] = 5;
  o.levelCount = 2;
  o.width = width;
  o.height = height;
  o.landType = 5;
  o.wind = 1;
  o.rounds = 6;
  o.draw = true;
  o.maxFrames = 6000;
  BattleSim* sim = new BattleSim;
  if (!sim->Setup(o, error)) {
    delete sim;
    return nullptr;
  }
  Game& g = sim->GetGame();
  g.m_hiRes = width >= 480 ? 1 : 0;
  g.m_showTips = 0;
  g.m_tipStage = 3;
  if (!g.LoadFonts() || !g.LoadHudBitmaps() || !g.LoadPopupSkin()) {
    *error = "the fonts or the HUD pictures cannot be loaded";
    delete sim;
    return nullptr;
  }
  g.m_floatingNumbers.Setup(&g.m_fonts[2], 0.0f, -0.6f, 0);
  g.m_startCountdown = 0.0f;
  return sim;
}

// The human fires the moment his turn can be aimed, at a fresh random aim.
void PlayHuman(Game& g) {
  Tank* t = g.CurrentTank();
  if (!t || t->m_level != 0 || g.m_shotPhase != PhaseAiming || g.m_battleOver || !g.IsEverythingAtRest())
    return;
  t->m_angle = 200.0f + (float)(Rand() % 140);
  t->m_power = 300.0f + (float)(Rand() % 500);
  g.UseItem(t, nullptr, false);
}

// Everything the screens draw over the battle world in one frame.
void DrawScreens(Game& g) {
  g.DrawBattleOverlays();
  g.DrawHud();
  g.DrawTankLabels();
  g.DrawBattlePopups(0.0f);
}

void BattleFrame(benchmark::State& state, int width, int height, bool bare) {
  String error;
  uint32_t seed = 1;
  BattleSim* sim = nullptr;
  for (auto _ : state) {
    if (!sim && !(sim = StartBattle(width, height, seed++, &error))) {
      state.SkipWithError(error.c_str());
      return;
    }
    Game& g = sim->GetGame();
    PlayHuman(g);
    const Clock::time_point t0 = Clock::now();
    const bool going = sim->Frame(nullptr);
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (bare && going) {
      const Clock::time_point t1 = Clock::now();
      DrawScreens(g);
      seconds -= std::chrono::duration<double>(Clock::now() - t1).count();
    }
    state.SetIterationTime(seconds > 0.0 ? seconds : 0.0);
    if (!going) {
      delete sim;
      sim = nullptr;
    }
  }
  delete sim;
}


// Frames per second of whole battles, one after another (the set-up is not timed).
void BM_HumanBattle(benchmark::State& state) {
  String error;
  uint32_t seed = 1;
  BattleSim* sim = nullptr;
  for (auto _ : state) {
    if (!sim) {
      state.PauseTiming();
      sim = StartBattle(480, 640, seed++, &error);
      state.ResumeTiming();
      if (!sim) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
    PlayHuman(sim->GetGame());
    if (!sim->Frame(nullptr)) {
      state.PauseTiming();
      delete sim;
      sim = nullptr;
      state.ResumeTiming();
    }
  }
  delete sim;
  state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv) {
  const int sizes[2][2] = {{480, 640}, {240, 320}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    const std::string work = "BattleFrame" + std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark((work + "/ours").c_str(), [w, h](benchmark::State& s) { BattleFrame(s, w, h, false); })
        ->UseManualTime()
        ->Iterations(3000);
    benchmark::RegisterBenchmark((work + "/bare").c_str(), [w, h](benchmark::State& s) { BattleFrame(s, w, h, true); })
        ->UseManualTime()
        ->Iterations(3000);
  }
  benchmark::RegisterBenchmark("HumanBattle/ours", BM_HumanBattle)->Iterations(3000);
  return RunBenchmarksWithRatios(argc, argv);
}
