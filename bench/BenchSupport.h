// Shared by the benchmark programs: a reporter that, after the normal console output, prints one summary line per
// workload with the time ratio ours / peer (below 1 means ours is faster). Benchmarks are named
// "<workload>/<implementation>", the implementation "ours" being compared with every other one.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      const std::string work = name.substr(0, slash), impl = name.substr(slash + 1);
      if (!m_times.count(work)) m_order.push_back(work);
      m_times[work][impl] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    printf("\n%-44s %-10s %10s\n", "workload", "peer", "ours/peer");
    for (const std::string& work : m_order) {
      const std::map<std::string, double>& t = m_times[work];
      const auto ours = t.find("ours");
      if (ours == t.end()) continue;
      for (const auto& peer : t) {
        if (peer.first == "ours" || peer.second <= 0.0) continue;
        printf("%-44s %-10s %10.3f\n", work.c_str(), peer.first.c_str(), ours->second / peer.second);
      }
    }
    fflush(stdout);
  }

private:
  std::vector<std::string> m_order;
  std::map<std::string, std::map<std::string, double>> m_times;
};

// main() of every benchmark program: the usual flags, then the runs and the ratio summary.
inline int RunBenchmarksWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
