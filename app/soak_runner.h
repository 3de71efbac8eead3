#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/replay_runner.h"

namespace app {

struct SoakOptions {
  uint64_t seed = 1;
  double minutes = 1;     // app time to play
  std::string assetsDir;  // "" = the default assets folder
  std::string dataDir;    // "" = a fresh temporary folder
  // Polled between two instants; true ends the run there, early but without a failure.
  std::function<bool()> stop;
  // What `stop` stands for, named in the line a stopped run writes ("a stop request" if unset).
  std::function<const char*()> stopCause;
};

struct SoakReport {
  int gamesPlayed = 0;
  int64_t touches = 0;
  int64_t alertAnswers = 0;
  double appMinutes = 0;
  bool stopped = false;      // ended early by `stop`
  uint64_t failedSaves = 0;  // saves of the record that did not reach the disk (each a failure)
  double wallSeconds = 0;
  int failures = 0;
  std::string failure;   // the first failure, "" when none
  double failureAt = 0;  // app time of it, in ms
};

// Plays the whole app from start-up for the given app time with random input from the seed,
// checking after every frame; stops at the first failed check. Every save of the record that
// failed counts as a failure too (the run goes on: the game does). `error` is set (and nothing run)
// when the folders cannot be used.
SoakReport runSoak(const SoakOptions& options, std::string& error);

// The command: runs the soak, prints one summary line to `out`, and on a failure one line
// with what failed, the seed and the app time to `err`. Exit status 0, 1 on a failure, 2 when
// it cannot run, kStoppedStatus (with one line naming the cause and the app time reached) when
// `stop` ended it early.
int runSoakCommand(const SoakOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
