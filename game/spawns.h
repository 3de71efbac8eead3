#pragma once

namespace game {
class Game;

// Starts the three once-a-second timetable timers (start-up; never stopped).
void startSpawnTimers(Game& g);
void resetAsteroidSpawner(Game& g);

}  // namespace game
