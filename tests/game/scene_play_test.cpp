// Whole games through the real screens: start-up, menu, instructions, countdown, the scene,
// three lives lost, the promotion, the game-over screen, play again, and a restart of the app.
#include <fstream>

#include "scene_fixture.h"

namespace game::test {
namespace {

class ScenePlayTest : public SceneTest {
 protected:
  void tap(double x, double y) { test_support::tap(eng(), x, y, 9, 0); }
  // From launch to a running scene: the menu's and the instructions' play buttons, then the
  // 3500 ms countdown.
  void playFromLaunch() {
    game->start();
    advance(50);
    tap(235, 260);
    advance(50);
    tap(235, 260);
    advance(3500);
    ASSERT_TRUE(scene().sceneGroup);
  }
  // Scores a large rock at (x, y) with a bullet placed on it: 20 points.
  void shootALargeRock(double x, double y) {
    addRock(x, y);
    nextFrame();
    addBullet(x, y);
    nextFrame();
    advance(20);
  }
  // Drops rocks on the ship until the game ends, waiting for each respawn.
  void loseAllLives() {
    while (game->scene()) {
      auto rock = addRock(shipImage().x, shipImage().y);
      nextFrame();
      advance(40);
      rock->sprite->x = 60;  // out of the centre box, so the ship comes back
      rock->sprite->y = 60;
      advance(2100);
    }
  }
  nlohmann::json record() {
    std::ifstream in(dataDir / "savedData.txt");
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(ScenePlayTest, TwoGamesAndARestartKeepTheBestScore) {
  playFromLaunch();
  EXPECT_EQ(lives(), 3);
  EXPECT_EQ(scene().highScoreLabel->text(), "0");
  EXPECT_EQ(record()["lastHighScore"], 0);
  parkRocks();
  shootALargeRock(100, 60);
  shootALargeRock(380, 60);
  EXPECT_EQ(scene().scoreLabel->text(), "40");
  loseAllLives();
  EXPECT_FALSE(game->scene());
  EXPECT_EQ(record()["lastHighScore"], 40);

  // Promotion (10 s), game-over screen, play again, advert break (10 s), countdown.
  advance(10100);
  tap(235, 260);
  advance(10100 + 3500);
  ASSERT_TRUE(scene().sceneGroup);
  EXPECT_EQ(lives(), 3);
  EXPECT_EQ(scene().scoreLabel->text(), "0");
  EXPECT_EQ(scene().highScoreLabel->text(), "40");
  shootALargeRock(100, 60);
  EXPECT_EQ(scene().highScoreLabel->text(), "40");
  EXPECT_EQ(record()["lastHighScore"], 40);

  // The app ends and starts again on the same data folder.
  game = makeGame();
  playFromLaunch();
  EXPECT_EQ(scene().scoreLabel->text(), "0");
  EXPECT_EQ(scene().highScoreLabel->text(), "40");
}

TEST_F(ScenePlayTest, ScriptedInputSteersThrustsAndFires) {
  playFromLaunch();
  parkRocks();
  double start = eng().now();
  eng().touch(engine::TouchPhase::Began, 1, 60 + 50, 280);  // full right
  eng().touch(engine::TouchPhase::Began, 2, 370, 280);      // thrust
  eng().touch(engine::TouchPhase::Began, 3, 440, 280);      // fire
  advance(160);
  eng().touch(engine::TouchPhase::Ended, 1, 60 + 50, 280);
  double turned = shipImage().rotation;
  EXPECT_GT(turned, 80);  // about ten ticks at 9 degrees
  EXPECT_LT(turned, 100);
  advance(1100 - (eng().now() - start));
  eng().touch(engine::TouchPhase::Ended, 2, 370, 280);
  eng().touch(engine::TouchPhase::Ended, 3, 440, 280);
  EXPECT_NEAR(shipImage().rotation, turned, 0.01);  // no turning once the slider is let go
  EXPECT_GT(shipImage().x, 260);                    // pushed along the nose, to the right
  EXPECT_EQ(countCalls("play", 5), 2u);             // shots at once and 600 ms later
  advance(100);
  EXPECT_FALSE(ship().thrust->isVisible);
}

}  // namespace
}  // namespace game::test
