#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/physics_world.h"

namespace game {

// Collision categories and masks: two bodies touch only when each one's mask holds the
// other's category bit.
namespace filters {

// One category bit per kind of body.
enum Category : uint16_t {
  kWrapBit = 1 << 0,
  kShipBit = 1 << 1,
  kRockBit = 1 << 2,  // the thrust flame has it too
  kMeteorBit = 1 << 3,
  kEnergyBallBit = 1 << 4,
  kBulletBit = 1 << 5,
};

constexpr engine::CollisionFilter filterOf(uint16_t category, uint16_t mask) {
  return {category, mask};
}

inline constexpr engine::CollisionFilter wrapFilter =
    filterOf(kWrapBit, kShipBit | kRockBit | kMeteorBit | kEnergyBallBit | kBulletBit);
// Ships and bullets meet, though nothing listens to that contact.
inline constexpr engine::CollisionFilter shipFilter =
    filterOf(kShipBit, kWrapBit | kRockBit | kBulletBit);
inline constexpr engine::CollisionFilter asteroidFilter =
    filterOf(kRockBit, kWrapBit | kShipBit | kBulletBit);
inline constexpr engine::CollisionFilter meteorFilter = filterOf(kMeteorBit, kWrapBit | kBulletBit);
inline constexpr engine::CollisionFilter energyBallFilter =
    filterOf(kEnergyBallBit, kWrapBit | kBulletBit);
inline constexpr engine::CollisionFilter bulletFilter =
    filterOf(kBulletBit, kWrapBit | kShipBit | kRockBit | kMeteorBit | kEnergyBallBit);
// The thrust flame has the rocks' category so that it meets only the wrap field and the ship.
// Its mask also names the energy balls, whose own mask refuses it.
inline constexpr engine::CollisionFilter thrustFilter =
    filterOf(kRockBit, kWrapBit | kShipBit | kEnergyBallBit);

// Whether two bodies with these filters touch: each one's mask admits the other.
constexpr bool meet(engine::CollisionFilter a, engine::CollisionFilter b) {
  return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

// The pairs that must meet, and the pairs that must not.
static_assert(meet(wrapFilter, shipFilter) && meet(wrapFilter, asteroidFilter) &&
              meet(wrapFilter, meteorFilter) && meet(wrapFilter, energyBallFilter) &&
              meet(wrapFilter, bulletFilter) && meet(wrapFilter, thrustFilter));
static_assert(meet(shipFilter, asteroidFilter) && meet(shipFilter, thrustFilter) &&
              meet(shipFilter, bulletFilter));
static_assert(meet(bulletFilter, asteroidFilter) && meet(bulletFilter, meteorFilter) &&
              meet(bulletFilter, energyBallFilter));
static_assert(!meet(wrapFilter, wrapFilter) && !meet(shipFilter, shipFilter) &&
              !meet(asteroidFilter, asteroidFilter) && !meet(meteorFilter, meteorFilter) &&
              !meet(energyBallFilter, energyBallFilter) && !meet(bulletFilter, bulletFilter) &&
              !meet(thrustFilter, thrustFilter));
static_assert(!meet(shipFilter, meteorFilter) && !meet(shipFilter, energyBallFilter));
static_assert(!meet(asteroidFilter, meteorFilter) && !meet(asteroidFilter, energyBallFilter) &&
              !meet(asteroidFilter, thrustFilter) && !meet(meteorFilter, energyBallFilter));
static_assert(!meet(thrustFilter, bulletFilter) && !meet(thrustFilter, meteorFilter) &&
              !meet(thrustFilter, energyBallFilter));
}  // namespace filters

// The wrap field: an invisible rectangle with a sensor body.
struct WrapField {
  std::shared_ptr<engine::Rect> rect;
  engine::ListenerId listener = 0;
  // Removes the contact listener, then the field; the field's end does it.
  void cleanup();
  ~WrapField() { cleanup(); }
  // Whether a circle of the radius around (x, y) overlaps the field.
  bool reaches(double x, double y, double radius) const;
  // Moves an object that stands on or beyond an edge to the opposite edge, each axis apart.
  void wrap(engine::DisplayObject& object) const;
  // For a circle made outside the field, moving at (vx, vy): one that will reach the field on
  // its way stays where it is. Otherwise, on each axis where it lies outside, it is moved
  // across the edge it is heading away from (the opposite edge), or, when it heads in too
  // slowly to arrive, onto the edge it lies beyond.
  void bringIn(engine::DisplayObject& object, double vx, double vy, double radius) const;
};

}  // namespace game
