// What one save of the game's record costs the event thread: the game saves at every change of
// the score, so this is time taken out of a 16.7 ms frame. The game saves through a
// RecordWriter, which puts the record in its file on the calling thread (temporary file and
// rename) and leaves only the flush to disk to its own thread; the bare counterpart is the same
// table saved whole through TableStore (two flushes to disk) on the calling thread. Each runs
// 1000 saves and reports the median, the 99th percentile and the worst, and for the writer the
// time until the last flush is done; the ratios are printed at the end.
//
// The folder is made in the current directory (normally the build folder), not in /tmp, which can
// be a RAM disk where flushing to disk costs nothing. QUARROX_BENCH_DIR overrides the place.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bench/ratio_reporter.h"
#include "kit/record_writer.h"
#include "kit/table_store.h"

namespace {

class SaveFolder {
 public:
  SaveFolder() {
    const char* where = std::getenv("QUARROX_BENCH_DIR");
    std::string pattern = std::string(where != nullptr ? where : ".") + "/bench-save-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~SaveFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

constexpr int kSaves = 1000;

// Times every save on the calling thread; a frame is lost to the slowest, not to the mean.
// The run's very first save is timed apart: it pays once for the program's first calls into
// the code (symbol binding, first allocations), as a game's first save does once at its start.
template <class Save>
void timeSaves(benchmark::State& state, Save&& save) {
  int score = 0;
  std::vector<double> took;
  took.reserve(kSaves);
  auto first = std::chrono::steady_clock::now();
  save(nlohmann::json{{"lastHighScore", score}});
  state.counters["first_us"] =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - first).count();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    score += 20;
    if (!save(nlohmann::json{{"lastHighScore", score}})) {
      state.SkipWithError("save failed");
      break;
    }
    took.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  if (took.empty()) return;
  std::sort(took.begin(), took.end());
  auto at = [&](double q) { return took[static_cast<size_t>(q * (took.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["worst_us"] = took.back();
}

// The game's way: in its file on the calling thread, flushed to disk on the writer's thread.
void BM_SaveThroughWriter(benchmark::State& state) {
  SaveFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("cannot make a folder for the bench");
    return;
  }
  kit::RecordWriter writer(folder.path());
  // As the game does: the save keeps the larger best of the file and its own.
  auto keepLarger = [](const std::optional<nlohmann::json>& disk, nlohmann::json& table) {
    if (disk && (*disk)["lastHighScore"] > table["lastHighScore"])
      table["lastHighScore"] = (*disk)["lastHighScore"];
  };
  timeSaves(state, [&](nlohmann::json table) {
    return writer.save("savedData.txt", std::move(table), keepLarger).has_value();
  });
  // How long the flushes still to run take after the last save returned.
  auto last = std::chrono::steady_clock::now();
  writer.flush();
  state.counters["flush_after_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count();
  // One save alone, from its call until its flush is done.
  auto one = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(writer.save("savedData.txt", nlohmann::json{{"lastHighScore", 1}}));
  writer.flush();
  state.counters["one_durable_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - one).count();
  state.counters["written"] = static_cast<double>(writer.written());
}
BENCHMARK(BM_SaveThroughWriter)->Iterations(kSaves)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Bare: saved through the table store on the calling thread.
void BM_SaveOnCallingThread(benchmark::State& state) {
  SaveFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("cannot make a folder for the bench");
    return;
  }
  kit::TableStore store(folder.path());
  timeSaves(state, [&](const nlohmann::json& table) { return store.save("savedData.txt", table); });
}
BENCHMARK(BM_SaveOnCallingThread)->Iterations(kSaves)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Loading it back, as every game does before its countdown.
void BM_LoadRecord(benchmark::State& state) {
  SaveFolder folder;
  kit::TableStore store(folder.path());
  if (folder.path().empty() || !store.save("savedData.txt", {{"lastHighScore", 1500}})) {
    state.SkipWithError("cannot prepare the record");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(store.load("savedData.txt"));
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// The writer's calling-thread cost against a whole save on the calling thread.
int main(int argc, char** argv) {
  return bench::runWithSummary(argc, argv, [](const bench::RunResults& r) {
    auto run = [&](const char* name) -> const bench::RunResult* {
      auto it = r.find(name);
      if (it == r.end() || it->second.empty()) return nullptr;
      return &it->second.begin()->second;
    };
    const bench::RunResult* writer = run("BM_SaveThroughWriter");
    const bench::RunResult* bare = run("BM_SaveOnCallingThread");
    if (!writer || !bare || bare->counter("median_us") <= 0 || bare->counter("p99_us") <= 0) return;
    std::printf(
        "calling-thread time of a save, writer vs whole save: median %.2f us vs %.2f us "
        "(ratio=%.4f), p99 %.2f us vs %.2f us (ratio=%.4f; goal: p99 <= 200 us), worst of %d "
        "%.2f us vs %.2f us; the run's first save %.2f us vs %.2f us; the writer's flushes done "
        "%.2f ms after the last save, one save durable after %.2f ms\n",
        writer->counter("median_us"), bare->counter("median_us"),
        writer->counter("median_us") / bare->counter("median_us"), writer->counter("p99_us"),
        bare->counter("p99_us"), writer->counter("p99_us") / bare->counter("p99_us"), kSaves,
        writer->counter("worst_us"), bare->counter("worst_us"), writer->counter("first_us"),
        bare->counter("first_us"), writer->counter("flush_after_ms"),
        writer->counter("one_durable_ms"));
  });
}
