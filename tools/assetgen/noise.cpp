/*
 * Computes repeatable gradient noise from coordinates and a seed, with no state that changes
 * between calls. A hash picks a direction for each corner of the lattice cell around the point,
 * the corners' dot products are blended smoothly, and the fractal sums stack such layers. Changing
 * a hash constant, the gradient tables or the octave offsets changes the pattern for every seed.
 */
#include "tools/assetgen/noise.h"

#include <cmath>

namespace assetgen {
namespace {

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without a visible crease.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Cheap integer hash of a lattice point.
inline uint32_t latticeHash(int64_t ix, int64_t iy, int64_t iz, uint64_t seed) {
  // Negative coordinates wrap to large unsigned values, which is well defined, so the lattice
  // carries on below zero.
  uint64_t h = static_cast<uint64_t>(ix) * 0x9E3779B185EBCA87ull ^
               static_cast<uint64_t>(iy) * 0xC2B2AE3D27D4EB4Full ^
               static_cast<uint64_t>(iz) * 0x165667B19E3779F9ull ^ (seed * 0x27D4EB2F165667C5ull);
  // The low bits of a product depend only on the low bits of its factors. The shifts fold high
  // bits down, which matters because the callers pick a gradient from the low bits.
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<uint32_t>(h);
}

struct GradientTable {
  double g[64][2];
  GradientTable() {
    for (int i = 0; i < 64; ++i) {
      g[i][0] = std::cos(i * 6.283185307179586 / 64);
      g[i][1] = std::sin(i * 6.283185307179586 / 64);
    }
  }
};
// Filled during static initialisation and only read afterwards, so threads share it without a
// lock. Static initialisers in other files must not rely on it being ready.
const GradientTable kGradients;

double grad2(int64_t ix, int64_t iy, double dx, double dy, uint64_t seed) {
  // The mask works as a remainder because the table has 64 entries, a power of two.
  const double* g = kGradients.g[latticeHash(ix, iy, 0, seed) & 63];
  return g[0] * dx + g[1] * dy;
}

double grad3(int64_t ix, int64_t iy, int64_t iz, double dx, double dy, double dz, uint64_t seed) {
  // One of twelve cube-edge directions.
  static const double g[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                  {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                                  {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
  int k = static_cast<int>(latticeHash(ix, iy, iz, seed) % 12);
  return g[k][0] * dx + g[k][1] * dy + g[k][2] * dz;
}

}  // namespace

double noise2(double x, double y, uint64_t seed) {
  // Floor, not a cast, keeps the offsets in 0 to 1 below zero too: -0.25 lies in cell -1 at offset
  // 0.75.
  double fx = std::floor(x), fy = std::floor(y);
  auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  double dx = x - fx, dy = y - fy;
  double u = fade(dx), v = fade(dy);
  double n00 = grad2(ix, iy, dx, dy, seed);
  double n10 = grad2(ix + 1, iy, dx - 1, dy, seed);
  double n01 = grad2(ix, iy + 1, dx, dy - 1, seed);
  double n11 = grad2(ix + 1, iy + 1, dx - 1, dy - 1, seed);
  // At the centre of a cell no corner contributes more than 0.707 in size, so the factor 1.41
  // stretches the range to about -1 to 1.
  return 1.41 * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

double noise3(double x, double y, double z, uint64_t seed) {
  double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy), iz = static_cast<int64_t>(fz);
  double dx = x - fx, dy = y - fy, dz = z - fz;
  double u = fade(dx), v = fade(dy), w = fade(dz);
  double c[2][2][2];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int d = 0; d < 2; ++d)
        c[a][b][d] = grad3(ix + a, iy + b, iz + d, dx - a, dy - b, dz - d, seed);
  // The digits in these names are the y and z corners. Blending along x first leaves four values,
  // then y and z reduce them to one.
  double x00 = lerp(c[0][0][0], c[1][0][0], u), x10 = lerp(c[0][1][0], c[1][1][0], u);
  double x01 = lerp(c[0][0][1], c[1][0][1], u), x11 = lerp(c[0][1][1], c[1][1][1], u);
  return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

double fbm2(double x, double y, int octaves, uint64_t seed, double gain) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave has its own seed, and the shifts below move its lattice. Noise is zero at
    // lattice points, so without the shifts every octave would be zero at the origin.
    sum += amp * noise2(x, y, seed + static_cast<uint64_t>(i) * 7919);
    norm += amp;
    amp *= gain;
    x = x * 2.03 + 17.1;
    y = y * 2.03 - 9.7;
  }
  // Dividing by the summed amplitudes keeps the range of a single layer: three octaves at gain 0.5
  // divide by 1.75. At least one octave is needed, or this is 0 / 0.
  return sum / norm;
}

double fbm3(double x, double y, double z, int octaves, uint64_t seed, double gain) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * noise3(x, y, z, seed + static_cast<uint64_t>(i) * 7919);
    norm += amp;
    amp *= gain;
    x = x * 2.03 + 17.1;
    y = y * 2.03 - 9.7;
    z = z * 2.03 + 3.3;
  }
  return sum / norm;
}

double noiseLoop1(double t, double period, uint64_t seed) {
  // Walk a circle through 2D noise: the value at t and t + period is the same.
  double a = t / period * 6.283185307179586;
  // The circle's circumference equals the period, so one unit of t covers one unit of noise and
  // the speed of change does not depend on the period. The period must not be zero.
  double r = period / 6.283185307179586;
  return noise2(std::cos(a) * r, std::sin(a) * r, seed);
}

}  // namespace assetgen
