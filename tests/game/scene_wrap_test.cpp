// The scene's layers and the wrap field's rule at its edges.
#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "kit/push_button.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class SceneWrapTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildQuietScene();
  }

  // Puts a probe inside the field, lets its contact begin, moves it out so the contact ends,
  // and places it at (x, y) before the deferred move runs.
  std::shared_ptr<engine::Rect> endContactAt(double x, double y) {
    auto probe = addBullet(100, 100);
    nextFrame();
    probe->x = 800;
    probe->y = 100;
    nextFrame();  // the contact ends here; the move follows 1 ms later
    probe->x = x;
    probe->y = y;
    return probe;
  }
};

TEST_F(SceneWrapTest, LayersStandInOrderWithTheLabelsOnTop) {
  auto& kids = scene().sceneGroup->children();
  ASSERT_EQ(kids.size(), 5u);
  EXPECT_EQ(kids[0], scene().background);
  EXPECT_EQ(kids[1], scene().content);
  EXPECT_EQ(kids[2], scene().interfaces);
  EXPECT_EQ(kids[3], scene().highScoreLabel);
  EXPECT_EQ(kids[4], scene().scoreLabel);
  EXPECT_EQ(scene().sceneGroup->parent(), &eng().stage());
  EXPECT_DOUBLE_EQ(scene().highScoreLabel->x, 240);
  EXPECT_DOUBLE_EQ(scene().scoreLabel->x, 380);
  // One face with the countdown and "PLEASE WAIT !".
  EXPECT_EQ(scene().scoreLabel->font(), "space age");
  EXPECT_EQ(scene().highScoreLabel->font(), "space age");
  // Backdrops, then the controls and the lives counter.
  auto& back = scene().background->children();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], scene().starBackdrop);
  EXPECT_EQ(back[1], scene().sceneBackdrop);
  EXPECT_DOUBLE_EQ(scene().sceneBackdrop->width(), 570);
  auto& ui = scene().interfaces->children();
  ASSERT_EQ(ui.size(), 5u);
  EXPECT_EQ(ui[3]->tag("myName"), "livesCounter");
  EXPECT_EQ(ui[4]->tag("myName"), "pauseButton");
  EXPECT_DOUBLE_EQ(scene().thrustButton->x, 370);
  EXPECT_DOUBLE_EQ(scene().fireButton->x, 440);
  EXPECT_DOUBLE_EQ(scene().fireButton->alpha, 0.3);
  // The field is invisible, 500 x 340 around the centre, behind the ship.
  auto& rect = *scene().wrapField->rect;
  EXPECT_FALSE(rect.isVisible);
  EXPECT_DOUBLE_EQ(rect.width(), 500);
  EXPECT_DOUBLE_EQ(rect.height(), 340);
  EXPECT_TRUE(rect.body()->isSensor());
  // Rocks stand on the stage itself, above the whole scene.
  for (auto& rock : scene().asteroidSet) EXPECT_EQ(rock->sprite->parent(), &eng().stage());
}

TEST_F(SceneWrapTest, OpeningRocksAndGravity) {
  Game fresh(settings(), {.headless = true, .assetsDir = QUARROX_TEST_ASSETS});
  fresh.gameSprites.createSpriteStuff();
  fresh.eng().physics().start();
  loadSavedRecord(fresh);
  fresh.flow.open(game::Screen::Scene);
  const double expected[4][4] = {
      {320, 160, 30, -35}, {160, 160, -35, -25}, {320, 240, 15, 45}, {160, 240, -45, 10}};
  ASSERT_EQ(fresh.scene()->asteroidSet.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    auto& s = *fresh.scene()->asteroidSet[i]->sprite;
    auto [vx, vy] = s.body()->velocity();
    EXPECT_DOUBLE_EQ(s.x, expected[i][0]);
    EXPECT_DOUBLE_EQ(s.y, expected[i][1]);
    EXPECT_NEAR(vx, expected[i][2], 1e-4);
    EXPECT_NEAR(vy, expected[i][3], 1e-4);
    EXPECT_EQ(fresh.scene()->asteroidSet[i]->myType, "large");
  }
  auto [gx, gy] = fresh.eng().physics().gravity();
  EXPECT_EQ(gx, 0);
  EXPECT_EQ(gy, 0);
  EXPECT_EQ(fresh.scene()->livesCounter->get(), 3);
}

struct WrapCase {
  double x, y, wantX, wantY;
};

TEST_F(SceneWrapTest, EdgeValuesMoveToTheOppositeEdge) {
  const WrapCase cases[] = {
      {490, 160, -10, 160},          // exactly on the right edge
      {-10, 160, 490, 160},          // exactly on the left edge
      {240, 330, 240, -10},          // bottom
      {240, -10, 240, 330},          // top
      {495, 335, -10, -10},          // out across a corner: both axes
      {-20, -20, 490, 330},          // the other corner
      {489.5, 329.5, 489.5, 329.5},  // just inside: nothing moves
      {240, 160, 240, 160},          // the centre: nothing moves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at (" << c.x << ", " << c.y << ")");
    auto probe = endContactAt(c.x, c.y);
    advance(1);
    EXPECT_DOUBLE_EQ(probe->x, c.wantX);
    EXPECT_DOUBLE_EQ(probe->y, c.wantY);
    probe->removeSelf();
    nextFrame();
  }
}

TEST_F(SceneWrapTest, TheMoveWaitsOneMillisecondAndReadsThePositionThen) {
  auto probe = endContactAt(600, 100);
  advance(0.9);
  EXPECT_DOUBLE_EQ(probe->x, 600);  // not yet
  advance(0.1);
  EXPECT_DOUBLE_EQ(probe->x, -10);
  EXPECT_DOUBLE_EQ(probe->y, 100);
}

TEST_F(SceneWrapTest, AnObjectRemovedBeforeTheMoveIsLeftAlone) {
  auto probe = endContactAt(600, 100);
  probe->removeSelf();
  advance(5);
  EXPECT_DOUBLE_EQ(probe->x, 600);
}

TEST_F(SceneWrapTest, ARockDriftsOutOnTheRightAndComesBackOnTheLeft) {
  auto rock = addRock(470, 50, 300, 0);
  auto [vx0, vy0] = rock->sprite->body()->velocity();
  bool wrapped = false;
  for (int i = 0; i < 60 && !wrapped; ++i) {
    nextFrame();
    advance(1);
    wrapped = rock->sprite->x < 0;
  }
  ASSERT_TRUE(wrapped);
  // Its centre left the field's right edge (490) and was put on the left edge; its course
  // is unchanged.
  EXPECT_NEAR(rock->sprite->x, -10, 6);
  EXPECT_NEAR(rock->sprite->y, 50, 1e-3);
  auto [vx, vy] = rock->sprite->body()->velocity();
  EXPECT_NEAR(vx, vx0, 1e-3);
  EXPECT_NEAR(vy, vy0, 1e-3);
}

TEST_F(SceneWrapTest, LivesCounterClampsAndShowsTheLeftmostIcons) {
  auto& counter = *scene().livesCounter;
  auto& icons = counter.iconImages();
  ASSERT_EQ(icons.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(icons[i]->x + counter.x, 20 + 20 * i);
    EXPECT_DOUBLE_EQ(icons[i]->y + counter.y, 20);
  }
  const std::pair<int, int> cases[] = {{5, 5}, {-1, 0}, {12, 8}, {3, 3}};
  for (auto [set, got] : cases) {
    counter.set(set);
    EXPECT_EQ(counter.get(), got);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(icons[i]->isVisible, i < got) << "icon " << i + 1;
  }
}

}  // namespace
}  // namespace game::test
