#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/device_input.h"
#include "engine/display_types.h"

namespace game {
class Game;

// Three letters the player changes in place: a tap on a letter steps it on (Z goes round to
// A), a swipe up or down over it steps it on or back; typed letters fill the slots from the
// cursor on (Left and Right move it); on a pad, up and down step the letter at the cursor, left
// and right move the cursor and A confirms, after which the pad's buttons do what they did
// before. Every change is reported at once, so what is shown is always what is kept.
class InitialsEntry {
 public:
  using Changed = std::function<void(const std::string& initials)>;
  // Builds the slots in `parent`, centred at (x, y); `initials` are three letters A-Z.
  InitialsEntry(Game& g, engine::Group& parent, double x, double y, const std::string& initials,
                Changed changed);

  const std::string& initials() const { return initials_; }
  // The slot that typed letters and the pad change (0 to 2).
  int cursor() const { return cursor_; }
  bool confirmed() const { return confirmed_; }
  // The slot's box, for its place on the screen.
  const std::shared_ptr<engine::Rect>& slot(int i) const { return boxes_[i]; }

  // Keys and the pad while the entry is shown; true when it took the event.
  bool onDevice(const engine::DeviceEvent& event);

  // A swipe at least this long (content units, up or down) steps the letter instead of a tap.
  static constexpr double kSwipeUnits = 12;

 private:
  void step(int slot, int by);
  void setLetter(int slot, char letter);
  void moveCursor(int by);
  bool onTouch(int slot, engine::TouchEvent& event);
  void show();

  Game& g_;
  Changed changed_;
  std::string initials_;
  int cursor_ = 0;
  bool confirmed_ = false;
  bool confirmHeld_ = false;  // the pad's A that confirmed is still down
  std::array<std::shared_ptr<engine::Rect>, 3> boxes_;
  std::array<std::shared_ptr<engine::Text>, 3> letters_;
};

}  // namespace game
