#include "game/screen_game_over.h"

#include "game/channel_plan.h"
#include "engine/audio.h"
#include "engine/display_types.h"
#include "engine/image_button.h"
#include "game/advert_break.h"
#include "game/game.h"
#include "game/rate_prompt.h"
#include "game/score.h"
#include "game/screen_common.h"
#include "game/screen_flow.h"
#include "game/shell.h"
#include "game/spawns.h"

namespace game {

namespace {
constexpr ScreenButton kPlayAgainButton{
    185, 210, 100, 100, "images/button-up.png", "images/button-down.png", "button_5"};
constexpr ScreenButton kHomeButton{
    280, 272, 32, 32, "images/home-button.png", "images/home-button-down.png", "button_6"};
constexpr ScreenButton kExitButton{
    160, 272, 32, 32, "images/exit-buttons.png", "images/exit-button-down.png", "button_7"};

// The score panel stands left of the play and exit buttons, below the caption's line: the
// title, badge, caption and buttons keep their places.
constexpr double kPanelX = 88;
constexpr const char* kNumberFont = "fonts/Oxanium-Bold.ttf";

void addScorePanel(Game& g) {
  auto& eng = g.eng();
  auto& s = g.shell.gameOver;
  const auto& scene = g.scene;
  const double score = scene.currentScore.value_or(0);
  const double best = scene.highScore.value_or(score);
  s.scorePanel = eng.addGroup(eng.stage());
  s.scorePanel->setTag("myName", "scorePanel");
  auto caption = eng.addText(*s.scorePanel, "SCORE", kPanelX, 222, "space age", 10);
  caption->setFillColor({191, 230, 255, 255});
  auto number = eng.addText(*s.scorePanel, scoreText(score), kPanelX, 243, kNumberFont, 26);
  number->setFillColor({255, 226, 140, 255});
  number->setTag("myName", "finalScore");
  if (score > scene.bestBeforeGame) {
    auto badge = placeImageRect(eng, *s.scorePanel, "images/newbest.png", 118, 34, kPanelX, 270);
    badge->setTag("myName", "newBest");
  } else {
    auto line =
        eng.addText(*s.scorePanel, "BEST " + scoreText(best), kPanelX, 268, kNumberFont, 12);
    line->setFillColor({191, 230, 255, 255});
    line->setTag("myName", "bestScore");
  }
}

// One fade of the caption from fully transparent; each one that completes starts the next.
// A removed caption ends its fade without completing it, which ends the blink.
void blinkOnce(Game& g, std::weak_ptr<engine::Image> caption) {
  auto c = caption.lock();
  if (!c || !c->alive()) return;
  g.shell.gameOver.blinkFade = g.eng().transition().from(
      c, {.values = {.alpha = 0}, .time = kBlinkFadeMs, .onComplete = [&g, caption] {
            blinkOnce(g, caption);
          }});
}

// Everything the screen made, in the order it goes; emptying its locals ends its timer and
// its fades.
void leaveGameOver(Game& g) {
  auto& s = g.shell.gameOver;
  removeAndForget(s.myButton5);
  removeAndForget(s.myButton6);
  removeAndForget(s.myButton7);
  removeAndForget(s.buttonGroup);
  removeAndForget(s.scorePanel);
  removeAndForget(s.title);
  removeAndForget(s.badge);
  removeAndForget(s.background);
  removeAndForget(s.caption);
  s.effect.stopAndDestroy();
  s = {};
}
}  // namespace

void gameOverScreen(Game& g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();
  auto& s = g.shell.gameOver;
  s = {};

  g.shell.returnToMenu = false;
  s.background = eng.addNaturalImage(stage, "images/gameoverback.png", kCentreX, kCentreY);

  // Back to the menu music, whether or not sound is on (an empty channel ignores both).
  eng.audio().pause(channel::kGameMusic);
  eng.audio().resume(channel::kMenuMusic);

  s.title = placeImageRect(eng, stage, "images/namebrighter.png", 476, 134, kCentreX, 80);
  s.titleFade = eng.transition().from(s.title, {.values = {.alpha = 0}, .time = 3000});
  s.badge = placeImageRect(eng, stage, "images/lite.png", 122, 66, kCentreX + 160, 170);
  s.effect.makeAndStart(g);

  s.caption = eng.addNaturalImage(stage, "images/gameover.png", kCentreX, kCentreY + 25);
  s.captionFade = eng.transition().from(s.caption, {.values = {.alpha = 0}, .time = 500});
  std::weak_ptr<engine::Image> caption = s.caption;
  s.blinkTimer = eng.timer().after(kBlinkDelayMs, [&g, caption] { blinkOnce(g, caption); });

  s.buttonGroup = eng.addGroup(stage);
  s.myButton5 =
      makeScreenButton(eng, *s.buttonGroup, kPlayAgainButton,
                       [&g](const engine::ButtonEvent& e) { return playButtonEvent1(g, e); });
  s.myButton6 =
      makeScreenButton(eng, *s.buttonGroup, kHomeButton,
                       [&g](const engine::ButtonEvent& e) { return homeButtonEvent1(g, e); });
  s.myButton7 =
      makeScreenButton(eng, *s.buttonGroup, kExitButton,
                       [&g](const engine::ButtonEvent& e) { return exitButtonEvent(g, e); });
  addScorePanel(g);
}

bool playButtonEvent1(Game& g, const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return true;
  playCue(g, Cue::CountdownBeep);
  leaveGameOver(g);
  resetAsteroidSpawner(g);
  moveOn(g, Screen::GameOver, Cause::Play);
  return true;
}

bool homeButtonEvent1(Game& g, const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return true;
  playCue(g, Cue::ButtonClick);
  leaveGameOver(g);
  resetAsteroidSpawner(g);
  g.shell.returnToMenu = true;
  moveOn(g, Screen::GameOver, Cause::Home);
  return true;
}

}  // namespace game
