#pragma once

namespace game {
class Game;

// Keys and the gamepad drive the controls a finger does: the steering slider, the thrust and
// fire buttons in the scene, the pause, the screens' main button and the music toggle.
void connectDeviceControls(Game& g);
void disconnectDeviceControls(Game& g);
// Keys and pad buttons held while the scene's controls could not be pressed (before the scene
// opened, while it was paused) take hold of them now, as if pressed at this moment.
void takeUpHeldControls(Game& g);

}  // namespace game
