/*
 * Plays the app on its own clock with random input drawn from a seed and reports what went wrong.
 * Each pass of the loop applies the input due by the frame, runs the clock to the frame's time,
 * checks the state and only then plans further input. A failed check ends the run, while a failed
 * save is counted and becomes a failure at the end. The command turns the report into a summary
 * line, an error line where needed and an exit status.
 */
#include "app/soak_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/replay_clock.h"
#include "app/replay_session.h"
#include "app/soak_checks.h"
#include "app/soak_input.h"
#include "game/game.h"

namespace app {
namespace {

// During the run the record is read back only after a save whose file argument equals this name,
// so it must match the name the game saves under.
constexpr const char* kRecordFile = "savedData.txt";
// Different seeds also see different rock fields: the clock the game reseeds from moves
// with the seed.
constexpr uint64_t kClockSpread = 365ull * 24 * 3600;
constexpr engine::Micros kWatchForUs = 10'000'000;

}  // namespace

SoakReport runSoak(const SoakOptions& options, std::string& error) {
  SoakReport report;
  auto wallStart = std::chrono::steady_clock::now();
  // The seed's remainder is added to the start clock: seed 31536001 starts at the default plus 1,
  // the same as seed 1, though its input differs.
  SessionSetup setup{
      .assetsDir = options.assetsDir,
      .dataDir = options.dataDir,
      .clock = Script::kDefaultClock + static_cast<int64_t>(options.seed % kClockSpread),
      .recordCalls = true};  // the checks look for saves
  auto session = HeadlessSession::create(setup, error);
  if (!session) return report;

  game::Game& g = session->game();
  auto& eng = g.eng();
  ReplayClock clock(eng, options.stop);
  SoakInput input(eng, options.seed);
  SoakChecks checks(g, (std::filesystem::path(session->dataDir()) / kRecordFile).string());
  auto end = static_cast<engine::Micros>(std::llround(options.minutes * 60e6));

  auto failAt = [&](std::string what) {
    report.failures = 1;
    report.failure = std::move(what);
    report.failureAt = eng.appNow();
  };
  auto exitFailure = "the app asked to end although \"Exit\" was never chosen";
  std::string firstFailedSave;
  double firstFailedSaveAt = 0;

  engine::Micros watchingSince = -1;  // app time a watch began; -1 while none plays
  g.start();
  for (int64_t frame = 1; report.failures == 0; ++frame) {
    engine::Micros frameAt = std::min(frame * engine::Engine::kFrameUs, end);
    // Input due before or at this frame comes first, each at its own time.
    while (auto due = input.nextDue()) {
      if (*due > frameAt) break;
      if (!clock.runToJustBefore(*due)) break;
      // Removes everything due up to this time, so nextDue moves on and the loop ends.
      input.applyDue(*due);
    }
    // An exit asked for while input was handled is caught before the clock runs again, and it
    // outranks a stop request.
    bool ran = !eng.exitRequested() && clock.runTo(frameAt);
    if (!ran && !eng.exitRequested() && options.stop && options.stop()) {
      report.stopped = true;
      break;
    }
    if (!ran) {
      failAt(exitFailure);
      break;
    }
    if (std::string problem = checks.afterFrame(); !problem.empty()) {
      failAt(problem);
      break;
    }
    // This is a running total; its first rise fixes the message and time, and the run goes on.
    if (uint64_t failed = g.records().failed(); failed > report.failedSaves) {
      if (report.failedSaves == 0) {
        firstFailedSave = "a save of the record failed";
        firstFailedSaveAt = eng.appNow();
      }
      report.failedSaves = failed;
    }
    if (frameAt >= end) break;
    // A watched game (a row of the table, the menu's demo) is left after a while, as a player
    // would, so the soak goes on playing games of its own.
    if (!g.watching()) {
      watchingSince = -1;
    } else if (watchingSince < 0) {
      watchingSince = frameAt;
    } else if (frameAt - watchingSince > kWatchForUs) {
      // Press and release go together so the key is not left held. If the watch goes on
      // regardless, the reset below starts a new ten-second count before the next Escape.
      eng.devices().key(engine::Key::Escape, true);
      eng.devices().key(engine::Key::Escape, false);
      watchingSince = -1;
    }
    input.plan(frameAt);
  }
  // Reads the record even if no save was seen, so one that is missing at the end fails here.
  if (report.failures == 0 && !report.stopped)
    if (std::string problem = checks.checkRecord(); !problem.empty()) failAt(problem);
  g.records().flush();  // a flush that failed to reach the disk counts as well
  report.failedSaves = std::max(report.failedSaves, g.records().failed());
  // A failed check keeps its own message and time and gets the save count appended: with 3 failed
  // saves, failures becomes 1 + 3 = 4. The cap of 2^30 keeps the sum within an int.
  if (report.failedSaves > 0) {
    if (report.failure.empty()) {
      report.failure =
          firstFailedSave.empty() ? "a flush of the record to disk failed" : firstFailedSave;
      report.failureAt = firstFailedSave.empty() ? eng.appNow() : firstFailedSaveAt;
    }
    report.failure += " (" + std::to_string(report.failedSaves) + " failed saves in all)";
    report.failures += static_cast<int>(std::min<uint64_t>(report.failedSaves, 1u << 30));
  }

  report.gamesPlayed = checks.gamesPlayed();
  report.touches = input.touches();
  report.alertAnswers = input.alertAnswers();
  report.appMinutes = eng.appNow() / 60000.0;
  report.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return report;
}

int runSoakCommand(const SoakOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  SoakReport r = runSoak(options, error);
  if (!error.empty()) {
    err << "quarrox: " << error << '\n';
    return 2;
  }
  char line[256];
  std::snprintf(line, sizeof line,
                "soak seed %llu: games played %d, touches %lld, app minutes %.2f, wall seconds "
                "%.2f, failures %d%s\n",
                static_cast<unsigned long long>(options.seed), r.gamesPlayed,
                static_cast<long long>(r.touches), r.appMinutes, r.wallSeconds, r.failures,
                r.stopped ? " (stopped early by a signal)" : "");
  out << line << std::flush;
  if (r.stopped) {
    std::snprintf(line, sizeof line, "%.3f", r.appMinutes * 60000.0);
    err << "quarrox: soak stopped by "
        << (options.stopCause ? options.stopCause() : "a stop request") << " at app time " << line
        << " ms (seed " << options.seed << ")\n";
    // Failed saves make even a stopped run a failure, which then also writes the line below and
    // returns 1.
    if (r.failures == 0) return kStoppedStatus;
  }
  if (r.failures == 0) return 0;
  std::snprintf(line, sizeof line, "%.3f", r.failureAt);
  // The minutes are rounded up to hundredths so the repeat reaches the failure: 90100 ms is about
  // 1.5017 minutes and prints as 1.51.
  err << "quarrox: soak failure at app time " << line << " ms (seed " << options.seed
      << "): " << r.failure << "; run it again with: quarrox --headless --soak " << options.seed
      << " --minutes " << std::ceil(r.failureAt / 60000.0 * 100) / 100 << '\n';
  return 1;
}

}  // namespace app
