#include "game/screen_countdown.h"

#include "game/channel_plan.h"
#include "engine/audio.h"
#include "engine/display_types.h"
#include "game/game.h"
#include "game/score.h"
#include "game/screen_common.h"
#include "game/screen_flow.h"
#include "game/shell.h"

namespace game {

namespace {

void showNumber(const std::weak_ptr<engine::Text>& text, const char* value) {
  if (auto t = text.lock(); t && t->alive()) t->setText(value);
}

// "Play!": the last beep, then the game music from its beginning over the paused menu music.
void countdownPlay(Game& g, const std::weak_ptr<engine::Text>& text) {
  showNumber(text, "Play!");
  if (!g.settings.soundEnabled) return;
  auto& audio = g.eng().audio();
  playCue(g, Cue::CountdownBeep);
  audio.stop(channel::kGameMusic);
  playCue(g, Cue::GameMusic);
  audio.pause(channel::kMenuMusic);
}

}  // namespace

void runGame(Game& g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();
  auto& c = g.shell.countdown;
  c = {};

  loadSavedRecord(g);
  eng.audio().resume(channel::kMenuMusic);

  // The portrait backdrop turned on its side to cover the landscape area (570 x 380).
  c.background = placeImageRect(eng, stage, "images/background1.png", 380, 570, kCentreX, kCentreY);
  c.background->rotation = -90;
  c.text = eng.addText(stage, "3", kCentreX, kCentreY, "space age", 60);

  // The timers hold the countdown's objects weakly; the countdown cannot be interrupted, so
  // they always find them, but they never keep a removed object alive.
  std::weak_ptr<engine::Text> text = c.text;
  std::weak_ptr<engine::Image> background = c.background;
  auto& timer = eng.timer();
  c.timers[0] = timer.after(kCountdownTwoMs, [&g, text] {
    showNumber(text, "2");
    playCue(g, Cue::CountdownBeep);
  });
  c.timers[1] = timer.after(kCountdownOneMs, [&g, text] {
    showNumber(text, "1");
    playCue(g, Cue::CountdownBeep);
  });
  c.timers[2] = timer.after(kCountdownPlayMs, [&g, text] { countdownPlay(g, text); });
  c.timers[3] = timer.after(kCountdownEndMs, [text] {
    if (auto t = text.lock()) t->removeSelf();
  });
  c.timers[4] = timer.after(kCountdownEndMs, [&g, background] {
    if (auto b = background.lock()) b->removeSelf();
    g.shell.countdown = {};
    moveOn(g, Screen::Countdown, Cause::CountdownOver);
  });
}

}  // namespace game
