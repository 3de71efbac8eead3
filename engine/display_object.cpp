/*
 * Keeps the display tree: who holds whom, what is dead, who hears touches and collisions, and how
 * local coordinates become world ones. A group's child list is both ownership and painting order,
 * and a child's parent_ pointer changes together with it. Removal runs from removeSelf through
 * detach and die to onRemoved, which a group extends to its children. Drawing and hit testing go
 * down the tree, applying one local transform per level.
 */
#include "engine/display_object.h"

#include <algorithm>

#include "engine/contract.h"
#include "engine/engine.h"
#include "engine/physics_world.h"

namespace engine {

DisplayObject::DisplayObject(Engine& engine) : engine_(engine) {}

DisplayObject::~DisplayObject() = default;

std::string DisplayObject::tag(const std::string& key) const {
  auto it = tags_.find(key);
  return it == tags_.end() ? std::string() : it->second;
}

void DisplayObject::removeSelf() {
  if (!alive_) return;
  auto keep = shared_from_this();  // the parent may hold the last reference
  if (parent_) parent_->detach(this);
  die();
}

// alive_ turns false before the clean-up, so onRemoved runs once even if something in it comes
// back to removeSelf.
void DisplayObject::die() {
  if (!alive_) return;
  alive_ = false;
  onRemoved();
}

void DisplayObject::onRemoved() {
  touch_.clear();
  collision_.clear();
  if (body_) engine_.physics().removeBody(*this);
  body_.reset();
}

void DisplayObject::toFront() {
  if (!alive_ || !parent_) return;
  auto self = shared_from_this();
  Group* p = parent_;
  // insert detaches the object and appends it again, so in [a, b, c] moving a gives [b, c, a].
  // self keeps it alive while the list has let go of it.
  p->insert(self);
}

void DisplayObject::toBack() {
  if (!alive_ || !parent_) return;
  auto self = shared_from_this();
  parent_->insertAt(0, self);
}

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
  ListenerId id = engine_.nextListenerId();
  if (alive_) touch_.push_back({id, std::move(fn)});
  return id;
}

ListenerId DisplayObject::addCollisionListener(CollisionListener fn) {
  ListenerId id = engine_.nextListenerId();
  if (alive_) collision_.push_back({id, std::move(fn)});
  return id;
}

bool DisplayObject::removeListener(ListenerId id) {
  auto t = std::find_if(touch_.begin(), touch_.end(), [&](auto& e) { return e.id == id; });
  if (t != touch_.end()) {
    touch_.erase(t);
    return true;
  }
  auto c = std::find_if(collision_.begin(), collision_.end(), [&](auto& e) { return e.id == id; });
  if (c != collision_.end()) {
    collision_.erase(c);
    return true;
  }
  return false;
}

bool DisplayObject::dispatchTouch(TouchEvent& event) {
  if (!alive_) return false;
  auto keep = shared_from_this();
  // A listener may remove itself or others, or this object. So the ids are noted first, each is
  // looked up again before its turn, and the function is copied before the call, as erasing its
  // entry would destroy it while it runs.
  std::vector<ListenerId> ids;
  for (auto& e : touch_) ids.push_back(e.id);
  event.target = this;
  for (ListenerId id : ids) {
    auto it = std::find_if(touch_.begin(), touch_.end(), [&](auto& e) { return e.id == id; });
    if (it == touch_.end()) continue;
    auto fn = it->fn;
    if (fn(event)) return true;
    if (!alive_) return false;
  }
  return false;
}

void DisplayObject::dispatchCollision(const CollisionEvent& event) {
  if (!alive_) return;
  auto keep = shared_from_this();
  std::vector<ListenerId> ids;
  for (auto& e : collision_) ids.push_back(e.id);
  for (ListenerId id : ids) {
    auto it =
        std::find_if(collision_.begin(), collision_.end(), [&](auto& e) { return e.id == id; });
    if (it == collision_.end()) continue;
    auto fn = it->fn;
    fn(event);
    if (!alive_) return;
  }
}

Transform DisplayObject::worldTransform() const {
  Transform t = localTransform();
  // Ancestors multiply from the left, so a point passes through the object's own transform first
  // and the root's last.
  for (const Group* p = parent_; p; p = p->parent()) t = p->localTransform() * t;
  return t;
}

bool DisplayObject::effectivelyVisible() const {
  if (!alive_) return false;
  for (const DisplayObject* o = this; o; o = o->parent())
    if (!o->isVisible) return false;
  return true;
}

void DisplayObject::draw(RenderContext&, const Transform&, double) {}

bool DisplayObject::hitBox(LocalBox& box) const {
  double w = width(), h = height();
  double left = -w * anchorX, top = -h * anchorY;
  box = LocalBox{left, top, left + w, top + h}.grown(hitMargins);
  return true;
}

bool DisplayObject::hitTest(double lx, double ly) const {
  LocalBox box;
  return hitBox(box) && box.contains(lx, ly);
}

void Group::insert(const DisplayPtr& child) {
  if (!QUARROX_EXPECT(child != nullptr && child.get() != this, "a group takes another object"))
    return;
  if (!alive() || !child->alive()) return;  // a removed object does nothing
  auto keep = child;
  if (child->parent_) child->parent_->detach(child.get());
  children_.push_back(child);
  child->parent_ = this;
}

void Group::insertAt(size_t index, const DisplayPtr& child) {
  if (!QUARROX_EXPECT(child != nullptr && child.get() != this, "a group takes another object"))
    return;
  if (!alive() || !child->alive()) return;  // a removed object does nothing
  auto keep = child;
  if (child->parent_) child->parent_->detach(child.get());
  // The index is limited after the detach, which may have shortened this same list: moving a in
  // [a, b, c] to 3 leaves two children, so 3 becomes 2 and the result is [b, c, a].
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), child);
  child->parent_ = this;
}

void Group::detach(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const DisplayPtr& p) { return p.get() == child; });
  if (it == children_.end()) return;
  // parent_ is cleared first because the erase may destroy the child.
  child->parent_ = nullptr;
  children_.erase(it);
}

void Group::onRemoved() {
  // The children leave the list before they die, so none of them reaches back into it, and kids
  // holds each one until its die() is done. Subgroups go down the same way.
  auto kids = std::move(children_);
  children_.clear();
  for (auto& k : kids) {
    k->parent_ = nullptr;
    k->die();
  }
  DisplayObject::onRemoved();
}

void Group::draw(RenderContext& ctx, const Transform& world, double parentAlpha) {
  // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25, and at 0 the whole subtree is
  // skipped.
  double a = parentAlpha * alpha;
  if (a <= 0) return;
  for (size_t i = 0; i < children_.size(); ++i) {
    DisplayObject* c = children_[i].get();
    if (!c->isVisible) continue;
    c->draw(ctx, world * c->localTransform(), a);
  }
}

bool Group::hitTest(double lx, double ly) const {
  for (auto& c : children_) {
    if (!c->isVisible) continue;
    Transform inv;
    // The point must be taken from the group's units into the child's, so a child whose transform
    // has no inverse cannot be hit.
    if (!c->localTransform().invert(inv)) continue;
    double cx, cy;
    inv.apply(lx, ly, cx, cy);
    if (c->hitTest(cx, cy)) return true;
  }
  return false;
}

}  // namespace engine
