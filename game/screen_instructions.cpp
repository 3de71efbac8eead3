#include "game/screen_instructions.h"

#include "game/channel_plan.h"
#include "engine/display_types.h"
#include "engine/image_button.h"
#include "game/game.h"
#include "game/screen_common.h"
#include "game/screen_flow.h"
#include "game/shell.h"

namespace game {

namespace {
constexpr ScreenButton kPlayButton{
    185, 210, 100, 100, "images/button-up.png", "images/button-down.png", "button_3"};
constexpr ScreenButton kHomeButton{
    280, 272, 32, 32, "images/home-button.png", "images/home-button-down.png", "button_4"};

// The keys, in small print in the gaps of the controls panel: above the slider, above the
// thrust and fire icons, and beside the play button.
struct KeyHint {
  double x, y;
  const char* text;
};
constexpr KeyHint kKeyHints[] = {
    {82, 192, "ARROWS  OR  A D"}, {356, 192, "UP  OR  W"},         {430, 192, "SPACE"},
    {156, 312, "ENTER  PLAY"},    {430, 312, "P  OR  ESC  PAUSE"},
};
constexpr double kKeyHintSize = 9;

void addKeyHints(Game& g) {
  auto& eng = g.eng();
  auto& s = g.shell.instructions;
  if (!eng.devices().keyboard) return;
  for (const auto& h : kKeyHints) {
    auto text = eng.addText(eng.stage(), h.text, h.x, h.y, "ui-regular", kKeyHintSize);
    text->setFillColor({150, 220, 255, 255});
    s.keyHints.push_back(text);
  }
}

std::shared_ptr<engine::Sprite> playingSprite(Game& g, const char* key, double x, double y) {
  auto sprite = g.gameSprites.make(g.eng(), g.eng().stage(), key);
  if (!sprite) return nullptr;
  sprite->setPosition(x, y);
  sprite->play();
  return sprite;
}

// Everything the screen made, in the order it goes.
void leaveInstructions(Game& g) {
  auto& s = g.shell.instructions;
  removeAndForget(s.meteor);
  removeAndForget(s.large);
  removeAndForget(s.energyBall);
  removeAndForget(s.myButton3);
  removeAndForget(s.myButton4);
  removeAndForget(s.buttonGroup);
  for (auto& hint : s.keyHints) removeAndForget(hint);
  removeAndForget(s.background);
  s = {};
}
}  // namespace

void instruction(Game& g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();
  auto& s = g.shell.instructions;
  s = {};

  s.background =
      eng.addNaturalImage(stage, "images/instruction-3d-dimmed2.png", kCentreX, kCentreY);
  s.energyBall = playingSprite(g, "energyBall", 400, 60);
  if (s.energyBall) s.energyBall->scale(1.5, 1.5);
  s.meteor = playingSprite(g, "meteors", 110, 60);
  s.large = playingSprite(g, "large", 240, 80);
  addKeyHints(g);

  s.buttonGroup = eng.addGroup(stage);
  s.myButton3 =
      makeScreenButton(eng, *s.buttonGroup, kPlayButton,
                       [&g](const engine::ButtonEvent& e) { return playButtonEvent(g, e); });
  s.myButton4 =
      makeScreenButton(eng, *s.buttonGroup, kHomeButton,
                       [&g](const engine::ButtonEvent& e) { return homeButtonEvent(g, e); });
}

bool playButtonEvent(Game& g, const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return true;
  playCue(g, Cue::CountdownBeep);
  leaveInstructions(g);
  moveOn(g, Screen::Instructions, Cause::Play);
  return true;
}

bool homeButtonEvent(Game& g, const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return true;
  playCue(g, Cue::ButtonClick);
  leaveInstructions(g);
  moveOn(g, Screen::Instructions, Cause::Home);
  return true;
}

}  // namespace game
