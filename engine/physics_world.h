#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Engine;
class DisplayObject;

namespace detail {
class PhysicsCore;
}

// Content units per metre of the physics world.
constexpr double kPhysicsScale = 30.0;

enum class BodyType { Dynamic, Static, Kinematic };

// Two bodies touch only when each one's mask holds the other's category bit.
struct CollisionFilter {
  uint16_t categoryBits = 1;
  uint16_t maskBits = 0xFFFF;
};

// How a body is made; lengths in content units, relative to the object's centre.
// With no radius, shape or box, the body is a box of the object's drawn size.
struct BodyOptions {
  BodyType type = BodyType::Dynamic;
  double radius = 0;                   // > 0: circle
  std::vector<double> shape;           // x1, y1, x2, y2, ...: convex polygon, 3 to 8 points,
                                       // in either winding (when no radius)
  double boxWidth = 0, boxHeight = 0;  // > 0: box (when no radius and no shape)
  double density = 1, friction = 0.3, bounce = 0;
  bool isSensor = false;
  CollisionFilter filter;
  double linearDamping = 0;
};

// A physics body bound to a display object. Calls on a removed body do nothing.
class Body {
 public:
  virtual ~Body() = default;
  virtual void setLinearVelocity(double vx, double vy) = 0;  // content units per second
  virtual Vec2 velocity() const = 0;  // content units per second; (0, 0) once removed
  // Force in Newtons at a point in content coordinates; it wakes the body. Velocities, forces
  // and points are finite (a contract, contract.h).
  virtual void applyForce(double fx, double fy, double px, double py) = 0;
  // An inactive body takes part in nothing: no motion, no contacts; its contacts end.
  virtual void setActive(bool active) = 0;
  virtual bool isActive() const = 0;
  virtual bool valid() const = 0;   // false once its object is removed
  virtual double mass() const = 0;  // kg; 0 for static bodies and removed ones
  virtual bool isSensor() const = 0;
  virtual BodyType type() const = 0;
};

class Joint {
 public:
  virtual ~Joint() = default;
  virtual bool valid() const = 0;
  virtual void removeSelf() = 0;
};

// One Box2D world stepped once per frame (1/60 s), 30 content units per metre, content
// coordinates (y down) used directly and rotation in degrees clockwise as the body angle.
// Forces, densities, damping and gravity are in the world's own units (N, kg/m^2, 1/s, m/s^2).
// Contact events are collected during the step and delivered after it to the collision
// listeners of both objects; contacts ended by removing or switching off a body are
// delivered at the next delivery point (the end of the step, or of the current delivery).
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Bodies may be added before; steps run only once the world is started.
  void start();
  bool started() const;
  // The contracts below (contract.h) stop a checked build when broken; unchecked, the call does
  // nothing and gives false or nullptr.
  void setGravity(double gx, double gy);  // m/s^2, y down; (0, 9.8) at first; finite
  Vec2 gravity() const;
  // Adds a body to the object, placed at its position and rotation. Contract: the object is
  // alive, has no body yet and stands at a finite place; the world is not stepping; density,
  // friction, bounce and damping are finite and not negative; the shape is usable (a circle of
  // positive radius, a convex polygon of 3 to 8 points with an area, or a box, given or the
  // object's own size, over 0.15 units each way). True once it is added.
  bool addBody(const std::shared_ptr<DisplayObject>& object, const BodyOptions& options);
  // Destroys the object's body and its joints; delivers "ended" for its contacts.
  void removeBody(DisplayObject& object);
  // Welds b to a at an anchor in content coordinates, as both stand now. Contract: two
  // different objects with bodies of this world, a finite anchor, the world not stepping.
  std::shared_ptr<Joint> newWeldJoint(const std::shared_ptr<DisplayObject>& a,
                                      const std::shared_ptr<DisplayObject>& b, double anchorX,
                                      double anchorY);
  // One fixed step: objects moved by the game move their bodies first; afterwards every
  // object takes its body's position and rotation; then contacts are delivered.
  void step();
  size_t bodyCount() const;
  size_t jointCount() const;

 private:
  std::unique_ptr<detail::PhysicsCore> core_;
};

}  // namespace engine
