#include "game/screen_menu.h"

#include "engine/audio.h"
#include "game/channel_plan.h"
#include "game/game.h"
#include "game/screen_common.h"
#include "game/settings_panel.h"

namespace game {

namespace {
// The music toggle and the gear stand 8 units apart between the play button and the right:
// the toggle's touch area takes all 8, the gear's starts a unit further and grows right, so both
// are 40 units wide and never overlap.
constexpr engine::HitMargins kGearGrowth{-1, 0, kSmallButtonGrowth + 1, kSmallButtonGrowth};
constexpr ScreenButton kPlayButton{
    185, 210, 100, 100, "images/button-up.png", "images/button-down.png", "button_1"};
constexpr ScreenButton kMusicToggle{
    280, 272, 32, 32, "images/music-up.png", "images/music-down.png", "PlayAudio", kGrowRightDown};
// Left of the play button, as the music toggle stands right of it (the right side keeps room
// for more small buttons beside the toggle).
constexpr ScreenButton kScoresButton{
    160,      272,          32, 32, "images/trophy-button.png", "images/trophy-button-down.png",
    "scores", kGrowLeftDown};
// Right of the music toggle, a toggle's width apart; the other side of the toggle is the play
// button's, and the row goes on to the right for whatever else the menu offers.
constexpr ScreenButton kSettingsButton{
    320, 272, 32, 32, "images/gear-up.png", "images/gear-down.png", "settings", kGearGrowth};
}  // namespace

MenuScreen::MenuScreen(Game& g) : focus(g), g_(g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();

  // The menu music: refused (and so going on as it was) on every build after the first.
  playCue(g, Cue::MenuMusic);

  background = eng.addNaturalImage(stage, "images/background-free.png", kCentreX, kCentreY);
  title = placeImageRect(eng, stage, "images/namebrighter.png", 476, 134, kCentreX, 100);
  titleFade = eng.transition().from(title, {.values = {.alpha = 0}, .time = 1500});
  effect.makeAndStart(g);
  badge = placeImageRect(eng, stage, "images/lite.png", 122, 66, kCentreX + 160, 200);

  buttonGroup = eng.addGroup(stage);
  myButton = makeScreenButton(eng, *buttonGroup, kPlayButton,
                              [this](const engine::ButtonEvent& e) { origButtonEvent(e); });
  playButton = makeScreenButton(eng, *buttonGroup, kMusicToggle,
                                [this](const engine::ButtonEvent& e) { manageSoundEvents(e); });
  scoresButton = makeScreenButton(eng, *buttonGroup, kScoresButton,
                                  [this](const engine::ButtonEvent& e) { scoresButtonEvent(e); });
  settingsButton = makeScreenButton(eng, *buttonGroup, kSettingsButton,
                                    [this](const engine::ButtonEvent& e) { openSettingsEvent(e); });
  demo = std::make_unique<MenuDemo>(g);
  focus.add(myButton);
  focus.add(playButton);
  focus.add(settingsButton);
  focus.add(scoresButton);
}

void MenuScreen::openSettingsEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::ButtonClick);
  openSettings(g_);
}

void MenuScreen::origButtonEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::ButtonClick);
  g_.flow.moveOn(Screen::Menu, Cause::Play);
}

void MenuScreen::scoresButtonEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::ButtonClick);
  g_.flow.moveOn(Screen::Menu, Cause::Scores);
}

void MenuScreen::manageSoundEvents(const engine::ButtonEvent& event) {
  if (event.phase == engine::ButtonPhase::Began) return;
  toggle = 1 - toggle;
  if (!g_.settings.soundEnabled) return;

  auto& audio = g_.eng().audio();
  playCue(g_, Cue::ButtonClick);
  if (toggle == 1) {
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
}

std::unique_ptr<ShownScreen> mainMenu(Game& g) { return std::make_unique<MenuScreen>(g); }

}  // namespace game
