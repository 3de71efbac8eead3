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
  // this one interrupts. With `still` (reduced motion) the stage stays where it is: the same
  // moves, from the same random numbers at the same moments, are made by a stand-in that is
  // never drawn, so the game plays out exactly as it would with the shake.
  void shakeScreen(double stageX, double stageY, bool still = false);

  // The current move, and where the stage rests when the shake ends.
  engine::ScopedTransition shakeMove;
  std::optional<std::pair<double, double>> shakeHome;

 private:
  void secondMove();
  void backHome();
  // What the moves move: the stage, or the stand-in.
  engine::DisplayPtr moved();
  engine::Engine& eng_;
  Random& rng_;
  bool still_ = false;
  std::shared_ptr<engine::Group> standIn_;
};

}  // namespace game
