#pragma once
#include "engine/touch_event.h"

namespace game {
class GameScene;

inline constexpr double kFireGuardMs = 600;  // least time between accepted presses, and shots
inline constexpr double kBulletLifeMs = 750;
inline constexpr double kBulletSpeed = 300;  // points per second on top of the ship's speed

// The fire button's press: the 600 ms guard, then the first shot of a chain.
void startFiring(GameScene& scene, const engine::TouchEvent& event);
// The fire button's release (also used when the ship is hit): ends auto-fire.
void stopFiring(GameScene& scene, const engine::TouchEvent& event);
// Fires one bullet from the ship's centre along its nose and arms the next shot.
void fireShot(GameScene& scene);

}  // namespace game
