#pragma once
#include <memory>
#include <string>

#include "engine/engine.h"

namespace game {
class Game;

// A rock: an animated sprite with a body, its size class and its collision handler.
struct Asteroid {
  std::shared_ptr<engine::Sprite> sprite;
  std::string myType;  // "large", "medium" or "small"
  engine::ListenerId handler = 0;
  bool shot = false;  // destroyed by a bullet; a rock is destroyed once
  // Removes the collision handler, then the rock.
  void cleanup();
};

std::shared_ptr<Asteroid> createAsteroid(Game& g, double x, double y,
                                         const std::string& type = "large");

}  // namespace game
