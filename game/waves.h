#pragma once
#include "engine/runtime_events.h"

namespace game {
class Game;

// The per-frame refill check: fewer than three rocks in `asteroidSet` bring a wave of four
// at once. The scene registers it every frame while it runs and removes it at teardown.
// Returns true: the event is handled.
bool onEnterFrame(Game& g, const engine::FrameEvent& event);

// Four (or three) large rocks from above and below the screen, heading towards it. Both
// reseed the game's random generator from the clock first. Neither makes anything while no
// game scene exists.
void spawnWaveOfFour(Game& g);
void spawnWaveOfThree(Game& g);

}  // namespace game
