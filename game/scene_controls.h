#pragma once

namespace game {
class GameScene;

// The steering slider and the thrust and fire buttons, in the `interfaces` layer.
void createControls(GameScene& scene);
// The row of ship icons showing the remaining lives, in the `interfaces` layer, set to the
// starting lives.
void createLivesCounter(GameScene& scene);

}  // namespace game
