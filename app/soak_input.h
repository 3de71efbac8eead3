#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

#include "engine/engine.h"

namespace app {

// Random multitouch input for a soak run, drawn from one seed: taps, holds and drags on the
// objects that take touches (buttons, controls, splash pictures) and anywhere on the screen,
// with up to three fingers at once, and answers to the native alert other than "Exit".
// Planned a frame ahead and handled at its own times.
class SoakInput {
 public:
  SoakInput(engine::Engine& eng, uint64_t seed);

  // Plans what begins after `now` (called once a frame, after the frame has run).
  void plan(engine::Micros now);
  // The time of the next touch or answer that is due, if any.
  std::optional<engine::Micros> nextDue() const;
  // Handles everything due at `t`.
  void applyDue(engine::Micros t);

  int64_t touches() const { return touches_; }
  int64_t alertAnswers() const { return alertAnswers_; }

 private:
  struct Step {
    engine::Micros at;
    engine::TouchPhase phase;
    double x, y;
  };
  struct Gesture {
    int64_t id;
    std::deque<Step> steps;
  };
  struct Box {
    double left, top, right, bottom;
  };

  double uniform(double lo, double hi);
  int64_t between(int64_t lo, int64_t hi);
  bool chance(double p);
  std::vector<Box> touchTargets() const;
  void startGesture(engine::Micros now);
  void answerAlert();

  engine::Engine& eng_;
  std::mt19937_64 rng_;
  std::vector<Gesture> gestures_;
  std::optional<engine::Micros> answerAt_;
  int64_t touches_ = 0;
  int64_t alertAnswers_ = 0;
};

}  // namespace app
