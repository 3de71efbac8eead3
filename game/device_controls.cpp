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
  kKeyMusic = -8,  // -7 and -9 are the focus ring's presses
  kMouseFire = -10,
};

// A stick this close to the middle is at rest: it lets go of the slider.
constexpr double kStickRest = 0.15;
// A held steering key's turn grows every frame until it is full.
constexpr double kRampStepMs = 1000.0 / 60;

// The menu's music toggle, which M works on the menu.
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
  for (auto it = g.devices.steerKeys.rbegin(); it != g.devices.steerKeys.rend(); ++it) {
    auto action = g.bindings.actionOfKey(*it);
    if (action == Action::Left) return -1.0;
    if (action == Action::Right) return 1.0;
  }
  return std::nullopt;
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
  const double turn = keyTurnShare(g.gameClockMs() - ramp.since);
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
    ramp.since = g.gameClockMs();
    ramp.timer = g.eng().timer().every(kRampStepMs, [&g, source, &ramp] {
      if (!slider(g)) return;
      steer(g, source, rampDeflection(g, ramp));
      // At the full turn the slider stays where it is; nothing more to move.
      if (keyTurnShare(g.gameClockMs() - ramp.since) >= 1) ramp.timer.release().cancel();
    });
  }
  steer(g, source, rampDeflection(g, ramp));
}

void steerByKeys(Game& g) { rampSteer(g, kKeySteer, g.devices.keyRamp, keyboardSteer(g)); }

// The pad's buttons ramp like keys; without them the stick steers as it stands.
void steerByPad(Game& g) {
  for (auto it = g.devices.steerPad.rbegin(); it != g.devices.steerPad.rend(); ++it) {
    auto action = g.bindings.actionOfPad(*it);
    if (action != Action::Left && action != Action::Right) continue;
    rampSteer(g, kPadSteer, g.devices.padRamp, action == Action::Left ? -1 : 1);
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

bool onKey(Game& g, const DeviceEvent& e) {
  const Key key = e.key;
  const bool down = e.down;
  auto& d = g.devices;
  const auto action = g.bindings.actionOfKey(key);
  // Steering keys are followed on every screen, so one held into the scene or through the
  // pause takes hold of the slider when it can.
  if (action == Action::Left || action == Action::Right) {
    track(d.steerKeys, key, down);
    steerByKeys(g);
  }
  if (g.focus.handle(e)) return true;
  if (action) {
    switch (*action) {
      case Action::Left:
      case Action::Right:
        break;
      case Action::Thrust:
        holdButton(g, kKeyThrust, thrustButton(g),
                   g.bindings.keyHeld(Action::Thrust, g.eng().devices()));
        break;
      case Action::Fire:
        holdButton(g, key == Key::MouseRight ? kMouseFire : kKeyFire, fireButton(g), down);
        break;
      case Action::Pause:
        if (down) togglePause(g);
        break;
    }
    return true;
  }
  switch (key) {
    case Key::M:
      pressScreenButton(g, kKeyMusic, down, {kMusicToggle});
      return true;
    case Key::Return:
    case Key::KeypadEnter:
      // In the scene it goes on from the pause (the screens' buttons are the focus's).
      if (down && sceneControlsUp(g)) resumeGame(g);
      return true;
    default:
      return false;
  }
}

bool onPadButton(Game& g, const DeviceEvent& e) {
  const PadButton button = e.button;
  const bool down = e.down;
  auto& pad = g.eng().devices();
  const auto action = g.bindings.actionOfPad(button);
  if (action == Action::Left || action == Action::Right) {
    track(g.devices.steerPad, button, down);
    steerByPad(g);
  }
  if (g.focus.handle(e)) return true;
  if (!action) return false;
  switch (*action) {
    case Action::Left:
    case Action::Right:
      break;
    case Action::Thrust:
      holdButton(g, kPadThrust, thrustButton(g), g.bindings.padHeld(Action::Thrust, pad));
      break;
    case Action::Fire:
      holdButton(g, kPadFire, fireButton(g), down);
      break;
    case Action::Pause:
      if (down) togglePause(g);
      break;
  }
  return true;
}

bool onDevice(Game& g, const DeviceEvent& e) {
  // The initials on the game-over screen take the letters, the arrows and the pad first.
  if (auto* over = g.flow.shown<GameOverScreen>(); over && over->initials)
    if (over->initials->onDevice(e)) return true;
  // The settings panel, while it is up, has the keys and the pad to itself.
  if (g.settingsPanel && g.settingsPanel->onDevice(e)) return true;
  switch (e.kind) {
    case DeviceEvent::Kind::Key:
      return onKey(g, e);
    case DeviceEvent::Kind::PadButton:
      return onPadButton(g, e);
    case DeviceEvent::Kind::PadAxis: {
      const bool taken = g.focus.handle(e);
      if (!e.vertical) steerByPad(g);
      return taken || !e.vertical;
    }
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
  const auto& b = g.bindings;
  holdButton(g, kKeyThrust, thrustButton(g), b.keyHeld(Action::Thrust, in));
  holdButton(g, kPadThrust, thrustButton(g), b.padHeld(Action::Thrust, in));
  const Key fireKey = b.key(Action::Fire);
  holdButton(g, fireKey == Key::MouseRight ? kMouseFire : kKeyFire, fireButton(g),
             in.keyDown(fireKey));
  if (fireKey != Key::MouseRight)
    holdButton(g, kMouseFire, fireButton(g),
               in.keyDown(Key::MouseRight) && b.actionOfKey(Key::MouseRight) == Action::Fire);
  holdButton(g, kPadFire, fireButton(g), in.padButtonDown(b.pad(Action::Fire)));
}

void disconnectDeviceControls(Game& g) {
  if (!g.devices.listener) return;
  g.eng().devices().removeListener(g.devices.listener);
  g.devices = {};
}

}  // namespace game
