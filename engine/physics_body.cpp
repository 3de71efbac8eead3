#include "engine/physics_body.h"

#include <cmath>

#include "engine/contract.h"
#include "engine/physics_core.h"
#include "engine/physics_world.h"

namespace engine::detail {

BodyRecord::BodyRecord(PhysicsCore& core, b2Body* body,
                       const std::shared_ptr<DisplayObject>& object, bool sensor, BodyType type)
    : core(&core), body(body), object(object.get()), owner(object), sensor_(sensor), type_(type) {}

void BodyRecord::setLinearVelocity(double vx, double vy) {
  if (!body) return;  // removed: nothing to do
  if (!QUARROX_EXPECT(std::isfinite(vx) && std::isfinite(vy), "a velocity is finite")) return;
  body->SetLinearVelocity(
      b2Vec2(static_cast<float>(vx / kPhysicsScale), static_cast<float>(vy / kPhysicsScale)));
}

Vec2 BodyRecord::velocity() const {
  if (!body) return {};
  const b2Vec2& v = body->GetLinearVelocity();
  return {static_cast<double>(v.x) * kPhysicsScale, static_cast<double>(v.y) * kPhysicsScale};
}

void BodyRecord::applyForce(double fx, double fy, double px, double py) {
  if (!body) return;  // removed: nothing to do
  if (!QUARROX_EXPECT(
          std::isfinite(fx) && std::isfinite(fy) && std::isfinite(px) && std::isfinite(py),
          "a force and its point are finite")) {
    return;
  }
  // The point is where the game sees things now, so bring the body there first: a body
  // left behind would turn the force into a spin.
  core->pull(*this);
  body->ApplyForce(
      b2Vec2(static_cast<float>(fx), static_cast<float>(fy)),
      b2Vec2(static_cast<float>(px / kPhysicsScale), static_cast<float>(py / kPhysicsScale)), true);
}

void BodyRecord::setActive(bool active) {
  if (body) core->setActive(*this, active);
}

bool BodyRecord::isActive() const { return body && body->IsEnabled(); }

double BodyRecord::mass() const { return body ? body->GetMass() : 0.0; }

void JointRecord::removeSelf() {
  if (joint && core) core->removeJoint(*this);
}

}  // namespace engine::detail
