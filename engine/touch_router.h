#pragma once
#include <cstdint>
#include <functional>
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
  // Delivers a touch (content coordinates) straight to one object, as if it had gone down on
  // it: keys and gamepads press the on-screen controls this way, with ids of their own
  // (negative, so never a finger's or the mouse's). True when the object consumed it.
  bool sendTo(DisplayObject& target, TouchPhase phase, int64_t id, double x, double y);
  // A press (down) or release (up) at the object's centre, for buttons.
  bool pressCentre(DisplayObject& target, int64_t id, bool down);
  // Binds the touch id to the object until the touch ends (nullptr releases it).
  void setFocus(DisplayObject* object, int64_t id);
  DisplayObject* focus(int64_t id) const;
  size_t activeTouches() const { return starts_.size(); }
  // The touches that began and have not ended, by id with where each began: fingers and the
  // mouse, and those sent to objects.
  struct Down {
    std::map<int64_t, std::pair<double, double>> touches, sent;
  };
  Down down() const { return {starts_, sentStarts_}; }
  // Takes over touches in progress, none of them bound to an object (a watched game starts
  // with the ones its player held; the player's own are dropped when it ends).
  void setDown(const Down& d) {
    starts_ = d.touches;
    sentStarts_ = d.sent;
    focus_.clear();
  }
  bool multitouch = true;
  // Told of every finger (or mouse) touch that begins, before it is routed: the game follows
  // which kind of input the player used last. Presses sent by keys and pads are not told.
  std::function<void()> onTouchBegan;

 private:
  bool deliver(DisplayObject& node, const Transform& parentWorld, TouchEvent& event);
  Engine& engine_;
  std::map<int64_t, DisplayWeak> focus_;
  std::map<int64_t, std::pair<double, double>> starts_, sentStarts_;
};

}  // namespace engine
