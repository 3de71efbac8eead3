// Meteors and energy balls met by bullets: the handler's steps, points and channels.
#include "engine/audio.h"
#include "engine/display_types.h"
#include "game/targets.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

struct Kind {
  const char* name;
  void (*spawn)(game::Game&);
  int channel, otherChannel;
  const char* explosionFile;
  double points;
  double probeDx;  // where the body lies, from the sprite's centre
};
const Kind kKinds[] = {
    {"meteor", &game::spawnMeteor, 6, 7, "images/explosion-yellow.png", 500, -36},
    {"energyBall", &game::spawnEnergyBall, 7, 6, "images/explosion-blue.png", 1000, 0},
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class TargetHitTest : public HazardsTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    HazardsTest::SetUp();
    startShieldedGame();
    game::spawnMeteor(g());
    game::spawnEnergyBall(g());
    eng().advance(1000);  // both crossing, both sounds playing
  }
  std::shared_ptr<engine::Sprite> target(const char* myName) {
    auto found = onStage(myName);
    return found.empty() ? nullptr : std::dynamic_pointer_cast<engine::Sprite>(found[0]);
  }
};

TEST_P(TargetHitTest, FirstBulletDestroysTheTargetAndASecondOnePassesThrough) {
  const Kind& k = GetParam();
  auto t = target(k.name);
  ASSERT_TRUE(t);
  ASSERT_EQ(channel(k.channel), engine::ChannelState::Playing);
  ASSERT_EQ(channel(k.otherChannel), engine::ChannelState::Playing);
  const double before = score();
  const size_t mark = callMark();

  // Two bullets meet it in the same step.
  auto first = addBullet(t->x + k.probeDx, t->y);
  auto second = addBullet(t->x + k.probeDx, t->y);
  nextFrame();
  EXPECT_FALSE(t->isVisible);
  EXPECT_TRUE(t->alive());  // removed 1 ms later, outside the contact callback
  EXPECT_EQ(channel(k.channel), engine::ChannelState::Empty);
  EXPECT_EQ(channel(k.otherChannel), engine::ChannelState::Playing);
  EXPECT_EQ(eng().audio().file(15), "sound/metballEx.wav");
  EXPECT_DOUBLE_EQ(score(), before + k.points);
  auto booms = spritesOf(k.explosionFile);
  ASSERT_EQ(booms.size(), 1u);
  // Where the target stood at the contact (its crossing has moved it on since).
  EXPECT_DOUBLE_EQ(booms[0]->x, first->x - k.probeDx);
  EXPECT_DOUBLE_EQ(booms[0]->y, t->y);
  EXPECT_DOUBLE_EQ(booms[0]->xScale, 1.5);
  EXPECT_TRUE(booms[0]->isPlaying());

  // A third bullet before the removal finds no handler any more.
  auto third = addBullet(-300, -300);
  t->dispatchCollision({engine::ContactPhase::Began, t.get(), third.get(), t, third});
  EXPECT_DOUBLE_EQ(score(), before + k.points);

  eng().advance(1);
  EXPECT_FALSE(t->alive());
  EXPECT_EQ(stopsOf(k.channel, mark), 2u);  // at the hit and after the removal
  EXPECT_EQ(test_support::countCalls(eng(), "play", 15, mark), 1u);
  // The bullets fly on.
  EXPECT_TRUE(first->alive());
  EXPECT_TRUE(second->alive());

  eng().advance(600);  // the explosion's one run is over
  EXPECT_TRUE(spritesOf(k.explosionFile).empty());
  EXPECT_EQ(channel(k.otherChannel), engine::ChannelState::Playing);
}

TEST_P(TargetHitTest, ContactsThatAreNotABulletBeginningDoNothing) {
  const Kind& k = GetParam();
  auto t = target(k.name);
  ASSERT_TRUE(t);
  const double before = score();
  auto bullet = addBullet(-300, -300);
  auto field = g().scene()->wrapField->rect;
  auto rock = g().scene()->asteroidSet.front()->sprite;
  t->dispatchCollision({engine::ContactPhase::Ended, t.get(), bullet.get(), t, bullet});
  t->dispatchCollision({engine::ContactPhase::Began, t.get(), field.get(), t, field});
  t->dispatchCollision({engine::ContactPhase::Ended, t.get(), field.get(), t, field});
  t->dispatchCollision({engine::ContactPhase::Began, t.get(), rock.get(), t, rock});
  EXPECT_TRUE(t->isVisible);
  EXPECT_EQ(channel(k.channel), engine::ChannelState::Playing);
  EXPECT_DOUBLE_EQ(score(), before);
  // The handler is still in place for a real hit.
  t->dispatchCollision({engine::ContactPhase::Began, t.get(), bullet.get(), t, bullet});
  EXPECT_FALSE(t->isVisible);
  EXPECT_DOUBLE_EQ(score(), before + k.points);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TargetHitTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hazards_test
