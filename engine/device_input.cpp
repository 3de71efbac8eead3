/*
 * Turns reports about keys, typed text and one gamepad into DeviceEvents and passes them to
 * listeners until one consumes them. A report from outside is counted, offered to divert and,
 * unless taken, goes to a private step that drops what changes nothing, updates the held state and
 * then dispatches. apply() enters at that step, so it neither counts nor diverts but obeys the
 * same checks. Typed characters hold no state and go straight to dispatch. The tables at the top
 * translate keys and buttons to names and back.
 */
#include "engine/device_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Every key that has a name, by scancode. Letters and digits are named after the key that
// sits there on a US keyboard.
struct KeyName {
  int code;
  const char* name;
};
// Both lookups stop at the first match, so codes and names must each stay unique or a key would
// not come back as itself. Names are compared with case: "f1" finds 58, "F1" finds nothing.
constexpr KeyName kKeys[] = {
    {4, "a"},
    {5, "b"},
    {6, "c"},
    {7, "d"},
    {8, "e"},
    {9, "f"},
    {10, "g"},
    {11, "h"},
    {12, "i"},
    {13, "j"},
    {14, "k"},
    {15, "l"},
    {16, "m"},
    {17, "n"},
    {18, "o"},
    {19, "p"},
    {20, "q"},
    {21, "r"},
    {22, "s"},
    {23, "t"},
    {24, "u"},
    {25, "v"},
    {26, "w"},
    {27, "x"},
    {28, "y"},
    {29, "z"},
    {30, "1"},
    {31, "2"},
    {32, "3"},
    {33, "4"},
    {34, "5"},
    {35, "6"},
    {36, "7"},
    {37, "8"},
    {38, "9"},
    {39, "0"},
    {40, "return"},
    {41, "escape"},
    {42, "backspace"},
    {43, "tab"},
    {44, "space"},
    {45, "-"},
    {46, "="},
    {47, "["},
    {48, "]"},
    {49, "\\"},
    {51, ";"},
    {52, "'"},
    {53, "`"},
    {54, ","},
    {55, "."},
    {56, "/"},
    {57, "caps lock"},
    {58, "f1"},
    {59, "f2"},
    {60, "f3"},
    {61, "f4"},
    {62, "f5"},
    {63, "f6"},
    {64, "f7"},
    {65, "f8"},
    {66, "f9"},
    {67, "f10"},
    {68, "f11"},
    {69, "f12"},
    {70, "print screen"},
    {71, "scroll lock"},
    {72, "pause"},
    {73, "insert"},
    {74, "home"},
    {75, "page up"},
    {76, "delete"},
    {77, "end"},
    {78, "page down"},
    {79, "right"},
    {80, "left"},
    {81, "down"},
    {82, "up"},
    {83, "num lock"},
    {84, "keypad /"},
    {85, "keypad *"},
    {86, "keypad -"},
    {87, "keypad +"},
    {88, "keypad enter"},
    {89, "keypad 1"},
    {90, "keypad 2"},
    {91, "keypad 3"},
    {92, "keypad 4"},
    {93, "keypad 5"},
    {94, "keypad 6"},
    {95, "keypad 7"},
    {96, "keypad 8"},
    {97, "keypad 9"},
    {98, "keypad 0"},
    {99, "keypad ."},
    {100, "<"},
    {101, "menu"},
    {224, "left ctrl"},
    {225, "left shift"},
    {226, "left alt"},
    {227, "left meta"},
    {228, "right ctrl"},
    {229, "right shift"},
    {230, "right alt"},
    {231, "right meta"},
    {static_cast<int>(Key::MouseRight), "mouseright"},
};
constexpr std::pair<PadButton, const char*> kButtons[] = {
    {PadButton::A, "a"},
    {PadButton::B, "b"},
    {PadButton::Start, "start"},
    {PadButton::DpLeft, "dpleft"},
    {PadButton::DpRight, "dpright"},
    {PadButton::RightTrigger, "righttrigger"},
    {PadButton::X, "x"},
    {PadButton::Y, "y"},
    {PadButton::Back, "back"},
    {PadButton::DpUp, "dpup"},
    {PadButton::DpDown, "dpdown"},
    {PadButton::LeftShoulder, "leftshoulder"},
    {PadButton::RightShoulder, "rightshoulder"},
    {PadButton::LeftTrigger, "lefttrigger"},
    {PadButton::LeftStick, "leftstick"},
    {PadButton::RightStick, "rightstick"},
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

const char* keyName(Key key) {
  for (const auto& k : kKeys)
    if (k.code == static_cast<int>(key)) return k.name;
  return "";
}

std::optional<Key> keyByName(const std::string& name) {
  // An alias kept outside the table: "enter" gives Key::Return, whose name reads back as "return".
  if (name == "enter") return Key::Return;
  for (const auto& k : kKeys)
    if (name == k.name) return static_cast<Key>(k.code);
  return std::nullopt;
}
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
  if (observe) observe(event);
  // A listener may add or remove listeners; one removed meanwhile is not called.
  auto list = listeners_;
  // Walking the copy keeps the loop valid while listeners_ changes, and keeps a function alive
  // that removes itself while it runs. A listener added during this event is not in the copy and
  // waits for a later one.
  for (auto& entry : list) {
    bool present = std::any_of(listeners_.begin(), listeners_.end(),
                               [&](const Entry& e) { return e.id == entry.id; });
    if (present && entry.fn(event)) return;
  }
}

namespace {

DeviceEvent keyEvent(Key k, bool down) {
  DeviceEvent e;
  e.kind = DeviceEvent::Kind::Key;
  e.key = k;
  e.down = down;
  return e;
}

DeviceEvent buttonEvent(PadButton b, bool down) {
  DeviceEvent e;
  e.kind = DeviceEvent::Kind::PadButton;
  e.button = b;
  e.down = down;
  return e;
}

}  // namespace

// The diversion comes before the check for repeats in applyKey: reporting Left down twice counts
// two reports and offers both to divert, but listeners hear at most one event.
void DeviceInput::key(Key k, bool down) {
  ++reports_;
  DeviceEvent e = keyEvent(k, down);
  if (!divert || !divert(e)) applyKey(k, down);
}

void DeviceInput::padConnected(bool connected) {
  ++reports_;
  DeviceEvent e;
  e.kind = connected ? DeviceEvent::Kind::PadConnected : DeviceEvent::Kind::PadDisconnected;
  if (!divert || !divert(e)) applyPadConnected(connected);
}

// divert sees the raw value, listeners the clamped one: 1.7 is offered as 1.7 but dispatched as 1.
void DeviceInput::padAxis(double leftX) {
  ++reports_;
  DeviceEvent e;
  e.kind = DeviceEvent::Kind::PadAxis;
  e.value = leftX;
  if (!divert || !divert(e)) stickMoved(axis_, leftX, false);
}

void DeviceInput::padAxisY(double leftY) {
  ++reports_;
  DeviceEvent e;
  e.kind = DeviceEvent::Kind::PadAxis;
  e.value = leftY;
  e.vertical = true;
  if (!divert || !divert(e)) stickMoved(axisY_, leftY, true);
}

void DeviceInput::padButton(PadButton b, bool down) {
  ++reports_;
  DeviceEvent e = buttonEvent(b, down);
  if (!divert || !divert(e)) applyPadButton(b, down);
}

void DeviceInput::apply(const DeviceEvent& r) {
  switch (r.kind) {
    case DeviceEvent::Kind::Key:
      return applyKey(r.key, r.down);
    case DeviceEvent::Kind::PadConnected:
      return applyPadConnected(true);
    case DeviceEvent::Kind::PadDisconnected:
      return applyPadConnected(false);
    case DeviceEvent::Kind::PadAxis:
      return r.vertical ? stickMoved(axisY_, r.value, true) : stickMoved(axis_, r.value, false);
    case DeviceEvent::Kind::PadButton:
      return applyPadButton(r.button, r.down);
    case DeviceEvent::Kind::Typed:
      // typed() filters its own text, but an event given to apply() skips that, so the range is
      // checked again here.
      if (r.typed >= 0x20 && r.typed <= 0x7e) dispatch(r);
      return;
  }
}

// Later reports are judged against this new state: with Left in h.keys, another Left down is
// dropped and a Left up is dispatched.
void DeviceInput::setHeld(const Held& h) {
  keys_ = h.keys;
  buttons_ = h.buttons;
  padConnected_ = h.padConnected;
  axis_ = h.axis;
  axisY_ = h.axisY;
}

void DeviceInput::applyKey(Key k, bool down) {
  if (down == keyDown(k)) return;
  // The set changes before the event goes out, so a listener asking keyDown already gets the new
  // answer.
  if (down)
    keys_.insert(k);
  else
    keys_.erase(k);
  dispatch(keyEvent(k, down));
}

void DeviceInput::typed(const std::string& text) {
  ++reports_;
  for (char c : text) {
    // The bytes of a multi-byte UTF-8 character are 0x80 or above and fail this test whether char
    // is signed or not: "aé1" yields 'a' and '1'.
    if (c < 0x20 || c > 0x7e) continue;
    DeviceEvent e;
    e.kind = DeviceEvent::Kind::Typed;
    e.typed = c;
    if (!divert || !divert(e)) dispatch(e);
  }
}

void DeviceInput::applyPadConnected(bool connected) {
  if (connected == padConnected_) return;
  if (!connected) {
    // applyPadButton erases from buttons_, so the loop needs a copy. Releasing and centring must
    // come before padConnected_ turns false, because both helpers ignore a pad that is not
    // connected. Listeners thus hear the disconnect last.
    auto held = buttons_;
    for (PadButton b : held) applyPadButton(b, false);
    stickMoved(axis_, 0, false);
    stickMoved(axisY_, 0, true);
  }
  padConnected_ = connected;
  DeviceEvent e;
  e.kind = connected ? DeviceEvent::Kind::PadConnected : DeviceEvent::Kind::PadDisconnected;
  dispatch(e);
}

void DeviceInput::stickMoved(double& axis, double value, bool vertical) {
  // NaN is refused because clamp would let it through and it equals nothing, so the repeat check
  // below could not stop it.
  if (!padConnected_ || std::isnan(value)) return;
  value = std::clamp(value, -1.0, 1.0);
  // Compared after clamping: with the stick at 1, a report of 1.3 becomes 1 and sends nothing.
  if (value == axis) return;
  axis = value;
  DeviceEvent e;
  e.kind = DeviceEvent::Kind::PadAxis;
  e.value = value;
  e.vertical = vertical;
  dispatch(e);
}

void DeviceInput::applyPadButton(PadButton b, bool down) {
  if (!padConnected_ || down == padButtonDown(b)) return;
  if (down)
    buttons_.insert(b);
  else
    buttons_.erase(b);
  dispatch(buttonEvent(b, down));
}

bool DeviceInput::rumble(double strength, int ms) {
  // Calling an empty std::function throws, so the motor is tested before it is used.
  return padConnected_ && rumbleMotor && rumbleMotor(strength, ms);
}

}  // namespace engine
