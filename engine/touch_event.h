#pragma once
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

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int64_t id = 0;       // touch identifier: 0 for the mouse, finger ids otherwise
  double x = 0, y = 0;  // content coordinates
  double xStart = 0, yStart = 0;
  double time = 0;                  // ms since start
  DisplayObject* target = nullptr;  // the object the event is delivered to
  std::string phaseName() const { return engine::phaseName(phase); }
};

struct CollisionEvent {
  std::string phase;  // "began" or "ended"
  DisplayObject* target = nullptr;
  DisplayObject* other = nullptr;
  std::shared_ptr<DisplayObject> targetRef, otherRef;  // keep both alive during delivery
};

}  // namespace engine
