/*
 * Replays a recorded game on the simulated clock and checks that it ends with the score it had
 * when it was played. Two loops step a ReplayClock frame by frame: the first waits for the main
 * menu, the second follows the playback until the game is no longer being watched. Trace lines
 * come from the second loop and from a callback at the game's end. Failures leave a line in the
 * log, while a stop returns without one.
 */
#include "app/recording_runner.h"

#include <memory>

#include "app/replay_clock.h"
#include "app/replay_runner.h"
#include "app/trace_snapshot.h"
#include "game/game.h"
#include "game/recording_player.h"
#include "game/score.h"

namespace app {

namespace {

constexpr engine::Micros kFrameUs = engine::Engine::kFrameUs;
constexpr engine::Micros kMenuWithinUs = 60'000'000;  // the splash is long gone by then
constexpr engine::Micros kTraceEveryUs = 500'000;
// How long past its recorded end a game may run before it counts as not ending.
constexpr engine::Micros kEndSlackUs = 10'000'000;

}  // namespace

int runRecording(game::Game& g, const game::GameRecording& recording, std::ostream* trace,
                 std::ostream& log, double& score, std::function<bool()> stop) {
  auto& eng = g.eng();
  ReplayClock clock(eng, std::move(stop));
  TraceWriter writer;
  g.start();
  engine::Micros t = 0;
  while (g.currentScreen() != game::Screen::Menu) {
    if (t > kMenuWithinUs) {
      log << "quarrox: the main menu never came up\n";
      return 1;
    }
    t += kFrameUs;
    if (!clock.runTo(t)) return kStoppedStatus;
  }
  engine::Micros nextTrace = 0;
  auto writeLine = [&] {
    if (!trace) return true;
    *trace << writer.snapshot(g, eng.appNow()).dump() << '\n';
    return static_cast<bool>(*trace);
  };
  std::string problem = game::startPlayback(
      g, std::make_shared<const game::GameRecording>(recording), game::PlayMode::Headless);
  if (!problem.empty()) {
    log << "quarrox: " << problem << '\n';
    return 2;
  }
  bool endWritten = true;
  // The callback cannot return from this function, so it leaves its outcome in a flag that is read
  // after the loop.
  g.player->onGameEnd = [&] { endWritten = writeLine(); };
  // The playback gets three frames to start, then its recorded length, then the slack: a 20 s
  // recording is given up 30 s and three frames after the menu was seen.
  const engine::Micros startedBy = t + 3 * kFrameUs;
  const engine::Micros until = startedBy + recording.lengthUs + kEndSlackUs;
  while (g.watching()) {
    if (t > until) {
      log << "quarrox: the recorded game did not end where it ended when it was played\n";
      return 1;
    }
    t += kFrameUs;
    if (!clock.runTo(t)) return kStoppedStatus;
    // With nextTrace at 0, the first frame that finds the player started writes a line at once.
    if (g.player && g.player->started() && t >= nextTrace) {
      if (!writeLine()) {
        log << "quarrox: the trace cannot be written\n";
        return 1;
      }
      nextTrace = t + kTraceEveryUs;
    }
  }
  if (!endWritten) {
    log << "quarrox: the trace cannot be written\n";
    return 1;
  }
  score = g.playbackScore.value_or(0);
  // The comparison is exact, with no tolerance. `score` has been set by now, so the caller gets it
  // on a mismatch too.
  if (score != recording.finalScore) {
    log << "quarrox: the recording ended with score " << game::scoreText(recording.finalScore)
        << " when it was played, " << game::scoreText(score) << " now\n";
    return 1;
  }
  return 0;
}

}  // namespace app
