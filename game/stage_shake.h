#pragma once
#include <optional>
#include <utility>

#include "engine/engine.h"

namespace game {
class Random;

// The screen shake of a hit: three chained moves of the stage. It moves the stage, not the
// scene, so a shake under way when the scene ends plays out over the screen that follows.
class StageShake {
 public:
  StageShake(engine::Engine& eng, Random& rng) : eng_(eng), rng_(rng) {}
  // Shakes and ends at (stageX, stageY), or where the stage rested before the shake that
  // this one interrupts.
  void shakeScreen(double stageX, double stageY);

  // The current move, and where the stage rests when the shake ends.
  engine::ScopedTransition shakeMove;
  std::optional<std::pair<double, double>> shakeHome;

 private:
  void secondMove();
  void backHome();
  engine::Engine& eng_;
  Random& rng_;
};

}  // namespace game
