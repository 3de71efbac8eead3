// The per-frame refill check and the waves' rocks.
#include "engine/physics_world.h"
#include "game/random.h"
#include "game/waves.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

class SpawnRefillTest : public HazardsTest {
 protected:
  void SetUp() override {
    HazardsTest::SetUp();
    startShieldedGame();
  }
  std::vector<std::shared_ptr<game::Asteroid>>& rocks() { return g().scene()->asteroidSet; }
  void dropOneRock() {
    rocks().back()->cleanup();
    rocks().pop_back();
  }
  // A contact between a bullet and the rock, delivered now (between two frames).
  void shootNow(game::Asteroid& rock) {
    auto bullet = addBullet(-300, -300);
    engine::CollisionEvent e{engine::ContactPhase::Began, rock.sprite.get(), bullet.get(),
                             rock.sprite, bullet};
    rock.sprite->dispatchCollision(e);
  }
};

TEST_F(SpawnRefillTest, ThreeRocksBringNothingAndTwoBringAWaveOfFourInTheSameFrame) {
  dropOneRock();
  nextFrame();
  EXPECT_EQ(rocks().size(), 3u);
  dropOneRock();
  nextFrame();
  ASSERT_EQ(rocks().size(), 6u);
  nextFrame();
  EXPECT_EQ(rocks().size(), 6u);
}

TEST_F(SpawnRefillTest, ACheckBetweenTheShotRocksRemovalAndItsFragmentsBringsAWave) {
  dropOneRock();
  nextFrame();
  ASSERT_EQ(rocks().size(), 3u);
  const double frame = eng().now();
  runTo(frame + 10);  // the removal 1 ms later lies before the next frame, the split after it
  shootNow(*rocks().front());
  runTo(frame + 12);
  EXPECT_EQ(rocks().size(), 2u);
  nextFrame();
  EXPECT_EQ(rocks().size(), 6u) << "the frame between removal and split brings a wave of four";
  runTo(frame + 21);
  EXPECT_EQ(rocks().size(), 8u);  // the two medium fragments
}

TEST_F(SpawnRefillTest, AHitInAPhysicsStepSplitsBeforeTheNextCheck) {
  dropOneRock();
  nextFrame();
  ASSERT_EQ(rocks().size(), 3u);
  auto& target = *rocks().front();
  addBullet(target.sprite->x, target.sprite->y);
  nextFrame();  // the contact; its removal 1 ms and its split 10 ms later
  ASSERT_FALSE(target.sprite->isVisible);
  nextFrame();
  EXPECT_EQ(rocks().size(), 4u);  // two rocks and two fragments: no wave
}

TEST_F(SpawnRefillTest, WavesDrawTheirXFromTheReseededGeneratorAndFollowTheRockTable) {
  const size_t before = rocks().size();
  game::spawnWaveOfThree(g());
  game::spawnWaveOfFour(g());  // in the same clock second: the same two x positions
  ASSERT_EQ(rocks().size(), before + 7);

  game::Random expected;
  expected.seed(eng().wallClockSeconds());
  const double leftX = expected.range(-100, 150);
  const double rightX = expected.range(520, 570);
  struct Row {
    double x, y, vx, vy;
  };
  const Row table[] = {{leftX, 410, 30, -35},
                       {leftX, -40, 40, 30},
                       {rightX, -140, -30, 40},
                       {rightX, 510, -20, -30}};
  auto check = [&](size_t index, const Row& row) {
    auto& rock = *rocks()[index];
    EXPECT_EQ(rock.myType, "large");
    EXPECT_DOUBLE_EQ(rock.sprite->x, row.x) << "rock " << index;
    EXPECT_DOUBLE_EQ(rock.sprite->y, row.y) << "rock " << index;
    auto [vx, vy] = rock.sprite->body()->velocity();
    EXPECT_NEAR(vx, row.vx, 1e-3);
    EXPECT_NEAR(vy, row.vy, 1e-3);
  };
  for (size_t i = 0; i < 3; ++i) check(before + i, table[i]);
  for (size_t i = 0; i < 4; ++i) check(before + 3 + i, table[i]);
}

TEST_F(SpawnRefillTest, NoRefillAfterTheTeardown) {
  game::destroyScene(g());
  nextFrame();
  nextFrame();
  EXPECT_FALSE(g().scene());
  game::spawnWaveOfFour(g());  // no scene: nothing
  EXPECT_TRUE(onStage("anAsteroid").empty());
}

// A wave with no scene to join makes no rocks, but it reseeds and draws its two x positions
// all the same, so whatever draws next gets what it would after any wave.
TEST_F(SpawnRefillTest, AWaveWithNoSceneStillReseedsAndDrawsItsX) {
  game::destroyScene(g());
  eng().advance(1500);
  g().rng.seed(12345);
  game::spawnWaveOfThree(g());
  EXPECT_TRUE(onStage("anAsteroid").empty());

  game::Random expected;
  expected.seed(eng().wallClockSeconds());
  expected.range(-100, 150);
  expected.range(520, 570);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g().rng.range(0, 1000000), expected.range(0, 1000000));
}

}  // namespace
}  // namespace hazards_test
