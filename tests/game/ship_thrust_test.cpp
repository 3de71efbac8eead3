// Thrust: the button, the force along the nose, the flame and channel 9.
#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/physics_world.h"
#include "kit/push_button.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class ShipThrustTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildScene();
    parkRocks();
  }
  void pressThrust(int64_t id = 2) { eng().touch(engine::TouchPhase::Began, id, 370, 280); }
  void releaseThrust(double x = 370, double y = 280, int64_t id = 2) {
    eng().touch(engine::TouchPhase::Ended, id, x, y);
  }
  double speed() {
    auto [vx, vy] = shipImage().body()->velocity();
    return std::hypot(vx, vy);
  }
};

TEST_F(ShipThrustTest, HoldingThrustPushesAlongTheNoseWithFlameAndSound) {
  shipImage().rotation = 90;
  pressThrust();
  EXPECT_EQ(ship().thrustMagnitude, 9);
  advance(16);
  EXPECT_TRUE(ship().thrust->isVisible);
  EXPECT_EQ(eng().audio().state(9), engine::ChannelState::Playing);
  EXPECT_EQ(eng().audio().file(9), "sound/thrust.wav");
  advance(300);
  auto [vx, vy] = shipImage().body()->velocity();
  EXPECT_GT(vx, 20);         // pushed to the right
  EXPECT_NEAR(vy, 0, 0.05);  // and nowhere else
  EXPECT_GT(shipImage().x, 240);
  // The sound is asked for on every tick.
  EXPECT_GE(countCalls("play", 9), 19u);

  releaseThrust();
  EXPECT_EQ(ship().thrustMagnitude, 0);
  advance(16);
  EXPECT_FALSE(ship().thrust->isVisible);
  EXPECT_EQ(eng().audio().state(9), engine::ChannelState::Empty);
  // Damping slows the drifting ship.
  double before = speed();
  advance(500);
  EXPECT_LT(speed(), before);
}

TEST_F(ShipThrustTest, TheFlameStaysWeldedBehindTheTail) {
  pressThrust();
  advance(400);
  auto& flame = *ship().thrust;
  // Pointing up, the flame is 32 below the centre.
  EXPECT_NEAR(flame.x, shipImage().x, 0.5);
  EXPECT_NEAR(flame.y - shipImage().y, 32, 0.5);
  releaseThrust();
}

TEST_F(ShipThrustTest, AHiddenShipIsPushedButShowsNoFlameAndStaysSilent) {
  shipImage().isVisible = false;
  pressThrust();
  size_t mark = eng().calls().size();
  for (int i = 0; i < 10; ++i) {
    advance(16);
    EXPECT_FALSE(ship().thrust->isVisible);
    EXPECT_EQ(eng().audio().state(9), engine::ChannelState::Empty);
  }
  // Every tick asked for the sound and stopped the channel again.
  EXPECT_EQ(countCalls("play", 9, mark), 10u);
  EXPECT_EQ(countCalls("stop", 9, mark), 10u);
  EXPECT_GT(speed(), 1);
  releaseThrust();
}

TEST_F(ShipThrustTest, LiftingTheFingerOffTheButtonStillEndsThrust) {
  pressThrust(4);
  eng().touch(engine::TouchPhase::Moved, 4, 240, 100);
  EXPECT_EQ(ship().thrustMagnitude, 9);
  releaseThrust(240, 100, 4);
  EXPECT_EQ(ship().thrustMagnitude, 0);
  advance(16);
  EXPECT_EQ(eng().audio().state(9), engine::ChannelState::Empty);
}

TEST_F(ShipThrustTest, SteeringThrustAndFireWorkWithThreeFingersAtOnce) {
  eng().touch(engine::TouchPhase::Began, 1, 60 + 50, 280);  // slider, full right
  pressThrust(2);
  eng().touch(engine::TouchPhase::Began, 3, 440, 280);  // fire
  advance(160);
  EXPECT_NEAR(shipImage().rotation, 90, 0.01);
  EXPECT_EQ(ship().thrustMagnitude, 9);
  EXPECT_EQ(ship().firing, true);
  eng().touch(engine::TouchPhase::Ended, 1, 60 + 50, 280);
  EXPECT_EQ(ship().rotateRate, 0);
  EXPECT_EQ(ship().thrustMagnitude, 9);  // the other fingers still hold their buttons
  EXPECT_EQ(ship().firing, true);
  releaseThrust(370, 280, 2);
  eng().touch(engine::TouchPhase::Ended, 3, 440, 280);
  EXPECT_EQ(ship().thrustMagnitude, 0);
  EXPECT_EQ(ship().firing, false);
}

}  // namespace
}  // namespace game::test
