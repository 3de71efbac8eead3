#pragma once
// Smooth lattice noise in two and three dimensions, and fractal sums of it.

#include <cstdint>

namespace assetgen {

// Gradient noise in about [-1, 1].
double noise2(double x, double y, uint64_t seed);
double noise3(double x, double y, double z, uint64_t seed);

// Sum of `octaves` layers, each twice the frequency and `gain` times the amplitude
// of the one before; normalised to about [-1, 1].
double fbm2(double x, double y, int octaves, uint64_t seed, double gain = 0.5);
double fbm3(double x, double y, double z, int octaves, uint64_t seed, double gain = 0.5);

// Noise that repeats with period `period` along x (for seamless loops over time).
double noiseLoop1(double t, double period, uint64_t seed);

}  // namespace assetgen
