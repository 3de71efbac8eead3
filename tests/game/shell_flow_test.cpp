// The screen the game says is up follows the flow table through every step.
#include <gtest/gtest.h>

#include "game/screen_flow.h"
#include "game/ship_hit.h"
#include "hazards_fixture.h"
#include "kit/icon_counter.h"

namespace hazards_test {
namespace {

using game::Screen;

TEST_F(HazardsTest, TheCurrentScreenFollowsEveryStepOfTheFlow) {
  // The splash is switched on explicitly, as it is the first step checked; until start() runs, the
  // current screen is None.
  auto& game = make([](game::GameSettings& s) { s.showSplash = true; });
  EXPECT_EQ(game.currentScreen(), Screen::None);
  game.start();
  EXPECT_EQ(game.currentScreen(), Screen::Splash);
  eng().advance(2000);
  EXPECT_EQ(game.currentScreen(), Screen::Menu);
  tap(game.flow.shown<game::MenuScreen>()->myButton);
  EXPECT_EQ(game.currentScreen(), Screen::Instructions);
  tap(game.flow.shown<game::InstructionsScreen>()->myButton4);
  EXPECT_EQ(game.currentScreen(), Screen::Menu);
  // The menu has been opened a second time, so its button is looked up again through the flow.
  tap(game.flow.shown<game::MenuScreen>()->myButton);
  tap(game.flow.shown<game::InstructionsScreen>()->myButton3);
  EXPECT_EQ(game.currentScreen(), Screen::Countdown);
  eng().advance(3500);
  EXPECT_EQ(game.currentScreen(), Screen::Scene);

  // Play again has to come first: its pass ends in the countdown, and the 3500 ms at the bottom
  // turn that into the scene the home pass needs. Home ends at the menu, with no scene to lose.
  for (bool home : {false, true}) {
    SCOPED_TRACE(home ? "home" : "play again");
    // With one life left, a single hit ends the game.
    game.scene()->livesCounter->set(1);
    game::shipHit(*game.scene(), eng().stage().x, eng().stage().y);
    eng().advance(50);
    EXPECT_EQ(game.currentScreen(), Screen::Promotion);
    eng().advance(10000);
    EXPECT_EQ(game.currentScreen(), Screen::GameOver);
    tap(home ? game.flow.shown<game::GameOverScreen>()->myButton6
             : game.flow.shown<game::GameOverScreen>()->myButton5);
    EXPECT_EQ(game.currentScreen(), Screen::AdBreak);
    eng().advance(10000);
    EXPECT_EQ(game.currentScreen(), home ? Screen::Menu : Screen::Countdown);
    eng().advance(3500);
  }
}

}  // namespace
}  // namespace hazards_test
