#pragma once

namespace game {
class Game;

// Starts the three once-a-second timetable timers (start-up; never stopped).
void startSpawnTimers(Game& g);
// Starts them again, firing first after firstMs and then every second (a recorded game's
// timetables keep the seconds it had; at its end the game's own come back).
void restartSpawnTimers(Game& g, double firstMs);
void resetAsteroidSpawner(Game& g);

// One tick of each timetable; each of the three timers runs one of them every second.
void spawnMeteors(Game& g);
void spawnEnergyBalls(Game& g);
void asteroidSpawnerTick(Game& g);

}  // namespace game
