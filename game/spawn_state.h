#pragma once
#include "engine/engine.h"

namespace game {

// The three timetable counters and their once-a-second timers. The timers run for the whole
// life of the game (they count only while a ship exists); they stop with the game.
struct SpawnState {
  int meteorTicks = 0;
  int energyBallTicks = 0;
  int asteroidTicks = 0;
  engine::ScopedTimer meteorTimer, energyBallTimer, asteroidTimer;
};

}  // namespace game
