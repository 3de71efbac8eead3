#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/image_button.h"
#include "engine/native_services.h"
#include "game/scene_state.h"
#include "game/score.h"
#include "game/screen_game_over.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::ChannelState;

// The game-over screen reached through a whole game from the menu.
class GameOverTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
    menuToCountdown();
    eng().advance(3500);
    endGameToGameOver();
    ASSERT_TRUE(gameOverUp());
    built_ = eng().now();
  }
  // Advances to `ms` after the screen was built.
  void at(double ms) { eng().advance(built_ + ms - eng().now()); }
  game::GameOverScreen& screen() { return *g().flow.shown<game::GameOverScreen>(); }
  double built_ = 0;
};

TEST_F(GameOverTest, BuildsItsObjectsInOrderAndSwitchesBackToTheMenuMusic) {
  auto& s = screen();
  ASSERT_TRUE(s.effect.layer());
  EXPECT_EQ(stageTop(),
            (std::vector<std::string>{"image:images/gameoverback.png",
                                      "image:images/namebrighter.png", "image:images/lite.png",
                                      "particles", "image:images/gameover.png", "group", "group"}));
  EXPECT_FALSE(s.background->fixedSize());
  EXPECT_EQ(s.background->x, 240);
  EXPECT_EQ(s.background->y, 160);
  EXPECT_EQ(s.title->width(), 476);
  EXPECT_EQ(s.title->height(), 134);
  EXPECT_EQ(s.title->x, 240);
  EXPECT_EQ(s.title->y, 80);
  EXPECT_EQ(s.badge->width(), 122);
  EXPECT_EQ(s.badge->height(), 66);
  EXPECT_EQ(s.badge->x, 400);
  EXPECT_EQ(s.badge->y, 170);
  EXPECT_FALSE(s.caption->fixedSize());
  EXPECT_EQ(s.caption->x, 240);
  EXPECT_EQ(s.caption->y, 185);

  struct ButtonAt {
    std::shared_ptr<engine::ImageButton> button;
    const char* id;
    double x, y;
  };
  ASSERT_EQ(s.buttonGroup->numChildren(), 3u);
  for (const auto& b :
       {ButtonAt{s.myButton5, "button_5", 235, 260}, ButtonAt{s.myButton6, "button_6", 296, 288},
        ButtonAt{s.myButton7, "button_7", 176, 288}}) {
    EXPECT_EQ(b.button->id(), b.id);
    EXPECT_EQ(b.button->x, b.x);
    EXPECT_EQ(b.button->y, b.y);
  }
  EXPECT_EQ(channel(1), ChannelState::Playing);
  EXPECT_EQ(channel(2), ChannelState::Paused);
  EXPECT_FALSE(g().flow.returnToMenu);
}

// Each case is a whole game from the menu: the best before it, then the score it ends with.
TEST_F(GameOverTest, ShowsTheScoreOfTheGameJustPlayedAndWhetherItIsANewBest) {
  struct Case {
    double bestBefore, score;
    bool newBest;
    const char* bestLine;
  } cases[] = {{0, 0, false, "BEST 0"},  // the saved best only grows from case to case
               {0, 1234, true, ""},
               {1234, 1234, false, "BEST 1234"},
               {5000, 1234, false, "BEST 5000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bestBefore << " then " << c.score);
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
    g().record.highScore = c.bestBefore;
    menuToCountdown();
    eng().advance(3500);
    ASSERT_TRUE(g().scene()->sceneGroup);
    game::setScore(g(), c.score);
    endGameToGameOver();
    ASSERT_TRUE(gameOverUp());
    auto panel = screen().scorePanel.ptr();
    ASSERT_TRUE(panel);
    std::string finalScore, bestLine;
    bool badge = false;
    for (auto& k : panel->children()) {
      auto text = std::dynamic_pointer_cast<engine::Text>(k);
      if (k->tag("myName") == "finalScore" && text) finalScore = text->text();
      if (k->tag("myName") == "bestScore" && text) bestLine = text->text();
      if (k->tag("myName") == "newBest") badge = true;
    }
    EXPECT_EQ(finalScore, game::scoreText(c.score));
    EXPECT_EQ(badge, c.newBest);
    EXPECT_EQ(bestLine, c.bestLine);
    // Left of the exit button (x 160) and below the caption's line: nothing else moves.
    for (auto& k : panel->children()) {
      EXPECT_LE(k->x + k->width() / 2, 160) << k->tag("myName");
      EXPECT_GE(k->y - k->height() / 2, 205) << k->tag("myName");
    }
    EXPECT_EQ(screen().caption->y, 185);
    EXPECT_EQ(screen().badge->x, 400);
    // Leaving the screen takes the panel with it.
    tap(screen().myButton6);
    EXPECT_FALSE(panel && panel->alive());
  }
}

TEST_F(GameOverTest, TitleCaptionAndBlinkFadeOnTime) {
  auto& s = screen();
  auto title = s.title.ptr();
  auto caption = s.caption.ptr();
  struct Alphas {
    double at, title, caption;
  };
  // Fades move on frames (every 16.7 ms), so a value may trail its moment by up to one.
  const Alphas table[] = {
      {0, 0, 0},
      {250, 1.0 / 12, 0.5},
      {500, 1.0 / 6, 1},
      {999, 1.0 / 3, 1},
      {1000, 1.0 / 3, 0},  // the blink: from fully transparent again
      {1150, 1150.0 / 3000, 0.5},
      {1300, 1300.0 / 3000, 0},
      {1450, 1450.0 / 3000, 0.5},
      {1600, 1600.0 / 3000, 0},
      {3000, 1, 2.0 / 3},
      {9100, 1, 0},  // 27 whole blinks after the first
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.at);
    at(row.at);
    EXPECT_NEAR(title->alpha, row.title, 0.07);
    EXPECT_NEAR(caption->alpha, row.caption, 0.07);
  }
}

// With reduce motion the caption still blinks, but drops back to transparent once a second
// instead of every 300 ms (the 300 ms blink starts again once the setting is off).
TEST_F(GameOverTest, ReduceMotionSlowsTheBlinkToOnceASecond) {
  auto caption = screen().caption.ptr();
  auto dropsBetween = [&](double from, double to) {
    at(from);
    int drops = 0;
    double last = caption->alpha;
    for (double t = from; t < to; t += 1000.0 / 60) {
      at(t);
      if (caption->alpha < last - 0.5) ++drops;
      last = caption->alpha;
    }
    return drops;
  };
  g().playerSettings.reduceMotion = true;
  EXPECT_EQ(dropsBetween(1100, 4100), 3);
  g().playerSettings.reduceMotion = false;
  EXPECT_GE(dropsBetween(5000, 8000), 9);
}

// Leaving at a given moment after the build, by either button.
struct LeaveCase {
  double at;
  bool home;
  bool blinkStarted, titleFadeRunning;
};

TEST_F(ShellTest, LeavingTheGameOverScreenCancelsItsTimerAndFades) {
  const LeaveCase cases[] = {
      {500, false, false, true}, {500, true, false, true},   {1200, false, true, true},
      {2999, true, true, true},  {3100, false, true, false}, {3100, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at << (c.home ? " home" : " play again"));
    // The screen alone, as the end of the promotion builds it.
    auto& game = make();
    game.sounds.load(eng().audio());
    game.flow.open(game::Screen::GameOver);
    eng().advance(c.at);
    auto s = game.flow.shown<game::GameOverScreen>();
    auto title = s->title.ptr();
    auto caption = s->caption.ptr();
    auto blinkTimer = s->blinkTimer.get();
    auto titleFade = s->titleFade.get();
    EXPECT_EQ(blinkTimer.pending(), !c.blinkStarted);
    EXPECT_EQ(titleFade.running(), c.titleFadeRunning);
    EXPECT_EQ(static_cast<bool>(s->blinkFade), c.blinkStarted);
    auto blinkFade = s->blinkFade.get();

    size_t mark = callMark();
    tap(c.home ? s->myButton6 : s->myButton5);
    EXPECT_EQ(soundCalls(mark)[0], c.home ? "play 4 sound/button.mp3" : "play 16 sound/beep.wav");
    EXPECT_FALSE(gameOverUp());
    EXPECT_FALSE(title->alive());
    EXPECT_FALSE(caption->alive());
    EXPECT_FALSE(blinkTimer.pending());
    EXPECT_FALSE(titleFade.running());
    EXPECT_FALSE(blinkFade.running());
    EXPECT_EQ(game.flow.returnToMenu, c.home);
    EXPECT_EQ(game.spawn.asteroidTicks, 0);

    double titleAlpha = title->alpha, captionAlpha = caption->alpha;
    eng().advance(5000);
    EXPECT_EQ(title->alpha, titleAlpha);
    EXPECT_EQ(caption->alpha, captionAlpha);
    auto left = stageAll();
    for (const char* d : {"image:images/gameoverback.png", "image:images/namebrighter.png",
                          "image:images/lite.png", "image:images/gameover.png", "particles",
                          "button:button_5", "button:button_6", "button:button_7"})
      EXPECT_EQ(left.count(d), 0u) << d;
  }
}

TEST_F(GameOverTest, AdvertBreakLeadsToTheCountdownOrTheMenuAsTheButtonSays) {
  tap(screen().myButton6);  // home
  eng().advance(9999);
  EXPECT_FALSE(menuUp());
  eng().advance(1);
  EXPECT_TRUE(menuUp());

  // Home on one screen, play again on a later one: each build clears the flag.
  menuToCountdown();
  eng().advance(3500);
  endGameToGameOver();
  EXPECT_FALSE(g().flow.returnToMenu);
  tap(screen().myButton5);
  eng().advance(10000);
  EXPECT_TRUE(countdownUp());
  EXPECT_FALSE(menuUp());
}

TEST_F(GameOverTest, ExitButtonOpensThePromptOnTouchDownAndTheScreenStaysUp) {
  at(800);
  size_t mark = callMark();
  eng().touch(engine::TouchPhase::Began, 1, 176, 288);
  EXPECT_TRUE(eng().native().alertOpen());
  EXPECT_TRUE(soundCalls(mark).empty());
  eng().touch(engine::TouchPhase::Ended, 1, 176, 288);

  // Behind the prompt the screen keeps its effect and its blink.
  at(1150);
  EXPECT_TRUE(gameOverUp());
  EXPECT_TRUE(screen().effect.exists());
  EXPECT_NEAR(screen().caption->alpha, 0.5, 0.06);
  ASSERT_TRUE(eng().native().answerAlert(2));  // "Cancel"
  EXPECT_FALSE(eng().native().alertOpen());

  tap(screen().myButton5);
  EXPECT_FALSE(gameOverUp());
}

}  // namespace
}  // namespace shell_test
