#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/touch_event.h"

namespace engine {

class Engine;
class Group;
class Body;
class RenderContext;

enum class BlendMode { Normal, Add };

using ListenerId = uint64_t;
using TouchListener = std::function<bool(TouchEvent&)>;
// A contact of the object with another body; every listener of the object hears it.
using CollisionListener = std::function<void(const CollisionEvent&)>;

// A node of the display tree. Its parent holds it (a shared_ptr) while it is in the tree.
// Others may hold it too: a screen keeps shared_ptrs to what it shows, callbacks that may
// outlive it keep weak_ptrs. Holding it keeps its memory, not its place: removeSelf() (or the
// removal of an ancestor) detaches it, destroys its physics body, drops its listeners and
// marks it dead, whoever still holds it; any later call on a dead object does nothing.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Engine& engine);
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // Kind of node for traces: "group", "image", "sprite", "text", "rect", "particles", ...
  virtual const char* typeName() const = 0;

  double x = 0, y = 0;
  double rotation = 0;  // degrees, clockwise
  double xScale = 1, yScale = 1;
  double alpha = 1;
  bool isVisible = true;
  double anchorX = 0.5, anchorY = 0.5;
  Color tint;  // multiplies the drawn colour
  BlendMode blendMode = BlendMode::Normal;
  // What the game takes the object for, as a number of the game's own choosing (0: nothing in
  // particular). The engine never reads it.
  int kind = 0;
  // Widens (or trims) the area that takes touches around the drawn box; what is drawn and where
  // stays as it is.
  HitMargins hitMargins;

  // Content size the object is drawn at before scaling.
  virtual double width() const { return 0; }
  virtual double height() const { return 0; }

  bool alive() const { return alive_; }
  void removeSelf();
  Group* parent() const { return parent_; }
  void toFront();
  void toBack();
  Engine& engine() const { return engine_; }

  void setPosition(double nx, double ny) {
    x = nx;
    y = ny;
  }
  void scale(double sx, double sy) {
    xScale *= sx;
    yScale *= sy;
  }

  // Free-form text tags ("myName", "myType", ...), shown in traces.
  void setTag(const std::string& key, std::string value) { tags_[key] = std::move(value); }
  std::string tag(const std::string& key) const;
  bool hasTag(const std::string& key) const { return tags_.count(key) != 0; }
  const std::map<std::string, std::string>& tags() const { return tags_; }

  ListenerId addTouchListener(TouchListener fn);
  ListenerId addCollisionListener(CollisionListener fn);
  bool removeListener(ListenerId id);
  bool hasTouchListeners() const { return !touch_.empty(); }
  bool hasCollisionListeners() const { return !collision_.empty(); }
  bool dispatchTouch(TouchEvent& event);
  void dispatchCollision(const CollisionEvent& event);

  // The physics body, if one was added (owned by the physics world).
  Body* body() const { return body_.get(); }
  const std::shared_ptr<Body>& bodyPtr() const { return body_; }
  void setBody(std::shared_ptr<Body> b) { body_ = std::move(b); }

  Transform localTransform() const { return Transform::make(x, y, rotation, xScale, yScale); }
  Transform worldTransform() const;
  // Visible and every ancestor visible.
  bool effectivelyVisible() const;

  virtual void draw(RenderContext& ctx, const Transform& world, double parentAlpha);
  // Local point inside the area that takes the object's touches?
  virtual bool hitTest(double lx, double ly) const;
  // That area, in local units, when it is one box (the drawn box widened by hitMargins); none
  // for a group, which takes the touches its children take.
  virtual bool hitBox(LocalBox& box) const;

 protected:
  // Called once when the object dies (removeSelf or removal of an ancestor).
  virtual void onRemoved();

 private:
  friend class Group;
  void die();

  Engine& engine_;
  Group* parent_ = nullptr;
  bool alive_ = true;
  std::map<std::string, std::string> tags_;
  struct TouchEntry {
    ListenerId id;
    TouchListener fn;
  };
  struct CollisionEntry {
    ListenerId id;
    CollisionListener fn;
  };
  std::vector<TouchEntry> touch_;
  std::vector<CollisionEntry> collision_;
  std::shared_ptr<Body> body_;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;
using DisplayWeak = std::weak_ptr<DisplayObject>;

// True when the object exists and has not been removed: the liveness test.
inline bool isAlive(const DisplayWeak& w) {
  auto p = w.lock();
  return p && p->alive();
}

class Group : public DisplayObject {
 public:
  explicit Group(Engine& engine) : DisplayObject(engine) {}
  const char* typeName() const override { return "group"; }
  // Appends on top; takes the child from its old parent. Contract: the child is another object
  // (not null, not the group itself); a removed group or child does nothing.
  void insert(const DisplayPtr& child);
  void insertAt(size_t index, const DisplayPtr& child);
  size_t numChildren() const { return children_.size(); }
  const std::vector<DisplayPtr>& children() const { return children_; }
  DisplayPtr childAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  void draw(RenderContext& ctx, const Transform& world, double parentAlpha) override;
  bool hitTest(double lx, double ly) const override;
  bool hitBox(LocalBox&) const override { return false; }

 protected:
  void onRemoved() override;

 private:
  friend class DisplayObject;
  void detach(DisplayObject* child);
  std::vector<DisplayPtr> children_;
};

// The root of the display tree; it is never removed.
class Stage : public Group {
 public:
  explicit Stage(Engine& engine) : Group(engine) {}
  const char* typeName() const override { return "stage"; }
  bool hitTest(double, double) const override { return true; }
};

}  // namespace engine
