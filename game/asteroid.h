#pragma once
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/channel_plan.h"
#include "engine/display_types.h"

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

// What a size class is worth and what it splits into.
struct AsteroidClass {
  const char* name;
  double size;           // the body's diameter
  int points;            // when shot
  Cue explosion;         // its explosion sound
  const char* fragment;  // class of its two fragments, or nullptr
};
// The class of that name; any other text is a large rock.
const AsteroidClass& asteroidClass(const std::string& type);

// Makes a rock of the class at (x, y) on the stage. The caller gives it its velocity and adds
// it to `asteroidSet`.
std::shared_ptr<Asteroid> createAsteroid(Game& g, double x, double y,
                                         const std::string& type = "large");

}  // namespace game
