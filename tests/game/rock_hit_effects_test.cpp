// What a shot rock shows beside its sound: debris, a flash and its points floating up, gone
// within a second; and the calm version with reduced motion (a slow, dim flash, no shake).
#include <cmath>

#include "engine/display_types.h"
#include "fx/debris_burst.h"
#include "game/hit_effects.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class RockHitEffectsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildQuietScene();
  }
  // Shoots a still rock of that size at (x, y); the hit comes with the next frame.
  void shoot(RockSize size, double x, double y) {
    addRock(x, y, 0, 0, size);
    nextFrame();
    addBullet(x, y);
    nextFrame();
  }
  std::vector<engine::DisplayPtr> effects() {
    std::vector<engine::DisplayPtr> found;
    for (auto& c : eng().stage().children())
      if (c->tag("myName") == "hitEffect") found.push_back(c);
    return found;
  }
  template <class T>
  static std::shared_ptr<T> part(const engine::DisplayPtr& effect) {
    for (auto& c : static_cast<engine::Group&>(*effect).children())
      if (auto p = std::dynamic_pointer_cast<T>(c)) return p;
    return nullptr;
  }
  static std::shared_ptr<engine::Image> flashOf(const engine::DisplayPtr& effect) {
    return part<engine::Image>(effect);
  }
};

TEST_F(RockHitEffectsTest, EachSizeBurstsIntoDebrisWithAFlashAndItsPointsRising) {
  struct Case {
    RockSize size;
    size_t pieces;
    const char* points;
  } cases[] = {
      {RockSize::Large, 14, "+20"}, {RockSize::Medium, 10, "+50"}, {RockSize::Small, 7, "+100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    shoot(c.size, 120, 200);
    auto shown = effects();
    ASSERT_EQ(shown.size(), 1u);
    auto effect = shown[0];
    EXPECT_NEAR(effect->x, 120, 2);
    EXPECT_NEAR(effect->y, 200, 2);
    advance(20);
    EXPECT_EQ(eng().stage().children().back(), effect) << "over the fragments";
    auto debris = part<fx::DebrisBurst>(effect);
    auto label = part<engine::Text>(effect);
    auto flash = flashOf(effect);
    ASSERT_TRUE(debris && label && flash);
    EXPECT_EQ(debris->count(), c.pieces);
    EXPECT_EQ(label->text(), c.points);
    EXPECT_EQ(flash->blendMode, engine::BlendMode::Add);
    EXPECT_GT(flash->alpha, 0.5);

    double labelY = label->y;
    advance(300);
    EXPECT_LT(label->y, labelY - 10) << "the points float up";
    EXPECT_DOUBLE_EQ(flash->alpha, 0) << "the flash is over";
    EXPECT_GT(debris->count(), 0u);
    advance(kHitEffectMs - 320 + 20);
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(effect->alive());
    parkRocks();  // the fragments fly off out of the way of the next case
  }
}

// A rock shot at a side of the screen, or just past it, shows its points whole, all the way up;
// one in the open keeps them straight above the hit.
TEST_F(RockHitEffectsTest, PointsShotAtAnEdgeStayWholeOnTheScreen) {
  struct Case {
    double x, y;
    bool moved;
  } cases[] = {{2, 200, true}, {478, 200, true}, {240, 4, true},
               {1, 3, true},   {300, 330, true}, {240, 160, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    shoot(RockSize::Small, c.x, c.y);
    auto shown = effects();
    ASSERT_EQ(shown.size(), 1u);
    auto effect = shown[0];
    auto label = part<engine::Text>(effect);
    ASSERT_TRUE(label);
    const double w = eng().contentWidth(), hw = label->width() / 2, hh = label->height() / 2;
    for (int step = 0; step < 5; ++step) {
      const double x = effect->x + label->x, y = effect->y + label->y;
      EXPECT_GE(x - hw, 0);
      EXPECT_LE(x + hw, w);
      EXPECT_GE(y - hh, 0);
      EXPECT_LE(y + hh, eng().contentHeight());
      advance(200);
    }
    if (!c.moved) {
      EXPECT_DOUBLE_EQ(label->x, 0);
    }
    advance(kHitEffectMs);
    parkRocks();
  }
}

// Pieces fly out all round, slow to rest and fade; none leaves the burst faster than its speed.
TEST_F(RockHitEffectsTest, DebrisSpreadsAllRoundAndComesToRestFaded) {
  fx::DebrisLook look{"images/fx/debris.png", 12, 3, 6, 50, 125, 450, 650, {}};
  fx::DebrisBurst burst(eng(), look, 7);
  int quadrants[4] = {};
  for (const auto& p : burst.pieces()) {
    double dx, dy, opacity;
    fx::DebrisBurst::at(p, p.lifeMs, dx, dy, opacity);
    EXPECT_NEAR(opacity, 0, 1e-9);
    double speed = std::hypot(p.vx, p.vy);
    EXPECT_NEAR(std::hypot(dx, dy), speed * p.lifeMs / 2000, 1e-6) << "half the way at full speed";
    fx::DebrisBurst::at(p, p.lifeMs * 2, dx, dy, opacity);
    EXPECT_NEAR(std::hypot(dx, dy), speed * p.lifeMs / 2000, 1e-6) << "and at rest after";
    ++quadrants[(p.vx >= 0 ? 0 : 1) + (p.vy >= 0 ? 0 : 2)];
  }
  for (int q : quadrants) EXPECT_GE(q, 2);
}

// Reduced motion: the stage stays put through a ship hit, yet the game draws the same random
// numbers as with the shake; a rock's flash rises and falls slowly and dimly, never changing
// more than three times a second.
TEST_F(RockHitEffectsTest, TheCalmVersionKeepsStillAndFlashesSlowly) {
  game->settings.reduceMotion = true;
  Random expected = game->rng;
  for (int i = 0; i < 4; ++i) expected.range(5, 10);
  addRock(shipImage().x, shipImage().y);
  for (int i = 0; i < 16; ++i) {
    nextFrame();
    EXPECT_EQ(eng().stage().x, 0);
    EXPECT_EQ(eng().stage().y, 0);
  }
  EXPECT_EQ(game->rng.range(0, 1 << 30), expected.range(0, 1 << 30));
  parkRocks();

  shoot(RockSize::Medium, 100, 250);
  auto flash = flashOf(effects().at(0));
  double last = flash->alpha, peak = last;
  int changes = 0, direction = 0;
  for (int frame = 0; frame < 48; ++frame) {
    nextFrame();
    double a = flash->alive() ? flash->alpha : 0;
    int d = a > last + 1e-9 ? 1 : a < last - 1e-9 ? -1 : 0;
    if (d != 0 && d != direction) {
      ++changes;
      direction = d;
    }
    peak = std::max(peak, a);
    last = a;
  }
  EXPECT_LE(changes, 2) << "one swell and one fade in 0.8 s";
  EXPECT_LE(peak, 0.36);
  EXPECT_GT(peak, 0.2);
}

}  // namespace
}  // namespace game::test
