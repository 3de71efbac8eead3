#pragma once
#include <functional>

#include "engine/engine.h"

namespace app {

// Drives an engine on the simulated clock, one due instant at a time, so that a run ends
// right after the instant at which the app asked to end.
class ReplayClock {
 public:
  // Takes over a clock that has run nothing yet (start-up may have scheduled work at 0). When
  // `stop` gives true between two instants, the run ends there as if the app had asked to.
  explicit ReplayClock(engine::Engine& eng, std::function<bool()> stop = {})
      : eng_(eng), stop_(std::move(stop)), done_(eng.appNowUs() - 1) {}

  // Runs everything due up to and at `t` us. False when the app has asked to end or `stop`
  // gave true (the clock then stands at the instant of that request).
  bool runTo(engine::Micros t);
  // Runs everything due before `t` and sets the clock to `t`, so that input due at `t` is
  // handled at `t`, before the work due at `t`.
  bool runToJustBefore(engine::Micros t) {
    if (!runTo(t - 1)) return false;
    eng_.moveTo(t);
    return true;
  }

  static engine::Micros toMicros(double ms);

 private:
  bool stopped() const { return stop_ && stop_(); }

  engine::Engine& eng_;
  std::function<bool()> stop_;
  engine::Micros done_;  // everything due at or before this instant has run
};

}  // namespace app
