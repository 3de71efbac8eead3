// Keys and the gamepad drive the scene's controls as a finger does.
#include "game/device_controls.h"

#include <cstdio>

#include "game/scene_pause.h"
#include "kit/push_button.h"
#include "kit/slide_control.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

using engine::Key;
using engine::PadButton;
using engine::TouchPhase;

class DeviceControlsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildScene();
    parkRocks();
    connectDeviceControls(*game);
  }
  engine::DeviceInput& dev() { return eng().devices(); }
  kit::SlideControl& slider() { return *scene().slider; }
  // Shots fired since the call log's index `from` (each plays the fire sound on channel 5).
  size_t shots(size_t from) { return countCalls("play", 5, from); }
};

// A held steering key moves the slider out as a finger would: a tenth of the full turn at
// once, all of it after 400 ms; the latest key held wins and starts its own ramp.
TEST_F(DeviceControlsTest, SteeringKeysRampFromASmallTurnToTheFullOneTheLatestHeldWins) {
  dev().key(Key::Right, true);
  EXPECT_NEAR(ship().rotateRate, 0.9, 1e-9);
  eng().advance(200);
  EXPECT_GT(ship().rotateRate, 2);
  EXPECT_LT(ship().rotateRate, 4.5);
  eng().advance(250);
  EXPECT_DOUBLE_EQ(slider().knobOffset(), 43);
  EXPECT_EQ(ship().rotateRate, 9);  // as a finger at the right edge
  dev().key(Key::A, true);
  EXPECT_NEAR(ship().rotateRate, -0.9, 1e-9);
  eng().advance(450);
  EXPECT_DOUBLE_EQ(slider().knobOffset(), -43);
  EXPECT_EQ(ship().rotateRate, -9);
  dev().key(Key::A, false);  // Right is still held: it turns that way, again from a small turn
  EXPECT_NEAR(ship().rotateRate, 0.9, 1e-9);
  dev().key(Key::Right, false);
  EXPECT_DOUBLE_EQ(slider().knobOffset(), 0);
  EXPECT_EQ(ship().rotateRate, 0);
  EXPECT_FALSE(slider().touchId().has_value());
}

// What a tap turns the ship by, for taps of 20, 60 and 120 ms (a keyboard's press and release
// land between frames), against what the full rate at once would turn.
TEST_F(DeviceControlsTest, AShortTapAimsAFewDegrees) {
  struct Case {
    double ms, atMost, fullRate;
  };
  for (const Case& c : {Case{20, 3, 18}, Case{60, 5, 36}, Case{120, 12, 72}}) {
    SCOPED_TRACE(c.ms);
    const double before = ship().image->rotation;
    eng().advance(5);
    dev().key(Key::Right, true);
    eng().advance(c.ms);
    dev().key(Key::Right, false);
    eng().advance(100);
    const double turned = ship().image->rotation - before;
    EXPECT_GT(turned, 0.5);
    EXPECT_LE(turned, c.atMost);
    EXPECT_LT(turned, c.fullRate / 3);
  }
}

TEST_F(DeviceControlsTest, TheStickSetsTheSliderAsAFingerAtThatPlaceWould) {
  dev().padConnected(true);
  struct Case {
    double stick, knob, rate;
  };
  // The slider is 100 wide: the stick's full throw is its half width; its dead zone holds.
  for (Case c :
       {Case{0.65, 32.5, 4.5}, Case{-0.65, -32.5, -4.5}, Case{0.2, 10, 0}, Case{1, 43, 9}}) {
    SCOPED_TRACE(c.stick);
    dev().padAxis(c.stick);
    EXPECT_NEAR(slider().knobOffset(), c.knob, 1e-9);
    EXPECT_NEAR(ship().rotateRate, c.rate, 0.01);
  }
  dev().padAxis(0.05);  // at rest: it lets go
  EXPECT_EQ(ship().rotateRate, 0);
  EXPECT_FALSE(slider().touchId().has_value());
  dev().padButton(PadButton::DpLeft, true);  // the pad's buttons ramp like keys
  EXPECT_NEAR(ship().rotateRate, -0.9, 1e-9);
  eng().advance(450);
  EXPECT_EQ(ship().rotateRate, -9);
  dev().padConnected(false);  // unplugged while held: let go
  EXPECT_EQ(ship().rotateRate, 0);
}

TEST_F(DeviceControlsTest, SpaceFiresWithTheFireButtonsGuardAndChain) {
  // The same 1.5 s of firing by finger and by key: a shot at once, then every 600 ms.
  size_t mark = eng().calls().all().size();
  eng().touch(TouchPhase::Began, 1, 440, 280);
  advance(1500);
  eng().touch(TouchPhase::Ended, 1, 440, 280);
  size_t byFinger = shots(mark);
  EXPECT_EQ(byFinger, 3u);
  advance(1000);
  mark = eng().calls().all().size();
  dev().key(Key::Space, true);
  EXPECT_TRUE(scene().fireButton->pressed());
  advance(1500);
  dev().key(Key::Space, false);
  EXPECT_FALSE(scene().fireButton->pressed());
  EXPECT_EQ(shots(mark), byFinger);
  EXPECT_EQ(ship().firing, false);
  // A new press within the guard of the last one fires nothing.
  advance(1000);
  mark = eng().calls().all().size();
  dev().key(Key::Space, true);
  advance(100);
  dev().key(Key::Space, false);
  advance(100);
  dev().key(Key::Space, true);
  EXPECT_EQ(shots(mark), 1u);
}

TEST_F(DeviceControlsTest, ReleasingAKeyLetsGoOnlyOfWhatThatKeyHeld) {
  eng().touch(TouchPhase::Began, 1, 370, 280);  // a finger on thrust
  dev().key(Key::W, true);
  dev().key(Key::Up, true);
  dev().key(Key::Space, true);
  dev().key(Key::Left, true);
  eng().advance(450);
  EXPECT_EQ(ship().thrustMagnitude, 9);
  dev().key(Key::W, false);  // Up still holds thrust, the finger too
  dev().key(Key::Up, false);
  EXPECT_EQ(ship().thrustMagnitude, 9);
  EXPECT_TRUE(scene().thrustButton->held());
  EXPECT_EQ(ship().rotateRate, -9);
  EXPECT_EQ(ship().firing, true);
  eng().touch(TouchPhase::Ended, 1, 370, 280);
  EXPECT_EQ(ship().thrustMagnitude, 0);
  EXPECT_EQ(ship().firing, true);
  // A finger that takes the slider over keeps it when the key comes up.
  eng().touch(TouchPhase::Began, 2, 60 + 32.5, 280);
  dev().key(Key::Left, false);
  EXPECT_EQ(ship().rotateRate, 4.5);
}

// The mouse as two hands: the left button drags the slider (a finger) while the right one
// fires; or the left holds thrust and the right fires beside it.
TEST_F(DeviceControlsTest, TheRightMouseButtonFiresWhileTheLeftOneSteersOrThrusts) {
  eng().touch(TouchPhase::Began, 0, 60 + 32.5, 280);
  dev().key(Key::MouseRight, true);
  EXPECT_EQ(ship().rotateRate, 4.5);
  EXPECT_EQ(ship().firing, true);
  eng().touch(TouchPhase::Ended, 0, 60 + 32.5, 280);
  EXPECT_EQ(ship().firing, true) << "lifting the left button leaves the right one firing";
  eng().touch(TouchPhase::Began, 0, 370, 280);
  EXPECT_EQ(ship().thrustMagnitude, 9);
  dev().key(Key::MouseRight, false);
  EXPECT_EQ(ship().firing, false);
  EXPECT_EQ(ship().thrustMagnitude, 9);
}

TEST_F(DeviceControlsTest, PadButtonsThrustAndFireAndAHitRumblesThePad) {
  dev().padConnected(true);
  int rumbles = 0;
  dev().rumbleMotor = [&](double, int) { return ++rumbles, true; };
  dev().padButton(PadButton::RightTrigger, true);
  dev().padButton(PadButton::B, true);
  dev().padButton(PadButton::RightTrigger, false);
  EXPECT_EQ(ship().thrustMagnitude, 9);
  dev().padButton(PadButton::B, false);
  EXPECT_EQ(ship().thrustMagnitude, 0);
  dev().padButton(PadButton::A, true);
  EXPECT_EQ(ship().firing, true);
  dev().padButton(PadButton::A, false);

  addRock(shipImage().x, shipImage().y);
  advance(20);
  EXPECT_EQ(lives(), 2);
  EXPECT_EQ(eng().calls().named("rumble").size(), 1u);
  EXPECT_EQ(rumbles, 1);
}

}  // namespace
}  // namespace game::test
