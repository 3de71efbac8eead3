// Firing: the 600 ms guard, the auto-fire chain, bullet bodies, velocities and lifetime.
#include "engine/physics_world.h"
#include "game/firing.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class FiringTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildScene();
    parkRocks();
  }
  void press(int64_t id = 5) { eng().touch(engine::TouchPhase::Began, id, 440, 280); }
  void release(int64_t id = 5, double x = 440, double y = 280) {
    eng().touch(engine::TouchPhase::Ended, id, x, y);
  }
  std::vector<std::shared_ptr<engine::DisplayObject>> bullets() {
    std::vector<std::shared_ptr<engine::DisplayObject>> out;
    for (auto& c : scene().content->children())
      if (c->tag("myName") == "aBullet") out.push_back(c);
    return out;
  }
  size_t shots() { return countCalls("play", 5); }
  engine::TouchEvent touchAt(double t) {
    engine::TouchEvent e;
    e.time = t;
    return e;
  }
};

TEST_F(FiringTest, HoldingTheButtonFiresAtOnceAndEvery600Ms) {
  press();
  EXPECT_EQ(shots(), 1u);
  EXPECT_EQ(ship().firing, true);
  EXPECT_EQ(ship().lastFireTime, 0);
  advance(599);
  EXPECT_EQ(shots(), 1u);
  advance(1);
  EXPECT_EQ(shots(), 2u);
  advance(600);
  EXPECT_EQ(shots(), 3u);
  // Each bullet lives 750 ms: those of 600 and 1200 are still flying.
  EXPECT_EQ(bullets().size(), 2u);
  advance(300);
  release();
  EXPECT_EQ(ship().firing, false);
  EXPECT_FALSE(ship().lastFire.pending());
  advance(2000);
  EXPECT_EQ(shots(), 3u);
  EXPECT_TRUE(bullets().empty());
}

TEST_F(FiringTest, APressWithin600MsIsIgnoredButItsReleaseStillStopsFiring) {
  press();
  release();
  advance(300);
  // Released at once: the chain's next shot was cancelled.
  EXPECT_EQ(shots(), 1u);
  advance(299);
  press();  // 599 ms after the accepted press
  EXPECT_EQ(shots(), 1u);
  EXPECT_EQ(ship().lastFireTime, 0);
  EXPECT_EQ(ship().firing, false);
  release();
  advance(1);
  press();  // 600 ms: accepted
  EXPECT_EQ(shots(), 2u);
  EXPECT_EQ(ship().lastFireTime, 600);
  advance(100);
  release();
  advance(1000);
  EXPECT_EQ(shots(), 2u);
}

TEST_F(FiringTest, AHeldChainStopsWhenTheFingerIsLiftedOffTheButton) {
  press();
  eng().touch(engine::TouchPhase::Moved, 5, 240, 60);
  release(5, 240, 60);
  EXPECT_EQ(ship().firing, false);
  advance(2000);
  EXPECT_EQ(shots(), 1u);
}

TEST_F(FiringTest, APressWhileHiddenFiresNothingButRestartsTheGuard) {
  advance(1000);
  shipImage().isVisible = false;
  press();
  release();
  EXPECT_EQ(shots(), 0u);
  EXPECT_EQ(ship().lastFireTime, 1000);
  shipImage().isVisible = true;
  advance(599);
  press();
  release();
  EXPECT_EQ(shots(), 0u);  // refused though the ship shows again
  advance(1);
  press();
  release();
  EXPECT_EQ(shots(), 1u);
}

TEST_F(FiringTest, TwoChainsEndWithOneRelease) {
  // A second press accepted while the first still holds: the older chain's next shot finds
  // firing false once the button is released.
  startFiring(scene(), touchAt(0));
  advance(600);
  EXPECT_EQ(shots(), 2u);
  advance(100);
  startFiring(scene(), touchAt(700));  // 700 ms after the first accepted press
  EXPECT_EQ(shots(), 3u);
  advance(100);
  stopFiring(scene(), touchAt(800));  // cancels the newer chain's timer only
  advance(2000);
  EXPECT_EQ(shots(), 3u);
}

TEST_F(FiringTest, ASecondFingerOnTheHeldButtonStartsASecondChainThatTheFirstLiftEnds) {
  press(1);
  advance(700);
  EXPECT_EQ(shots(), 2u);  // at 0 and 600
  press(2);                // 700 ms after the accepted press: a second chain
  EXPECT_EQ(shots(), 3u);
  EXPECT_EQ(ship().lastFireTime, 700);
  advance(100);
  release(1);  // the first finger up, on the button or not: both chains end
  EXPECT_EQ(ship().firing, false);
  advance(2000);
  EXPECT_EQ(shots(), 3u);
  release(2);
  EXPECT_EQ(shots(), 3u);
}

TEST_F(FiringTest, ABulletLeavesFromTheShipAlongItsNose) {
  struct Case {
    double rotation, shipVx, shipVy, wantVx, wantVy;
  } cases[] = {
      {90, 0, 0, 300, 0},     // at rest, pointing right
      {0, 0, 0, 0, -300},     // at rest, pointing up
      {0, 0, 100, 0, -400},   // drifting down yet faster: the ship's speed is added
      {180, 30, 40, 0, 350},  // speed 50 on top, along the nose
      {270, -60, 80, -400, 0},
  };
  double t = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation);
    shipImage().rotation = c.rotation;
    shipImage().body()->setLinearVelocity(c.shipVx, c.shipVy);
    startFiring(scene(), touchAt(t));
    stopFiring(scene(), touchAt(t));
    auto b = bullets();
    ASSERT_FALSE(b.empty());
    auto& bullet = *b.front();  // the newest stands at the back of the layer
    EXPECT_DOUBLE_EQ(bullet.x, shipImage().x);
    EXPECT_DOUBLE_EQ(bullet.y, shipImage().y);
    EXPECT_DOUBLE_EQ(bullet.rotation, c.rotation);
    auto [vx, vy] = bullet.body()->velocity();
    EXPECT_NEAR(vx, c.wantVx, 1e-3);
    EXPECT_NEAR(vy, c.wantVy, 1e-3);
    EXPECT_TRUE(bullet.body()->isSensor());
    t += 600;
    advance(600);
  }
}

TEST_F(FiringTest, BulletsGoBehindTheShipAndEachOtherAndVanishAfter750Ms) {
  press();
  release();
  auto first = bullets().front();
  EXPECT_EQ(scene().content->children().front(), first);
  advance(600);
  press();
  release();
  auto second = scene().content->children().front();
  EXPECT_EQ(second->tag("myName"), "aBullet");
  EXPECT_NE(second, first);
  advance(149);
  EXPECT_TRUE(first->alive());
  advance(1);
  EXPECT_FALSE(first->alive());
  EXPECT_TRUE(second->alive());
}

TEST_F(FiringTest, ABulletFiredNearTheRightEdgeComesBackOnTheLeft) {
  shipImage().x = 470;
  shipImage().y = 100;
  shipImage().rotation = 90;
  nextFrame();
  press();
  release();
  auto bullet = bullets().front();
  bool wrapped = false;
  while (eng().now() < 700 && !wrapped) {
    nextFrame();
    advance(1);
    wrapped = bullet->alive() && bullet->x < 100;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_NEAR(bullet->y, 100, 0.01);
  advance(800);
  EXPECT_FALSE(bullet->alive());
}

TEST_F(FiringTest, APendingShotAfterTheTeardownDoesNothing) {
  press();
  destroyScene(*game);
  advance(1000);
  EXPECT_EQ(shots(), 1u);
}

}  // namespace
}  // namespace game::test
