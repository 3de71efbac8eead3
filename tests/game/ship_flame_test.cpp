// The thrust flame stays on the ship's tail: while it turns, when it wraps, and through a hit
// while the ship's body is switched off.
#include <cmath>

#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "game/ship_hit.h"
#include "game/vector_math.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class ShipFlameTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildScene();
    parkRocks();
  }
  void pressThrust() { eng().touch(engine::TouchPhase::Began, 2, 370, 280); }
  void releaseThrust() { eng().touch(engine::TouchPhase::Ended, 2, 370, 280); }
  engine::Sprite& flame() { return *ship().thrust; }
  // How far the flame stands from the point 32 behind the ship's centre along its tail.
  double offTail() {
    Vec2 nose = angleToVector(shipImage().rotation);
    return std::hypot(flame().x - (shipImage().x - 32 * nose.x),
                      flame().y - (shipImage().y - 32 * nose.y));
  }
};

TEST_F(ShipFlameTest, StaysOnTheTailEveryMillisecondOfAFullTurn) {
  eng().touch(engine::TouchPhase::Began, 1, 60 + 50, 280);  // full right: 9 degrees a tick
  pressThrust();
  double worst = 0, worstTurn = 0;
  for (int ms = 0; ms < 700; ++ms) {  // ticks and frames fall in every order
    advance(1);
    worst = std::max(worst, offTail());
    worstTurn = std::max(worstTurn, std::fabs(flame().rotation - shipImage().rotation));
  }
  EXPECT_GT(shipImage().rotation, 360);
  EXPECT_LT(worst, 0.05);
  EXPECT_LT(worstTurn, 0.01);
  EXPECT_TRUE(flame().isVisible);
}

TEST_F(ShipFlameTest, CrossesTheEdgeWithTheShip) {
  // Nose to the right and thrusting: the ship leaves on the right and comes in on the left.
  shipImage().rotation = 90;
  pressThrust();
  bool wrapped = false;
  double worst = 0;
  for (int ms = 0; ms < 3000 && !(wrapped && shipImage().x > 60); ++ms) {
    advance(1);
    wrapped = wrapped || shipImage().x < 0;
    if (flame().isVisible) worst = std::max(worst, offTail());
  }
  ASSERT_TRUE(wrapped);
  EXPECT_LT(worst, 0.05) << "the flame never shows away from the tail";
  releaseThrust();
}

TEST_F(ShipFlameTest, StaysWithTheShipThroughAHitAndComesBackWithIt) {
  shipImage().rotation = 90;
  pressThrust();
  advance(800);  // moving right at speed
  shipHit(scene(), 0, 0);
  releaseThrust();
  advance(100);  // the ship has been put back at the centre, its body switched off
  ASSERT_FALSE(shipImage().body()->isActive());
  EXPECT_FALSE(flame().body()->isActive());
  for (int ms = 0; ms < 2500; ++ms) {
    advance(1);
    if (shipImage().isVisible) break;
    ASSERT_LT(offTail(), 0.05) << "at " << eng().now();
    EXPECT_FALSE(flame().isVisible);
  }
  // Back on screen: thrust again, and the flame shows on the tail from the first tick.
  ASSERT_TRUE(shipImage().isVisible);
  advance(20);
  EXPECT_TRUE(shipImage().body()->isActive());
  EXPECT_TRUE(flame().body()->isActive());
  pressThrust();
  for (int ms = 0; ms < 300; ++ms) {
    advance(1);
    if (flame().isVisible) {
      EXPECT_LT(offTail(), 0.05) << "at " << eng().now();
    }
  }
  EXPECT_TRUE(flame().isVisible);
  EXPECT_LT(shipImage().y, 160) << "thrusting up, the way the ship now points";
  releaseThrust();
}

}  // namespace
}  // namespace game::test
