#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/geometry.h"
#include "engine/native_alert_layout.h"
#include "engine/native_alert_view.h"
#include "engine/touch_event.h"

namespace engine {

class FontCache;
class RenderContext;

struct AlertEvent {
  std::string action;  // "clicked" or "cancelled"
  int index = 0;       // 1-based button index when clicked
};

using AlertListener = std::function<void(const AlertEvent&)>;

// The system dialog: one open at a time, later requests wait their turn as on a phone.
// While one is open, every touch that begins goes to it; a button answers when the touch
// that pressed it is lifted inside it. Touches that began before it opened stay with the
// controls that hold them, so a held button still gets its release.
class NativeAlert {
 public:
  // Alerts are centred on a content area of contentW x contentH.
  NativeAlert(FontCache& fonts, double contentW, double contentH)
      : view_(fonts), contentW_(contentW), contentH_(contentH) {}

  void show(AlertContent content, AlertListener listener);
  bool isOpen() const { return current_.has_value(); }
  const AlertContent* current() const { return current_ ? &current_->content : nullptr; }
  size_t waiting() const { return queue_.size(); }
  // 1..n answers "clicked" with that index, 0 "cancelled"; false when none is open or the
  // index names no button.
  bool answer(int index);
  // Centre of a button in content units, for whoever taps it.
  std::optional<Vec2> buttonCentre(int index) const;
  // The button drawn held down now (0: none).
  int pressed() const { return pressInside_ ? pressIndex_ : 0; }
  // The button keys and pads would answer, drawn with a ring (0: none, no ring). Each alert
  // opens without one; an index that names no button of the open alert is ignored.
  int focus() const { return focus_; }
  void setFocus(int index);

  bool touch(const TouchEvent& event);
  bool back() { return answer(0); }
  void draw(RenderContext& ctx);

 private:
  struct Pending {
    AlertContent content;
    AlertListener listener;
  };
  void openNext();
  void clearPress();

  AlertView view_;
  double contentW_, contentH_;
  std::optional<Pending> current_;
  std::deque<Pending> queue_;
  AlertLayout layout_;
  std::set<int64_t> owned_;  // touches that began on the open alert
  int pressIndex_ = 0;
  int64_t pressTouch_ = 0;
  bool pressInside_ = false;
  int focus_ = 0;
};

}  // namespace engine
