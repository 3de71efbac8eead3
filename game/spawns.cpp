#include "game/spawns.h"

#include "game/game.h"
#include "game/scene.h"
#include "game/targets.h"
#include "game/waves.h"

namespace game {

namespace {

// Counts at which a timetable schedules its spawn: every multiple of `step` from the step
// itself up to `last`, and nothing beyond. The spawn follows after a random delay.
struct Timetable {
  int step;
  int last;
  int delayMin, delayMax;  // ms, both included
  void (*spawn)(Game&);
};

constexpr Timetable kMeteors{31, 12028, 1000, 2000, &spawnMeteor};
constexpr Timetable kEnergyBalls{45, 12015, 10, 2000, &spawnEnergyBall};
constexpr Timetable kAsteroidWaves{120, 12000, 10, 2000, &spawnWaveOfThree};

bool liveShip(Game& g) {
  auto* scene = g.scene();
  return scene && scene->liveShip();
}

// One second of a timetable: counted only while the game's ship exists.
void tick(Game& g, int& counter, const Timetable& table) {
  if (!liveShip(g)) return;
  ++counter;
  if (counter % table.step != 0 || counter > table.last) return;
  int delay = g.rng.range(table.delayMin, table.delayMax);
  auto spawn = table.spawn;
  g.eng().timer().after(delay, [&g, spawn] { spawn(g); });
}

}  // namespace

void spawnMeteors(Game& g) { tick(g, g.spawn.meteorTicks, kMeteors); }
void spawnEnergyBalls(Game& g) { tick(g, g.spawn.energyBallTicks, kEnergyBalls); }
void asteroidSpawnerTick(Game& g) { tick(g, g.spawn.asteroidTicks, kAsteroidWaves); }

void startSpawnTimers(Game& g) {
  // Started once for the whole run; a second call must not double the ticks.
  if (g.spawn.meteorTimer->pending()) return;
  auto& timers = g.eng().timer();
  g.spawn.meteorTimer = timers.every(
      1000, [&g] { spawnMeteors(g); }, 0);
  g.spawn.energyBallTimer = timers.every(
      1000, [&g] { spawnEnergyBalls(g); }, 0);
  g.spawn.asteroidTimer = timers.every(
      1000, [&g] { asteroidSpawnerTick(g); }, 0);
}

void restartSpawnTimers(Game& g, double firstMs) {
  auto& timers = g.eng().timer();
  // Each timetable fires first after firstMs, then every second from there, in the same
  // order as at start-up.
  auto start = [&g, &timers, firstMs](engine::ScopedTimer& slot, void (*tickOf)(Game&)) {
    slot = timers.after(firstMs, [&g, &slot, tickOf] {
      slot = g.eng().timer().every(
          1000, [&g, tickOf] { tickOf(g); }, 0);
      tickOf(g);
    });
  };
  start(g.spawn.meteorTimer, &spawnMeteors);
  start(g.spawn.energyBallTimer, &spawnEnergyBalls);
  start(g.spawn.asteroidTimer, &asteroidSpawnerTick);
}

void resetAsteroidSpawner(Game& g) { g.spawn.asteroidTicks = 0; }

void onEnterFrame(GameScene& scene, const engine::FrameEvent&) {
  if (scene.asteroidSet.size() < 3) spawnWaveOfFour(scene.game);
}

}  // namespace game
