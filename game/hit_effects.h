#pragma once
#include "game/asteroid.h"

namespace game {
class GameScene;

// What a rock shot to pieces shows beside its sound: debris bursting from where it was, a
// short flash and the points it gave floating up. All of it lies in one group (its "myName"
// is "hitEffect") on top of the stage, over the rocks, and goes within a second, like the ship's
// explosion also over the screen that follows a game's end. Rocks made later come on top; the
// caller brings the group back to the front once the fragments are there. With reduced motion
// the flash swells and dims slowly (no change of light quicker than a third of a second) and
// less brightly.
engine::DisplayWeak showRockHit(GameScene& scene, double x, double y, RockSize size, int points);

// How long a hit's effects last.
constexpr double kHitEffectMs = 850;

}  // namespace game
