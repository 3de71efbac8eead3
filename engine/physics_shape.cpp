/*
 * Turns body options in content units into one Box2D shape in metres, and refuses sizes and points
 * that Box2D could not use. A radius wins over a polygon, a polygon over a box, and the drawn size
 * comes last. Polygon points pass through a convex hull before the edge and area checks, so their
 * order does not matter.
 */
#include "engine/physics_shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics_world.h"

namespace engine::detail {
namespace {

struct Point {
  double x, y;
};

// Twice the signed area of the triangle o, a, b: positive for a turn from +x towards +y, zero when
// the points are in line. (0,0), (1,0), (1,1) gives 1.
double cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull with positive turns (Box2D's counter-clockwise), collinear points dropped.
std::vector<Point> convexHull(std::vector<Point> pts) {
  std::sort(pts.begin(), pts.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return pts;
  std::vector<Point> hull(2 * pts.size());
  size_t k = 0;
  // Builds one chain of the hull from left to right. Popping on zero as well as on negative turns
  // drops collinear and repeated points.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Comes back from right to left for the other chain; t stops the pops from eating into the
  // finished first chain.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The way back ends on the starting point again, so the last entry is dropped. Points all on one
  // line leave two, which makePolygon refuses.
  hull.resize(k - 1);
  return hull;
}

bool makePolygon(const std::vector<double>& coords, b2PolygonShape& out) {
  if (coords.size() % 2 != 0) return false;
  size_t n = coords.size() / 2;
  if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  std::vector<Point> pts;
  for (size_t i = 0; i < n; ++i) {
    double x = coords[2 * i], y = coords[2 * i + 1];
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    pts.push_back({x / kPhysicsScale, y / kPhysicsScale});
  }
  std::vector<Point> hull = convexHull(std::move(pts));
  if (hull.size() < 3) return false;
  // Box2D merges points closer than half its linear slop and needs a real area.
  const double minEdge = 0.5 * b2_linearSlop;
  double area2 = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    const Point& a = hull[i];
    const Point& b = hull[(i + 1) % hull.size()];
    if (std::hypot(b.x - a.x, b.y - a.y) <= minEdge) return false;
    area2 += a.x * b.y - a.y * b.x;
  }
  if (area2 * 0.5 <= 10 * b2_epsilon) return false;
  b2Vec2 verts[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) {
    verts[i].Set(static_cast<float>(hull[i].x), static_cast<float>(hull[i].y));
  }
  out.Set(verts, static_cast<int32>(hull.size()));
  return true;
}

bool makeBox(double w, double h, b2PolygonShape& out) {
  if (!std::isfinite(w) || !std::isfinite(h)) return false;
  // SetAsBox takes half sizes, hence the 2: a width of 60 units gives 60 / 60 = 1 m each side of
  // the centre.
  double hw = std::fabs(w) / (2 * kPhysicsScale), hh = std::fabs(h) / (2 * kPhysicsScale);
  if (hw <= 0.5 * b2_linearSlop || hh <= 0.5 * b2_linearSlop) return false;
  out.SetAsBox(static_cast<float>(hw), static_cast<float>(hh));
  return true;
}

}  // namespace

bool makeFixtureShape(const BodyOptions& options, double drawnWidth, double drawnHeight,
                      FixtureShape& out) {
  if (!(options.radius >= 0)) return false;  // negative or not a number
  if (options.radius > 0) {
    if (!std::isfinite(options.radius)) return false;
    out.isCircle = true;
    out.circle.m_radius = static_cast<float>(options.radius / kPhysicsScale);
    out.circle.m_p.SetZero();
    return true;
  }
  out.isCircle = false;
  // An unusable polygon fails here; it does not fall back to a box.
  if (!options.shape.empty()) return makePolygon(options.shape, out.polygon);
  if (options.boxWidth > 0 && options.boxHeight > 0) {
    return makeBox(options.boxWidth, options.boxHeight, out.polygon);
  }
  return makeBox(drawnWidth, drawnHeight, out.polygon);
}

}  // namespace engine::detail
