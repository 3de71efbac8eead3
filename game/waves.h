#pragma once
#include "engine/runtime_events.h"

namespace game {
class Game;
class GameScene;

// The per-frame refill check: fewer than three rocks in `asteroidSet` bring a wave of four
// at once. The scene listens for every frame while it is up.
void onEnterFrame(GameScene& scene, const engine::FrameEvent& event);

// Four (or three) large rocks from above and below the screen, heading towards it. Both
// reseed the game's random generator from the clock first. Neither makes anything while no
// game scene exists.
void spawnWaveOfFour(Game& g);
void spawnWaveOfThree(Game& g);

}  // namespace game
