#include "game/screen_menu.h"

#include "game/channel_plan.h"
#include "engine/audio.h"
#include "engine/display_types.h"
#include "engine/image_button.h"
#include "game/game.h"
#include "game/screen_common.h"
#include "game/screen_flow.h"
#include "game/shell.h"

namespace game {

namespace {
constexpr ScreenButton kPlayButton{
    185, 210, 100, 100, "images/button-up.png", "images/button-down.png", "button_1"};
constexpr ScreenButton kMusicToggle{
    280, 272, 32, 32, "images/music-up.png", "images/music-down.png", "PlayAudio"};
}  // namespace

void mainMenu(Game& g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();
  auto& m = g.shell.menu;
  m = {};

  // The menu music: refused (and so going on as it was) on every build after the first.
  playCue(g, Cue::MenuMusic);

  m.background = eng.addNaturalImage(stage, "images/background-free.png", kCentreX, kCentreY);
  m.title = placeImageRect(eng, stage, "images/namebrighter.png", 476, 134, kCentreX, 100);
  m.titleFade = eng.transition().from(m.title, {.values = {.alpha = 0}, .time = 1500});
  m.effect.makeAndStart(g);
  m.badge = placeImageRect(eng, stage, "images/lite.png", 122, 66, kCentreX + 160, 200);

  m.buttonGroup = eng.addGroup(stage);
  m.myButton =
      makeScreenButton(eng, *m.buttonGroup, kPlayButton,
                       [&g](const engine::ButtonEvent& e) { return origButtonEvent(g, e); });
  m.playButton =
      makeScreenButton(eng, *m.buttonGroup, kMusicToggle,
                       [&g](const engine::ButtonEvent& e) { return manageSoundEvents(g, e); });
  m.toggle = 0;
}

bool origButtonEvent(Game& g, const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return true;
  auto& m = g.shell.menu;
  playCue(g, Cue::ButtonClick);

  removeAndForget(m.background);
  removeAndForget(m.title);
  removeAndForget(m.badge);
  m.effect.stopAndDestroy();
  removeAndForget(m.myButton);
  removeAndForget(m.playButton);
  removeAndForget(m.buttonGroup);
  m = {};

  moveOn(g, Screen::Menu, Cause::Play);
  return true;
}

bool manageSoundEvents(Game& g, const engine::ButtonEvent& event) {
  if (event.phase == engine::ButtonPhase::Began) return true;
  auto& m = g.shell.menu;
  m.toggle = 1 - m.toggle;
  if (!g.settings.soundEnabled) return true;

  auto& audio = g.eng().audio();
  playCue(g, Cue::ButtonClick);
  if (m.toggle == 1) {
    audio.setVolume(0.5, channel::kGameMusic);
    audio.setVolume(1, channel::kMenuMusic);
    audio.resume(channel::kMenuMusic);
    audio.pause(channel::kGameMusic);
  } else {
    audio.pause(channel::kMenuMusic);
    audio.setVolume(0, channel::kMenuMusic);
    audio.pause(channel::kGameMusic);
    audio.setVolume(0, channel::kGameMusic);
  }
  return true;
}

}  // namespace game
