#pragma once
#include "engine/engine.h"

namespace game {

// The three timetable counters and their once-a-second timers.
struct SpawnState {
  int meteorTicks = 0;
  int energyBallTicks = 0;
  int asteroidTicks = 0;
  engine::TimerHandle meteorTimer, energyBallTimer, asteroidTimer;
};

}  // namespace game
