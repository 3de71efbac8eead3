// The ship's body and flame, the steering rule through the slider, and the 16 ms tick.
#include <cmath>

#include "engine/physics_world.h"
#include "game/vector_math.h"
#include "kit/slide_control.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class ShipSteeringTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildScene();
    parkRocks();
  }
  double sliderX = 60, sliderY = 280;
};

TEST_F(ShipSteeringTest, ShipAndFlameAreBuiltAsTheShipNeedsThem) {
  auto& s = ship();
  EXPECT_DOUBLE_EQ(shipImage().x, 240);
  EXPECT_DOUBLE_EQ(shipImage().y, 160);
  EXPECT_DOUBLE_EQ(shipImage().width(), 40);
  EXPECT_EQ(shipImage().parent(), scene().content.get());
  EXPECT_TRUE(shipImage().body()->isSensor());
  ASSERT_TRUE(s.thrust);
  EXPECT_EQ(s.thrust->parent(), scene().content.get());
  EXPECT_DOUBLE_EQ(s.thrust->x, 240);
  EXPECT_DOUBLE_EQ(s.thrust->y, 192);  // 32 below the centre, behind the tail
  EXPECT_FALSE(s.thrust->isVisible);
  EXPECT_TRUE(s.thrust->isPlaying());
  ASSERT_TRUE(s.thrustJoint);
  EXPECT_TRUE(s.thrustJoint->valid());
  // The flame is drawn over the ship.
  auto& kids = scene().content->children();
  auto at = [&](const engine::DisplayObject* o) {
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].get() == o) return i;
    return kids.size();
  };
  EXPECT_LT(at(&shipImage()), at(s.thrust.get()));
  EXPECT_EQ(s.rotateRate, 0);
  EXPECT_EQ(s.thrustMagnitude, 0);
  EXPECT_TRUE(s.mytimer->pending());
  EXPECT_FALSE(s.firing);
  EXPECT_FALSE(s.lastFireTime.has_value());
}

struct SteerCase {
  double dx;  // touch offset from the slider's centre
  double rotateRate;
};

TEST_F(ShipSteeringTest, SliderDeflectionSetsTheTurnRate) {
  const SteerCase cases[] = {
      {32.5, 4.5}, {-32.5, -4.5}, {15, 0},    {-14.9, 0}, {0, 0},
      {50, 9},     {-50, -9},     {16, 0.27}, {49, 8.73},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.dx);
    eng().touch(engine::TouchPhase::Began, 1, sliderX + c.dx, sliderY);
    EXPECT_NEAR(ship().rotateRate, c.rotateRate, 1e-9);
    eng().touch(engine::TouchPhase::Ended, 1, sliderX + c.dx, sliderY);
    EXPECT_EQ(ship().rotateRate, 0);
  }
}

TEST_F(ShipSteeringTest, AFingerHeldBeyondTheFrameKeepsFullDeflectionUntilLifted) {
  eng().touch(engine::TouchPhase::Began, 3, sliderX + 20, sliderY);
  eng().touch(engine::TouchPhase::Moved, 3, sliderX + 80, sliderY + 30);
  EXPECT_DOUBLE_EQ(ship().rotateRate, 9);
  EXPECT_DOUBLE_EQ(scene().slider->knobOffset(), 43);  // resting inside the frame's right end
  eng().touch(engine::TouchPhase::Moved, 3, sliderX - 80, sliderY);
  EXPECT_DOUBLE_EQ(ship().rotateRate, -9);
  eng().touch(engine::TouchPhase::Ended, 3, sliderX - 80, sliderY);
  EXPECT_EQ(ship().rotateRate, 0);
}

TEST_F(ShipSteeringTest, TheRuleReadsStateDirectionAndPercent) {
  struct Case {
    const char* state;
    const char* direction;
    double percent, want;
  } cases[] = {{"on", "left", 100, -9}, {"on", "right", 100, 9}, {"on", "right", 50, 4.5},
               {"off", "right", 50, 0}, {"on", "center", 80, 0}, {"off", "center", 0, 0},
               {"on", "left", 1, -0.09}};
  for (const auto& c : cases) {
    engine::RuntimeEvent e{"myHorizSnapEvent",
                           {{"percent", c.percent}},
                           {{"state", c.state}, {"direction", c.direction}}};
    eng().runtime().dispatchEvent(e);
    EXPECT_NEAR(ship().rotateRate, c.want, 1e-12) << c.state << " " << c.direction;
  }
}

// The world keeps angles in single precision and the welded flame tugs a little at the turning
// ship, so rotations read back from the physics world agree to a few thousandths of a degree.
constexpr double kAngleTolerance = 0.01;

TEST_F(ShipSteeringTest, TenTicksAtFullRightTurnTheShipAQuarter) {
  // The tick runs every 16 ms from the ship's making (time 0 here).
  eng().touch(engine::TouchPhase::Began, 1, sliderX + 50, sliderY);
  advance(159);
  EXPECT_NEAR(shipImage().rotation, 81, kAngleTolerance);
  advance(1);
  EXPECT_NEAR(shipImage().rotation, 90, kAngleTolerance);
  // The rotation is never folded back into 0..360.
  shipImage().rotation = 360;
  advance(16);
  EXPECT_NEAR(shipImage().rotation, 369, kAngleTolerance);
  eng().touch(engine::TouchPhase::Ended, 1, sliderX + 50, sliderY);
  advance(160);
  EXPECT_NEAR(shipImage().rotation, 369, kAngleTolerance);
}

TEST_F(ShipSteeringTest, AHiddenShipKeepsTurning) {
  shipImage().isVisible = false;
  ship().rotateRate = -4.5;
  advance(32);
  EXPECT_NEAR(shipImage().rotation, -9, kAngleTolerance);
}

TEST_F(ShipSteeringTest, GeometryHelpers) {
  const double angles[][3] = {{0, 0, -1},   {90, 1, 0},  {180, 0, 1},
                              {270, -1, 0}, {450, 1, 0}, {-90, -1, 0}};
  for (auto& a : angles) {
    Vec2 v = angleToVector(a[0]);
    EXPECT_NEAR(v.x, a[1], 1e-12) << a[0];
    EXPECT_NEAR(v.y, a[2], 1e-12) << a[0];
  }
  Vec2 s = scaleVector(3, -4, 2.5);
  EXPECT_DOUBLE_EQ(s.x, 7.5);
  EXPECT_DOUBLE_EQ(s.y, -10);
  EXPECT_DOUBLE_EQ(vectorLength(3, -4), 5);
  EXPECT_DOUBLE_EQ(vectorLength(30, -35), std::sqrt(30.0 * 30.0 + 35.0 * 35.0));
  // Edges and corners are inside; a hair beyond is not.
  EXPECT_TRUE(pointInRect(165, 85, 165, 85, 150, 150));
  EXPECT_TRUE(pointInRect(315, 235, 165, 85, 150, 150));
  EXPECT_TRUE(pointInRect(315, 85, 165, 85, 150, 150));
  EXPECT_FALSE(pointInRect(164.999, 160, 165, 85, 150, 150));
  EXPECT_FALSE(pointInRect(240, 235.001, 165, 85, 150, 150));
}

}  // namespace
}  // namespace game::test
