#pragma once
#include "engine/engine.h"

namespace game {
class Game;

// Builds one game scene into `parent` (the stage).
void displayGroup(Game& g, engine::Group& parent);
// Tears the scene down after the last life and leads on to the promotion.
void destroyScene(Game& g);

}  // namespace game
