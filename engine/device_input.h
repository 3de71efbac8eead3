#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The keys the game knows; anything else never reaches it.
// MouseRight is the pointer's second button, held and let go like a key.
enum class Key { Left, Right, Up, A, D, W, Space, P, Escape, M, Return, F11, MouseRight };
// The gamepad's controls, by their place on a common controller. The right trigger counts as
// a button: pulled past half way is down.
enum class PadButton { A, B, Start, DpLeft, DpRight, RightTrigger, DpUp, DpDown };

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
  double value = 0;  // the left stick's x, -1 (left) to 1 (right)
  char typed = 0;    // a character typed, as the keyboard's layout gives it (printable ASCII)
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
  void padButton(PadButton button, bool down);

  bool keyDown(Key key) const { return keys_.count(key) != 0; }
  bool padConnected() const { return padConnected_; }
  bool padButtonDown(PadButton b) const { return buttons_.count(b) != 0; }
  double padAxisValue() const { return axis_; }

  // Whether the device has a keyboard (the instructions then name the keys).
  bool keyboard = true;
  // The pad's motor, set by the backend that has one: strength 0..1 for ms; false when
  // nothing rumbled.
  std::function<bool(double strength, int ms)> rumbleMotor;
  bool rumble(double strength, int ms);

 private:
  void dispatch(const DeviceEvent& event);
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
  std::set<Key> keys_;
  std::set<PadButton> buttons_;
  bool padConnected_ = false;
  double axis_ = 0;
};

}  // namespace engine
