// The three timetables: what they bring in the first game, how their counters carry over
// into the next game, and a wave that falls due after the last life.
#include <cmath>
#include <string>
#include <vector>

#include "engine/display_types.h"
#include "game/random.h"
#include "game/spawns.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

// The first tick of the once-a-second grid (timers started at t = 0) after time t.
double nextGridTick(double t) { return std::floor(t / 1000) * 1000 + 1000; }

class SpawnTimetableTest : public HazardsTest {
 protected:
  void SetUp() override {
    HazardsTest::SetUp();
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  }
  game::SpawnState& spawn() { return g().spawn; }
  // The "WAVE N" banners over the field.
  std::vector<std::string> banners() {
    std::vector<std::string> out;
    for (auto& c : g().scene()->interfaces->children())
      if (c->alive() && c->tag("myName") == "waveBanner")
        out.push_back(dynamic_cast<engine::Text&>(*c).text());
    return out;
  }
  // From the game-over screen through the advert break and the countdown into a new scene.
  void playAgain() {
    ASSERT_TRUE(gameOverUp());
    tap(g().flow.shown<game::GameOverScreen>()->myButton5);
    eng().advance(10000);
    ASSERT_TRUE(countdownUp());
    eng().advance(3500);
    ASSERT_TRUE(g().scene()->sceneGroup);
  }
};

TEST_F(SpawnTimetableTest, FirstGameBringsMeteorEnergyBallAndWaveAtTheirCountedSeconds) {
  eng().advance(700);  // the menu: no ship, nothing counted
  enterGame();
  shieldShip();
  EXPECT_EQ(spawn().meteorTicks, 0);
  EXPECT_EQ(spawn().energyBallTicks, 0);
  EXPECT_EQ(spawn().asteroidTicks, 0);
  const double t1 = nextGridTick(eng().now());  // counted second 1

  runTo(t1 + 29000);
  EXPECT_EQ(spawn().meteorTicks, 30);
  runTo(t1 + 30000);  // counted second 31: the meteor is scheduled, 1000 to 2000 ms away
  EXPECT_EQ(spawn().meteorTicks, 31);
  runTo(t1 + 30999);
  EXPECT_TRUE(onStage("meteor").empty());
  runTo(t1 + 32000);
  ASSERT_EQ(playTimes(6).size(), 1u);
  EXPECT_GE(playTimes(6)[0], t1 + 31000);
  EXPECT_LE(playTimes(6)[0], t1 + 32000);
  EXPECT_EQ(onStage("meteor").size(), 1u);

  runTo(t1 + 44000);  // counted second 45: the energy ball, 10 to 2000 ms away
  EXPECT_EQ(spawn().energyBallTicks, 45);
  EXPECT_TRUE(playTimes(7).empty());
  runTo(t1 + 46000);
  ASSERT_EQ(playTimes(7).size(), 1u);
  EXPECT_GE(playTimes(7)[0], t1 + 44010);
  EXPECT_EQ(onStage("energyBall").size(), 1u);

  // Counted second 120: a wave of three large rocks, 10 to 2000 ms later, whatever the field.
  ASSERT_EQ(g().scene()->asteroidSet.size(), 4u);
  runTo(t1 + 119009);
  EXPECT_EQ(spawn().asteroidTicks, 120);
  EXPECT_EQ(g().scene()->asteroidSet.size(), 4u);
  EXPECT_TRUE(banners().empty());
  runTo(t1 + 121000);
  ASSERT_EQ(g().scene()->asteroidSet.size(), 7u);
  for (size_t i = 4; i < 7; ++i) EXPECT_EQ(g().scene()->asteroidSet[i]->myType, "large");
  // It is announced for a second: "WAVE 1" over the field, then gone.
  EXPECT_EQ(banners(), std::vector<std::string>{"WAVE 1"});
  runTo(t1 + 122100);
  EXPECT_TRUE(banners().empty());
}

TEST_F(SpawnTimetableTest, MeteorAndEnergyBallCountsCarryOverWhileTheWaveCountStartsAgain) {
  enterGame();
  shieldShip();
  const double t1 = nextGridTick(eng().now());
  runTo(t1 + 39000);  // 40 counted seconds
  EXPECT_EQ(spawn().meteorTicks, 40);
  EXPECT_EQ(spawn().asteroidTicks, 40);
  eng().advance(300);
  game::destroyScene(g());  // the last life is lost
  eng().advance(10000);     // promotion
  playAgain();              // game over, advert break, countdown: nothing counted
  EXPECT_EQ(spawn().meteorTicks, 40);
  EXPECT_EQ(spawn().energyBallTicks, 40);
  EXPECT_EQ(spawn().asteroidTicks, 0);
  shieldShip();
  const double t2 = nextGridTick(eng().now());
  size_t meteorsBefore = playTimes(6).size();

  // The energy ball comes at count 45, the 5th counted second of this game.
  runTo(t2 + 4000);
  EXPECT_EQ(spawn().energyBallTicks, 45);
  runTo(t2 + 6000);
  EXPECT_EQ(playTimes(7).size(), 1u);

  // The next meteor at count 62, the 22nd counted second of this game.
  runTo(t2 + 21000);
  EXPECT_EQ(spawn().meteorTicks, 62);
  EXPECT_EQ(playTimes(6).size(), meteorsBefore);
  runTo(t2 + 23000);
  ASSERT_EQ(playTimes(6).size(), meteorsBefore + 1);
  EXPECT_GE(playTimes(6).back(), t2 + 22000);

  // The first wave of three is again 120 counted seconds into the game.
  runTo(t2 + 118000);
  EXPECT_EQ(spawn().asteroidTicks, 119);
  runTo(t2 + 121000);
  EXPECT_EQ(spawn().asteroidTicks, 122);
  EXPECT_EQ(g().scene()->asteroidSet.size(), 7u);
}

TEST_F(SpawnTimetableTest, WaveDueAfterTheLastLifeMakesNoRocks) {
  enterGame();
  shieldShip();
  spawn().asteroidTicks = 119;
  runTo(nextGridTick(eng().now()));  // count 120: a wave of three 10 to 2000 ms away
  ASSERT_EQ(spawn().asteroidTicks, 120);
  eng().advance(5);
  game::destroyScene(g());
  eng().advance(2500);
  EXPECT_FALSE(g().scene());
  EXPECT_TRUE(onStage("anAsteroid").empty());

  eng().advance(7500);  // the rest of the promotion
  playAgain();
  EXPECT_EQ(g().scene()->asteroidSet.size(), 4u);  // the opening rocks and nothing else
  EXPECT_EQ(onStage("anAsteroid").size(), 4u);
}

// Each timetable's last entry still schedules its spawn; the first multiple of its step
// beyond it schedules nothing, while the counter goes on counting.
TEST_F(SpawnTimetableTest, NothingIsScheduledBeyondATimetablesLastCount) {
  struct LastCount {
    const char* name;
    int game::SpawnState::*counter;
    int step, last;
    int channel;  // the crossing sound that shows a target came; 0 for the waves
  };
  const LastCount kLastCounts[] = {
      {"meteors", &game::SpawnState::meteorTicks, 31, 12028, 6},
      {"energy balls", &game::SpawnState::energyBallTicks, 45, 12015, 7},
      {"asteroid waves", &game::SpawnState::asteroidTicks, 120, 12000, 0},
  };
  enterGame();
  shieldShip();
  for (const auto& c : kLastCounts) {
    SCOPED_TRACE(c.name);
    auto spawned = [&] {
      return c.channel ? playTimes(c.channel).size() : g().scene()->asteroidSet.size();
    };
    const size_t before = spawned();
    double tick = nextGridTick(eng().now());
    runTo(tick - 1);
    spawn().*c.counter = c.last - 1;
    runTo(tick + 2100);
    EXPECT_EQ(spawn().*c.counter, c.last + 2);
    const size_t atLast = spawned();
    EXPECT_GT(atLast, before) << "the last entry brings its spawn";

    tick = nextGridTick(eng().now());
    runTo(tick - 1);
    spawn().*c.counter = c.last + c.step - 1;
    runTo(tick + 2100);
    EXPECT_EQ(spawn().*c.counter, c.last + c.step + 2);
    EXPECT_EQ(spawned(), atLast) << "nothing beyond the last entry";
  }
}

TEST_F(SpawnTimetableTest, StartingTheTimersTwiceDoesNotDoubleTheTicks) {
  game::startSpawnTimers(g());  // start-up already started them
  enterGame();
  const double t1 = nextGridTick(eng().now());
  runTo(t1 + 4000);
  EXPECT_EQ(spawn().meteorTicks, 5);
}

}  // namespace
}  // namespace hazards_test
