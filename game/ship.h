#pragma once
#include <memory>
#include <optional>

#include "engine/engine.h"

namespace game {
class Game;

// The player's ship: its image with a body, the welded thrust flame, and its own fields.
struct Ship {
  std::shared_ptr<engine::Image> image;
  double rotateRate = 0;
  double thrustMagnitude = 0;
  std::shared_ptr<engine::Sprite> thrust;
  std::shared_ptr<engine::Joint> thrustJoint;
  engine::TimerHandle mytimer;
  // Firing state.
  std::optional<bool> firing;
  engine::TimerHandle lastFire;
  std::optional<double> lastFireTime;

  void setThrustMagnitude(double magnitude) { thrustMagnitude = magnitude; }
  bool alive() const { return image && image->alive(); }
};

std::shared_ptr<Ship> createShip(Game& g, double x, double y, double size);

}  // namespace game
