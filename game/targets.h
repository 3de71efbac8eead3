#pragma once

namespace game {
class Game;

// Bonus targets: one meteor crossing from right to left, or one energy ball crossing from
// left to right, worth 500 and 1000 points to the first bullet that meets it.
void spawnMeteor(Game& g);
void spawnEnergyBall(Game& g);

}  // namespace game
