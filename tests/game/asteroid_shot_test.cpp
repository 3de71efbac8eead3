// Rocks: their bodies, a bullet hit with points, sound and fragments, and a rock hit twice.
#include <cmath>

#include "engine/physics_world.h"
#include "game/vector_math.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class AsteroidShotTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildQuietScene();
  }
  bool inSet(const std::shared_ptr<Asteroid>& rock) {
    for (auto& r : scene().asteroidSet)
      if (r == rock) return true;
    return false;
  }
  std::vector<std::shared_ptr<Asteroid>> since(size_t n) {
    return {scene().asteroidSet.begin() + static_cast<long>(n), scene().asteroidSet.end()};
  }
};

TEST_F(AsteroidShotTest, EachClassHasItsSpriteBodyAndTags) {
  struct Case {
    RockSize size;
    const char* type;
    double frame;
  } cases[] = {{RockSize::Large, "large", 100},
               {RockSize::Medium, "medium", 46},
               {RockSize::Small, "small", 23}};
  for (const auto& c : cases) {
    auto rock = createAsteroid(scene(), 100, 100, c.size);
    EXPECT_EQ(rock->myType, c.type);
    EXPECT_EQ(rock->sprite->tag("myType"), c.type);
    EXPECT_EQ(rock->sprite->tag("myName"), "anAsteroid");
    EXPECT_EQ(rock->sprite->parent(), &eng().stage());
    EXPECT_DOUBLE_EQ(rock->sprite->width(), c.frame);
    EXPECT_TRUE(rock->sprite->isPlaying());
    EXPECT_FALSE(rock->sprite->body()->isSensor());
    double r = asteroidClass(c.size).diameter / 2 / engine::kPhysicsScale;
    EXPECT_NEAR(rock->sprite->body()->mass(), engine::kPi * r * r, 1e-3);
    rock->cleanup();
    EXPECT_FALSE(rock->sprite->alive());
  }
  EXPECT_EQ(createAsteroid(scene(), 0, 0)->myType, "large");
}

TEST_F(AsteroidShotTest, ALargeRockShotScoresAndSplitsIntoTwoMediumRocks) {
  auto rock = addRock(100, 100, 30, -35);
  nextFrame();
  size_t before = scene().asteroidSet.size();
  auto bullet = addBullet(rock->sprite->x, rock->sprite->y);
  nextFrame();  // the contact begins
  double hitX = rock->sprite->x, hitY = rock->sprite->y;
  EXPECT_FALSE(rock->sprite->isVisible);
  EXPECT_TRUE(rock->sprite->alive());
  EXPECT_EQ(scene().scoreLabel->text(), "20");
  EXPECT_EQ(scene().highScoreLabel->text(), "20");
  EXPECT_EQ(countCalls("play", 11), 1u);

  advance(1);
  EXPECT_FALSE(rock->sprite->alive());
  EXPECT_FALSE(bullet->alive());
  EXPECT_FALSE(inSet(rock));
  EXPECT_EQ(scene().asteroidSet.size(), before - 1);

  advance(8);
  EXPECT_EQ(scene().asteroidSet.size(), before - 1);  // fragments come 10 ms after the hit
  advance(1);
  auto fragments = since(before - 1);
  ASSERT_EQ(fragments.size(), 2u);
  for (auto& f : fragments) {
    EXPECT_EQ(f->myType, "medium");
    EXPECT_DOUBLE_EQ(f->sprite->x, hitX);
    EXPECT_DOUBLE_EQ(f->sprite->y, hitY);
    auto [vx, vy] = f->sprite->body()->velocity();
    EXPECT_NEAR(vectorLength(vx, vy), std::hypot(30, -35), 1e-3);  // the parent's speed
  }
}

TEST_F(AsteroidShotTest, FragmentsBornWhollyOutsideTheFieldComeInAcrossTheOppositeEdge) {
  // The rock reaches into the field (its right edge is at 490) and is shot there.
  addRock(510, 100);
  nextFrame();
  size_t before = scene().asteroidSet.size();
  addBullet(485, 100);
  nextFrame();
  ASSERT_EQ(getScores(*game).first, 20);
  advance(10);
  auto fragments = since(before - 1);
  ASSERT_EQ(fragments.size(), 2u);
  for (auto& f : fragments) {
    EXPECT_DOUBLE_EQ(f->sprite->x, -10);  // a medium rock at 510 would not reach the field
    EXPECT_DOUBLE_EQ(f->sprite->y, 100);
  }
  // Fragments that still reach into the field stay where they were born.
  addRock(495, 200);
  nextFrame();
  before = scene().asteroidSet.size();
  addBullet(480, 200);
  nextFrame();
  advance(10);
  for (auto& f : since(before - 1)) EXPECT_DOUBLE_EQ(f->sprite->x, 495);
}

TEST_F(AsteroidShotTest, FragmentsBornOutsideGoAcrossTheEdgeTheyHeadAwayFrom) {
  // A large rock that reaches just into the field past its top or its right edge is shot;
  // its moving medium fragments are born wholly outside. One heading into the field stays
  // where it was born; one heading away comes in across the opposite edge.
  struct Edge {
    double x, y;  // where the rock is shot
    double bulletX, bulletY;
    bool vertical;
  } edges[] = {{240, -35, 240, -8, true}, {515, 100, 488, 100, false}};
  for (const Edge& e : edges) {
    int headingIn = 0, headingAway = 0;
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(testing::Message() << (e.vertical ? "top" : "right") << " round " << round);
      addRock(e.x, e.y, 30, 30);
      size_t before = scene().asteroidSet.size();
      addBullet(e.bulletX, e.bulletY);
      nextFrame();
      ASSERT_EQ(scene().asteroidSet.back()->sprite->isVisible, false) << "not hit";
      double bornX = scene().asteroidSet.back()->sprite->x;
      double bornY = scene().asteroidSet.back()->sprite->y;
      advance(10);
      auto fragments = since(before - 1);
      ASSERT_EQ(fragments.size(), 2u);
      for (auto& f : fragments) {
        engine::Vec2 v = f->sprite->body()->velocity();
        double vx = v.x, vy = v.y;
        // Across the edge: how long until it comes in, and until it would have left the
        // field's span on the other axis (the field is (-10, 490) x (-10, 330), the fragment's
        // radius 17.5).
        double across = e.vertical ? vy : -vx, along = e.vertical ? vx : vy;
        double gap = e.vertical ? -10 - 17.5 - bornY : bornX - 17.5 - 490;
        double alongAt = e.vertical ? bornX : bornY, alongEnd = e.vertical ? 490 : 330;
        double room = along > 0 ? alongEnd + 17.5 - alongAt : alongAt + 10 + 17.5;
        bool in = across > 0, arrives = in && gap / across < room / std::fabs(along);
        (in ? headingIn : headingAway)++;
        // One heading in too slowly to arrive is put on the edge it lies beyond.
        double expected = arrives ? (e.vertical ? bornY : bornX)
                          : in    ? (e.vertical ? -10 : 490)
                                  : (e.vertical ? 330 : -10);
        EXPECT_DOUBLE_EQ(e.vertical ? f->sprite->y : f->sprite->x, expected)
            << "v (" << vx << ", " << vy << ")";
        EXPECT_DOUBLE_EQ(e.vertical ? f->sprite->x : f->sprite->y, alongAt);
      }
      for (auto& f : fragments) f->cleanup();
      scene().asteroidSet.resize(before - 1);
    }
    EXPECT_GT(headingIn, 0);
    EXPECT_GT(headingAway, 0);
  }
}

TEST_F(AsteroidShotTest, FragmentsBornOutsideTheFieldStayInPlayWhereverTheyFly) {
  // The large rock just reaches into the field past its right edge and moves on; its medium
  // fragments, born beyond the field, keep wrapping like every other rock.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    addRock(515, 60 + 60 * round, 40, 0);
    nextFrame();
    size_t before = scene().asteroidSet.size();
    addBullet(488, 60 + 60 * round);
    nextFrame();
    advance(10);
    auto fragments = since(before - 1);
    ASSERT_EQ(fragments.size(), 2u);
    for (int i = 0; i < 300; ++i) nextFrame();  // 5 s: 200 units at the parent's speed
    for (auto& f : fragments)
      EXPECT_TRUE(scene().wrapField->reaches(f->sprite->x, f->sprite->y, 17.5 + 1))
          << "fragment at (" << f->sprite->x << ", " << f->sprite->y << ")";
    for (auto& f : fragments) f->cleanup();
    scene().asteroidSet.resize(before - 1);
  }
}

TEST_F(AsteroidShotTest, PointsChannelsAndFragmentsByClass) {
  struct Case {
    RockSize size;
    const char* type;
    int points, channel;
    size_t fragments;
    const char* fragmentType;
  } cases[] = {{RockSize::Large, "large", 20, 11, 2, "medium"},
               {RockSize::Medium, "medium", 50, 12, 2, "small"},
               {RockSize::Small, "small", 100, 14, 0, ""}};
  int score = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto rock = addRock(100, 200, 0, 20, c.size);
    nextFrame();
    size_t before = scene().asteroidSet.size();
    addBullet(rock->sprite->x, rock->sprite->y);
    nextFrame();
    score += c.points;
    EXPECT_EQ(getScores(*game).first, score);
    EXPECT_EQ(countCalls("play", c.channel), 1u);
    advance(10);
    auto made = since(before - 1);
    ASSERT_EQ(made.size(), c.fragments);
    for (auto& f : made) EXPECT_EQ(f->myType, c.fragmentType);
    for (auto& f : made) f->cleanup();
    scene().asteroidSet.resize(before - 1);
  }
  EXPECT_EQ(countCalls("play", 13), 0u);
}

TEST_F(AsteroidShotTest, ARockHitByTwoBulletsAtOnceIsDestroyedOnce) {
  auto rock = addRock(300, 100, 0, 30);
  nextFrame();
  size_t before = scene().asteroidSet.size();
  auto first = addBullet(rock->sprite->x - 5, rock->sprite->y);
  auto second = addBullet(rock->sprite->x + 5, rock->sprite->y);
  nextFrame();
  EXPECT_EQ(getScores(*game).first, 20);
  EXPECT_EQ(countCalls("play", 11), 1u);
  advance(10);
  EXPECT_EQ(scene().asteroidSet.size(), before + 1);  // one pair of fragments
  EXPECT_EQ(getScores(*game).first, 20);
  // One of the bullets went with the rock; the other passed on.
  EXPECT_NE(first->alive(), second->alive());
}

TEST_F(AsteroidShotTest, ABulletAlreadyGoneDoesNotKeepTheRockFromGoing) {
  auto rock = addRock(300, 100, 0, 30);
  nextFrame();
  auto bullet = addBullet(rock->sprite->x, rock->sprite->y);
  nextFrame();
  bullet->removeSelf();
  advance(1);
  EXPECT_FALSE(rock->sprite->alive());
  EXPECT_FALSE(inSet(rock));
}

TEST_F(AsteroidShotTest, RocksPassThroughEachOtherAndKeepTheirCourse) {
  auto a = addRock(200, 60, 60, 0);
  auto b = addRock(260, 60, -60, 0);
  for (int i = 0; i < 30; ++i) nextFrame();
  auto [vx, vy] = a->sprite->body()->velocity();
  EXPECT_NEAR(vx, 60, 1e-3);
  EXPECT_NEAR(vy, 0, 1e-3);
  EXPECT_GT(a->sprite->x, b->sprite->x);
  EXPECT_TRUE(a->sprite->isVisible);
  EXPECT_EQ(getScores(*game).first, 0);
}

}  // namespace
}  // namespace game::test
