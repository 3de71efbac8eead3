#include "game/screen_game_over.h"

#include "engine/audio.h"
#include "game/channel_plan.h"
#include "game/game.h"
#include "game/player_settings_file.h"
#include "game/rate_prompt.h"
#include "game/score.h"
#include "game/score_table_file.h"
#include "game/screen_common.h"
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
constexpr const char* kNumberFont = "space age";
// The initials stand on the panel's last line, level with the exit button.
constexpr double kInitialsY = 297;
}  // namespace

GameOverScreen::GameOverScreen(Game& g)
    : focus(g, [this] { homeButtonEvent1({.phase = engine::ButtonPhase::Ended}); }), g_(g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();

  g.flow.returnToMenu = false;
  background = eng.addNaturalImage(stage, "images/gameoverback.png", kCentreX, kCentreY);

  // Back to the menu music, whether or not sound is on (an empty channel ignores both).
  eng.audio().pause(channel::kGameMusic);
  eng.audio().resume(channel::kMenuMusic);

  title = placeImageRect(eng, stage, "images/namebrighter.png", 476, 134, kCentreX, 80);
  titleFade = eng.transition().from(title, {.values = {.alpha = 0}, .time = 3000});
  badge = placeImageRect(eng, stage, "images/lite.png", 122, 66, kCentreX + 160, 170);
  effect.makeAndStart(g);

  caption = eng.addNaturalImage(stage, "images/gameover.png", kCentreX, kCentreY + 25);
  captionFade = eng.transition().from(caption, {.values = {.alpha = 0}, .time = 500});
  blinkTimer = eng.timer().after(kBlinkDelayMs, [this] { blinkOnce(); });

  buttonGroup = eng.addGroup(stage);
  myButton5 = makeScreenButton(eng, *buttonGroup, kPlayAgainButton,
                               [this](const engine::ButtonEvent& e) { playButtonEvent1(e); });
  myButton6 = makeScreenButton(eng, *buttonGroup, kHomeButton,
                               [this](const engine::ButtonEvent& e) { homeButtonEvent1(e); });
  myButton7 = makeScreenButton(eng, *buttonGroup, kExitButton,
                               [this](const engine::ButtonEvent& e) { exitButtonEvent(g_, e); });
  focus.add(myButton5);
  focus.add(myButton6);
  focus.add(myButton7);
  addScorePanel();
}

void GameOverScreen::addScorePanel() {
  auto& eng = g_.eng();
  const auto& record = g_.record;
  const double score = record.currentScore.value_or(0);
  const double best = record.highScore.value_or(score);
  // A game that entered the table shows its initials below the rest, which moves up for them.
  const bool entered = g_.scoreTable.lastEntry.has_value();
  const double lift = entered ? 10 : 0;
  scorePanel = eng.addGroup(eng.stage());
  scorePanel->setTag("myName", "scorePanel");
  auto label = eng.addText(*scorePanel, "SCORE", kPanelX, 222 - lift, "space age", 10);
  label->setFillColor({191, 230, 255, 255});
  auto number = eng.addText(*scorePanel, scoreText(score), kPanelX, 243 - lift, kNumberFont, 26);
  number->setFillColor({255, 226, 140, 255});
  number->setTag("myName", "finalScore");
  if (score > record.bestBeforeGame) {
    auto newBest =
        placeImageRect(eng, *scorePanel, "images/newbest.png", 118, 34, kPanelX, 270 - lift);
    newBest->setTag("myName", "newBest");
  } else {
    auto line =
        eng.addText(*scorePanel, "BEST " + scoreText(best), kPanelX, 268 - lift, kNumberFont, 12);
    line->setFillColor({191, 230, 255, 255});
    line->setTag("myName", "bestScore");
  }
  if (entered) {
    initials = std::make_unique<InitialsEntry>(
        g_, *scorePanel, kPanelX, kInitialsY, g_.scoreTable.lastEntry->initials,
        [this](const std::string& changed) { changeEntryInitials(g_, changed); });
  }
}

GameOverScreen::~GameOverScreen() { g_.scoreTable.lastEntry.reset(); }

// One fade of the caption from fully transparent; each one that completes starts the next.
// The fade ends with the screen, which ends the blink.
void GameOverScreen::blinkOnce() {
  if (!caption || !caption->alive()) return;
  blinkFade = g_.eng().transition().from(caption.ptr(), {.values = {.alpha = 0},
                                                         .time = blinkPassMs(g_, kBlinkFadeMs),
                                                         .onComplete = [this] { blinkOnce(); }});
}

void GameOverScreen::playButtonEvent1(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::CountdownBeep);
  resetAsteroidSpawner(g_);
  g_.flow.moveOn(Screen::GameOver, Cause::Play);
}

void GameOverScreen::homeButtonEvent1(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::ButtonClick);
  resetAsteroidSpawner(g_);
  g_.flow.returnToMenu = true;
  g_.flow.moveOn(Screen::GameOver, Cause::Home);
}

std::unique_ptr<ShownScreen> gameOverScreen(Game& g) { return std::make_unique<GameOverScreen>(g); }

}  // namespace game
