// The menus: one frame of the main menu and one of an options page at 480 x 640, drawn and presented to the
// headless frame buffer, against a plain full-frame copy presented the same way; and the cold start of the game,
// from the first start-up step to the first drawn main-menu frame.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/graphics/Surface.h"
#include "game/app/Game.h"
#include "host/Host.h"
#include "host/Window.h"

namespace {

const int kOptionsPage = 3;   // "Graphics Options": the longest page of value items

// A program folder of its own holding the data file beside this program, so that nothing is written beside it.
std::string MakeHome() {
  char folder[] = "/tmp/kabolter-bench-XXXXXX";
  if (!mkdtemp(folder)) return std::string();
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0) return std::string();
  exe[n] = 0;
  std::string pak(exe);
  pak = pak.substr(0, pak.rfind('/')) + "/data.pak";
  const std::string link = std::string(folder) + "/data.pak";
  if (symlink(pak.c_str(), link.c_str()) != 0) return std::string();
  return folder;
}

// Runs the game's start-up as the engine's Run does, up to the first main-menu frame, but leaves the loop to the
// benchmark. Run is entered once while a window of the game's class and title already stands, which makes it
// name the class and return at once; that stand-in window then goes. False when the game cannot start.
bool StartGame() {
  Game& g = g_game;
  AppParams params = g.Params();
  params.instance = (host::HINSTANCE)1;
  params.title = "Kabolter";
  host::WindowClass wc = {0, &Application::StaticWndProc, params.instance, 0, "Kabolter WndCls"};
  if (!host::RegisterClass(wc)) return false;
  host::HWND standIn = host::CreateWindow("Kabolter WndCls", "Kabolter", 0, 0, 480, 640, params.instance, nullptr);
  if (!standIn) return false;
  g.Run(params);
  host::DestroyWindow(standIn);
  if (host::Failed(g.PreCreateWindow()) || host::Failed(g.CreateMainWindow()) || host::Failed(g.OpenDisplay()) ||
      host::Failed(g.InitInstance()))
    return false;
  g.m_powerSave = 0;
  g.m_demoMode = 0;   // no demo battle while the benchmark runs
  for (int frame = 0; frame < 3; ++frame)
    if (host::Failed(g.DrawFrame())) return false;
  return g.m_state == StateMainMenu;
}

bool Started() {
  static int started = -1;
  if (started < 0) started = StartGame() ? 1 : 0;
  return started == 1;
}

void MenuFrame(benchmark::State& state, int page) {
  if (!Started()) {
    state.SkipWithError("the game did not start");
    return;
  }
  g_game.SelectMenuPage(page);
  g_game.m_menu.SelectItem(1);
  for (auto _ : state) {
    g_game.MainMenuScreen(1);
    g_game.Present();
  }
  state.SetItemsProcessed(state.iterations());
}

void FullFrameCopy(benchmark::State& state) {
  if (!Started()) {
    state.SkipWithError("the game did not start");
    return;
  }
  const int w = g_screen.Width(), h = g_screen.Height();
  std::vector<uint16_t> frame((size_t)w * h);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = (uint16_t)(i * 2654435761u >> 16);
  for (auto _ : state) {
    memcpy(g_screen.Pixels(), frame.data(), frame.size() * sizeof(uint16_t));
    g_game.Present();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MainMenuFrame(benchmark::State& state) { MenuFrame(state, 0); }
void BM_OptionsPageFrame(benchmark::State& state) { MenuFrame(state, kOptionsPage); }

// Each start runs in a child process of its own, since the game starts once per process.
void BM_ColdStart(benchmark::State& state) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      // The wall clock: the headless host's own clock is virtual.
      const auto start = std::chrono::steady_clock::now();
      const bool started = StartGame();
      const double seconds =
          started ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1.0;
      if (write(fds[1], &seconds, sizeof(seconds)) != (ssize_t)sizeof(seconds)) _exit(2);
      _exit(0);
    }
    close(fds[1]);
    double seconds = -1.0;
    const bool got = read(fds[0], &seconds, sizeof(seconds)) == (ssize_t)sizeof(seconds);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || seconds < 0.0) {
      state.SkipWithError("the game did not start");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

}  // namespace

// The cold start first: its children must fork from a process in which the game has not started yet.
BENCHMARK(BM_ColdStart)->Name("cold_start_to_main_menu/ours")->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrame)->Name("menu_frame_480x640/main_menu/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(FullFrameCopy)->Name("menu_frame_480x640/main_menu/full_frame_copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionsPageFrame)->Name("menu_frame_480x640/options_page/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(FullFrameCopy)->Name("menu_frame_480x640/options_page/full_frame_copy")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  setenv("KABOLTER_HOST", "headless", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("KABOLTER_DEVICE", "vga", 1);
  const std::string home = MakeHome();
  if (!home.empty()) setenv("KABOLTER_HOME", home.c_str(), 1);
  const int result = RunBenchmarksWithRatios(argc, argv);
  if (!home.empty()) {
    const std::string cleanup = "rm -rf '" + home + "'";
    if (system(cleanup.c_str()) != 0) fprintf(stderr, "could not remove %s\n", home.c_str());
  }
  return result;
}
