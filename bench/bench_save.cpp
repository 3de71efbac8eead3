// What one save of the game's record costs the event thread: the game saves at every change of
// the score, so this is time taken out of a 16.7 ms frame. The game hands its table to a
// RecordWriter, which writes it on its own thread; the bare counterpart is the same table saved
// straight through TableStore (two flushes to disk) on the calling thread. Each runs 1000 saves
// and reports the mean and the worst; the ratios are printed at the end.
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
#include <string>
#include <tuple>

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
  double slowest = 0, total = 0;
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
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    total += took.count();
    slowest = std::max(slowest, took.count());
  }
  state.counters["mean_us"] = total / std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["worst_us"] = slowest;
}

// The game's way: handed to the writer, written on its thread.
void BM_SaveThroughWriter(benchmark::State& state) {
  SaveFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("cannot make a folder for the bench");
    return;
  }
  kit::RecordWriter writer(folder.path());
  timeSaves(state, [&](nlohmann::json table) {
    writer.save("savedData.txt", std::move(table));
    return true;
  });
  writer.flush();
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

// The writer's hand-over against a save on the calling thread, mean and worst.
int main(int argc, char** argv) {
  return bench::runWithSummary(argc, argv, [](const bench::RunResults& r) {
    auto figures = [&](const char* name) {
      auto it = r.find(name);
      if (it == r.end() || it->second.empty()) return std::tuple{0.0, 0.0, 0.0};
      const bench::RunResult& run = it->second.begin()->second;
      return std::tuple{run.counter("mean_us"), run.counter("worst_us"), run.counter("first_us")};
    };
    auto [writerMean, writerWorst, writerFirst] = figures("BM_SaveThroughWriter");
    auto [bareMean, bareWorst, bareFirst] = figures("BM_SaveOnCallingThread");
    if (bareMean <= 0 || bareWorst <= 0) return;
    std::printf(
        "event-thread time of a save, writer vs on the calling thread: mean %.2f us vs %.2f us "
        "(ratio=%.4f), worst of %d %.2f us vs %.2f us (ratio=%.4f; goal: worst <= 100 us); "
        "the run's first save %.2f us vs %.2f us\n",
        writerMean, bareMean, writerMean / bareMean, kSaves, writerWorst, bareWorst,
        writerWorst / bareWorst, writerFirst, bareFirst);
  });
}
