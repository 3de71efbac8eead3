#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/device_input.h"
#include "engine/display_object.h"
#include "engine/display_types.h"

namespace game {
class Game;
class FocusRing;

// The kind of input the player used last: hints name its keys or buttons, and the focus ring
// shows only for keys and the pad. None until the first input.
enum class InputDevice { None, Touch, Keys, Pad };

// One screen's (or overlay's) buttons for keys and the pad. A screen holds one as a member and
// adds its buttons in its constructor; the scope made last is the one the keys work, and when
// it goes the one below takes over again (an overlay over a screen). What is added is held
// weakly: a button removed from the stage is skipped.
class FocusScope {
 public:
  // Down when the key or button goes down, up when it comes up (always after a down).
  using Press = std::function<void(bool down)>;

  // `back` is what Escape or the pad's B do on this screen (nothing when empty).
  explicit FocusScope(Game& g, std::function<void()> back = {});
  ~FocusScope();
  FocusScope(const FocusScope&) = delete;
  FocusScope& operator=(const FocusScope&) = delete;

  // A button the ring can go to. Pressed as a finger presses its centre, unless `press` says
  // otherwise. The first one added is focused when the scope opens.
  void add(const std::shared_ptr<engine::DisplayObject>& target, Press press = {});
  // Puts the ring on a button already added (what a screen offers first).
  void focus(const engine::DisplayObject* target);
  // The focused button (nullptr when none is left on the stage).
  engine::DisplayObject* focused() const;

 private:
  friend class FocusRing;
  struct Item {
    engine::DisplayWeak target;
    Press press;
  };
  bool usable(const Item& item) const;
  Game& g_;
  std::function<void()> back_;
  std::vector<Item> items_;
  size_t current_ = 0;
};

// The game-wide side of it: follows the last input, draws the ring around the focused button
// of the top scope (or lets the open alert ring its answer), and turns keys and pad input into
// moves, presses and backs. Arrows, the D-pad and the stick move the ring; Enter, Space and the
// pad's A press; Escape and B go back. While the play scene runs nobody has a scope open and
// the play controls have the keys.
class FocusRing {
 public:
  explicit FocusRing(Game& g) : g_(g) {}
  ~FocusRing();
  FocusRing(const FocusRing&) = delete;
  FocusRing& operator=(const FocusRing&) = delete;

  // Starts following touches and frames (at start-up, once the engine runs).
  void connect();

  InputDevice lastDevice() const { return last_; }
  // A key, pad or touch was used: the ring shows or hides, the hints follow.
  void used(InputDevice device);
  // Called whenever the last device changes to another kind (hints rewrite themselves).
  // Returns an id for `unwatch`.
  uint64_t watch(std::function<void()> fn);
  void unwatch(uint64_t id);

  // Keys and pad input outside play, and in the pause; true when it was taken.
  bool handle(const engine::DeviceEvent& e);

  // The next key or pad button that goes down goes to `fn` and does nothing else (nor does
  // its release): what a rebinding row asks for. A new call replaces the waiting one.
  void captureNext(std::function<void(const engine::DeviceEvent&)> fn);
  void cancelCapture() { capture_ = nullptr; }
  bool capturing() const { return capture_ != nullptr; }

  // The top scope (nullptr: none open) and its focused button.
  FocusScope* scope() const { return scopes_.empty() ? nullptr : scopes_.back(); }
  engine::DisplayObject* focused() const;
  // Whether the ring is on the stage now (keys or pad used last, a button focused).
  bool ringShown() const { return ring_ != nullptr; }

  enum class Direction { Left, Right, Up, Down };
  void move(Direction d);
  // To the next (by 1) or previous (by -1) button in the order they were added, round the
  // end: Tab and Shift+Tab, the pad's shoulders.
  void step(int by);
  // Places the ring again at once: the focused button changed its size or place while the
  // game's frames stand (in the pause).
  void refresh() { update(); }

 private:
  friend class FocusScope;
  void open(FocusScope* scope);
  void close(FocusScope* scope);
  void press(int64_t source, bool down);
  void moveAlertFocus(Direction d);
  void back();
  // Follows a press of a key or button that also plays: true when it is let go soon enough
  // to count as a tap.
  bool tapped(int64_t source, bool down);
  void update();
  bool handleKey(const engine::DeviceEvent& e);
  bool handlePad(const engine::DeviceEvent& e);
  bool handleStick(const engine::DeviceEvent& e);
  bool ringWanted() const;

  Game& g_;
  InputDevice last_ = InputDevice::None;
  std::vector<FocusScope*> scopes_;
  std::shared_ptr<engine::Rect> ring_;
  // What each source pressed (its release goes there).
  struct Held {
    int64_t source;
    FocusScope::Press press;
  };
  std::vector<Held> held_;
  std::vector<std::pair<int64_t, int64_t>> taps_;  // source, app time (us) it went down
  std::vector<std::pair<uint64_t, std::function<void()>>> watchers_;
  uint64_t nextWatch_ = 1;
  std::function<void(const engine::DeviceEvent&)> capture_;
  std::vector<int> captured_;  // keys and buttons whose release the capture swallows
  bool stickOutX_ = false, stickOutY_ = false;
  bool revealOnly_ = false;
  engine::ListenerId frameHook_ = 0;
};

}  // namespace game
