#include "engine/device_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr std::pair<Key, const char*> kKeys[] = {
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::A, "a"},
    {Key::D, "d"},
    {Key::W, "w"},
    {Key::Space, "space"},
    {Key::P, "p"},
    {Key::Escape, "escape"},
    {Key::M, "m"},
    {Key::Return, "return"},
    {Key::F11, "f11"},
    {Key::MouseRight, "mouseright"},
};
constexpr std::pair<PadButton, const char*> kButtons[] = {
    {PadButton::A, "a"},
    {PadButton::B, "b"},
    {PadButton::Start, "start"},
    {PadButton::DpLeft, "dpleft"},
    {PadButton::DpRight, "dpright"},
    {PadButton::RightTrigger, "righttrigger"},
    {PadButton::DpUp, "dpup"},
    {PadButton::DpDown, "dpdown"},
};

template <class T, size_t N>
const char* nameIn(const std::pair<T, const char*> (&table)[N], T value) {
  for (auto& [v, name] : table)
    if (v == value) return name;
  return "";
}

template <class T, size_t N>
std::optional<T> valueIn(const std::pair<T, const char*> (&table)[N], const std::string& name) {
  for (auto& [v, n] : table)
    if (name == n) return v;
  return std::nullopt;
}

}  // namespace

const char* keyName(Key key) { return nameIn(kKeys, key); }
std::optional<Key> keyByName(const std::string& name) { return valueIn(kKeys, name); }
const char* padButtonName(PadButton button) { return nameIn(kButtons, button); }
std::optional<PadButton> padButtonByName(const std::string& name) {
  return valueIn(kButtons, name);
}

DeviceInput::ListenerId DeviceInput::addListener(Listener fn) {
  ListenerId id = nextId_++;
  listeners_.push_back({id, std::move(fn)});
  return id;
}

void DeviceInput::removeListener(ListenerId id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const Entry& e) { return e.id == id; }),
                   listeners_.end());
}

void DeviceInput::dispatch(const DeviceEvent& event) {
  // A listener may add or remove listeners; one removed meanwhile is not called.
  auto list = listeners_;
  for (auto& entry : list) {
    bool present = std::any_of(listeners_.begin(), listeners_.end(),
                               [&](const Entry& e) { return e.id == entry.id; });
    if (present && entry.fn(event)) return;
  }
}

void DeviceInput::key(Key k, bool down) {
  if (down == keyDown(k)) return;
  if (down)
    keys_.insert(k);
  else
    keys_.erase(k);
  DeviceEvent e;
  e.kind = DeviceEvent::Kind::Key;
  e.key = k;
  e.down = down;
  dispatch(e);
}

void DeviceInput::typed(const std::string& text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7e) continue;
    DeviceEvent e;
    e.kind = DeviceEvent::Kind::Typed;
    e.typed = c;
    dispatch(e);
  }
}

void DeviceInput::padConnected(bool connected) {
  if (connected == padConnected_) return;
  if (!connected) {
    auto held = buttons_;
    for (PadButton b : held) padButton(b, false);
    padAxis(0);
  }
  padConnected_ = connected;
  DeviceEvent e;
  e.kind = connected ? DeviceEvent::Kind::PadConnected : DeviceEvent::Kind::PadDisconnected;
  dispatch(e);
}

void DeviceInput::padAxis(double leftX) {
  if (!padConnected_ || std::isnan(leftX)) return;
  leftX = std::clamp(leftX, -1.0, 1.0);
  if (leftX == axis_) return;
  axis_ = leftX;
  DeviceEvent e;
  e.kind = DeviceEvent::Kind::PadAxis;
  e.value = leftX;
  dispatch(e);
}

void DeviceInput::padButton(PadButton b, bool down) {
  if (!padConnected_ || down == padButtonDown(b)) return;
  if (down)
    buttons_.insert(b);
  else
    buttons_.erase(b);
  DeviceEvent e;
  e.kind = DeviceEvent::Kind::PadButton;
  e.button = b;
  e.down = down;
  dispatch(e);
}

bool DeviceInput::rumble(double strength, int ms) {
  return padConnected_ && rumbleMotor && rumbleMotor(strength, ms);
}

}  // namespace engine
