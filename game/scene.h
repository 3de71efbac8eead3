#pragma once
#include <memory>

#include "engine/display_object.h"
#include "game/screen_flow.h"

namespace game {
class Game;
struct WrapField;

// The game scene while it is up.
class SceneScreen : public ShownScreen {
 public:
  explicit SceneScreen(Game& g);
};
// Builds the game scene (the flow's opener).
std::unique_ptr<ShownScreen> openScene(Game& g);

// Builds one game scene into `parent` (the stage).
void displayGroup(Game& g, engine::Group& parent);
// Tears the scene down after the last life and leads on to the promotion. Does nothing when
// no scene is running.
void destroyScene(Game& g);

// The builders `displayGroup` uses.
void createLayers(Game& g, engine::Group& parent);
void createInterface(Game& g);
// An invisible sensor rectangle centred on (x, y) in the content layer: whatever leaves it
// across an edge comes back in across the opposite one.
std::shared_ptr<WrapField> createWrapField(Game& g, double x, double y, double width,
                                           double height);

}  // namespace game
