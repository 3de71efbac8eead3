#pragma once
#include "engine/geometry.h"

namespace game {

// A 2D vector in content units (y grows downwards).
using Vec2 = engine::Vec2;

// The unit vector of an angle in degrees, clockwise on the screen: (0, -1) for 0 (up),
// (1, 0) for 90 (right).
Vec2 angleToVector(double angle);
Vec2 scaleVector(double x, double y, double factor);
inline Vec2 scaleVector(Vec2 v, double factor) { return scaleVector(v.x, v.y, factor); }
double vectorLength(double x, double y);
// True when the point lies inside the rectangle or on its edges.
bool pointInRect(double px, double py, double left, double top, double width, double height);

}  // namespace game
