#pragma once
#include <box2d/box2d.h>

#include <memory>

#include "engine/physics_world.h"

namespace engine::detail {

class PhysicsCore;

// A body of the world bound to its display object. Box2D's user data points at this record
// (never at the object), and the core clears `body` before the Box2D body is destroyed, so
// neither side is left holding a dangling pointer. The object is reached through `owner`,
// which tells whether it still exists.
class BodyRecord final : public Body {
 public:
  BodyRecord(PhysicsCore& core, b2Body* body, const std::shared_ptr<DisplayObject>& object,
             bool sensor, BodyType type);

  void setLinearVelocity(double vx, double vy) override;
  Vec2 velocity() const override;
  void applyForce(double fx, double fy, double px, double py) override;
  void setActive(bool active) override;
  bool isActive() const override;
  bool valid() const override { return body != nullptr; }
  double mass() const override;
  bool isSensor() const override { return sensor_; }
  BodyType type() const override { return type_; }

  PhysicsCore* core;
  b2Body* body;
  DisplayObject* object;
  std::weak_ptr<DisplayObject> owner;
  size_t slot = 0;  // index in the core's list of bodies

  // The object's values at the last sync, and the body transform they stood for.
  double syncedX = 0, syncedY = 0, syncedRotation = 0;
  b2Vec2 syncedPosition{0, 0};
  float syncedAngle = 0;

 private:
  bool sensor_;
  BodyType type_;
};

// A weld joint; the core clears `joint` before the Box2D joint is destroyed.
class JointRecord final : public Joint {
 public:
  JointRecord(PhysicsCore& core, b2Joint* joint, BodyRecord& a, BodyRecord& b)
      : core(&core), joint(joint), a(&a), b(&b) {}
  bool valid() const override { return joint != nullptr; }
  void removeSelf() override;

  PhysicsCore* core;
  b2Joint* joint;
  BodyRecord* a;
  BodyRecord* b;
};

}  // namespace engine::detail
