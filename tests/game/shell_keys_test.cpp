// Keys and the pad on the screens outside the scene.
#include <gtest/gtest.h>

#include "kit/push_button.h"
#include "kit/slide_control.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::Key;

// Every press spends 50 ms of engine time between key down and key up, so the screens' timers move
// on by that much as well.
class ShellKeysTest : public ShellTest {
 protected:
  void press(Key k) {
    eng().devices().key(k, true);
    eng().advance(50);
    eng().devices().key(k, false);
  }
};

// Walks menu, instructions, countdown, scene and game over using only Return and the pad. Key down
// must show the button pressed without leaving the screen; key up must leave it.
TEST_F(ShellKeysTest, ReturnPressesEachScreensMainButtonAndShowsItPressed) {
  auto& game = startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  eng().devices().key(Key::Return, true);
  EXPECT_TRUE(game.flow.shown<game::MenuScreen>()->myButton->pressed());
  EXPECT_TRUE(menuUp());  // the action comes with the release, as with a finger
  eng().devices().key(Key::Return, false);
  EXPECT_TRUE(instructionsUp());
  eng().advance(300);
  press(Key::Return);
  EXPECT_TRUE(countdownUp());
  // The countdown lasts 3500 ms, so 4000 ms ends it and leaves half a second of play.
  eng().advance(4000);
  ASSERT_TRUE(game.scene()->sceneGroup);
  endGameToGameOver();
  ASSERT_TRUE(gameOverUp());
  eng().devices().padConnected(true);
  eng().devices().padButton(engine::PadButton::A, true);  // the pad's A does the same
  eng().devices().padButton(engine::PadButton::A, false);
  EXPECT_FALSE(gameOverUp());
}

TEST_F(ShellKeysTest, KeysHeldThroughTheCountdownTakeHoldWhenTheSceneOpens) {
  auto& game = startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  press(Key::Return);
  eng().advance(300);
  press(Key::Return);
  ASSERT_TRUE(countdownUp());
  eng().devices().key(Key::Right, true);  // held before there is anything to press
  eng().devices().key(Key::Up, true);
  eng().advance(4000);
  ASSERT_TRUE(game.scene()->sceneGroup);
  // No key event follows the opening of the scene, so the moved knob and the held thrust can only
  // come from keys that were already down. Fire stays up because its key was not pressed.
  EXPECT_DOUBLE_EQ(game.scene()->slider->knobOffset(), 43);
  EXPECT_TRUE(game.scene()->thrustButton->held());
  EXPECT_FALSE(game.scene()->fireButton->held());
  eng().devices().key(Key::Up, false);
  EXPECT_FALSE(game.scene()->thrustButton->held());
}

// The second press brings the toggle back to 0, so M flips it each time and does not just switch
// it on.
TEST_F(ShellKeysTest, MFlipsTheMusicToggleWhereItIsOnScreen) {
  auto& game = startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  press(Key::M);
  EXPECT_EQ(game.flow.shown<game::MenuScreen>()->toggle, 1);
  eng().advance(300);
  press(Key::M);
  EXPECT_EQ(game.flow.shown<game::MenuScreen>()->toggle, 0);
  tap(game.flow.shown<game::MenuScreen>()->myButton);
  eng().advance(300);
  // The mark is taken after the tap, so the button's own click is not counted as a sound made by
  // M.
  size_t calls = callMark();
  press(Key::M);  // no toggle on the instructions: nothing
  EXPECT_EQ(soundCalls(calls), std::vector<std::string>{});
  EXPECT_TRUE(instructionsUp());
}

// The engine's paused state and the pause overlay are checked separately, since either could
// change without the other.
TEST_F(ShellKeysTest, PDoesNotPauseOutsideTheScene) {
  startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  press(Key::P);
  EXPECT_FALSE(eng().paused());
  EXPECT_FALSE(g().pause.overlay);
}

}  // namespace
}  // namespace shell_test
