#include "game/screen_instructions.h"

#include "game/channel_plan.h"
#include "game/game.h"
#include "game/screen_common.h"

namespace game {

namespace {
constexpr ScreenButton kPlayButton{
    185, 210, 100, 100, "images/button-up.png", "images/button-down.png", "button_3"};
constexpr ScreenButton kHomeButton{
    280,        272,           32, 32, "images/home-button.png", "images/home-button-down.png",
    "button_4", kGrowRightDown};

// The keys, in small print in the gaps of the controls panel: above the slider, above the
// thrust and fire icons, and beside the play button.
struct KeyHint {
  double x, y;
  const char* text;
};
constexpr KeyHint kKeyHints[] = {
    {82, 192, "ARROWS  OR  A / D"}, {356, 192, "UP  OR  W"},         {430, 192, "SPACE"},
    {154, 302, "ENTER  PLAY"},      {398, 302, "P  OR  ESC  PAUSE"}, {430, 181, "RIGHT  CLICK"},
};
constexpr double kKeyHintSize = 9;

std::shared_ptr<engine::Sprite> playingSprite(Game& g, const char* key, double x, double y) {
  auto sprite = g.gameSprites.make(g.eng(), g.eng().stage(), key);
  if (!sprite) return nullptr;
  sprite->setPosition(x, y);
  sprite->play();
  return sprite;
}
}  // namespace

InstructionsScreen::InstructionsScreen(Game& g) : g_(g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();

  background = eng.addNaturalImage(stage, "images/instruction-3d-dimmed2.png", kCentreX, kCentreY);
  energyBall = playingSprite(g, "energyBall", 400, 60);
  if (energyBall) energyBall->scale(1.5, 1.5);
  meteor = playingSprite(g, "meteors", 110, 60);
  large = playingSprite(g, "large", 240, 80);
  addKeyHints();

  buttonGroup = eng.addGroup(stage);
  myButton3 = makeScreenButton(eng, *buttonGroup, kPlayButton,
                               [this](const engine::ButtonEvent& e) { playButtonEvent(e); });
  myButton4 = makeScreenButton(eng, *buttonGroup, kHomeButton,
                               [this](const engine::ButtonEvent& e) { homeButtonEvent(e); });
}

void InstructionsScreen::addKeyHints() {
  auto& eng = g_.eng();
  if (!eng.devices().keyboard) return;
  for (const auto& h : kKeyHints) {
    auto text = eng.addText(eng.stage(), h.text, h.x, h.y, "ui-regular", kKeyHintSize);
    text->setFillColor({150, 220, 255, 255});
    keyHints.emplace_back(text);
  }
}

void InstructionsScreen::playButtonEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::CountdownBeep);
  g_.flow.moveOn(Screen::Instructions, Cause::Play);
}

void InstructionsScreen::homeButtonEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::ButtonClick);
  g_.flow.moveOn(Screen::Instructions, Cause::Home);
}

std::unique_ptr<ShownScreen> instruction(Game& g) {
  return std::make_unique<InstructionsScreen>(g);
}

}  // namespace game
