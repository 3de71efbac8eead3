// Every screen and the scene, built and torn down many times in one process: what they
// started ends with them, counted through the engine.
#include "engine/pending_work.h"

#include <gtest/gtest.h>

#include "game/ship_hit.h"
#include "hazards_fixture.h"
#include "kit/icon_counter.h"

namespace hazards_test {
namespace {

using engine::PendingWork;

class PendingWorkTest : public HazardsTest {
 protected:
  PendingWork pending() { return engine::pendingWork(eng()); }

  // Steers, thrusts and fires for a second, so that the scene has shots, flames and sounds
  // under way when it ends.
  void playABit() {
    eng().touch(engine::TouchPhase::Began, 11, 60, 280);   // slider
    eng().touch(engine::TouchPhase::Began, 12, 370, 280);  // thrust
    eng().touch(engine::TouchPhase::Began, 13, 440, 280);  // fire
    eng().advance(500);
    eng().touch(engine::TouchPhase::Moved, 11, 90, 280);
    eng().advance(500);
    for (int id : {11, 12, 13}) eng().touch(engine::TouchPhase::Ended, id, 90, 280);
    eng().advance(50);
  }
  // Ends the running game: by the last life lost on even rounds, by a direct teardown on odd
  // ones; then the promotion runs out and the game-over screen is up.
  void endGame(int round) {
    ASSERT_TRUE(g().scene()->ship);
    if (round % 2 == 0) {
      g().scene()->livesCounter->set(1);
      auto& stage = eng().stage();
      game::shipHit(*g().scene(), stage.x, stage.y);
      eng().advance(50);
    } else {
      game::destroyScene(g());
    }
    ASSERT_FALSE(g().scene());
    eng().advance(10000);
    ASSERT_TRUE(gameOverUp());
  }
};

TEST_F(PendingWorkTest, EveryScreenAndTheSceneLeaveNothingPendingAfterManyRounds) {
  startAtMenu([](game::GameSettings& s) { s.showSplash = true; });
  eng().advance(2000);  // the title's fade is over
  const PendingWork atMenu = pending();
  // The menu keeps only its backdrop effect's frame listener and its wait for the demo (a
  // timer); the three spawn timetables and the watch for interruptions (one runtime listener)
  // last for the whole life of the game.
  EXPECT_EQ(atMenu, (PendingWork{.timers = 3 + 1, .frameListeners = 1, .runtimeListeners = 1}));

  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    tap(g().flow.shown<game::MenuScreen>()->myButton);
    eng().advance(300);
    tap(g().flow.shown<game::InstructionsScreen>()->myButton4);  // home, and on again
    eng().advance(300);
    tap(g().flow.shown<game::MenuScreen>()->myButton);
    tap(g().flow.shown<game::InstructionsScreen>()->myButton3);
    eng().advance(3500);
    ASSERT_TRUE(g().scene()->ship);
    playABit();
    endGame(round);
    eng().advance(round * 700.0);  // leave before, while and after the caption blinks
    tap(g().flow.shown<game::GameOverScreen>()->myButton5);  // play again through the advert break
    eng().advance(10000 + 3500);
    playABit();
    endGame(round + 1);
    tap(g().flow.shown<game::GameOverScreen>()->myButton6);  // home through the advert break
    eng().advance(10000);
    ASSERT_TRUE(menuUp());
    eng().advance(2000);
    EXPECT_EQ(pending(), atMenu);
  }
}

TEST_F(PendingWorkTest, TheScenesTeardownEndsTheShipsTickAndEverythingOfTheScene) {
  startAtMenu();
  enterGame();
  playABit();
  auto ship = g().scene()->ship;  // held on past the teardown
  ASSERT_TRUE(ship->mytimer->pending());
  game::destroyScene(g());
  EXPECT_FALSE(ship->mytimer->pending());
  eng().advance(1000);  // the last shots' lives and the removals run out
  // What is left is the promotion's: its end timer and its backdrop effect.
  EXPECT_EQ(pending(), (PendingWork{.timers = 3 + 1, .frameListeners = 1, .runtimeListeners = 1}));
}

// Each screen on its own, ended by the flow while its fades, blinks, effects, shots and sounds
// are under way: what it started ends that moment, and it leaves nothing on the stage.
TEST_F(PendingWorkTest, EachScreenEndsAllItStartedTheMomentTheFlowEndsIt) {
  startAtMenu();
  g().flow.open(game::Screen::None);
  const PendingWork before = pending();
  for (game::Screen screen : game::kScreens) {
    SCOPED_TRACE(game::screenName(screen));
    g().flow.open(screen);
    eng().advance(1200);
    if (screen == game::Screen::Scene) playABit();
    ASSERT_FALSE(eng().stage().children().empty());
    g().flow.open(game::Screen::None);
    EXPECT_EQ(pending(), before);
    EXPECT_TRUE(eng().stage().children().empty());
  }
}

}  // namespace
}  // namespace hazards_test
