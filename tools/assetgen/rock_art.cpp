/*
 * Renders spinning rocks by marching parallel rays through a radius map stored on the six faces of
 * a cube. The RockModel constructor fills the height and albedo maps from a seed, and sample reads
 * them back by direction through faceOf. renderRock turns each ray point into body space, finds
 * the surface with field and shades it under lights fixed to the view. addRockArt registers one
 * sheet per rock class, and each frame draws the same model at a different turn.
 */
#include "tools/assetgen/rock_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/lazy.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

// The model also seeds its noise with seed + 1 to seed + 4, so keep seeds more than four apart.
// The radius is an upper limit that addRockArt may reduce.
const RockClass kRockClasses[3] = {
    {"images/asteroidgrey.png", 100, 120, 12, 29.0, 7101, 0.16, 26},
    {"images/asteroidMed.png", 46, 100, 10, 16.8, 7202, 0.14, 16},
    // Lumps of the small rock must stay clear of its 23-pixel frame's edge.
    {"images/asteroidSmall.png", 23, 100, 10, 8.8, 7303, 0.10, 8},
};

namespace {

// Direction of cube-map texel (face, u, v), u and v in [-1, 1].
Vec3 faceDirection(int face, double u, double v) {
  // The signs must mirror those in faceOf, or lookups would read flipped texels. Face 0 with u =
  // 0.5, v = 0 points along (1, 0, -0.5), and faceOf recovers u as -z / x = 0.5.
  switch (face) {
    case 0:
      return normalize({1, v, -u});
    case 1:
      return normalize({-1, v, u});
    case 2:
      return normalize({u, 1, -v});
    case 3:
      return normalize({u, -1, v});
    case 4:
      return normalize({u, v, 1});
    default:
      return normalize({-u, v, -1});
  }
}

// Inverse of faceDirection: which face and where on it.
void faceOf(Vec3 d, int& face, double& u, double& v) {
  double ax = std::abs(d.x), ay = std::abs(d.y), az = std::abs(d.z);
  // Dividing by the largest component keeps u and v within [-1, 1]. Ties go to x, then y; a zero
  // vector has no face and must not be passed.
  if (ax >= ay && ax >= az) {
    face = d.x > 0 ? 0 : 1;
    u = (d.x > 0 ? -d.z : d.z) / ax;
    v = d.y / ax;
  } else if (ay >= az) {
    face = d.y > 0 ? 2 : 3;
    u = d.x / ay;
    v = (d.y > 0 ? -d.z : d.z) / ay;
  } else {
    face = d.z > 0 ? 4 : 5;
    u = (d.z > 0 ? d.x : -d.x) / az;
    v = d.y / az;
  }
}

// A bowl with a raised rim, needed only while the maps are filled; centre is a unit vector.
struct Crater {
  Vec3 centre;
  double size;  // angular radius, radians
  double depth;
};

}  // namespace

RockModel::RockModel(uint64_t seed, double lumpiness, int craters)
    : height_(6 * kSize * kSize), albedo_(6 * kSize * kSize) {
  Rng rng(seed);
  std::vector<Crater> list;
  for (int i = 0; i < craters; ++i) {
    // Braces guarantee that the three draws happen left to right, which keeps the rock the same
    // for a given seed.
    Vec3 c = normalize({rng.signedUnit(), rng.signedUnit(), rng.signedUnit()});
    // Many small craters, a few large ones.
    double size = 0.14 + 0.5 * std::pow(rng.uniform(), 1.8);
    list.push_back({c, size, rng.range(0.4, 0.65) * size * 0.5});
  }
  // A stretched, slightly flattened body.
  Vec3 stretch{1.0 + lumpiness * 0.9, 1.0 - lumpiness * 0.3, 1.0 - lumpiness * 0.5};
  maxRadius_ = 0;
  for (int f = 0; f < 6; ++f) {
    for (int j = 0; j < kSize; ++j) {
      for (int i = 0; i < kSize; ++i) {
        double u = (i + 0.5) / kSize * 2 - 1, v = (j + 0.5) / kSize * 2 - 1;
        Vec3 d = faceDirection(f, u, v);
        // Distance from the centre to the ellipsoid along d. With lumpiness 0.16 it is 1.144 along
        // x and 0.92 along z.
        double ell = 1.0 / length({d.x / stretch.x, d.y / stretch.y, d.z / stretch.z});
        double lumps = fbm3(d.x * 1.2, d.y * 1.2, d.z * 1.2, 2, seed + 1) * lumpiness * 1.8;
        double grain = fbm3(d.x * 5, d.y * 5, d.z * 5, 3, seed + 2) * 0.012;
        double crater = 0, floor = 0;
        for (const Crater& c : list) {
          // Rounding can push the dot product just past 1, where acos would return NaN.
          double ang = std::acos(std::clamp(dot(d, c.centre), -1.0, 1.0));
          double s = ang / c.size;
          // At 1.6 crater radii the rim term has fallen to exp(-9), about 0.0001, so the cutoff
          // leaves no visible step.
          if (s > 1.6) continue;
          if (s < 1.0) {
            // The bowl is deepest at the centre and reaches zero at s = 1, where the rim term
            // peaks at 0.55 of the depth. Depths of overlapping craters add up, but floor keeps
            // the maximum, so shared ground isn't darkened twice.
            crater -= c.depth * (1.0 - s * s);
            floor = std::max(floor, 1.0 - s);
          }
          crater += c.depth * 0.55 * std::exp(-std::pow((s - 1.0) / 0.2, 2));
        }
        double h = ell * (1.0 + lumps + grain + crater);
        size_t k = (static_cast<size_t>(f) * kSize + j) * kSize + i;
        height_[k] = static_cast<float>(h);
        maxRadius_ = std::max(maxRadius_, h);
        double tone = 0.5 + 0.5 * fbm3(d.x * 2.5, d.y * 2.5, d.z * 2.5, 4, seed + 3);
        double speck = fbm3(d.x * 14, d.y * 14, d.z * 14, 2, seed + 4);
        albedo_[k] = static_cast<float>(std::clamp(
            0.72 + 0.35 * (tone - 0.5) + 0.12 * speck - 0.22 * std::min(1.0, floor * 1.5), 0.3,
            1.0));
      }
    }
  }
}

double RockModel::sample(const std::vector<float>& map, Vec3 dir) const {
  int face;
  double u, v;
  faceOf(dir, face, u, v);
  // Undoes the texel-centre mapping of the constructor: u = -0.9896 gives 0, the first column.
  // Beyond the outermost centres the value is clamped, not blended with the neighbouring face.
  double fx = std::clamp((u + 1) * 0.5 * kSize - 0.5, 0.0, kSize - 1.0);
  double fy = std::clamp((v + 1) * 0.5 * kSize - 0.5, 0.0, kSize - 1.0);
  // Stopping at kSize - 2 keeps the x0 + 1 and y0 + 1 neighbours on this face; at fx = 95, x0 is
  // 94 and tx is 1.
  int x0 = std::min(static_cast<int>(fx), kSize - 2),
      y0 = std::min(static_cast<int>(fy), kSize - 2);
  double tx = fx - x0, ty = fy - y0;
  const float* m = map.data() + static_cast<size_t>(face) * kSize * kSize;
  double a = m[y0 * kSize + x0], b = m[y0 * kSize + x0 + 1];
  double c = m[(y0 + 1) * kSize + x0], d = m[(y0 + 1) * kSize + x0 + 1];
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

namespace {

// Signed distance-like field: negative inside the rock. Body coordinates, radius 1.
double field(const RockModel& rock, Vec3 p) {
  double l = length(p);
  // The centre has no direction to look up, so it simply counts as inside.
  if (l < 1e-9) return -1;
  return l - rock.radius(p * (1.0 / l));
}

}  // namespace

void renderRock(Pixmap& target, double cx, double cy, double radiusPx, const RockModel& rock,
                double turn, int ss) {
  // The spin axis leans toward the viewer and to the right, so the rock tumbles.
  Rotation spin(Vec3{0.45, 0.85, 0.35}, turn * 2 * M_PI);
  const Vec3 light = normalize({-0.65, -0.6, 0.55});  // from the upper left, y down
  const Vec3 rimLight = normalize({0.8, 0.7, -0.1});
  double rmax = rock.maxRadius() * 1.01;
  int x0 = std::max(0, static_cast<int>(cx - rmax * radiusPx) - 1);
  int x1 = std::min(target.width(), static_cast<int>(cx + rmax * radiusPx) + 2);
  int y0 = std::max(0, static_cast<int>(cy - rmax * radiusPx) - 1);
  int y1 = std::min(target.height(), static_cast<int>(cy + rmax * radiusPx) + 2);
  // Sums are divided by all rays, not just the hits, which leaves the colour premultiplied: three
  // hits out of four give alpha 0.75.
  double inv = 1.0 / (ss * ss);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      double r = 0, g = 0, b = 0, cover = 0;
      for (int sy = 0; sy < ss; ++sy) {
        for (int sx = 0; sx < ss; ++sx) {
          double x = (px + (sx + 0.5) / ss - cx) / radiusPx;
          double y = (py + (sy + 0.5) / ss - cy) / radiusPx;
          double rho2 = x * x + y * y;
          // Rays outside the bounding sphere can't hit, and skipping them keeps the square root
          // below positive.
          if (rho2 >= rmax * rmax) continue;
          // March from the front of the bounding sphere toward the back.
          double zTop = std::sqrt(rmax * rmax - rho2);
          const int steps = 14;
          double dz = 2 * zTop / steps, zPrev = zTop, z = zTop;
          double fPrev = field(rock, spin.inverse({x, y, zPrev}));
          bool hit = false;
          for (int k = 1; k <= steps; ++k) {
            z = zTop - dz * k;
            double f = field(rock, spin.inverse({x, y, z}));
            if (f < 0) {
              // Refine the crossing between zPrev and z.
              double lo = z, hi = zPrev;
              // Six halvings cut the bracket to 1/64 of a step. lo stays inside the rock and hi
              // outside.
              for (int it = 0; it < 6; ++it) {
                double mid = (lo + hi) / 2;
                if (field(rock, spin.inverse({x, y, mid})) < 0)
                  lo = mid;
                else
                  hi = mid;
              }
              z = (lo + hi) / 2;
              hit = true;
              break;
            }
            zPrev = z;
            fPrev = f;
          }
          (void)fPrev;
          if (!hit) continue;
          Vec3 p{x, y, z};
          Vec3 body = spin.inverse(p);
          const double e = 0.045;
          // Central differences of the field give the outward normal; normalising makes dividing
          // by 2e unnecessary.
          Vec3 nBody =
              normalize({field(rock, body + Vec3{e, 0, 0}) - field(rock, body - Vec3{e, 0, 0}),
                         field(rock, body + Vec3{0, e, 0}) - field(rock, body - Vec3{0, e, 0}),
                         field(rock, body + Vec3{0, 0, e}) - field(rock, body - Vec3{0, 0, e})});
          // Lighting needs the normal in view space so the lights stay put while the rock turns;
          // albedo uses the body direction so the markings turn with it.
          Vec3 n = spin.apply(nBody);
          double alb = rock.albedo(normalize(body));
          double diff = std::max(0.0, dot(n, light));
          double wrap = std::max(0.0, (dot(n, light) + 0.3) / 1.3);
          double rim = std::pow(std::max(0.0, dot(n, rimLight)), 2.0) * 0.35;
          double lit = 0.05 + 0.95 * diff + 0.12 * wrap;
          // Warm grey stone, cool rim from the far side.
          r += alb * lit * 0.78 + rim * 0.35;
          g += alb * lit * 0.74 + rim * 0.5;
          b += alb * lit * 0.70 + rim * 0.75;
          cover += 1;
        }
      }
      if (cover == 0) continue;
      Rgba s{static_cast<float>(std::min(1.0, r * inv)), static_cast<float>(std::min(1.0, g * inv)),
             static_cast<float>(std::min(1.0, b * inv)), static_cast<float>(cover * inv)};
      Rgba& d = target.at(px, py);
      d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a),
           s.a + d.a * (1 - s.a)};
    }
  }
}

void addRockArt(JobList& jobs) {
  for (const RockClass& rc : kRockClasses) {
    Lazy<RockModel> model([rc] { return RockModel(rc.seed, rc.lumpiness, rc.craters); });
    // Small frames get nine rays per pixel instead of four, so the 23-pixel rock is the only one
    // with ss = 3.
    int ss = rc.frame < 40 ? 3 : 2;
    jobs.addSheet({rc.path, rc.frame, rc.frame, rc.frames, rc.columns,
                   rc.frame * rc.frame * ss * ss / 4000.0, [rc, model, ss](Canvas& c, int i) {
                     Pixmap p(c.width(), c.height());
                     // Keep the bumpiest point inside the frame.
                     const RockModel& m = model.get();
                     // For the 23-pixel frame the limit is 10.9 / maxRadius: a maximum of 1.3
                     // shrinks the radius from 8.8 to about 8.4.
                     double r = std::min(rc.radius, (rc.frame / 2.0 - 0.6) / m.maxRadius());
                     // Dividing by the frame count ends at 119/120 of a turn for 120 frames, so
                     // the loop closes without repeating frame 0.
                     renderRock(p, c.width() / 2.0, c.height() / 2.0, r, m,
                                static_cast<double>(i) / rc.frames, ss);
                     p.paintOnto(c, 0, 0);
                   }});
  }
}

}  // namespace assetgen
