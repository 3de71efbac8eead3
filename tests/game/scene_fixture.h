#pragma once
// A game scene built headless on the simulated clock, with a fresh data folder per test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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

namespace game::test {

inline std::filesystem::path freshDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quarrox-scene-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("cannot make a temporary folder");
  return made;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = freshDataDir();
    game = makeGame();
  }
  void TearDown() override {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  GameSettings settings() const {
    GameSettings s;
    s.showSplash = false;
    s.dataDir = dataDir.string();
    return s;
  }
  std::unique_ptr<Game> makeGame() const {
    return std::make_unique<Game>(
        settings(), engine::EngineOptions{.headless = true, .assetsDir = QUARROX_TEST_ASSETS});
  }

  // What start-up loads (sprites, sounds, the physics world), then what `runGame` does before
  // the scene and the scene itself; the screens and the spawn timetables stay out of the way.
  void buildScene() {
    Game& g = *game;
    g.gameSprites.createSpriteStuff();
    g.sounds.load(g.eng().audio());
    if (!g.eng().physics().started()) g.eng().physics().start();
    loadSavedRecord(g);
    displayGroup(g, g.eng().stage());
  }

  engine::Engine& eng() { return game->eng(); }
  SceneState& scene() { return game->scene; }
  Ship& ship() { return *game->scene.ship; }
  engine::Image& shipImage() { return *game->scene.ship->image; }
  int lives() { return game->scene.livesCounter->get(); }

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
                                    const std::string& type = "large") {
    auto rock = createAsteroid(*game, x, y, type);
    rock->sprite->body()->setLinearVelocity(vx, vy);
    scene().asteroidSet.push_back(rock);
    return rock;
  }

  // A bullet-like probe at (x, y): the bullets' tag and filter, no velocity, no lifetime.
  std::shared_ptr<engine::Image> addBullet(double x, double y) {
    auto b = eng().addNaturalImage(*scene().content, "images/shot.png", x, y);
    b->setTag("myName", "aBullet");
    eng().physics().addBody(b, {.radius = 2,
                                .density = 1,
                                .friction = 0,
                                .isSensor = true,
                                .filter = filters::bulletFilter});
    return b;
  }

  // Runs up to and including the next frame (physics step and contact delivery).
  void nextFrame() {
    engine::Micros k = eng().nowUs() / engine::Engine::kFrameUs + 1;
    eng().runUntil(k * engine::Engine::kFrameUs);
  }
  void advance(double ms) { eng().advance(ms); }

  size_t countCalls(const std::string& call, int channel, size_t from = 0) {
    size_t n = 0;
    auto& all = eng().calls().all();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].call == call && all[i].args.value("channel", -1) == channel) ++n;
    return n;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<Game> game;
};

}  // namespace game::test
