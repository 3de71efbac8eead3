/*
 * Plain trigonometry and rectangle arithmetic on doubles, with no state.
 */
#include "game/vector_math.h"

#include <cmath>
#include <numbers>

namespace game {

Vec2 angleToVector(double angle) {
  double rad = angle * std::numbers::pi / 180.0;
  // Negating the cosine suits a y that grows downwards: 180 degrees gives about (0, 1), straight
  // down.
  return {std::sin(rad), -std::cos(rad)};
}

Vec2 scaleVector(double x, double y, double factor) { return {x * factor, y * factor}; }

double vectorLength(double x, double y) { return std::sqrt(x * x + y * y); }

bool pointInRect(double px, double py, double left, double top, double width, double height) {
  return px >= left && px <= left + width && py >= top && py <= top + height;
}

}  // namespace game
