/*
 * Finds the display object a touch belongs to and hands it an event. An injected touch goes to the
 * overlays first, then to the object holding its focus, or without one through the stage tree.
 * Touches sent straight to an object skip that search and keep their starts in a map of their own,
 * so the multitouch check does not see them. On both paths later phases need a recorded beginning,
 * and the end clears start and focus.
 */
#include "engine/touch_router.h"

#include <vector>

#include "engine/engine.h"

namespace engine {

void TouchRouter::setFocus(DisplayObject* object, int64_t id) {
  if (!object) {
    focus_.erase(id);
    return;
  }
  // Held weakly, so focus alone does not keep an object alive.
  focus_[id] = object->weak_from_this();
}

DisplayObject* TouchRouter::focus(int64_t id) const {
  auto it = focus_.find(id);
  if (it == focus_.end()) return nullptr;
  auto p = it->second.lock();
  return p && p->alive() ? p.get() : nullptr;
}

// Front-to-back: children from the top of the stack down, each before its parent.
bool TouchRouter::deliver(DisplayObject& node, const Transform& parentWorld, TouchEvent& event) {
  if (!node.isVisible || !node.alive()) return false;
  Transform world = parentWorld * node.localTransform();
  if (auto* g = dynamic_cast<Group*>(&node)) {
    auto kids = g->children();  // listeners may change the tree
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (deliver(**it, world, event)) return true;
  }
  // Checked after the children, so a group without listeners still lets them be hit.
  if (!node.hasTouchListeners()) return false;
  Transform inv;
  // A transform without an inverse, such as a scale of 0, leaves nothing to hit.
  if (!world.invert(inv)) return false;
  double lx, ly;
  inv.apply(event.x, event.y, lx, ly);
  if (!node.hitTest(lx, ly)) return false;
  return node.dispatchTouch(event);
}

void TouchRouter::inject(TouchPhase phase, int64_t id, double x, double y) {
  if (phase == TouchPhase::Began) {
    // A second finger refused here gets no start, so its moves and end are dropped below too.
    if (!multitouch && !starts_.empty() && !starts_.count(id)) return;
    starts_[id] = {x, y};
    if (onTouchBegan) onTouchBegan();
  } else if (!starts_.count(id)) {
    return;  // a touch we never saw begin
  }
  TouchEvent event;
  event.phase = phase;
  event.id = id;
  event.x = x;
  event.y = y;
  event.xStart = starts_[id].first;
  event.yStart = starts_[id].second;
  event.time = engine_.now();
  bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

  if (!engine_.routeToOverlays(event)) {
    if (DisplayObject* f = focus(id)) {
      auto keep = f->shared_from_this();
      f->dispatchTouch(event);
    } else {
      deliver(engine_.stage(), Transform{}, event);
    }
  }
  // Cleared only after delivery, so listeners of the last phase still find the focus.
  if (ending) {
    starts_.erase(id);
    focus_.erase(id);
  }
}

}  // namespace engine

namespace engine {

bool TouchRouter::sendTo(DisplayObject& target, TouchPhase phase, int64_t id, double x, double y) {
  if (phase == TouchPhase::Began) sentStarts_[id] = {x, y};
  auto start = sentStarts_.find(id);
  if (start == sentStarts_.end()) return false;  // never began
  TouchEvent event;
  event.phase = phase;
  event.id = id;
  event.x = x;
  event.y = y;
  event.xStart = start->second.first;
  event.yStart = start->second.second;
  event.time = engine_.now();
  bool consumed = false;
  if (target.alive()) {
    auto keep = target.shared_from_this();
    consumed = target.dispatchTouch(event);
  }
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    sentStarts_.erase(id);
    focus_.erase(id);
  }
  return consumed;
}

bool TouchRouter::pressCentre(DisplayObject& target, int64_t id, bool down) {
  // The object's local origin serves as its centre, mapped afresh for the release in case the
  // object moved.
  double x = 0, y = 0;
  target.worldTransform().apply(0, 0, x, y);
  return sendTo(target, down ? TouchPhase::Began : TouchPhase::Ended, id, x, y);
}

}  // namespace engine
