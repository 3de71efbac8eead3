#include "engine/physics_world.h"

#include "engine/display_object.h"

namespace engine {

// Placeholder world until the Box2D binding lands: bodies are not simulated.
struct PhysicsWorld::Impl {
  bool started = false;
};

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::start() { impl_->started = true; }
bool PhysicsWorld::started() const { return impl_->started; }
void PhysicsWorld::setGravity(double, double) {}
bool PhysicsWorld::addBody(const std::shared_ptr<DisplayObject>&, const BodyOptions&) {
  return false;
}
void PhysicsWorld::removeBody(DisplayObject&) {}
std::shared_ptr<Joint> PhysicsWorld::newWeldJoint(const std::shared_ptr<DisplayObject>&,
                                                  const std::shared_ptr<DisplayObject>&, double,
                                                  double) {
  return nullptr;
}
void PhysicsWorld::step() {}
size_t PhysicsWorld::bodyCount() const { return 0; }

}  // namespace engine
