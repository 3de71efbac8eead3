#pragma once
#include <optional>

#include "engine/scheduler.h"

namespace engine {

// The app's time and the game's time. The game clock (timers, transitions, frames, physics)
// runs with the app clock except while frozen; the app clock (outside input, the player's
// resume countdown) always runs. While running, game time = app time - the time spent frozen.
// Work due at the same instant on both runs the app's first, so input due at t is handled
// before the game's work due at t.
class AppClock {
 public:
  Scheduler& game() { return game_; }
  Scheduler& app() { return app_; }
  Micros now() const { return app_.now(); }
  Micros gameNow() const { return game_.now(); }

  // Runs the first piece of work due at or before app time t on either clock; false when
  // none is due.
  bool runNext(Micros t);
  // Runs everything due at or before t, then leaves the clock at t.
  void runUntil(Micros t);
  // The app time of the next work due (game work counts only while the clock runs).
  std::optional<Micros> nextDue() const;
  // Moves on to t without running anything; does nothing if work is due before t.
  void moveTo(Micros t);

  // Freezing stops the game clock where it stands; thawing lets it go on from there.
  void setFrozen(bool frozen);
  bool frozen() const { return frozen_; }

 private:
  std::optional<Micros> gameDueInAppTime() const;
  Scheduler app_, game_;
  Micros offset_ = 0;  // app time - game time while running
  bool frozen_ = false;
};

}  // namespace engine
