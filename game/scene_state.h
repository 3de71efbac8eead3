#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/physics_world.h"
#include "game/asteroid.h"
#include "game/ship.h"
#include "nlohmann/json.hpp"

namespace kit {
class IconCounter;
class SlideControl;
class PushButton;
}  // namespace kit

namespace game {

// Collision categories and masks: two bodies touch only when each one's mask holds the
// other's category bit.
namespace filters {
inline constexpr engine::CollisionFilter wrapFilter{1, 62};
inline constexpr engine::CollisionFilter shipFilter{2, 37};
inline constexpr engine::CollisionFilter asteroidFilter{4, 35};
inline constexpr engine::CollisionFilter meteorFilter{8, 33};
inline constexpr engine::CollisionFilter energyBallFilter{16, 33};
inline constexpr engine::CollisionFilter bulletFilter{32, 31};
}  // namespace filters

// The wrap field: an invisible rectangle with a sensor body.
struct WrapField {
  std::shared_ptr<engine::Rect> rect;
  engine::ListenerId listener = 0;
  // Removes the contact listener, then the field.
  void cleanup();
  // Whether a circle of the radius around (x, y) overlaps the field.
  bool reaches(double x, double y, double radius) const;
  // Moves an object that stands on or beyond an edge to the opposite edge, each axis apart.
  void wrap(engine::DisplayObject& object) const;
};

// The state one game scene shares: layers, wrap field, ship, lives, rocks, labels, score
// and the saved record.
struct SceneState {
  std::shared_ptr<engine::Group> sceneGroup, background, content, interfaces;
  std::shared_ptr<WrapField> wrapField;
  std::shared_ptr<Ship> ship;
  std::shared_ptr<kit::IconCounter> livesCounter;
  std::vector<std::shared_ptr<Asteroid>> asteroidSet;  // in the order the rocks joined
  std::shared_ptr<engine::Text> scoreLabel, highScoreLabel;
  nlohmann::json savedData;
  std::optional<double> currentScore, highScore;
  engine::RuntimeEvents::ListenerId horizSnapListener = 0, enterFrameListener = 0;
  // The controls and backdrops of the scene's interface (they go with `sceneGroup`).
  std::shared_ptr<kit::SlideControl> slider;
  std::shared_ptr<kit::PushButton> thrustButton, fireButton;
  std::shared_ptr<engine::Image> starBackdrop, sceneBackdrop;
  // The screen shake under way: its current move, and where the stage rests when it ends.
  engine::TransitionHandle shakeMove;
  std::optional<std::pair<double, double>> shakeHome;
};

}  // namespace game
