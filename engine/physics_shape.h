#pragma once
#include <box2d/box2d.h>

#include "engine/physics_world.h"

namespace engine::detail {

// The one shape of a body's fixture, in metres.
struct FixtureShape {
  b2CircleShape circle;
  b2PolygonShape polygon;
  bool isCircle = false;
  const b2Shape& shape() const {
    return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
  }
};

// Builds the shape the options ask for: circle, polygon (the convex hull of its points, so
// either winding works) or box; with none of these, a box of drawnWidth x drawnHeight.
// Lengths come in content units. False when the result would not be a usable shape.
bool makeFixtureShape(const BodyOptions& options, double drawnWidth, double drawnHeight,
                      FixtureShape& out);

}  // namespace engine::detail
