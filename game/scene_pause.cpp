#include "game/scene_pause.h"

#include <string>

#include "game/content_frame.h"
#include "game/device_controls.h"
#include "game/game.h"
#include "game/input_hints.h"
#include "game/recording_player.h"
#include "game/scene.h"
#include "game/settings_panel.h"

namespace game {

namespace {

constexpr double kCountStepMs = 500;  // each of 3, 2, 1
constexpr int kCountFrom = 3;
constexpr double kButtonSize = 22;
// Right of the score label, clear of the labels and the lives on the left.
constexpr double kButtonX = kContentWidth - 18, kButtonY = 20;
// The settings gear of the overlay, under its hint.
constexpr double kGearSize = 32, kGearY = kCentreY + 75;
constexpr double kGearGrowth = (kMinHitSize - kGearSize) / 2;  // a thumb-sized square around it

bool sceneUp(Game& g) { return g.scene() != nullptr; }

// Names the keys after a key, the pad's button after the pad, only the tap after a touch.
// Before any of them, what the device has.
std::string hintText(Game& g) {
  auto& devices = g.eng().devices();
  const auto& b = g.bindings;
  std::string how = "TAP";
  switch (g.focus.lastDevice()) {
    case InputDevice::None:
      if (devices.keyboard)
        how += devices.padConnected() ? ", PRESS " + keyLabel(b.key(Action::Pause)) +
                                            " OR ESC, OR " + padLabel(b.pad(Action::Pause))
                                      : " OR PRESS " + keyLabel(b.key(Action::Pause));
      else if (devices.padConnected())
        how += " OR PRESS " + padLabel(b.pad(Action::Pause));
      break;
    case InputDevice::Keys:
      how += " OR PRESS " + keyLabel(b.key(Action::Pause));
      break;
    case InputDevice::Pad:
      how += " OR PRESS " + padLabel(b.pad(Action::Pause));
      break;
    case InputDevice::Touch:
      break;
  }
  return how + " TO GO ON";
}

void stopCountdown(Game& g) {
  auto& p = g.pause;
  g.eng().appTimer().cancel(p.countdown);
  p.countdown = {};
  p.countLeft = 0;
}

void showPaused(Game& g) {
  auto& eng = g.eng();
  auto& p = g.pause;
  if (!p.overlay) {
    p.overlay = eng.addGroup(eng.stage());
    p.overlay->setTag("myName", "pauseOverlay");
    auto shade = eng.addRect(*p.overlay, kCentreX, kCentreY, kContentWidth, kContentHeight);
    shade->fillColor = {0, 0, 0, 255};
    shade->alpha = 0.55;
    // Every touch stops here; a tap goes on.
    shade->addTouchListener([&g](engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Began) resumeGame(g);
      return true;
    });
    p.title = eng.addText(*p.overlay, "", kCentreX, kCentreY - 20, "space age", 40);
    p.hint = eng.addText(*p.overlay, "", kCentreX, kCentreY + 30, "ui-regular", 16);
    // The gear below the hint opens the settings over the pause; its touch stops there.
    p.settingsButton = eng.addImageButton(
        *p.overlay, {.left = kCentreX - kGearSize / 2,
                     .top = kGearY - kGearSize / 2,
                     .width = kGearSize,
                     .height = kGearSize,
                     .upImage = "images/gear-up.png",
                     .downImage = "images/gear-down.png",
                     .hitMargins = {kGearGrowth, kGearGrowth, kGearGrowth, kGearGrowth},
                     .id = "settings",
                     .onEvent = [&g](const engine::ButtonEvent& e) {
                       if (e.phase == engine::ButtonPhase::Ended && g.pause.countLeft == 0)
                         openSettings(g);
                       return true;
                     }});
  }
  p.settingsButton->isVisible = true;
  p.overlay->toFront();
  p.title->setText("PAUSED");
  p.hint->setText(hintText(g));
  p.hint->isVisible = true;
  if (!p.focus) {
    p.focus = std::make_unique<FocusScope>(g, [&g] { togglePause(g); });
    p.focus->add(p.title, [&g](bool down) {
      if (down) resumeGame(g);
    });
    p.focus->add(p.settingsButton);
    p.hintWatch = g.focus.watch([&g] {
      if (g.pause.hint && g.pause.countLeft == 0) g.pause.hint->setText(hintText(g));
    });
  }
}

// No overlay, no countdown, no hold on the clock.
void endPause(Game& g) {
  auto& p = g.pause;
  stopCountdown(g);
  closeSettings(g);
  p.focus.reset();
  g.focus.unwatch(p.hintWatch);
  p.hintWatch = 0;
  if (p.overlay) p.overlay->removeSelf();
  p.overlay = nullptr;
  p.title = p.hint = nullptr;
  p.settingsButton = nullptr;
  if (g.eng().pauseHeld()) g.eng().setPaused(false);
}

void countdownStep(Game& g) {
  auto& p = g.pause;
  if (--p.countLeft > 0) {
    p.title->setText(std::to_string(p.countLeft));
    g.focus.refresh();
    return;
  }
  p.countdown = {};
  endPause(g);
  takeUpHeldControls(g);  // what was pressed during the pause counts from now
}

}  // namespace

void pauseGame(Game& g) {
  if (!sceneUp(g)) return;
  stopCountdown(g);
  showPaused(g);
  g.eng().setPaused(true);
}

void resumeGame(Game& g) {
  auto& p = g.pause;
  if (!p.overlay || p.countLeft > 0) return;
  p.countLeft = kCountFrom;
  p.title->setText(std::to_string(kCountFrom));
  p.hint->isVisible = false;
  p.settingsButton->isVisible = false;
  g.focus.refresh();
  p.countdown = g.eng().appTimer().every(
      kCountStepMs, [&g] { countdownStep(g); }, kCountFrom);
}

void togglePause(Game& g) {
  if (!sceneUp(g)) return;
  if (g.pause.overlay && g.pause.countLeft == 0)
    resumeGame(g);
  else
    pauseGame(g);
}

void createPauseButton(GameScene& scene) {
  auto& eng = scene.game.eng();
  auto& button = scene.pauseButton;
  button = eng.addImage(*scene.interfaces, "images/interface/pause.png", kButtonSize, kButtonSize);
  button->setTag("myName", "pauseButton");
  button->x = kButtonX;
  button->y = kButtonY;
  // The small pause image takes touches on a thumb-sized square around it.
  constexpr double kGrowth = (kMinHitSize - kButtonSize) / 2;
  button->hitMargins = {kGrowth, kGrowth, kGrowth, kGrowth};
  button->addTouchListener([&scene](engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) pauseGame(scene.game);
    return true;
  });
}

void leavePause(Game& g) { endPause(g); }

void watchInterruptions(Game& g) {
  if (g.pause.appListener) return;
  g.pause.appListener =
      g.eng().runtime().addEventListener("appState", [&g](const engine::RuntimeEvent& e) {
        if (e.number("interrupted") == 0) return;
        // While a recorded game plays, the app's own interruptions are the watch's.
        if (g.player)
          g.player->liveInterruption();
        else
          pauseGame(g);
      });
}

}  // namespace game
