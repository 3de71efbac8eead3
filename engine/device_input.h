#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// A key by its place on the keyboard (its scancode, the USB usage number of the key), so a
// key sits under the same finger on every layout. Only the keys the game names have an
// enumerator; every other key of the keyboard is a Key too (its scancode, cast), with a name
// from keyName. MouseRight is the pointer's second button, held and let go like a key.
enum class Key : int {
  A = 4,
  D = 7,
  M = 16,
  P = 19,
  S = 22,
  W = 26,
  Return = 40,
  Escape = 41,
  Backspace = 42,
  Tab = 43,
  Space = 44,
  F11 = 68,
  Right = 79,
  Left = 80,
  Down = 81,
  Up = 82,
  KeypadEnter = 88,
  LeftShift = 225,
  RightShift = 229,
  MouseRight = 0x1000,
};
// The gamepad's controls, by their place on a common controller (A the lower face button, B
// the right one, X the left, Y the upper). The right and left triggers count as buttons:
// pulled past half way is down.
enum class PadButton {
  A,
  B,
  Start,
  DpLeft,
  DpRight,
  RightTrigger,
  X,
  Y,
  Back,
  DpUp,
  DpDown,
  LeftShoulder,
  RightShoulder,
  LeftTrigger,
  LeftStick,
  RightStick,
};

// Names for scripts and the player's bindings ("f", "z", "left shift", "return", "dpup"):
// lower case, one per key; "" (and nullopt back) for what has none. `keyByName` also takes
// "enter" for "return". Every key that has a name comes back from keyByName as itself.
const char* keyName(Key key);
std::optional<Key> keyByName(const std::string& name);
const char* padButtonName(PadButton button);
std::optional<PadButton> padButtonByName(const std::string& name);

struct DeviceEvent {
  enum class Kind { Key, PadConnected, PadDisconnected, PadAxis, PadButton, Typed };
  Kind kind = Kind::Key;
  Key key = Key::Left;
  PadButton button = PadButton::A;
  bool down = false;
  double value = 0;       // the left stick's x (or y), -1 (left, up) to 1 (right, down)
  bool vertical = false;  // a PadAxis event of the stick's y
  char typed = 0;         // a character typed, as the keyboard's layout gives it (printable ASCII)
};

// Keys and one gamepad, in our own terms: backends and replay scripts report what happens,
// listeners (most recent last) see it in order until one consumes it. A key that is already
// down does not go down again (no auto-repeat); an up without a down is dropped.
class DeviceInput {
 public:
  using ListenerId = uint64_t;
  using Listener = std::function<bool(const DeviceEvent&)>;  // true: consumed

  ListenerId addListener(Listener fn);
  void removeListener(ListenerId id);

  void key(Key key, bool down);
  // Text typed on the keyboard (UTF-8): one Typed event for each printable ASCII character,
  // in order; others are dropped.
  void typed(const std::string& text);
  // A disconnect lets go of whatever the pad held: its buttons come up, its stick centres.
  // Without a pad connected, its buttons and stick report nothing.
  void padConnected(bool connected);
  void padAxis(double leftX);
  void padAxisY(double leftY);
  void padButton(PadButton button, bool down);

  // What a backend reports, as one event (a key, a pad's connection, stick or button), past
  // the diversion: a recorded game's own input goes in this way.
  void apply(const DeviceEvent& request);
  // Sees each report from outside first; true takes it away (nothing changes, nobody hears
  // it). Empty: every report goes through.
  std::function<bool(const DeviceEvent&)> divert;
  // Told each event that reaches the listeners, before them (what a game recorder keeps).
  std::function<void(const DeviceEvent&)> observe;
  // How many reports have come from outside (diverted or not): a screen waiting for a spell
  // without input compares two counts.
  uint64_t reports() const { return reports_; }

  // What is held: the keys down, the pad's connection, buttons and stick.
  struct Held {
    std::set<Key> keys;
    std::set<PadButton> buttons;
    bool padConnected = false;
    double axis = 0, axisY = 0;
  };
  Held held() const { return {keys_, buttons_, padConnected_, axis_, axisY_}; }
  // Takes over what is held without telling anyone (a watched game hands the keys back).
  void setHeld(const Held& h);

  bool keyDown(Key key) const { return keys_.count(key) != 0; }
  bool padConnected() const { return padConnected_; }
  bool padButtonDown(PadButton b) const { return buttons_.count(b) != 0; }
  double padAxisValue() const { return axis_; }
  double padAxisYValue() const { return axisY_; }

  // Whether the device has a keyboard (the instructions then name the keys).
  bool keyboard = true;
  // The pad's motor, set by the backend that has one: strength 0..1 for ms; false when
  // nothing rumbled.
  std::function<bool(double strength, int ms)> rumbleMotor;
  bool rumble(double strength, int ms);

 private:
  void dispatch(const DeviceEvent& event);
  void applyKey(Key key, bool down);
  void applyPadConnected(bool connected);
  void applyPadButton(PadButton button, bool down);
  void stickMoved(double& axis, double value, bool vertical);
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
  uint64_t reports_ = 0;
  std::set<Key> keys_;
  std::set<PadButton> buttons_;
  bool padConnected_ = false;
  double axis_ = 0, axisY_ = 0;
};

}  // namespace engine
