// Shared by the benchmark programs: a reporter that, after the normal console output, prints one summary line per
// comparison: our median time, the peer's median time and their ratio ours / peer (below 1 means ours is faster).
// Benchmarks are named "<workload>/<implementation>", the implementation "ours" (and any other route of ours,
// "ours-<route>") being compared with every other one; a workload's main peer (MainPeer) comes first. Every benchmark runs 5 repetitions unless the command line
// asks otherwise, and the summary always takes the median of them (also with --benchmark_report_aggregates_only).
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Workloads whose main peer is not simply the first one listed: a prefix of the workload name and the peer.
struct MainPeer {
  const char* workloadPrefix;
  const char* peer;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
  explicit RatioReporter(std::vector<MainPeer> mainPeers = {}) : m_mainPeers(std::move(mainPeers)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // The name without the suffixes of fixed iterations, repetitions or time (".../iterations:3000").
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      const std::string work = name.substr(0, slash), impl = name.substr(slash + 1);
      if (!m_times.count(work)) m_order.push_back(work);
      Times& t = m_times[work][impl];
      const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Iteration) {
        t.repetitions.push_back(ns);
      } else if (run.aggregate_name == "median") {
        t.median = ns;  // all the reporter sees when only aggregates are displayed
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    printf("\n%-46s %12s  %-22s %12s %10s %5s\n", "workload", "ours", "peer", "peer time", "ours/peer", "reps");
    for (const std::string& work : m_order) {
      std::map<std::string, Times>& t = m_times[work];
      std::vector<std::string> peers;
      const std::string main = MainPeerOf(work);
      if (!main.empty() && t.count(main)) peers.push_back(main);
      for (const auto& peer : t)
        if (!IsOurs(peer.first) && peer.first != main) peers.push_back(peer.first);
      for (const auto& ours : t) {
        if (!IsOurs(ours.first) || ours.second.Median() <= 0.0) continue;
        // Our other routes of the same workload ("ours-runs") are named after it.
        const std::string label = ours.first == "ours" ? work : work + "/" + ours.first.substr(5);
        for (const std::string& peer : peers) {
          const double p = t[peer].Median();
          if (p <= 0.0) continue;
          const std::string peerLabel = peer == main ? peer + " (main)" : peer;
          printf("%-46s %12s  %-22s %12s %10.3f %5d\n", label.c_str(), Format(ours.second.Median()).c_str(),
                 peerLabel.c_str(), Format(p).c_str(), ours.second.Median() / p,
                 (int)std::min(ours.second.Count(), t[peer].Count()));
        }
      }
    }
    fflush(stdout);
  }

private:
  struct Times {
    std::vector<double> repetitions;
    double median = 0.0;
    double Median() const {
      if (repetitions.empty()) return median;
      std::vector<double> v = repetitions;
      std::sort(v.begin(), v.end());
      const size_t n = v.size();
      return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    }
    size_t Count() const { return repetitions.empty() ? 1 : repetitions.size(); }
  };

  // "ours", or another of our routes: "ours-" and its name.
  static bool IsOurs(const std::string& impl) { return impl == "ours" || impl.compare(0, 5, "ours-") == 0; }

  std::string MainPeerOf(const std::string& work) const {
    for (const MainPeer& m : m_mainPeers)
      if (work.compare(0, strlen(m.workloadPrefix), m.workloadPrefix) == 0) return m.peer;
    return std::string();
  }

  // Nanoseconds, or milliseconds past 10 ms.
  static std::string Format(double t) {
    char buf[32];
    if (t >= 1e7)
      snprintf(buf, sizeof buf, "%.1f ms", t / 1e6);
    else if (t >= 1e6)
      snprintf(buf, sizeof buf, "%.2f ms", t / 1e6);
    else
      snprintf(buf, sizeof buf, "%.0f ns", t);
    return buf;
  }

  std::vector<MainPeer> m_mainPeers;
  std::vector<std::string> m_order;
  std::map<std::string, std::map<std::string, Times>> m_times;
};

// main() of every benchmark program: the usual flags (5 repetitions unless given), then the runs and the summary.
// defaultFlags are taken as if given first on the command line, so the command line can still say otherwise.
inline int RunBenchmarksWithRatios(int argc, char** argv, std::vector<MainPeer> mainPeers = {},
                                   std::vector<std::string> defaultFlags = {}) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i)
    if (strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
  static char defaultRepetitions[] = "--benchmark_repetitions=5";
  if (!repetitionsGiven) args.insert(args.begin() + 1, defaultRepetitions);
  for (std::string& flag : defaultFlags) args.insert(args.begin() + 1, &flag[0]);
  int count = (int)args.size();
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter(std::move(mainPeers));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
