#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class DisplayObject;

enum class BodyType { Dynamic, Static, Kinematic };

struct CollisionFilter {
  uint16_t categoryBits = 1;
  uint16_t maskBits = 0xFFFF;
};

// How a body is made; lengths in content units, relative to the object's centre.
struct BodyOptions {
  BodyType type = BodyType::Dynamic;
  double radius = 0;                         // > 0: circle
  std::vector<double> shape;                 // x1, y1, x2, y2, ...: polygon (when no radius)
  double boxWidth = 0, boxHeight = 0;        // > 0: box (when no radius and no shape)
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
  virtual void getLinearVelocity(double& vx, double& vy) const = 0;
  virtual void applyForce(double fx, double fy, double px, double py) = 0;
  virtual void setActive(bool active) = 0;
  virtual bool isActive() const = 0;
  virtual bool valid() const = 0;  // false once its object is removed
};

class Joint {
 public:
  virtual ~Joint() = default;
  virtual bool valid() const = 0;
  virtual void removeSelf() = 0;
};

// One Box2D world stepped once per frame (1/60 s), 30 content units per metre, content
// coordinates (y down) used directly. Contact events are collected during the step and
// delivered after it to the collision listeners of both objects.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  void start();
  bool started() const;
  void setGravity(double gx, double gy);
  // Adds a body to the object (which must be alive). Returns false if it cannot.
  bool addBody(const std::shared_ptr<DisplayObject>& object, const BodyOptions& options);
  // Destroys the object's body and its joints; delivers "ended" for its contacts.
  void removeBody(DisplayObject& object);
  std::shared_ptr<Joint> newWeldJoint(const std::shared_ptr<DisplayObject>& a,
                                      const std::shared_ptr<DisplayObject>& b, double anchorX,
                                      double anchorY);
  // One fixed step: objects moved by the game move their bodies first; afterwards every
  // object takes its body's position and rotation; then contacts are delivered.
  void step();
  size_t bodyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
