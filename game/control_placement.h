#pragma once
#include "engine/letterbox.h"

namespace game {
class GameScene;

// Where the steering slider and the thrust and fire buttons stand (their centres, content
// units). By default the slider is at the lower left and the buttons at the lower right;
// left-handed swaps the sides. With edge controls, on a screen wider than the content (bands
// left and right), the slider moves into one band and the two buttons, one above the other,
// into the other; each stays whole on the screen when its band is narrower than it.
struct ControlPlacement {
  double sliderX = 60, sliderY = 280;
  double thrustX = 370, thrustY = 280;
  double fireX = 440, fireY = 280;
};
ControlPlacement controlPlacement(bool leftHanded, bool edgeControls,
                                  const engine::Letterbox& screen);

// Puts the scene's controls where the player's settings and the screen say; called when the
// scene is built, when the settings change and when the screen's shape does.
void placeControls(GameScene& scene);

}  // namespace game
