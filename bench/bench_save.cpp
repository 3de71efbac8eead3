// What one save of the game's record costs: the game saves at every change of the score, on the
// event thread, so this is time taken out of a 16.7 ms frame.
//
// The folder is made in the current directory (normally the build folder), not in /tmp, which can
// be a RAM disk where flushing to disk costs nothing. QUARROX_BENCH_DIR overrides the place.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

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

// The game's own record, written at every score.
void BM_SaveRecord(benchmark::State& state) {
  SaveFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("cannot make a folder for the bench");
    return;
  }
  kit::TableStore store(folder.path());
  int score = 0;
  double slowest = 0;  // a frame is lost to the slowest save, not to the average one
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    score += 20;
    if (!store.save("savedData.txt", {{"lastHighScore", score}})) {
      state.SkipWithError("save failed");
      break;
    }
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    if (took.count() > slowest) slowest = took.count();
  }
  state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

BENCHMARK_MAIN();
