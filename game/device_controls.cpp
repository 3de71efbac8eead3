#include "game/device_controls.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/image_button.h"
#include "engine/native_services.h"
#include "game/game.h"
#include "game/scene.h"
#include "game/scene_pause.h"
#include "game/screen_game_over.h"
#include "game/settings_panel.h"
#include "kit/push_button.h"
#include "kit/slide_control.h"

namespace game {

namespace {

using engine::DeviceEvent;
using engine::Key;
using engine::PadButton;

// Touch ids of the keyboard's and the pad's sources: negative, so never a finger's.
enum Source : int64_t {
  kKeySteer = -1,
  kPadSteer = -2,
  kKeyThrust = -3,
  kPadThrust = -4,
  kKeyFire = -5,
  kPadFire = -6,
  kKeyMainButton = -7,
  kKeyMusic = -8,
  kPadMainButton = -9,
  kMouseFire = -10,
};

// A stick this close to the middle is at rest: it lets go of the slider.
constexpr double kStickRest = 0.15;
// A held steering key's turn grows every frame until it is full.
constexpr double kRampStepMs = 1000.0 / 60;

// The screens' main buttons (play, play again) and the menu's music toggle.
constexpr const char* kMainButtons[] = {"button_1", "button_3", "button_5"};
constexpr const char* kMusicToggle = "PlayAudio";

// The open scene's controls; none while another screen is up.
std::shared_ptr<kit::PushButton> thrustButton(Game& g) {
  auto* scene = g.scene();
  return scene ? scene->thrustButton : nullptr;
}
std::shared_ptr<kit::PushButton> fireButton(Game& g) {
  auto* scene = g.scene();
  return scene ? scene->fireButton : nullptr;
}
std::shared_ptr<kit::SlideControl> slider(Game& g) {
  auto* scene = g.scene();
  return scene ? scene->slider : nullptr;
}

bool sceneControlsUp(Game& g) { return slider(g) != nullptr; }

// Presses are for a running scene only; releases always go through.
bool mayPress(Game& g) { return sceneControlsUp(g) && !g.eng().paused(); }

void release(Game& g, int64_t source) {
  auto& held = g.devices.held;
  auto it = held.find(source);
  if (it == held.end()) return;
  auto object = it->second.lock();
  held.erase(it);
  if (!object || !object->alive()) return;
  if (auto* slider = dynamic_cast<kit::SlideControl*>(object.get()))
    slider->steerFrom(source, std::nullopt);
  else
    g.eng().input().pressCentre(*object, source, false);
}

// Holds the button with the source while `down`, lets go when not.
void holdButton(Game& g, int64_t source, const std::shared_ptr<kit::PushButton>& button,
                bool down) {
  if (!down) return release(g, source);
  if (g.devices.held.count(source) || !button || !mayPress(g)) return;
  g.devices.held[source] = button;
  g.eng().input().pressCentre(*button, source, true);
}

void steer(Game& g, int64_t source, std::optional<double> deflection) {
  if (!deflection) return release(g, source);
  auto slider = game::slider(g);
  if (!slider || !mayPress(g)) return;
  auto& held = g.devices.held;
  if (held.count(source) && held[source].lock() != slider) release(g, source);
  held[source] = slider;
  slider->steerFrom(source, deflection);
}

// Which way the held steering keys turn: the latest one wins.
std::optional<double> keyboardSteer(Game& g) {
  if (g.devices.steerKeys.empty()) return std::nullopt;
  Key k = g.devices.steerKeys.back();
  return k == Key::Left || k == Key::A ? -1.0 : 1.0;
}

// The stick, proportional; nullopt at rest.
std::optional<double> stickSteer(Game& g) {
  double x = g.eng().devices().padAxisValue();
  if (std::fabs(x) < kStickRest) return std::nullopt;
  return x;
}

// Where a ramp stands now: the deflection (-1..1) a finger would have at that share of the
// full turn, just past the slider's dead zone at first.
double rampDeflection(Game& g, const DeviceControlState::SteerRamp& ramp) {
  const auto& o = slider(g)->options();
  const double deadShare = o.width > 0 ? o.deadZoneWidth / o.width : 0;
  const double turn = keyTurnShare(g.eng().now() - ramp.since);
  return ramp.sign * (deadShare + (1 - deadShare) * turn);
}

// Steers `source` by a key-like direction (or lets go with none): the same direction held
// keeps its ramp, a new one starts again from the small turn.
void rampSteer(Game& g, int64_t source, DeviceControlState::SteerRamp& ramp,
               std::optional<double> sign) {
  if (!sign || !slider(g) || !mayPress(g)) {
    ramp = {};
    steer(g, source, std::nullopt);
    return;
  }
  if (ramp.sign != *sign) {
    ramp.sign = *sign;
    ramp.since = g.eng().now();
    ramp.timer = g.eng().timer().every(kRampStepMs, [&g, source, &ramp] {
      if (!slider(g)) return;
      steer(g, source, rampDeflection(g, ramp));
      // At the full turn the slider stays where it is; nothing more to move.
      if (keyTurnShare(g.eng().now() - ramp.since) >= 1) ramp.timer.release().cancel();
    });
  }
  steer(g, source, rampDeflection(g, ramp));
}

void steerByKeys(Game& g) { rampSteer(g, kKeySteer, g.devices.keyRamp, keyboardSteer(g)); }

// The pad's buttons ramp like keys; without them the stick steers as it stands.
void steerByPad(Game& g) {
  if (!g.devices.steerPad.empty()) {
    double sign = g.devices.steerPad.back() == PadButton::DpLeft ? -1 : 1;
    rampSteer(g, kPadSteer, g.devices.padRamp, sign);
    return;
  }
  g.devices.padRamp = {};
  steer(g, kPadSteer, stickSteer(g));
}

template <class T>
void track(std::vector<T>& held, T item, bool down) {
  held.erase(std::remove(held.begin(), held.end(), item), held.end());
  if (down) held.push_back(item);
}

// The visible image button with the id, anywhere in the tree.
std::shared_ptr<engine::ImageButton> findButton(engine::DisplayObject& node, const char* id) {
  if (!node.isVisible || !node.alive()) return nullptr;
  if (auto* b = dynamic_cast<engine::ImageButton*>(&node); b && b->id() == id)
    return std::static_pointer_cast<engine::ImageButton>(b->shared_from_this());
  if (auto* group = dynamic_cast<engine::Group*>(&node))
    for (auto& child : group->children())
      if (auto found = findButton(*child, id)) return found;
  return nullptr;
}

// Presses the screen button while the key is down and releases it (its action) when it
// comes up; nothing while an alert is open.
void pressScreenButton(Game& g, int64_t source, bool down, std::initializer_list<const char*> ids) {
  if (!down) return release(g, source);
  if (g.devices.held.count(source) || g.eng().native().alertOpen()) return;
  for (const char* id : ids)
    if (auto button = findButton(g.eng().stage(), id)) {
      g.devices.held[source] = button;
      g.eng().input().pressCentre(*button, source, true);
      return;
    }
}

void pressMainButton(Game& g, int64_t source, bool down) {
  pressScreenButton(g, source, down, {kMainButtons[0], kMainButtons[1], kMainButtons[2]});
}

bool onKey(Game& g, Key key, bool down) {
  auto& d = g.devices;
  switch (key) {
    case Key::Left:
    case Key::A:
    case Key::Right:
    case Key::D:
      track(d.steerKeys, key, down);
      steerByKeys(g);
      return true;
    case Key::Up:
    case Key::W: {
      auto& keys = g.eng().devices();
      holdButton(g, kKeyThrust, thrustButton(g), keys.keyDown(Key::Up) || keys.keyDown(Key::W));
      return true;
    }
    case Key::Space:
      holdButton(g, kKeyFire, fireButton(g), down);
      return true;
    case Key::MouseRight:
      holdButton(g, kMouseFire, fireButton(g), down);
      return true;
    case Key::P:
    case Key::Escape:
      if (down) togglePause(g);
      return true;
    case Key::M:
      pressScreenButton(g, kKeyMusic, down, {kMusicToggle});
      return true;
    case Key::Return:
      // In the scene it goes on from the pause; elsewhere it presses the main button.
      if (!down)
        release(g, kKeyMainButton);
      else if (sceneControlsUp(g))
        resumeGame(g);
      else
        pressMainButton(g, kKeyMainButton, true);
      return true;
    case Key::F11:
      return false;
  }
  return false;
}

bool onPadButton(Game& g, PadButton button, bool down) {
  auto& pad = g.eng().devices();
  switch (button) {
    case PadButton::DpLeft:
    case PadButton::DpRight:
      track(g.devices.steerPad, button, down);
      steerByPad(g);
      return true;
    case PadButton::B:
    case PadButton::RightTrigger:
      holdButton(g, kPadThrust, thrustButton(g),
                 pad.padButtonDown(PadButton::B) || pad.padButtonDown(PadButton::RightTrigger));
      return true;
    case PadButton::A:
      // Fire in the scene; on the other screens the main button.
      if (!down) {
        release(g, kPadFire);
        release(g, kPadMainButton);
      } else if (sceneControlsUp(g)) {
        holdButton(g, kPadFire, fireButton(g), true);
      } else {
        pressMainButton(g, kPadMainButton, true);
      }
      return true;
    case PadButton::Start:
      if (down) togglePause(g);
      return true;
    case PadButton::DpUp:
    case PadButton::DpDown:
      return false;
  }
  return false;
}

bool onDevice(Game& g, const DeviceEvent& e) {
  // The initials on the game-over screen take the letters, the arrows and the pad first.
  if (auto* over = g.flow.shown<GameOverScreen>(); over && over->initials)
    if (over->initials->onDevice(e)) return true;
  // The settings panel, while it is up, has the keys and the pad to itself.
  if (g.settingsPanel && g.settingsPanel->onDevice(e)) return true;
  switch (e.kind) {
    case DeviceEvent::Kind::Key:
      return onKey(g, e.key, e.down);
    case DeviceEvent::Kind::PadButton:
      return onPadButton(g, e.button, e.down);
    case DeviceEvent::Kind::PadAxis:
      steerByPad(g);
      return true;
    case DeviceEvent::Kind::PadConnected:
    case DeviceEvent::Kind::PadDisconnected:
    case DeviceEvent::Kind::Typed:
      return false;
  }
  return false;
}

}  // namespace

double keyTurnShare(double heldMs) {
  const double u = std::clamp(heldMs / kKeyTurnRampMs, 0.0, 1.0);
  return kKeyTurnStartShare + (1 - kKeyTurnStartShare) * u * u;
}

void connectDeviceControls(Game& g) {
  if (g.devices.listener) return;
  g.devices.listener =
      g.eng().devices().addListener([&g](const DeviceEvent& e) { return onDevice(g, e); });
}

void takeUpHeldControls(Game& g) {
  if (!mayPress(g)) return;
  const auto& in = g.eng().devices();
  g.devices.keyRamp = {};
  g.devices.padRamp = {};
  steerByKeys(g);
  steerByPad(g);
  holdButton(g, kKeyThrust, thrustButton(g), in.keyDown(Key::Up) || in.keyDown(Key::W));
  holdButton(g, kPadThrust, thrustButton(g),
             in.padButtonDown(PadButton::B) || in.padButtonDown(PadButton::RightTrigger));
  holdButton(g, kKeyFire, fireButton(g), in.keyDown(Key::Space));
  holdButton(g, kMouseFire, fireButton(g), in.keyDown(Key::MouseRight));
  holdButton(g, kPadFire, fireButton(g), in.padButtonDown(PadButton::A));
}

void disconnectDeviceControls(Game& g) {
  if (!g.devices.listener) return;
  g.eng().devices().removeListener(g.devices.listener);
  g.devices = {};
}

}  // namespace game
