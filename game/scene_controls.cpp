#include "game/scene_controls.h"

#include "game/content_frame.h"
#include "game/firing.h"
#include "game/game.h"
#include "game/scene.h"
#include "game/ship.h"
#include "kit/icon_counter.h"
#include "kit/push_button.h"
#include "kit/slide_control.h"

namespace game {

namespace {
constexpr double kButtonSize = 70;
constexpr double kButtonAlpha = 0.3;
// Thrust and fire are drawn edge to edge; each takes touches only up to a few units short of
// that edge, so a thumb on the seam presses neither rather than both or the wrong one.
constexpr double kSeamGap = 3;
}  // namespace

void createControls(GameScene& scene) {
  auto& eng = scene.game.eng();
  auto& layer = *scene.interfaces;

  scene.slider = kit::newSlideControl(eng, layer,
                                      {.x = 60,
                                       .y = 280,
                                       .width = 100,
                                       .height = 50,
                                       .deadZoneWidth = 30,
                                       .knobWidth = 10,
                                       .eventName = "myHorizSnapEvent",
                                       .frameImage = "images/interface/slider-frame.png",
                                       .knobImage = "images/interface/slider-knob.png"});
  scene.slider->setTag("myName", "slider");

  // The kit's push button calls its release callback wherever the touch ends, so thrust and
  // auto-fire always stop when the finger that holds them is lifted.
  scene.thrustButton = kit::newPushButton(
      eng, layer,
      {.upImage = "images/interface/buttonA.png",
       .downImage = "images/interface/buttonAOver.png",
       .x = kContentWidth - 110,
       .y = kContentHeight - 40,
       .width = kButtonSize,
       .height = kButtonSize,
       .alpha = kButtonAlpha,
       .onPress = [&scene](const engine::TouchEvent& e) { startThrust(scene, e); },
       .onRelease =
           [&scene](const engine::TouchEvent& e) {
             // Thrust goes on while another finger, key or pad button still holds it.
             if (!scene.thrustButton->held()) stopThrust(scene, e);
           }});
  scene.thrustButton->setTag("myName", "thrustButton");

  scene.fireButton = kit::newPushButton(
      eng, layer,
      {.upImage = "images/interface/buttonB.png",
       .downImage = "images/interface/buttonBOver.png",
       .x = kContentWidth - 40,
       .y = kContentHeight - 40,
       .width = kButtonSize,
       .height = kButtonSize,
       .alpha = kButtonAlpha,
       .onPress = [&scene](const engine::TouchEvent& e) { startFiring(scene, e); },
       .onRelease = [&scene](const engine::TouchEvent& e) { stopFiring(scene, e); }});
  scene.fireButton->setTag("myName", "fireButton");
  keepThrustAndFireApart(scene);
}

void keepThrustAndFireApart(GameScene& scene) {
  if (!scene.thrustButton || !scene.fireButton) return;
  auto& thrust = *scene.thrustButton;
  auto& fire = *scene.fireButton;
  thrust.hitMargins = {};
  fire.hitMargins = {};
  // Side by side on one line, whichever is left: the facing edges are trimmed.
  if (thrust.y != fire.y || thrust.x == fire.x) return;
  auto& left = thrust.x < fire.x ? thrust : fire;
  auto& right = thrust.x < fire.x ? fire : thrust;
  left.hitMargins.right = -kSeamGap;
  right.hitMargins.left = -kSeamGap;
}

void createLivesCounter(GameScene& scene) {
  Game& g = scene.game;
  scene.livesCounter = kit::newIconCounter(g.eng(), *scene.interfaces,
                                           {.file = "images/ship.png",
                                            .x = 90,
                                            .y = 20,
                                            .iconWidth = 20,
                                            .iconHeight = 23,
                                            .spacing = 20,
                                            .icons = 8,
                                            .value = 0});
  scene.livesCounter->setTag("myName", "livesCounter");
  scene.livesCounter->set(g.settings.startingLives);
}

}  // namespace game
