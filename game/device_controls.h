#pragma once

namespace game {
class Game;

// Keys and the gamepad drive the controls a finger does: the steering slider, the thrust and
// fire buttons in the scene, the pause, the screens' main button and the music toggle.
void connectDeviceControls(Game& g);
void disconnectDeviceControls(Game& g);

}  // namespace game
