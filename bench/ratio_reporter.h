#pragma once
// What every benchmark program here does around its runs: prints them as the console reporter
// does, keeps each run by its benchmark's name and arguments, and once all have run hands them
// to the program's summary, which prints the ratios against the bare counterparts.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct RunResult {
  double cpuTime = 0, realTime = 0;  // per iteration, in the run's unit
  std::map<std::string, double> counters;
  double counter(const std::string& name) const {
    auto it = counters.find(name);
    return it == counters.end() ? 0.0 : it->second;
  }
};

// Runs by benchmark name ("BM_Engine") and then by arguments ("480/320/1").
using RunResults = std::map<std::string, std::map<std::string, RunResult>>;
using Summary = std::function<void(const RunResults&)>;

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(Summary summary) : summary_(std::move(summary)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      std::string name = run.benchmark_name();
      auto slash = name.find('/');
      RunResult& r =
          results_[name.substr(0, slash)][slash == std::string::npos ? "" : name.substr(slash + 1)];
      r.cpuTime = run.GetAdjustedCPUTime();
      r.realTime = run.GetAdjustedRealTime();
      for (const auto& [key, value] : run.counters) r.counters[key] = value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    summary_(results_);
  }

 private:
  Summary summary_;
  RunResults results_;
};

// The ratio of `name`'s time to `other`'s at the same arguments, 0 when either is missing.
inline double ratioOf(const RunResults& results, const std::string& name, const std::string& other,
                      const std::string& args, double RunResult::*time = &RunResult::cpuTime) {
  auto a = results.find(name), b = results.find(other);
  if (a == results.end() || b == results.end()) return 0;
  auto x = a->second.find(args), y = b->second.find(args);
  if (x == a->second.end() || y == b->second.end() || y->second.*time <= 0) return 0;
  return x->second.*time / y->second.*time;
}

// The arguments `name` ran with, in order.
inline std::vector<std::string> argsOf(const RunResults& results, const std::string& name) {
  std::vector<std::string> args;
  if (auto it = results.find(name); it != results.end())
    for (const auto& [a, run] : it->second) args.push_back(a);
  return args;
}

// The body of every benchmark program's main.
inline int runWithSummary(int argc, char** argv, Summary summary) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(summary));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
