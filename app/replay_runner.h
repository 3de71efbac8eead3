#pragma once
#include <functional>
#include <ostream>

#include "app/replay_script.h"

namespace game {
class Game;
}

namespace app {

// Runs a game that has not started yet from start-up to the script's `until` (or until the app
// asks to end) on the simulated clock: input due at t is handled before the work due at t;
// trace lines and screenshots at t are made after everything due at t has run. Trace lines go
// to `trace` (may be null); problems on the way (an alert answer with no alert open, a
// screenshot that cannot be written) go to `log` as single lines. When `stop` gives true the run
// ends at that instant with one line to `log` naming `stopCause()` (or "a stop request") and the
// app time it reached. Gives the exit status: 0, 1 when an output could not be written, or
// kStoppedStatus when `stop` ended the run before the script's end.
inline constexpr int kStoppedStatus = 3;
int runReplay(game::Game& g, const Script& script, std::ostream* trace, std::ostream& log,
              std::function<bool()> stop = {}, std::function<const char*()> stopCause = {});

}  // namespace app
