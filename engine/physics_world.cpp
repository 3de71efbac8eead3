/*
 * Forwards every call to the PhysicsCore made in the constructor, which holds the bodies, the
 * joints and the Box2D world. Since the header only forward-declares the core, code that includes
 * it does not pull in Box2D.
 */
#include "engine/physics_world.h"

#include "engine/physics_core.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine&) : core_(std::make_unique<detail::PhysicsCore>()) {}
// Defaulted here rather than in the header because unique_ptr needs the complete PhysicsCore type
// to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::start() { core_->start(); }
bool PhysicsWorld::started() const { return core_->started(); }
void PhysicsWorld::setGravity(double gx, double gy) { core_->setGravity(gx, gy); }
Vec2 PhysicsWorld::gravity() const { return core_->gravity(); }

bool PhysicsWorld::addBody(const std::shared_ptr<DisplayObject>& object,
                           const BodyOptions& options) {
  return core_->addBody(object, options);
}

void PhysicsWorld::removeBody(DisplayObject& object) { core_->removeBody(object); }

std::shared_ptr<Joint> PhysicsWorld::newWeldJoint(const std::shared_ptr<DisplayObject>& a,
                                                  const std::shared_ptr<DisplayObject>& b,
                                                  double anchorX, double anchorY) {
  return core_->newWeldJoint(a, b, anchorX, anchorY);
}

void PhysicsWorld::step() { core_->step(); }
size_t PhysicsWorld::bodyCount() const { return core_->bodyCount(); }
size_t PhysicsWorld::jointCount() const { return core_->jointCount(); }

}  // namespace engine
