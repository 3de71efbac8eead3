#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "game/asteroid.h"
#include "game/scene_state.h"
#include "game/screen_flow.h"
#include "game/ship.h"

namespace kit {
class IconCounter;
class SlideControl;
class PushButton;
}  // namespace kit

namespace game {
class Game;

// One game scene while it is up: its layers, the wrap field, the ship, the rocks, the score
// labels, the lives counter, the controls and the pause button, and the work they start.
// Built by `displayGroup` when the countdown ends; its end is the scene's teardown. Rocks and
// bullets live only as long as their scene. What outlives a scene on purpose is not held
// here: the meteors and energy balls (on the stage, each ends its own crossing), explosions
// playing out their run, the shake of the stage and the score record.
class GameScene : public ShownScreen {
 public:
  explicit GameScene(Game& g);
  ~GameScene() override;

  Game& game;

  // Called by the flow once the scene is the open screen.
  void shown() override;
  // The builders the constructor uses.
  void createLayers(engine::Group& parent);
  void createInterface();

  // Runs fn once, ms from now, unless the scene ends first.
  engine::TimerHandle later(double ms, std::function<void()> fn);
  // Whether the ship is there and alive.
  bool liveShip() const { return ship && ship->alive(); }

  std::shared_ptr<engine::Group> sceneGroup, background, content, interfaces;
  std::shared_ptr<WrapField> wrapField;
  std::shared_ptr<Ship> ship;
  std::shared_ptr<kit::IconCounter> livesCounter;
  std::vector<std::shared_ptr<Asteroid>> asteroidSet;  // in the order the rocks joined
  std::shared_ptr<engine::Text> scoreLabel, highScoreLabel;
  engine::ScopedListener horizSnapListener, enterFrameListener;
  // Every frame, the controls follow the screen's shape (edge controls use its bands).
  engine::ScopedListener placementListener;
  // The controls and backdrops of the scene's interface (they go with `sceneGroup`).
  std::shared_ptr<kit::SlideControl> slider;
  std::shared_ptr<kit::PushButton> thrustButton, fireButton;
  std::shared_ptr<engine::Image> starBackdrop, sceneBackdrop, pauseButton;
  // While the hit ship waits for a clear centre: the ring where it will come back.
  std::shared_ptr<engine::Image> respawnRing;

 private:
  std::vector<engine::ScopedTimer> work_;
};

// Builds the game scene on the stage (the flow's opener) and lets keys and pad buttons held
// through the countdown take hold of its controls.
std::unique_ptr<ShownScreen> displayGroup(Game& g);
// Ends the scene after the last life and leads on to the promotion. Does nothing when no
// scene is up.
void destroyScene(Game& g);

// An invisible sensor rectangle centred on (x, y) in the scene's content layer: whatever
// leaves it across an edge comes back in across the opposite one.
std::shared_ptr<WrapField> createWrapField(GameScene& scene, double x, double y, double width,
                                           double height);

}  // namespace game
