#pragma once

namespace game {
class GameScene;

// The steering slider and the thrust and fire buttons, in the `interfaces` layer.
void createControls(GameScene& scene);
// Thrust and fire drawn side by side on one line touch edge to edge: each stops taking touches
// a few units short of the edge it shares, whichever side it stands on. Called again whenever
// they are placed anew.
void keepThrustAndFireApart(GameScene& scene);
// The row of ship icons showing the remaining lives, in the `interfaces` layer, set to the
// starting lives.
void createLivesCounter(GameScene& scene);

}  // namespace game
