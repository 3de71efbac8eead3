// The player's pause and the app's interruptions during a game scene, on the simulated clock.
#include "game/scene_pause.h"

#include "game/device_controls.h"
#include "kit/push_button.h"
#include "kit/slide_control.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

using engine::AppEvent;
using engine::Key;

class ScenePauseTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildScene();
    connectDeviceControls(*game);
    watchInterruptions(*game);
  }
  void press(Key k) {
    eng().devices().key(k, true);
    eng().devices().key(k, false);
  }
  bool overlayUp() { return game->pause.overlay && game->pause.overlay->alive(); }
  std::string overlayTitle() { return overlayUp() ? game->pause.title->text() : ""; }

  // Where everything that moves stands, to compare before and after a pause.
  std::vector<double> positions() {
    std::vector<double> out{shipImage().x, shipImage().y, shipImage().rotation};
    for (auto& rock : scene().asteroidSet) {
      out.push_back(rock->sprite->x);
      out.push_back(rock->sprite->y);
      out.push_back(rock->sprite->rotation);
    }
    return out;
  }
};

TEST_F(ScenePauseTest, AMinutePausedLosesNoLifeFiresNoTimerMovesNothingAndGoesOnAfter321) {
  parkRocks();
  // A rock on its way to the ship: 40 units in 1 s of game time.
  auto rock = addRock(shipImage().x - 80, shipImage().y, 40, 0, RockSize::Small);
  eng().devices().key(Key::Right, true);  // turning while it pauses
  advance(300);
  auto before = positions();
  size_t pending = eng().scheduler().pendingCount();
  double gameTime = eng().now();

  press(Key::P);
  EXPECT_TRUE(eng().paused());
  EXPECT_EQ(overlayTitle(), "PAUSED");
  advance(60000);
  EXPECT_EQ(lives(), 3);
  EXPECT_EQ(positions(), before);
  EXPECT_EQ(eng().scheduler().pendingCount(), pending);
  EXPECT_DOUBLE_EQ(eng().now(), gameTime);

  press(Key::P);  // 3, 2, 1 on the app clock; the game still stands
  EXPECT_EQ(overlayTitle(), "3");
  advance(500);
  EXPECT_EQ(overlayTitle(), "2");
  advance(500);
  EXPECT_EQ(overlayTitle(), "1");
  advance(499);
  EXPECT_TRUE(eng().paused());
  EXPECT_EQ(positions(), before);
  advance(1);
  EXPECT_FALSE(eng().paused());
  EXPECT_FALSE(overlayUp());
  EXPECT_DOUBLE_EQ(eng().now(), gameTime);

  // From where it stood: the held key still turns the ship, and the rock arrives.
  advance(100);
  EXPECT_GT(shipImage().rotation, before[2]);
  advance(2000);
  EXPECT_EQ(lives(), 2);
}

TEST_F(ScenePauseTest, EveryInterruptionPausesTheSceneAndTheGameWaitsForThePlayer) {
  parkRocks();
  struct Case {
    AppEvent start, end;
  };
  for (Case c :
       {Case{AppEvent::FocusLost, AppEvent::FocusGained}, Case{AppEvent::Hidden, AppEvent::Shown},
        Case{AppEvent::Background, AppEvent::Foreground}}) {
    SCOPED_TRACE(engine::appEventName(c.start));
    double gameTime = eng().now();
    eng().reportApp(c.start);
    EXPECT_EQ(overlayTitle(), "PAUSED");
    advance(15000);
    eng().reportApp(c.end);
    advance(5000);
    EXPECT_TRUE(eng().paused());  // back, but the player has not said go
    EXPECT_DOUBLE_EQ(eng().now(), gameTime);
    eng().touch(engine::TouchPhase::Began, 4, 300, 100);  // a tap anywhere goes on
    eng().touch(engine::TouchPhase::Ended, 4, 300, 100);
    advance(1500);
    EXPECT_FALSE(eng().paused());
    EXPECT_FALSE(overlayUp());
  }
}

TEST_F(ScenePauseTest, ThePauseButtonPausesAndTheOverlayTakesEveryTouch) {
  parkRocks();
  auto& button = *scene().pauseButton;
  // In the top bar, clear of the score label and the lives.
  EXPECT_LT(button.y + button.height() / 2, 40);
  EXPECT_GT(button.x - button.width() / 2, scene().scoreLabel->x + scene().scoreLabel->width() / 2);
  eng().touch(engine::TouchPhase::Began, 1, button.x, button.y);
  eng().touch(engine::TouchPhase::Ended, 1, button.x, button.y);
  EXPECT_EQ(overlayTitle(), "PAUSED");
  // A touch on the fire button under the overlay fires nothing: it goes on instead.
  eng().touch(engine::TouchPhase::Began, 2, 440, 280);
  EXPECT_FALSE(scene().fireButton->held());
  EXPECT_EQ(overlayTitle(), "3");
  eng().touch(engine::TouchPhase::Ended, 2, 440, 280);
}

TEST_F(ScenePauseTest, KeysThatPressControlsWaitButTheirReleaseGoesThrough) {
  parkRocks();
  eng().devices().key(Key::Up, true);
  EXPECT_EQ(ship().thrustMagnitude, 9);
  press(Key::Escape);
  eng().devices().key(Key::Space, true);
  EXPECT_FALSE(scene().fireButton->held());
  eng().devices().key(Key::Up, false);
  EXPECT_EQ(ship().thrustMagnitude, 0);
  EXPECT_FALSE(scene().thrustButton->held());
  // Escape during the 3-2-1 pauses again; Return goes on.
  press(Key::Escape);
  EXPECT_EQ(overlayTitle(), "3");
  press(Key::Escape);
  EXPECT_EQ(overlayTitle(), "PAUSED");
  press(Key::Return);
  EXPECT_EQ(overlayTitle(), "3");
  // An interruption during the 3-2-1 goes back to the pause.
  eng().reportApp(AppEvent::FocusLost);
  EXPECT_EQ(overlayTitle(), "PAUSED");
  advance(5000);
  EXPECT_EQ(overlayTitle(), "PAUSED");
}

TEST_F(ScenePauseTest, AKeyPressedDuringThePauseTakesHoldAfterThe321) {
  parkRocks();
  press(Key::P);
  eng().devices().key(Key::Space, true);
  eng().devices().key(Key::Left, true);
  press(Key::P);
  advance(1400);
  EXPECT_FALSE(scene().fireButton->held()) << "not during the 3-2-1";
  advance(200);
  EXPECT_FALSE(eng().paused());
  EXPECT_TRUE(scene().fireButton->held());
  advance(400);  // the held key's turn has grown to the full one
  EXPECT_DOUBLE_EQ(scene().slider->knobOffset(), -43);
  eng().devices().key(Key::Space, false);
  eng().devices().key(Key::Left, false);
  EXPECT_FALSE(scene().fireButton->held());
  EXPECT_DOUBLE_EQ(scene().slider->knobOffset(), 0);
}

TEST_F(ScenePauseTest, ChannelsThatPlayedPauseAndGoOnWhereTheyWere) {
  parkRocks();
  eng().devices().key(Key::Up, true);  // the thrust sound loops on channel 9
  advance(100);
  ASSERT_EQ(eng().audio().state(9), engine::ChannelState::Playing);
  int64_t at = eng().audio().mixer().position(9);
  press(Key::P);
  EXPECT_EQ(eng().audio().state(9), engine::ChannelState::Paused);
  advance(10000);
  EXPECT_EQ(eng().audio().mixer().position(9), at);
  press(Key::P);
  advance(1500);
  EXPECT_EQ(eng().audio().state(9), engine::ChannelState::Playing);
  EXPECT_EQ(eng().audio().mixer().position(9), at);
}

TEST_F(ScenePauseTest, TheSceneGoingWhilePausedTakesTheOverlayAndTheHoldWithIt) {
  press(Key::P);
  ASSERT_TRUE(eng().paused());
  destroyScene(*game);
  EXPECT_FALSE(overlayUp());
  EXPECT_FALSE(eng().paused());
  press(Key::P);  // no scene: nothing to pause
  EXPECT_FALSE(eng().paused());
}

}  // namespace
}  // namespace game::test
