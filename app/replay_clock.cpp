#include "app/replay_clock.h"

#include <algorithm>
#include <cmath>

namespace app {

engine::Micros ReplayClock::toMicros(double ms) {
  return static_cast<engine::Micros>(std::llround(ms * 1000.0));
}

bool ReplayClock::runTo(engine::Micros t) {
  while (!eng_.exitRequested() && done_ < t) {
    if (stopped()) return false;
    // Everything due up to `done_` has run, so the next step lies beyond it.
    auto due = eng_.nextDue();
    engine::Micros step = due ? std::max(*due, done_ + 1) : t;
    step = std::min(step, t);
    eng_.runUntil(step);
    done_ = step;
  }
  return !eng_.exitRequested() && !stopped();
}

}  // namespace app
