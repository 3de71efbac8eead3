// Meteors and energy balls that no bullet meets: their making, crossing, sound and removal.
#include <cmath>

#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "game/random.h"
#include "game/targets.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

class TargetCrossingTest : public HazardsTest {
 protected:
  void SetUp() override {
    HazardsTest::SetUp();
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
    // Targets only come once a scene has been built, which leaves the world without gravity.
    eng().physics().setGravity(0, 0);
  }
  std::shared_ptr<engine::Sprite> only(const std::string& myName) {
    auto found = onStage(myName);
    EXPECT_EQ(found.size(), 1u) << myName;
    return found.empty() ? nullptr : std::dynamic_pointer_cast<engine::Sprite>(found[0]);
  }
};

// What the reseeded generator gives a target: the point where its body is made, its line
// and its crossing time, drawn in this order.
struct Draws {
  int bodyX, bodyY, lineY, time;
};
Draws expectedDraws(int64_t seconds, int timeMin, int timeMax) {
  game::Random r;
  r.seed(seconds);
  Draws d;
  d.bodyX = r.range(50, 430);
  d.bodyY = r.range(50, 230);
  d.lineY = r.range(20, 250);
  d.time = r.range(timeMin, timeMax);
  return d;
}

TEST_F(TargetCrossingTest, MeteorCrossesFromRightToLeftAndIsRemovedAtTheEnd) {
  eng().advance(1234);
  const double t0 = eng().now();
  const Draws d = expectedDraws(eng().wallClockSeconds(), 3500, 4500);
  game::spawnMeteor(g());
  auto meteor = only("meteor");
  ASSERT_TRUE(meteor);
  EXPECT_EQ(meteor->sheet().file, "images/meteor.png");
  EXPECT_TRUE(meteor->isPlaying());
  EXPECT_DOUBLE_EQ(meteor->x, 580);  // -100 + 680, moved back to -100
  EXPECT_DOUBLE_EQ(meteor->y, d.lineY);
  EXPECT_DOUBLE_EQ(meteor->xScale, 0.75);
  EXPECT_DOUBLE_EQ(meteor->yScale, 0.75);
  ASSERT_TRUE(meteor->body());
  EXPECT_EQ(meteor->body()->type(), engine::BodyType::Dynamic);
  EXPECT_FALSE(meteor->body()->isSensor());
  auto plays = eng().calls().named("play");
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back().args["channel"], 6);
  EXPECT_EQ(plays.back().args["file"], "sound/meteor.wav");
  EXPECT_EQ(plays.back().args["loops"], 0);
  EXPECT_EQ(plays.back().args["fadeIn"], 2000);

  runTo(t0 + d.time / 2.0);
  EXPECT_NEAR(meteor->x, 240, 10);
  EXPECT_DOUBLE_EQ(meteor->y, d.lineY);
  runTo(t0 + d.time - 1);
  EXPECT_TRUE(meteor->alive());
  EXPECT_EQ(channel(6), engine::ChannelState::Empty);  // its 2.5 s sound ended by itself
  runTo(t0 + d.time + 1);
  EXPECT_FALSE(meteor->alive());
}

TEST_F(TargetCrossingTest, EnergyBallCrossesFromLeftToRightAndStopsItsSoundAtTheEnd) {
  const double t0 = eng().now();
  const Draws d = expectedDraws(eng().wallClockSeconds(), 3000, 4000);
  game::spawnEnergyBall(g());
  auto ball = only("energyBall");
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->sheet().file, "images/energyball.png");
  EXPECT_DOUBLE_EQ(ball->x, -100);
  EXPECT_DOUBLE_EQ(ball->y, d.lineY);
  EXPECT_DOUBLE_EQ(ball->xScale, 0.75);
  auto plays = eng().calls().named("play");
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back().args["channel"], 7);
  EXPECT_EQ(plays.back().args["file"], "sound/energyball4.wav");
  EXPECT_EQ(plays.back().args["loops"], -1);
  EXPECT_EQ(plays.back().args["fadeIn"], 2000);

  runTo(t0 + d.time - 1);
  EXPECT_TRUE(ball->alive());
  EXPECT_NEAR(ball->x, 580, 1);
  EXPECT_EQ(channel(7), engine::ChannelState::Playing);  // its 1 s sound repeats
  size_t mark = callMark();
  runTo(t0 + d.time + 1);
  EXPECT_FALSE(ball->alive());
  EXPECT_EQ(stopsOf(7, mark), 1u);
  EXPECT_EQ(channel(7), engine::ChannelState::Empty);
}

// The teardown leaves targets alone: a meteor already scheduled still comes, and an energy
// ball crossing at the end of the game finishes its crossing and removes itself.
TEST_F(TargetCrossingTest, TargetsOnTheirWayWhenTheGameEndsRunOnToTheirOwnEnds) {
  enterGame();
  shieldShip();
  const double tick = std::floor(eng().now() / 1000) * 1000 + 1000;
  g().spawn.meteorTicks = 30;
  runTo(tick);  // count 31: a meteor 1000 to 2000 ms away
  ASSERT_EQ(g().spawn.meteorTicks, 31);
  game::spawnEnergyBall(g());
  auto ball = only("energyBall");
  ASSERT_TRUE(ball);
  eng().advance(5);
  game::destroyScene(g());
  EXPECT_TRUE(ball->alive());
  EXPECT_EQ(channel(7), engine::ChannelState::Empty);  // the teardown silenced it

  runTo(tick + 2000);
  auto meteor = only("meteor");
  ASSERT_TRUE(meteor);
  ASSERT_EQ(playTimes(6).size(), 1u);
  EXPECT_GE(playTimes(6)[0], tick + 1000);
  EXPECT_TRUE(ball->alive());
  runTo(tick + 4001);
  EXPECT_FALSE(ball->alive());
  EXPECT_TRUE(meteor->alive());
  runTo(tick + 2000 + 4501);
  EXPECT_FALSE(meteor->alive());
}

// The wrap field sees a target leave beyond its far edge long before the crossing ends; the
// target goes on along its line to the end and is never put at the opposite edge, where its
// crossing would put it back on the next frame.
TEST_F(TargetCrossingTest, TargetsLeavingTheFieldAreNeverShownAtTheOppositeEdge) {
  enterGame();
  shieldShip();
  struct Case {
    const char* myName;
    void (*spawn)(game::Game&);
    int timeMin, timeMax;
    double direction;  // +1 left to right
  } cases[] = {{"energyBall", game::spawnEnergyBall, 3000, 4000, 1},
               {"meteor", game::spawnMeteor, 3500, 4500, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.myName);
    auto earlier = onStage(c.myName);
    const double t0 = eng().now();
    const Draws d = expectedDraws(eng().wallClockSeconds(), c.timeMin, c.timeMax);
    c.spawn(g());
    auto all = onStage(c.myName);
    ASSERT_EQ(all.size(), earlier.size() + 1);
    auto target = all.back();
    double last = target->x;
    const double frameMs = engine::Engine::kFrameUs / 1000.0;
    while (eng().now() + frameMs < t0 + d.time) {
      nextFrame();
      ASSERT_TRUE(target->alive());
      ASSERT_GE((target->x - last) * c.direction, 0)
          << "at " << eng().now() - t0 << " ms: from " << last << " to " << target->x;
      last = target->x;
    }
    EXPECT_NEAR(target->x, c.direction > 0 ? 580 : -100, 5);
    runTo(t0 + d.time + 1);
    EXPECT_FALSE(target->alive());
  }
}

TEST_F(TargetCrossingTest, TargetsPlayNothingWithSoundOff) {
  startAtMenu([](game::GameSettings& s) {
    s.showSplash = false;
    s.soundEnabled = false;
  });
  eng().physics().setGravity(0, 0);
  size_t mark = callMark();
  game::spawnMeteor(g());
  game::spawnEnergyBall(g());
  EXPECT_EQ(onStage("meteor").size(), 1u);
  EXPECT_EQ(onStage("energyBall").size(), 1u);
  EXPECT_TRUE(soundCalls(mark).empty());
}

}  // namespace
}  // namespace hazards_test
