#pragma once
// A whole game on the simulated clock for the spawn, bonus-target and between-game tests:
// the shell's test assets (sounds of known lengths), start-up with its spawn timers at t = 0,
// and the way into a game through the menu, the instructions and the countdown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "game/scene.h"
#include "game/scene_state.h"
#include "game/score.h"
#include "shell_fixture.h"
#include "support/bullet_probe.h"

namespace hazards_test {

class HazardsTest : public shell_test::ShellTest {
 protected:
  // Start-up (showSplash off: the menu opens at 0 ms), then the menu's and the
  // instructions' play buttons and the 3500 ms countdown. Returns when the scene is up.
  void enterGame() {
    ASSERT_TRUE(menuUp());
    tap(g().flow.shown<game::MenuScreen>()->myButton);
    ASSERT_TRUE(instructionsUp());
    tap(g().flow.shown<game::InstructionsScreen>()->myButton3);
    eng().advance(3500);
    ASSERT_TRUE(g().scene()->sceneGroup) << "no scene after the countdown";
  }

  // Start-up without the splash, into a game whose ship rocks pass through.
  void startShieldedGame() {
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
    enterGame();
    shieldShip();
  }
  // Start-up without the splash, with store identifiers of the tests' own.
  void startAtMenuWithStores() {
    startAtMenu([](game::GameSettings& s) {
      s.showSplash = false;
      s.fullStoreId = "com.example.quarroxfull";
      s.freeStoreId = "com.example.quarroxfree";
    });
  }

  // Switches the ship's body off: rocks pass through it, so no life is lost however long the
  // test runs, while the ship still exists for the timetables.
  void shieldShip() {
    ASSERT_TRUE(g().scene()->ship && g().scene()->ship->image->body());
    g().scene()->ship->image->body()->setActive(false);
  }

  // Objects standing directly on the stage with the given "myName".
  std::vector<std::shared_ptr<engine::DisplayObject>> onStage(const std::string& myName) {
    std::vector<std::shared_ptr<engine::DisplayObject>> out;
    for (auto& c : eng().stage().children())
      if (c->tag("myName") == myName) out.push_back(c);
    return out;
  }
  // Sprites on the stage made from the sheet file.
  std::vector<std::shared_ptr<engine::Sprite>> spritesOf(const std::string& file) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (auto& c : eng().stage().children())
      if (auto s = std::dynamic_pointer_cast<engine::Sprite>(c); s && s->sheet().file == file)
        out.push_back(s);
    return out;
  }

  // A bullet-like probe on the stage.
  std::shared_ptr<engine::Rect> addBullet(double x, double y) {
    return test_support::addBullet(eng(), eng().stage(), x, y);
  }

  void nextFrame() { test_support::nextFrame(eng()); }
  // Runs to the absolute time t (ms since start).
  void runTo(double t) { eng().runUntil(static_cast<engine::Micros>(t * 1000)); }

  // Times (ms) of the plays on a channel, from the call log.
  std::vector<double> playTimes(int channel) {
    std::vector<double> out;
    for (auto& c : eng().calls().named("play"))
      if (c.args.value("channel", -1) == channel) out.push_back(c.t);
    return out;
  }
  size_t stopsOf(int channel, size_t from = 0) {
    return test_support::countCalls(eng(), "stop", channel, from);
  }

  double score() { return game::getScores(g()).first; }
};

}  // namespace hazards_test
