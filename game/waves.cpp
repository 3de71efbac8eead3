#include "game/waves.h"

#include <algorithm>
#include <string>

#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "engine/transitions.h"
#include "game/asteroid.h"
#include "game/content_frame.h"
#include "game/game.h"
#include "game/scene.h"

namespace game {

namespace {

// The rocks of a wave, in the order they are made: rocks 1 and 2 come from the left x,
// rocks 3 and 4 from the right x, each from above or below the screen, heading towards it.
struct WaveRock {
  bool left;
  double dy;  // from the centre of the content area
  double vx, vy;
};
constexpr WaveRock kWaveRocks[] = {
    {true, 250, 30, -35},
    {true, -200, 40, 30},
    {false, -300, -30, 40},
    {false, 350, -20, -30},
};

void spawnWave(Game& g, int rocks) {
  g.rng.seed(g.wallClockSeconds());
  int leftX = g.rng.range(-100, 150);
  int rightX = g.rng.range(520, 570);
  // A wave due between the last life and the next scene would leave its rocks drifting far
  // off a screen with no wrap field, yet counted in the next game's set: make none. It has
  // still reseeded and drawn, so the generator goes on exactly as after any other wave.
  auto* scene = g.scene();
  if (!scene) return;
  for (int i = 0; i < rocks; ++i) {
    const WaveRock& r = kWaveRocks[i];
    auto rock = createAsteroid(*scene, r.left ? leftX : rightX, kCentreY + r.dy);
    if (rock->sprite && rock->sprite->body()) rock->sprite->body()->setLinearVelocity(r.vx, r.vy);
    scene->asteroidSet.push_back(rock);
  }
}

// "WAVE N" over the field for a second when a timed wave comes in: it fades in and out,
// above the rocks and under the controls. The scene takes it with it when it goes.
constexpr int kWaveEverySeconds = 120;
constexpr double kBannerMs = 1000, kBannerFadeMs = 200;

void announceWave(Game& g) {
  auto* scene = g.scene();
  if (!scene || !scene->interfaces) return;
  auto& eng = g.eng();
  const int wave = std::max(1, g.spawn.asteroidTicks / kWaveEverySeconds);
  auto banner = eng.addText(*scene->interfaces, "WAVE " + std::to_string(wave), kCentreX,
                            kCentreY - 50, "space age", 28);
  banner->setFillColor({255, 226, 140, 255});
  banner->setTag("myName", "waveBanner");
  banner->toBack();
  eng.transition().from(banner, {.values = {.alpha = 0}, .time = kBannerFadeMs});
  eng.transition().to(banner, {.values = {.alpha = 0},
                               .time = kBannerFadeMs,
                               .delay = kBannerMs - kBannerFadeMs,
                               .onComplete = [weak = engine::DisplayWeak(banner)] {
                                 if (auto b = weak.lock(); b && b->alive()) b->removeSelf();
                               }});
}

}  // namespace

void spawnWaveOfFour(Game& g) { spawnWave(g, 4); }
void spawnWaveOfThree(Game& g) {
  spawnWave(g, 3);
  announceWave(g);
}

}  // namespace game
