#pragma once

namespace game {
class Game;

// The steering slider and the thrust and fire buttons, in the `interfaces` layer.
void createControls(Game& g);
// The row of ship icons showing the remaining lives, in the `interfaces` layer, set to the
// starting lives.
void createLivesCounter(Game& g);

}  // namespace game
