// What starting to watch a recorded game costs: reading and decoding its file (the shipped
// demo, a 45 s game of about 10 KB), and from asking to watch to the scene of the recorded game
// being up. Watching waits on the game clock for the point in the frame where the game began,
// one to two frames (17 to 33 ms in a window); headless that wait costs only the frames run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "game/recording_file.h"
#include "game/recording_player.h"

namespace {

const std::string kDemo = std::string(QUARROX_TEST_ASSETS) + "/recordings/demo.qrec";

void ReadRecording(benchmark::State& state) {
  for (auto _ : state) {
    auto loaded = game::readRecordingFile(kDemo);
    if (!loaded.recording) state.SkipWithError(loaded.problem.c_str());
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(ReadRecording)->Unit(benchmark::kMicrosecond);

void StartWatching(benchmark::State& state) {
  game::GameSettings settings = game::GameSettings::fromBuild();
  settings.adServer.clear();
  engine::EngineOptions options;
  options.headless = true;
  options.assetsDir = QUARROX_TEST_ASSETS;
  game::Game g(std::move(settings), std::move(options));
  g.start();
  while (g.currentScreen() != game::Screen::Menu) g.eng().advance(16.667);
  for (auto _ : state) {
    std::string problem = game::startPlaybackFile(g, kDemo, game::PlayMode::Watch, "ABC");
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    while (!g.scene()) g.eng().advance(1);
    state.PauseTiming();
    game::endPlayback(g, true);
    g.eng().advance(16.667);
    state.ResumeTiming();
  }
}
BENCHMARK(StartWatching)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
