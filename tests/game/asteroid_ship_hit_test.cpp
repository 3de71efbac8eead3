// A rock meets the ship: a life lost, the shake, the respawn test, and the last life.
#include "engine/call_log.h"
#include "engine/physics_world.h"
#include "game/firing.h"
#include "game/ship_hit.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class ShipHitTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildQuietScene();
  }
  // Drops a still rock onto the ship; the hit comes with the next frame.
  std::shared_ptr<Asteroid> hitShip(double dx = 0) {
    auto rock = addRock(shipImage().x + dx, shipImage().y);
    nextFrame();
    return rock;
  }
  std::shared_ptr<engine::DisplayObject> explosion() {
    for (auto& c : eng().stage().children())
      if (c->tag("myName") == "shipEx") return c;
    return nullptr;
  }
};

TEST_F(ShipHitTest, AHitCostsALifeAndHidesTheShipUntilTheCentreIsClear) {
  shipImage().x = 300;
  shipImage().y = 120;
  shipImage().rotation = 225;
  shipImage().body()->setLinearVelocity(20, 0);
  eng().touch(engine::TouchPhase::Began, 2, 370, 280);  // thrust held
  eng().touch(engine::TouchPhase::Began, 3, 440, 280);  // and fire, down to the left
  advance(200);
  auto rock = hitShip(10);
  double hitAt = eng().now();
  EXPECT_EQ(lives(), 2);
  EXPECT_FALSE(shipImage().isVisible);
  EXPECT_EQ(ship().thrustMagnitude, 0);
  EXPECT_EQ(ship().firing, false);
  EXPECT_FALSE(ship().lastFire.pending());
  EXPECT_EQ(eng().calls().named("vibrate").size(), 1u);
  EXPECT_EQ(countCalls("play", 10), 1u);
  auto ex = explosion();
  ASSERT_TRUE(ex);
  EXPECT_DOUBLE_EQ(ex->xScale, 1.5);
  EXPECT_NEAR(ex->x, shipImage().x, 1e-6);
  EXPECT_TRUE(shipImage().body()->isActive());
  // The rock is not changed and the hit earns nothing.
  EXPECT_TRUE(rock->sprite->isVisible);
  EXPECT_EQ(getScores(*game).first, 0);

  eng().runUntil(static_cast<engine::Micros>((hitAt + 33) * 1000) - 1);
  EXPECT_TRUE(shipImage().body()->isActive());
  advance(0.001);
  EXPECT_DOUBLE_EQ(shipImage().x, 240);
  EXPECT_DOUBLE_EQ(shipImage().y, 160);
  EXPECT_DOUBLE_EQ(shipImage().rotation, 0);
  EXPECT_FALSE(shipImage().body()->isActive());
  auto [vx, vy] = shipImage().body()->velocity();
  EXPECT_EQ(vx, 0);
  EXPECT_EQ(vy, 0);

  // The rock stands near the centre, so the ship waits, tested again every 200 ms.
  // Meanwhile a faint ring at the centre shows where it will come back.
  rock->sprite->x = 200;
  eng().runUntil(static_cast<engine::Micros>((hitAt + 2000) * 1000));
  EXPECT_FALSE(shipImage().isVisible);
  ASSERT_TRUE(scene().respawnRing && scene().respawnRing->alive());
  EXPECT_DOUBLE_EQ(scene().respawnRing->x, 240);
  EXPECT_DOUBLE_EQ(scene().respawnRing->y, 160);
  advance(150);
  rock->sprite->x = 100;  // the centre is clear now
  advance(49);
  EXPECT_FALSE(shipImage().isVisible);
  EXPECT_EQ(countCalls("play", 13), 0u);
  advance(1);
  EXPECT_TRUE(shipImage().isVisible);
  EXPECT_TRUE(shipImage().body()->isActive());
  // It comes back with a chime and a short blink; the ring is gone.
  EXPECT_FALSE(scene().respawnRing);
  EXPECT_EQ(countCalls("play", 13), 1u);
  EXPECT_LT(shipImage().alpha, 0.5);
  advance(100);
  EXPECT_DOUBLE_EQ(shipImage().alpha, 1);
  advance(500);
  EXPECT_DOUBLE_EQ(shipImage().alpha, 1);
  eng().touch(engine::TouchPhase::Ended, 2, 370, 280);
  eng().touch(engine::TouchPhase::Ended, 3, 440, 280);
}

TEST_F(ShipHitTest, TheShakeEndsWhereTheStageStood) {
  hitShip();
  double hitAt = eng().now();
  advance(50);
  EXPECT_GT(eng().stage().x, 0);
  eng().runUntil(static_cast<engine::Micros>((hitAt + 100) * 1000));
  EXPECT_GE(eng().stage().x, 5);
  EXPECT_LE(eng().stage().x, 10);
  EXPECT_GE(eng().stage().y, 5);
  EXPECT_LE(eng().stage().y, 10);
  eng().runUntil(static_cast<engine::Micros>((hitAt + 199) * 1000));
  EXPECT_LT(eng().stage().x, 0);
  EXPECT_LT(eng().stage().y, 0);
  advance(1);
  EXPECT_EQ(eng().stage().x, 0);
  EXPECT_EQ(eng().stage().y, 0);
}

TEST_F(ShipHitTest, AShakeStartedDuringAnotherStillEndsWithTheStageAtRest) {
  // Each hit's handler reads the stage's position and passes it on to its shake.
  auto& stage = eng().stage();
  game->shake.shakeScreen(stage.x, stage.y);
  advance(50);
  ASSERT_GT(stage.x, 0);
  game->shake.shakeScreen(stage.x, stage.y);  // read in the middle of the first shake
  double secondAt = eng().now();
  eng().runUntil(static_cast<engine::Micros>((secondAt + 199) * 1000));
  EXPECT_NE(stage.x, 0);  // the second shake is still moving
  advance(1);
  EXPECT_EQ(stage.x, 0);
  EXPECT_EQ(stage.y, 0);
  advance(500);
  EXPECT_EQ(stage.x, 0);
  EXPECT_EQ(stage.y, 0);
}

// The calm version: the ship comes back without its blink (the chime still sounds).
TEST_F(ShipHitTest, WithReducedMotionTheShipComesBackWithoutBlinking) {
  game->settings.reduceMotion = true;
  shipImage().isVisible = false;
  tryRespawnShip(scene(), scene().ship);
  EXPECT_TRUE(shipImage().isVisible);
  EXPECT_EQ(countCalls("play", 13), 1u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(shipImage().alpha, 1);
    advance(40);
  }
}

TEST_F(ShipHitTest, RespawnBoxEdgesCount) {
  struct Case {
    double x, y;
    bool blocks;
  } cases[] = {
      {165, 160, true},    {315, 160, true},    {240, 85, true},     {240, 235, true},
      {165, 85, true},     {164.5, 160, false}, {315.5, 160, false}, {240, 84.5, false},
      {240, 235.5, false}, {100, 160, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rock at (" << c.x << ", " << c.y << ")");
    shipImage().isVisible = false;
    auto rock = addRock(c.x, c.y);
    tryRespawnShip(scene(), scene().ship);
    EXPECT_EQ(shipImage().isVisible, !c.blocks);
    // A blocked respawn tries again 200 ms later and succeeds once the rock has gone.
    rock->sprite->x = -600;
    advance(200);
    EXPECT_TRUE(shipImage().isVisible);
  }
}

TEST_F(ShipHitTest, ALargeRockJustOutsideTheBoxDoesNotHoldTheShipBack) {
  addRock(164, 160);  // its body reaches well into the box
  shipImage().x = 60;
  nextFrame();
  hitShip();  // a rock far from the centre hits the ship there
  advance(1990);
  EXPECT_FALSE(shipImage().isVisible);
  advance(20);
  EXPECT_TRUE(shipImage().isVisible);
}

TEST_F(ShipHitTest, ASecondRockBeforeTheResetCostsAnotherLife) {
  shipImage().x = 100;
  nextFrame();
  hitShip();
  EXPECT_EQ(lives(), 2);
  hitShip(5);  // the ship is still active for 33 ms
  EXPECT_EQ(lives(), 1);
  EXPECT_EQ(eng().calls().named("vibrate").size(), 2u);
}

TEST_F(ShipHitTest, TheLastLifeTearsTheSceneDown) {
  scene().livesCounter->set(1);
  auto weakShip = std::weak_ptr<Ship>(scene().ship);
  auto heldShip = scene().ship;
  auto image = scene().ship->image;
  auto group = scene().sceneGroup;
  auto refill = scene().enterFrameListener.get();
  auto scoreLabel = scene().scoreLabel;
  auto rock = hitShip();
  EXPECT_EQ(lives(), 0);
  EXPECT_FALSE(image->isVisible);
  EXPECT_EQ(eng().calls().named("vibrate").size(), 1u);
  ASSERT_TRUE(scene().sceneGroup);
  advance(1);
  EXPECT_FALSE(game->scene()) << "the scene is gone, with its ship, wrap field and rocks";
  EXPECT_EQ(game->currentScreen(), Screen::Promotion);
  EXPECT_FALSE(group->alive());
  EXPECT_FALSE(image->alive());
  EXPECT_FALSE(rock->sprite->alive());
  EXPECT_EQ(eng().runtime().listenerCount("myHorizSnapEvent"), 0u);
  EXPECT_FALSE(refill.cancel());               // already gone
  EXPECT_FALSE(heldShip->mytimer->pending());  // the teardown has ended the tick
  advance(9);
  EXPECT_FALSE(heldShip->mytimer);
  // No respawn check follows, and the labels keep their last texts.
  advance(3000);
  EXPECT_FALSE(game->scene());
  EXPECT_EQ(scoreLabel->text(), "0");
}

TEST_F(ShipHitTest, TwoRocksOnTheLastLifeEndTheGameOnce) {
  scene().livesCounter->set(1);
  addRock(shipImage().x - 5, shipImage().y);
  addRock(shipImage().x + 5, shipImage().y);
  nextFrame();
  EXPECT_EQ(lives(), 0);
  EXPECT_EQ(eng().calls().named("vibrate").size(), 2u);
  size_t mark = eng().calls().size();
  advance(20);
  EXPECT_FALSE(game->scene());
  EXPECT_EQ(countCalls("stop", 7, mark), 1u);  // one teardown
  // The next scene starts afresh.
  game->flow.open(game::Screen::Scene);
  advance(50);
  ASSERT_TRUE(scene().sceneGroup);
  EXPECT_EQ(lives(), 3);
  EXPECT_EQ(scene().asteroidSet.size(), 4u);
}

TEST_F(ShipHitTest, ARockShotAsTheLastLifeIsLostLeavesNoFragmentsBehindTheScene) {
  scene().livesCounter->set(1);
  addRock(shipImage().x, shipImage().y);
  auto shot = addRock(100, 250);
  addBullet(100, 250);
  nextFrame();  // the bullet's contact and the ship's begin in the same step
  ASSERT_EQ(lives(), 0);
  ASSERT_EQ(getScores(*game).first, 20);
  advance(20);
  ASSERT_FALSE(game->scene());
  for (auto& c : eng().stage().children()) EXPECT_NE(c->tag("myName"), "anAsteroid");
  // The next scene opens with its own four rocks only.
  game->flow.open(game::Screen::Scene);
  EXPECT_EQ(scene().asteroidSet.size(), 4u);
}

TEST_F(ShipHitTest, TeardownStopsTheTargetsChannelsButNotTheMusic) {
  size_t mark = eng().calls().size();
  destroyScene(*game);
  std::vector<int> stops;
  const auto all = eng().calls().all();
  for (size_t i = mark; i < all.size(); ++i)
    if (all[i].call == "stop") stops.push_back(all[i].args["channel"]);
  EXPECT_EQ(stops, (std::vector<int>{7, 6}));
  // A second teardown with no scene does nothing.
  size_t after = eng().calls().size();
  destroyScene(*game);
  EXPECT_EQ(eng().calls().size(), after);
}

}  // namespace
}  // namespace game::test
