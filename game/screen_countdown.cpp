/*
 * Shows the countdown and leads into the game scene. The constructor does all the setup: it loads
 * the record, resumes the menu music, shows "3" and arms five timers that carry the rest. The last
 * timer asks the flow to move on, which destroys this screen.
 */
#include "game/screen_countdown.h"

#include "engine/audio.h"
#include "game/channel_plan.h"
#include "game/game.h"
#include "game/score.h"
#include "game/screen_common.h"

namespace game {

CountdownScreen::CountdownScreen(Game& g) : g_(g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();

  loadSavedRecord(g);
  eng.audio().resume(channel::kMenuMusic);

  // The portrait backdrop turned on its side to cover the landscape area (570 x 380).
  background = placeImageRect(eng, stage, "images/background1.png", 380, 570, kCentreX, kCentreY);
  background->rotation = -90;
  text = eng.addText(stage, "3", kCentreX, kCentreY, "space age", 60);

  auto& timer = eng.timer();
  // The callbacks capture this, so the timers are held as members and must not outlive the screen.
  timers[0] = timer.after(kCountdownTwoMs, [this] {
    showNumber("2");
    playCue(g_, Cue::CountdownBeep);
  });
  timers[1] = timer.after(kCountdownOneMs, [this] {
    showNumber("1");
    playCue(g_, Cue::CountdownBeep);
  });
  timers[2] = timer.after(kCountdownPlayMs, [this] { countdownPlay(); });
  timers[3] = timer.after(kCountdownEndMs, [this] { text.reset(); });
  // Nothing may follow moveOn in this callback, since the screen is gone when it returns.
  timers[4] = timer.after(kCountdownEndMs,
                          [this] { g_.flow.moveOn(Screen::Countdown, Cause::CountdownOver); });
}

void CountdownScreen::showNumber(const char* value) {
  // The text may already have been reset, or its object may no longer be alive.
  if (text && text->alive()) text->setText(value);
}

// "Play!": the last beep, then the game music from its beginning over the paused menu music.
void CountdownScreen::countdownPlay() {
  showNumber("Play!");
  // With sound off only the text changes and both music channels are left as they are.
  if (!g_.settings.soundEnabled) return;
  auto& audio = g_.eng().audio();
  playCue(g_, Cue::CountdownBeep);
  audio.stop(channel::kGameMusic);
  playCue(g_, Cue::GameMusic);
  audio.pause(channel::kMenuMusic);
}

std::unique_ptr<ShownScreen> runGame(Game& g) { return std::make_unique<CountdownScreen>(g); }

}  // namespace game
