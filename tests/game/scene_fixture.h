#pragma once
// A game scene built headless on the simulated clock, with a fresh data folder per test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "game/asteroid.h"
#include "game/game.h"
#include "game/scene.h"
#include "game/scene_state.h"
#include "game/score.h"
#include "game/ship.h"
#include "kit/icon_counter.h"
#include "support/bullet_probe.h"
#include "support/engine_driving.h"
#include "support/temp_folder.h"

namespace game::test {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dataFolder.made()) << "cannot make a temporary folder";
    dataDir = dataFolder.path();
    game = makeGame();
  }
  void TearDown() override { game.reset(); }

  GameSettings settings() const {
    GameSettings s;
    s.showSplash = false;
    s.dataDir = dataDir.string();
    return s;
  }
  std::unique_ptr<Game> makeGame() const {
    return std::make_unique<Game>(
        settings(), engine::EngineOptions{
                        .headless = true, .assetsDir = QUARROX_TEST_ASSETS, .recordCalls = true});
  }

  // What start-up loads (sprites, sounds, the physics world), then what `runGame` does before
  // the scene and the scene itself; the screens and the spawn timetables stay out of the way.
  void buildScene() {
    Game& g = *game;
    g.gameSprites.createSpriteStuff();
    g.sounds.load(g.eng().audio());
    if (!g.eng().physics().started()) g.eng().physics().start();
    loadSavedRecord(g);
    g.flow.open(game::Screen::Scene);
  }

  // The scene with its opening rocks parked out of the way, after its first frame.
  void buildQuietScene() {
    buildScene();
    parkRocks();
    nextFrame();
  }

  engine::Engine& eng() { return game->eng(); }
  GameScene& scene() { return *game->scene(); }
  Ship& ship() { return *game->scene()->ship; }
  engine::Image& shipImage() { return *game->scene()->ship->image; }
  int lives() { return game->scene()->livesCounter->get(); }

  // Parks the opening rocks, still, far outside the field: they stay members of the set (so
  // no refill wave comes) but meet nothing.
  void parkRocks() {
    double x = -400;
    for (auto& rock : scene().asteroidSet) {
      rock->sprite->x = x;
      rock->sprite->y = -400;
      rock->sprite->body()->setLinearVelocity(0, 0);
      x -= 200;
    }
  }

  // A rock of the class at (x, y) with a velocity, joined to the set as every maker does.
  std::shared_ptr<Asteroid> addRock(double x, double y, double vx = 0, double vy = 0,
                                    RockSize size = RockSize::Large) {
    auto rock = createAsteroid(scene(), x, y, size);
    rock->sprite->body()->setLinearVelocity(vx, vy);
    scene().asteroidSet.push_back(rock);
    return rock;
  }

  // A bullet-like probe at (x, y) in the content layer.
  std::shared_ptr<engine::Rect> addBullet(double x, double y) {
    return test_support::addBullet(eng(), *scene().content, x, y);
  }

  void nextFrame() { test_support::nextFrame(eng()); }
  void advance(double ms) { eng().advance(ms); }

  size_t countCalls(const std::string& call, int channel, size_t from = 0) {
    return test_support::countCalls(eng(), call, channel, from);
  }

  test_support::TempFolder dataFolder{"quarrox-scene"};
  std::filesystem::path dataDir;
  std::unique_ptr<Game> game;
};

}  // namespace game::test
