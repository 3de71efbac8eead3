#pragma once
#include <memory>

namespace game {
class Game;
struct Ship;

// A rock met the ship: explosion, sound, and a lost life or the end of the game. (stageX,
// stageY) is where the stage stood when the rock's handler began; the shake ends there.
void shipHit(Game& g, double stageX, double stageY);
// Three chained moves of the stage, ending back at (stageX, stageY), or where the stage rested
// before the shake that this one interrupts.
void shakeScreen(Game& g, double stageX, double stageY);
// Brings the ship back once no rock's centre lies in the box around the content centre;
// otherwise tries again 200 ms later.
void tryRespawnShip(Game& g, const std::weak_ptr<Ship>& ship);

inline constexpr double kRespawnBox = 150;       // side of the box that must be clear
inline constexpr double kRespawnDelayMs = 2000;  // from the hit to the first respawn test
inline constexpr double kRespawnRetryMs = 200;

}  // namespace game
