/*
 * Builds the instructions screen: a background picture, playing sprites, small control hints and
 * two buttons. The hints start as pairs of text and place, made from the current bindings by one
 * helper for keys and one for the pad, and addKeyHints() puts the fitting set on the stage. It
 * runs once during construction and again whenever the focus watch calls back, until the
 * destructor ends that watch. Both buttons leave through flow.moveOn, where the Cause tells the
 * flow which way to go.
 */
#include "game/screen_instructions.h"

#include "game/channel_plan.h"
#include "game/game.h"
#include "game/input_hints.h"
#include "game/screen_common.h"

namespace game {

namespace {
constexpr ScreenButton kPlayButton{
    185, 210, 100, 100, "images/button-up.png", "images/button-down.png", "button_3"};
constexpr ScreenButton kHomeButton{
    280, 272, 32, 32, "images/home-button.png", "images/home-button-down.png", "button_4"};

// The controls, in small print in the gaps of the controls panel: above the slider, above the
// thrust and fire icons, beside the play button, and the pause.
struct HintPlace {
  double x, y;
};
// The second fire hint stands 11 units above the first at the same x, so two lines of size 9 stack
// there.
constexpr HintPlace kSteerHint{82, 192}, kThrustHint{356, 192}, kFireHint{430, 192},
    kPlayHint{154, 302}, kPauseHint{398, 302}, kSecondFireHint{430, 181};
constexpr double kHintSize = 9;

struct Hint {
  HintPlace at;
  std::string text;
};

// The keys that play now, with the long-standing second keys while they still count.
std::vector<Hint> keyHintTexts(const ActionBindings& b) {
  using engine::Key;
  // The short word needs both arrows in place; with either one rebound, both labels are spelled
  // out.
  std::string steer = b.key(Action::Left) == Key::Left && b.key(Action::Right) == Key::Right
                          ? "ARROWS"
                          : keyLabel(b.key(Action::Left)) + " / " + keyLabel(b.key(Action::Right));
  // This asks the other way round, from key to action, so the pair is dropped as soon as A or D is
  // given to something else.
  if (b.actionOfKey(Key::A) == Action::Left && b.actionOfKey(Key::D) == Action::Right)
    steer += "  OR  A / D";
  std::string thrust = keyLabel(b.key(Action::Thrust));
  // Without the second test, a player who made W the main thrust key would see it named twice.
  if (b.actionOfKey(Key::W) == Action::Thrust && b.key(Action::Thrust) != Key::W)
    thrust += "  OR  W";
  std::string pause = keyLabel(b.key(Action::Pause));
  if (b.actionOfKey(Key::Escape) == Action::Pause && b.key(Action::Pause) != Key::Escape)
    pause += "  OR  ESC";
  std::vector<Hint> hints{{kSteerHint, steer},
                          {kThrustHint, thrust},
                          {kFireHint, keyLabel(b.key(Action::Fire))},
                          {kPlayHint, "ENTER  PLAY"},
                          {kPauseHint, pause + "  PAUSE"}};
  // The right mouse button gets a line of its own, and only while it fires without being the main
  // fire key.
  if (b.actionOfKey(Key::MouseRight) == Action::Fire && b.key(Action::Fire) != Key::MouseRight)
    hints.push_back({kSecondFireHint, keyLabel(Key::MouseRight)});
  return hints;
}

std::vector<Hint> padHintTexts(const ActionBindings& b) {
  using engine::PadButton;
  std::string steer =
      b.pad(Action::Left) == PadButton::DpLeft && b.pad(Action::Right) == PadButton::DpRight
          ? "D-PAD"
          : padLabel(b.pad(Action::Left)) + " / " + padLabel(b.pad(Action::Right));
  std::string thrust = padLabel(b.pad(Action::Thrust));
  if (b.actionOfPad(PadButton::RightTrigger) == Action::Thrust &&
      b.pad(Action::Thrust) != PadButton::RightTrigger)
    thrust += "  OR  RT";
  // The stick and the A button are fixed text here; the other labels follow the bindings.
  return {{kSteerHint, steer + "  OR  STICK"},
          {kThrustHint, thrust},
          {kFireHint, padLabel(b.pad(Action::Fire))},
          {kPlayHint, "A  PLAY"},
          {kPauseHint, padLabel(b.pad(Action::Pause)) + "  PAUSE"}};
}

// Gives null when no sprite could be made for the key, so callers must test the result before
// using it.
std::shared_ptr<engine::Sprite> playingSprite(Game& g, const char* key, double x, double y) {
  auto sprite = g.gameSprites.make(g.eng(), g.eng().stage(), key);
  if (!sprite) return nullptr;
  sprite->setPosition(x, y);
  sprite->play();
  return sprite;
}
}  // namespace

InstructionsScreen::InstructionsScreen(Game& g) : focus(g, [this] { goHome(); }), g_(g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();

  background = eng.addNaturalImage(stage, "images/instruction-3d-dimmed2.png", kCentreX, kCentreY);
  energyBall = playingSprite(g, "energyBall", 400, 60);
  if (energyBall) energyBall->scale(1.5, 1.5);
  meteor = playingSprite(g, "meteors", 110, 60);
  large = playingSprite(g, "large", 240, 80);
  addKeyHints();
  // The callback holds this screen's pointer, so the watch must not outlive the screen.
  hintWatch = g.focus.watch([this] { addKeyHints(); });

  buttonGroup = eng.addGroup(stage);
  myButton3 = makeScreenButton(eng, *buttonGroup, kPlayButton,
                               [this](const engine::ButtonEvent& e) { playButtonEvent(e); });
  myButton4 = makeScreenButton(eng, *buttonGroup, kHomeButton,
                               [this](const engine::ButtonEvent& e) { homeButtonEvent(e); });
  focus.add(myButton3);
  focus.add(myButton4);
}

void InstructionsScreen::addKeyHints() {
  auto& eng = g_.eng();
  // Emptied before the kind is looked up, so that hints of the former device don't stay listed
  // when there are none to show.
  keyHints.clear();
  const HintKind kind = hintKind(g_);
  if (kind == HintKind::None) return;
  // The chosen helper returns a temporary vector, which the loop keeps alive until it ends.
  // Bindings are read afresh on each call.
  for (const auto& h :
       kind == HintKind::Keys ? keyHintTexts(g_.bindings) : padHintTexts(g_.bindings)) {
    auto text = eng.addText(eng.stage(), h.text, h.at.x, h.at.y, "ui-regular", kHintSize);
    text->setFillColor({150, 220, 255, 255});
    keyHints.emplace_back(text);
  }
}

InstructionsScreen::~InstructionsScreen() { g_.focus.unwatch(hintWatch); }

void InstructionsScreen::playButtonEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::CountdownBeep);
  g_.flow.moveOn(Screen::Instructions, Cause::Play);
}

void InstructionsScreen::homeButtonEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  goHome();
}

// Shared by the home button and the focus scope's way back. It has no phase test, so a button
// handler must filter for "ended" first.
void InstructionsScreen::goHome() {
  playCue(g_, Cue::ButtonClick);
  g_.flow.moveOn(Screen::Instructions, Cause::Home);
}

std::unique_ptr<ShownScreen> instruction(Game& g) {
  return std::make_unique<InstructionsScreen>(g);
}

}  // namespace game
