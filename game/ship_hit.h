#pragma once
#include <memory>

namespace game {
class GameScene;
struct Ship;

// A rock met the ship: explosion, sound, and a lost life or the end of the game. (stageX,
// stageY) is where the stage stood when the rock's handler began; the shake ends there.
void shipHit(GameScene& scene, double stageX, double stageY);
// Brings the ship back once no rock's centre lies in the box around the content centre;
// otherwise tries again 200 ms later.
void tryRespawnShip(GameScene& scene, const std::weak_ptr<Ship>& ship);

inline constexpr double kRespawnBox = 150;       // side of the box that must be clear
inline constexpr double kRespawnDelayMs = 2000;  // from the hit to the first respawn test
inline constexpr double kRespawnRetryMs = 200;

}  // namespace game
