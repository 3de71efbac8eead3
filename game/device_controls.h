#pragma once

namespace game {
class Game;

// Keys and the gamepad drive the controls a finger does: the steering slider, the thrust and
// fire buttons in the scene, the pause, the screens' main button and the music toggle.
void connectDeviceControls(Game& g);

// A steering key (or pad button) held `heldMs` turns the ship by this share of the full rate:
// a tenth at first, growing with the square of the time to all of it at kKeyTurnRampMs, so a
// tap aims a few degrees and a held key soon turns as fast as a finger at the slider's end.
inline constexpr double kKeyTurnRampMs = 400;
inline constexpr double kKeyTurnStartShare = 0.1;
double keyTurnShare(double heldMs);
void disconnectDeviceControls(Game& g);
// Keys and pad buttons held while the scene's controls could not be pressed (before the scene
// opened, while it was paused) take hold of them now, as if pressed at this moment.
void takeUpHeldControls(Game& g);

}  // namespace game
