#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

inline const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "";
}

// The pointer and fingers of a window or page are put on a grid of sixteenths of a content
// unit, finer than a device pixel wherever the content is shown at less than 16 pixels a unit.
// A recorded game then holds their positions as small whole numbers.
constexpr double kTouchSteps = 16;
inline double onTouchGrid(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= 1e12) return v;  // left for the game to refuse
  const double onGrid = std::round(v * kTouchSteps) / kTouchSteps;
  return onGrid == 0 ? 0.0 : onGrid;  // never -0: it would read back as 0
}

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int64_t id = 0;       // touch identifier: 0 for the mouse, finger ids otherwise
  double x = 0, y = 0;  // content coordinates
  double xStart = 0, yStart = 0;
  double time = 0;                  // ms since start
  DisplayObject* target = nullptr;  // the object the event is delivered to
  std::string phaseName() const { return engine::phaseName(phase); }
};

// A contact between two bodies begins, or ends.
enum class ContactPhase { Began, Ended };

inline const char* phaseName(ContactPhase p) {
  return p == ContactPhase::Began ? "began" : "ended";
}

struct CollisionEvent {
  ContactPhase phase = ContactPhase::Began;
  DisplayObject* target = nullptr;
  DisplayObject* other = nullptr;
  std::shared_ptr<DisplayObject> targetRef, otherRef;  // keep both alive during delivery
  const char* phaseName() const { return engine::phaseName(phase); }
};

}  // namespace engine
