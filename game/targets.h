#pragma once

namespace engine {
class DisplayObject;
}

namespace game {
class Game;

// Bonus targets: one meteor crossing from right to left, or one energy ball crossing from
// left to right, worth 500 and 1000 points to the first bullet that meets it.
void spawnMeteor(Game& g);
void spawnEnergyBall(Game& g);

// A meteor or an energy ball. Its crossing runs from beyond one side of the field to beyond
// the other and sets its x on every frame, so the wrap field leaves it alone.
bool isCrossingTarget(const engine::DisplayObject& obj);

}  // namespace game
