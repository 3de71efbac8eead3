#pragma once
#include <memory>
#include <optional>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/physics_world.h"

namespace game {
class GameScene;

// The player's ship: its image with a body, the welded thrust flame, and its own fields.
struct Ship {
  std::shared_ptr<engine::Image> image;
  double rotateRate = 0;       // degrees added to the rotation on every tick
  double thrustMagnitude = 0;  // force applied along the nose on every tick
  std::shared_ptr<engine::Sprite> thrust;
  std::shared_ptr<engine::Joint> thrustJoint;
  double tailOffset = 0;        // from the ship's centre back to the flame's, along the tail
  engine::ScopedTimer mytimer;  // the repeating 16 ms tick, which stops with the ship
  // Firing state: true from an accepted press on the fire button until its release or a hit.
  bool firing = false;
  // The next shot of the latest fire chain. Not owned: a second finger on the held fire
  // button starts a second chain beside the first, and a chain ends itself once the ship
  // stops firing or is gone.
  engine::TimerHandle lastFire;
  std::optional<double> lastFireTime;

  void setThrustMagnitude(double magnitude) { thrustMagnitude = magnitude; }
  bool alive() const { return image && image->alive(); }
};

// The ship's force while the thrust button is held, and the steering limit in degrees per tick.
inline constexpr double kThrustForce = 9;
inline constexpr double kMaxRotateRate = 9;
inline constexpr double kShipTickMs = 16;

// Builds the ship centred on (x, y) in the scene's content layer and starts its tick, which
// the scene's end stops.
std::shared_ptr<Ship> createShip(GameScene& scene, double x, double y, double size);
// One tick of the ship: turn, thrust and the flame.
void shipTick(GameScene& scene, Ship& ship);
// Puts the flame on the ship's tail, turned and moving with it, its body switched on or off
// with the ship's.
void keepFlameWithShip(Ship& ship);
// Listener of "myHorizSnapEvent": sets the ship's turn rate from the slider.
void onHorizSnap(GameScene& scene, const engine::RuntimeEvent& event);
// The thrust button's press and release.
void startThrust(GameScene& scene, const engine::TouchEvent& event);
void stopThrust(GameScene& scene, const engine::TouchEvent& event);

}  // namespace game
