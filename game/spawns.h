#pragma once

namespace game {
class Game;

// Starts the three once-a-second timetable timers (start-up; never stopped).
void startSpawnTimers(Game& g);
void resetAsteroidSpawner(Game& g);

// One tick of each timetable; each of the three timers runs one of them every second.
void spawnMeteors(Game& g);
void spawnEnergyBalls(Game& g);
void asteroidSpawnerTick(Game& g);

}  // namespace game
