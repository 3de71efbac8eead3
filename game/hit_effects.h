#pragma once
#include "game/asteroid.h"

namespace game {
class GameScene;

// What a rock shot to pieces shows beside its sound: debris bursting from where it was, a
// short flash and the points it gave floating up. All of it lies in one group (its "myName"
// is "hitEffect") at the back of the scene's interface layer, under the controls, and goes
// within a second, or with the scene. With reduced motion the flash swells and dims slowly
// (no change of light quicker than a third of a second) and less brightly.
void showRockHit(GameScene& scene, double x, double y, RockSize size, int points);

// How long a hit's effects last.
constexpr double kHitEffectMs = 850;

}  // namespace game
