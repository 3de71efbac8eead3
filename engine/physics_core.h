#pragma once
#include <box2d/box2d.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics_body.h"
#include "engine/physics_world.h"

namespace engine::detail {

// The Box2D world behind PhysicsWorld: bodies and joints bound to display objects, the sync
// of positions both ways around each step, and the queue of contact events. Box2D only ever
// calls back into BeginContact/EndContact, which merely record; every change to bodies made
// while the world is locked is put off until the step has returned.
class PhysicsCore final : private b2ContactListener {
 public:
  PhysicsCore();
  ~PhysicsCore() override;
  PhysicsCore(const PhysicsCore&) = delete;
  PhysicsCore& operator=(const PhysicsCore&) = delete;

  void start() { started_ = true; }
  bool started() const { return started_; }
  void setGravity(double gx, double gy);
  Vec2 gravity() const;
  bool addBody(const std::shared_ptr<DisplayObject>& object, const BodyOptions& options);
  void removeBody(DisplayObject& object);
  std::shared_ptr<Joint> newWeldJoint(const std::shared_ptr<DisplayObject>& a,
                                      const std::shared_ptr<DisplayObject>& b, double anchorX,
                                      double anchorY);
  void step();
  size_t bodyCount() const { return bodies_.size(); }
  size_t jointCount() const { return joints_.size(); }

  // Used by the records.
  // Moves the body to its object when the game has moved the object since the last sync.
  void pull(BodyRecord& record);
  void setActive(BodyRecord& record, bool active);
  void removeJoint(JointRecord& joint);

 private:
  struct ContactNote {
    bool began;
    std::shared_ptr<DisplayObject> a, b;
  };

  void BeginContact(b2Contact* contact) override { note(contact, true); }
  void EndContact(b2Contact* contact) override { note(contact, false); }
  void note(b2Contact* contact, bool began);

  void teleport(BodyRecord& record);
  void wake(b2Body* body);
  void destroyBody(BodyRecord& record);
  void syncBeforeStep();
  void syncAfterStep();
  void runDeferred();
  void deliver();
  void dispatch(bool began, const std::shared_ptr<DisplayObject>& target,
                const std::shared_ptr<DisplayObject>& other);

  std::unique_ptr<b2World> world_;
  std::vector<std::shared_ptr<BodyRecord>> bodies_;
  std::vector<std::shared_ptr<JointRecord>> joints_;
  std::deque<ContactNote> notes_;
  std::vector<std::function<void()>> deferred_;  // asked for while the world was locked
  bool started_ = false;
  bool delivering_ = false;
};

}  // namespace engine::detail
