#pragma once
#include <memory>
#include <string>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "game/channel_plan.h"

namespace game {
class GameScene;

// The three size classes of rock.
enum class RockSize { Large, Medium, Small };

// Of three things, the one for a rock of that size.
template <class T>
const T& bySize(RockSize size, const T& large, const T& medium, const T& small) {
  switch (size) {
    case RockSize::Medium:
      return medium;
    case RockSize::Small:
      return small;
    case RockSize::Large:
      break;
  }
  return large;
}

// A rock: an animated sprite with a body, its size class and its collision handler.
struct Asteroid {
  std::shared_ptr<engine::Sprite> sprite;
  RockSize size = RockSize::Large;
  std::string myType;  // "large", "medium" or "small", as the sprite's tag shows it
  engine::ListenerId handler = 0;
  bool shot = false;  // destroyed by a bullet; a rock is destroyed once
  // Removes the collision handler, then the rock.
  void cleanup();
};

// What a size class is worth and what it splits into.
struct AsteroidClass {
  RockSize size;
  const char* name;   // its sprite and its "myType" tag
  double diameter;    // the body's
  int points;         // when shot
  Cue explosion;      // its explosion sound
  bool splits;        // into two of the next smaller class
  RockSize fragment;  // that class, when it splits
};
const AsteroidClass& asteroidClass(RockSize size);

// Makes a rock of the class at (x, y) on the stage, for the scene: its handler and the work
// it defers end with the scene. The caller gives it its velocity and adds it to `asteroidSet`.
std::shared_ptr<Asteroid> createAsteroid(GameScene& scene, double x, double y,
                                         RockSize size = RockSize::Large);

}  // namespace game
