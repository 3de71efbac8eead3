#pragma once
#include <cstdint>
#include <map>

#include "engine/display_object.h"

namespace engine {

class Engine;

// Routes touches (content coordinates) to display objects: to the object that holds the
// touch's focus, else from the top-most visible object under the point downwards until a
// listener consumes it.
class TouchRouter {
 public:
  explicit TouchRouter(Engine& engine) : engine_(engine) {}
  void inject(TouchPhase phase, int64_t id, double x, double y);
  // Binds the touch id to the object until the touch ends (nullptr releases it).
  void setFocus(DisplayObject* object, int64_t id);
  DisplayObject* focus(int64_t id) const;
  size_t activeTouches() const { return starts_.size(); }
  bool multitouch = true;

 private:
  bool deliver(DisplayObject& node, const Transform& parentWorld, TouchEvent& event);
  Engine& engine_;
  std::map<int64_t, DisplayWeak> focus_;
  std::map<int64_t, std::pair<double, double>> starts_;
};

}  // namespace engine
