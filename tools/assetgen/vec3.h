/*
 * Plain value-type vector arithmetic, plus a rotation that works out its sine and cosine once and
 * reuses them for every point it turns.
 */
#pragma once
// Minimal 3D vector maths for the shaded sprites.

#include <cmath>

namespace assetgen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
// Needs a non-zero length, as it divides by it.
inline Vec3 normalize(Vec3 a) { return a * (1.0 / length(a)); }

// Rotation by `angle` radians about the unit axis `k` (Rodrigues).
struct Rotation {
  Vec3 k;
  double c, s;
  Rotation(Vec3 axis, double angle) : k(normalize(axis)), c(std::cos(angle)), s(std::sin(angle)) {}
  Vec3 apply(Vec3 v) const { return v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c)); }
  // Turning by the opposite angle only flips the sine: about z by 90 degrees, apply takes (1, 0,
  // 0) to (0, 1, 0) and this takes it back.
  Vec3 inverse(Vec3 v) const { return v * c - cross(k, v) * s + k * (dot(k, v) * (1 - c)); }
};

}  // namespace assetgen
