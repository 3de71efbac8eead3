#pragma once
#include <cmath>

namespace engine {

constexpr double kPi = 3.14159265358979323846;

// A point or a vector: content units, device pixels or world units, as the call says.
struct Vec2 {
  double x = 0, y = 0;
};

// 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Transform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform make(double x, double y, double rotationDeg, double sx, double sy) {
    double r = rotationDeg * kPi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  Transform operator*(const Transform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
  bool invert(Transform& out) const {
    double det = a * d - b * c;
    if (std::fabs(det) < 1e-12) return false;
    double id = 1.0 / det;
    out.a = d * id;
    out.b = -b * id;
    out.c = -c * id;
    out.d = a * id;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
  double scaleX() const { return std::hypot(a, b); }
  double scaleY() const { return (a * d - b * c) < 0 ? -std::hypot(c, d) : std::hypot(c, d); }
  double rotationDeg() const { return std::atan2(b, a) * 180.0 / kPi; }
};

// How far the area that takes an object's touches reaches past its drawn box on each side, in
// the object's own units: a small button takes a thumb-sized area around its image, and a
// negative margin keeps a touch off an edge it shares with a neighbour.
struct HitMargins {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A box in an object's own units (its position at 0, 0).
struct LocalBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool contains(double px, double py) const {
    return px >= left && px <= right && py >= top && py <= bottom;
  }
  LocalBox grown(const HitMargins& m) const {
    return {left - m.left, top - m.top, right + m.right, bottom + m.bottom};
  }
};

// A size in whole pixels.
struct PixelSize {
  int width = 0, height = 0;
};

struct Color {
  unsigned char r = 255, g = 255, b = 255, a = 255;
};

}  // namespace engine
