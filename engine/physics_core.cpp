/*
 * Runs a Box2D world in fixed steps and keeps bodies and display objects in agreement. A step
 * copies the game's changes into the bodies, moves the world, runs the work that had to wait,
 * writes moved bodies back and then hands out collision events. Box2D can report contacts while
 * its world is locked, so they queue in notes_ until it is free; removals and switches asked for
 * during the lock wait in deferred_. Records are shared, and one whose body or joint is null has
 * already been removed.
 */
#include "engine/physics_core.h"

#include <algorithm>
#include <cmath>

#include "engine/contract.h"
#include "engine/display_object.h"
#include "engine/geometry.h"
#include "engine/physics_shape.h"
#include "engine/physics_world.h"

namespace engine::detail {
namespace {

// Each step advances the world by a sixtieth of a second, however much time has really passed.
constexpr float kTimeStep = 1.0f / 60.0f;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Null until addBody has stored the record in the body's user data.
BodyRecord* recordOf(b2Body* body) {
  return reinterpret_cast<BodyRecord*>(body->GetUserData().pointer);
}

b2BodyType toBox2d(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

bool finite(const DisplayObject& o) {
  return std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.rotation);
}

// Wakes every body whose fixtures' boxes overlap the given box.
class WakeQuery final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    fixture->GetBody()->SetAwake(true);
    // Going on with the query; false would stop it at the first fixture found.
    return true;
  }
};

// Clears a flag however the scope is left.
struct FlagScope {
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  ~FlagScope() { flag = false; }
  bool& flag;
};

}  // namespace

PhysicsCore::PhysicsCore() : world_(std::make_unique<b2World>(b2Vec2(0.0f, 9.8f))) {
  world_->SetContactListener(this);
}

// Objects and callers may still hold records after the core is gone. Clearing their pointers makes
// valid() false and turns later calls on them into no-ops.
PhysicsCore::~PhysicsCore() {
  world_->SetContactListener(nullptr);
  for (auto& j : joints_) {
    j->core = nullptr;
    j->joint = nullptr;
  }
  for (auto& b : bodies_) {
    b->core = nullptr;
    b->body = nullptr;
  }
  notes_.clear();
  deferred_.clear();
  world_.reset();
}

void PhysicsCore::setGravity(double gx, double gy) {
  if (!QUARROX_EXPECT(std::isfinite(gx) && std::isfinite(gy), "gravity is finite")) return;
  world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

Vec2 PhysicsCore::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

// Every check comes before CreateBody, so a refused call leaves nothing half made. The shape takes
// the object's scaled size at this moment.
bool PhysicsCore::addBody(const std::shared_ptr<DisplayObject>& object,
                          const BodyOptions& options) {
  if (!QUARROX_EXPECT(object != nullptr, "a body is added to an object")) return false;
  if (!QUARROX_EXPECT(object->alive(), "a removed object takes no body")) return false;
  if (!QUARROX_EXPECT(object->body() == nullptr, "an object has one body at most")) return false;
  // Box2D creates no bodies while locked. Unlike a removal, the request is refused rather than
  // queued.
  if (!QUARROX_EXPECT(!world_->IsLocked(), "bodies are not added while the world steps")) {
    return false;
  }
  if (!QUARROX_EXPECT(finite(*object), "a body's object has a finite place and rotation")) {
    return false;
  }
  auto usable = [](double v) { return std::isfinite(v) && v >= 0; };
  if (!QUARROX_EXPECT(usable(options.density) && usable(options.friction) &&
                          usable(options.bounce) && usable(options.linearDamping),
                      "density, friction, bounce and damping are finite and not negative")) {
    return false;
  }
  FixtureShape shape;
  if (!QUARROX_EXPECT(makeFixtureShape(options, object->width() * object->xScale,
                                       object->height() * object->yScale, shape),
                      "a body's shape is a circle, a convex polygon of 3 to 8 points or a box, "
                      "each of a usable size")) {
    return false;
  }

  b2BodyDef def;
  def.type = toBox2d(options.type);
  def.position.Set(static_cast<float>(object->x / kPhysicsScale),
                   static_cast<float>(object->y / kPhysicsScale));
  def.angle = static_cast<float>(object->rotation / kDegreesPerRadian);
  def.linearDamping = static_cast<float>(options.linearDamping);
  b2Body* body = world_->CreateBody(&def);

  b2FixtureDef fixture;
  fixture.shape = &shape.shape();
  fixture.density = static_cast<float>(options.density);
  fixture.friction = static_cast<float>(options.friction);
  fixture.restitution = static_cast<float>(options.bounce);
  fixture.isSensor = options.isSensor;
  fixture.filter.categoryBits = options.filter.categoryBits;
  fixture.filter.maskBits = options.filter.maskBits;
  // Group 0 leaves the decision to the category and mask bits.
  fixture.filter.groupIndex = 0;
  body->CreateFixture(&fixture);

  auto record = std::make_shared<BodyRecord>(*this, body, object, options.isSensor, options.type);
  // The raw pointer stays good because bodies_ holds the record until destroyBody has destroyed
  // the Box2D body.
  body->GetUserData().pointer = reinterpret_cast<uintptr_t>(record.get());
  // The starting point for pull and syncAfterStep. Left at zero, it would make the first step take
  // the object as moved and teleport its body.
  record->syncedX = object->x;
  record->syncedY = object->y;
  record->syncedRotation = object->rotation;
  record->syncedPosition = body->GetPosition();
  record->syncedAngle = body->GetAngle();
  // Invariant: bodies_[record.slot] is the record itself; destroyBody relies on it.
  record->slot = bodies_.size();
  bodies_.push_back(record);
  object->setBody(record);
  return true;
}

void PhysicsCore::removeBody(DisplayObject& object) {
  auto record = std::dynamic_pointer_cast<BodyRecord>(object.bodyPtr());
  if (!record || record->core != this) return;
  // The object loses its body at once, even when the Box2D body has to wait for the end of the
  // step.
  object.setBody(nullptr);
  if (!record->body) return;
  if (world_->IsLocked()) {
    deferred_.push_back([this, record] {
      // Work queued earlier may have destroyed the body by then.
      if (record->body) destroyBody(*record);
    });
    return;
  }
  destroyBody(*record);
}

// Needs an unlocked world and a record that still has its body. keep holds the record alive while
// EndContact reads it and after it leaves bodies_.
void PhysicsCore::destroyBody(BodyRecord& record) {
  auto keep = bodies_[record.slot];
  // Its joints first, so that Box2D never destroys one behind our back.
  for (size_t i = 0; i < joints_.size();) {
    JointRecord& j = *joints_[i];
    if (j.a == &record || j.b == &record) {
      // The index stays, since removeJoint erases entry i and the next one moves up. With a locked
      // world the joint would stay in the list and this loop would not end.
      removeJoint(j);
    } else {
      ++i;
    }
  }
  b2Body* body = record.body;
  record.body = nullptr;
  world_->DestroyBody(body);  // reports the end of its contacts to EndContact
  size_t slot = record.slot;
  // The last record fills the gap, so removal is quick but order is lost: of five bodies, removing
  // slot 1 moves slot 4 there. The test avoids moving the last record onto itself.
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = std::move(bodies_.back());
    bodies_[slot]->slot = slot;
  }
  bodies_.pop_back();
}

void PhysicsCore::removeJoint(JointRecord& joint) {
  if (!joint.joint) return;
  if (world_->IsLocked()) {
    // Finds the shared pointer so that the queued work keeps the record alive until it runs.
    auto it = std::find_if(joints_.begin(), joints_.end(),
                           [&](const auto& j) { return j.get() == &joint; });
    if (it == joints_.end()) return;
    deferred_.push_back([this, keep = *it] { removeJoint(*keep); });
    return;
  }
  world_->DestroyJoint(joint.joint);
  joint.joint = nullptr;
  auto it = std::find_if(joints_.begin(), joints_.end(),
                         [&](const auto& j) { return j.get() == &joint; });
  // Erasing may free the record, so joint must not be touched after this.
  if (it != joints_.end()) joints_.erase(it);
}

std::shared_ptr<Joint> PhysicsCore::newWeldJoint(const std::shared_ptr<DisplayObject>& a,
                                                 const std::shared_ptr<DisplayObject>& b,
                                                 double anchorX, double anchorY) {
  if (!QUARROX_EXPECT(a && b && a != b, "a weld joins two objects")) return nullptr;
  if (!QUARROX_EXPECT(!world_->IsLocked(), "joints are not made while the world steps")) {
    return nullptr;
  }
  if (!QUARROX_EXPECT(std::isfinite(anchorX) && std::isfinite(anchorY),
                      "a weld's anchor is finite")) {
    return nullptr;
  }
  auto ra = std::dynamic_pointer_cast<BodyRecord>(a->bodyPtr());
  auto rb = std::dynamic_pointer_cast<BodyRecord>(b->bodyPtr());
  if (!QUARROX_EXPECT(ra && rb && ra->body && rb->body && ra->core == this && rb->core == this,
                      "both welded objects have bodies of this world")) {
    return nullptr;
  }
  // The joint holds the two bodies as the game sees them now.
  pull(*ra);
  pull(*rb);
  b2WeldJointDef def;
  // Initialize works out the anchors and the relative angle from the bodies' present transforms,
  // so both pulls have to come first.
  def.Initialize(ra->body, rb->body,
                 b2Vec2(static_cast<float>(anchorX / kPhysicsScale),
                        static_cast<float>(anchorY / kPhysicsScale)));
  def.collideConnected = false;
  b2Joint* joint = world_->CreateJoint(&def);
  auto record = std::make_shared<JointRecord>(*this, joint, *ra, *rb);
  joints_.push_back(record);
  return record;
}

// Moves the body only if the game changed the object since the last sync. The synced values are
// plain copies, so an exact comparison is enough, and an untouched object leaves a sleeping body
// asleep.
void PhysicsCore::pull(BodyRecord& r) {
  const DisplayObject& o = *r.object;
  if (o.x == r.syncedX && o.y == r.syncedY && o.rotation == r.syncedRotation) return;
  if (!finite(o)) return;  // the body stays; the object takes its place after the step
  teleport(r);
}

void PhysicsCore::teleport(BodyRecord& r) {
  const DisplayObject& o = *r.object;
  b2Vec2 p(static_cast<float>(o.x / kPhysicsScale), static_cast<float>(o.y / kPhysicsScale));
  r.body->SetTransform(p, static_cast<float>(o.rotation / kDegreesPerRadian));
  r.syncedX = o.x;
  r.syncedY = o.y;
  r.syncedRotation = o.rotation;
  // Read back from the body in its own float values, so that syncAfterStep can tell by exact
  // comparison whether the step moved it.
  r.syncedPosition = r.body->GetPosition();
  r.syncedAngle = r.body->GetAngle();
  wake(r.body);
}

// Contacts are only brought up to date when one of the two bodies is awake and not
// static, so a moved or re-enabled body must make sure of that, also for a sleeping
// partner of a static one.
void PhysicsCore::wake(b2Body* body) {
  if (body->GetType() != b2_staticBody) {
    body->SetAwake(true);
    return;
  }
  // A disabled body has no boxes in the world, so GetAABB below would have nothing to read.
  if (!body->IsEnabled()) return;
  // The contact list reaches partners at the place the body left; the query below finds those at
  // its new place.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  WakeQuery query;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    world_->QueryAABB(&query, f->GetAABB(0));
  }
}

void PhysicsCore::setActive(BodyRecord& r, bool active) {
  if (!r.body) return;
  if (world_->IsLocked()) {
    auto keep = bodies_[r.slot];
    // Runs through this method again once unlocked, so the body and its state are checked afresh.
    deferred_.push_back([this, keep, active] { setActive(*keep, active); });
    return;
  }
  if (r.body->IsEnabled() == active) return;
  if (active) {
    // Before enabling, so that contacts arise where the object is now.
    pull(r);
    r.body->SetEnabled(true);
    wake(r.body);
  } else {
    r.body->SetEnabled(false);  // reports the end of its contacts to EndContact
  }
}

void PhysicsCore::note(b2Contact* contact, bool began) {
  BodyRecord* a = recordOf(contact->GetFixtureA()->GetBody());
  BodyRecord* b = recordOf(contact->GetFixtureB()->GetBody());
  if (!a || !b) return;
  // Holds strong references, so both objects live until delivery. One that is already gone gives
  // null, and dispatch skips the note.
  notes_.push_back({began, a->owner.lock(), b->owner.lock()});
}

// Deferred work runs before the write-back, so bodies removed during the step no longer move their
// objects. Delivery comes last, with the world unlocked, so listeners may add or remove bodies. It
// also runs when not started, as removing a body can end contacts then too.
void PhysicsCore::step() {
  if (started_) {
    syncBeforeStep();
    world_->Step(kTimeStep, kVelocityIterations, kPositionIterations);
    runDeferred();
    syncAfterStep();
  }
  deliver();
}

void PhysicsCore::syncBeforeStep() {
  for (size_t i = 0; i < bodies_.size();) {
    BodyRecord& r = *bodies_[i];
    if (r.owner.expired()) {
      // The object went without being removed: its body goes with it.
      destroyBody(r);
      // No increment: destroyBody has put the last record into this slot, and that one still needs
      // its turn.
      continue;
    }
    pull(r);
    ++i;
  }
}

void PhysicsCore::syncAfterStep() {
  for (const auto& sp : bodies_) {
    BodyRecord& r = *sp;
    const b2Body* body = r.body;
    if (body->GetType() == b2_staticBody) continue;  // a step never moves it
    DisplayObject& o = *r.object;
    // Only what the step changed is written back, so a body at rest keeps the game's own
    // values exactly rather than their float round trip.
    const b2Vec2& p = body->GetPosition();
    if (p.x != r.syncedPosition.x || p.y != r.syncedPosition.y) {
      o.x = static_cast<double>(p.x) * kPhysicsScale;
      o.y = static_cast<double>(p.y) * kPhysicsScale;
      r.syncedPosition = p;
    }
    float angle = body->GetAngle();
    if (angle != r.syncedAngle) {
      o.rotation = static_cast<double>(angle) * kDegreesPerRadian;
      r.syncedAngle = angle;
    }
    // Taken after the write, so the next pull sees a difference only if the game makes one.
    // Otherwise a body moved by the step would be teleported and woken each time.
    r.syncedX = o.x;
    r.syncedY = o.y;
    r.syncedRotation = o.rotation;
  }
}

void PhysicsCore::runDeferred() {
  while (!deferred_.empty()) {
    // The batch is moved out first because running it may queue more; the outer loop goes on until
    // nothing is left.
    auto work = std::move(deferred_);
    deferred_.clear();
    for (auto& w : work) w();
  }
}

void PhysicsCore::deliver() {
  if (delivering_) return;  // the delivery already running picks up what is added
  // If a listener throws, the flag is still cleared and the remaining notes wait for the next
  // delivery.
  FlagScope scope(delivering_);
  while (!notes_.empty()) {
    // Taken off the queue before the listeners run, as they may add notes or end up here again.
    ContactNote n = std::move(notes_.front());
    notes_.pop_front();
    dispatch(n.began, n.a, n.b);
    dispatch(n.began, n.b, n.a);
  }
}

void PhysicsCore::dispatch(bool began, const std::shared_ptr<DisplayObject>& target,
                           const std::shared_ptr<DisplayObject>& other) {
  // Checked for each target in turn, since the listener called just before may have removed it.
  // The other object only has to exist still.
  if (!target || !other || !target->alive() || !target->hasCollisionListeners()) return;
  CollisionEvent event;
  event.phase = began ? ContactPhase::Began : ContactPhase::Ended;
  event.target = target.get();
  event.other = other.get();
  event.targetRef = target;
  event.otherRef = other;
  target->dispatchCollision(event);
}

}  // namespace engine::detail
