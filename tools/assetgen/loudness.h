#pragma once
// Perceived loudness of a stereo sound, in LUFS: the signal is weighted the way
// the ear hears (a high shelf near 1.7 kHz and a low cut near 38 Hz), its power
// measured over 400 ms blocks that overlap by three quarters, and the blocks
// that are near silence (below -70 LUFS, or 10 LU under the average of the rest)
// left out. A sound shorter than one block is measured as one block of its own
// length, so a 0.1 s click and a 60 s song are measured alike.
//
// Header only: the generator levels every cue with it and the asset tests
// measure the files with the same code.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace assetgen {

namespace loudness_detail {

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double process(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

inline Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// The two weighting stages, designed for any sample rate.
inline void weightingFilters(double rate, Biquad& shelf, Biquad& lowCut) {
  {
    const double gainDb = 3.999843853973347, q = 0.7071752369554196, hz = 1681.974450955533;
    double a = std::pow(10.0, gainDb / 40.0), w = 2 * M_PI * hz / rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w), sa = 2 * std::sqrt(a) * alpha;
    shelf = normalised(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
                       a * ((a + 1) + (a - 1) * c - sa), (a + 1) - (a - 1) * c + sa,
                       2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
  }
  {
    const double q = 0.5003270373238773, hz = 38.13547087602444;
    double w = 2 * M_PI * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    lowCut = normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
}

}  // namespace loudness_detail

inline constexpr double kSilentLufs = -120.0;

// Loudness of two equally long channels at `rate` frames per second.
inline double integratedLufs(const float* left, const float* right, size_t frames, double rate) {
  using namespace loudness_detail;
  if (frames == 0) return kSilentLufs;
  // Weighted power of each frame, both channels summed.
  std::vector<double> power(frames);
  Biquad s1, h1, s2, h2;
  weightingFilters(rate, s1, h1);
  weightingFilters(rate, s2, h2);
  for (size_t i = 0; i < frames; ++i) {
    double l = h1.process(s1.process(left[i])), r = h2.process(s2.process(right[i]));
    power[i] = l * l + r * r;
  }
  std::vector<double> prefix(frames + 1, 0.0);
  for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];
  size_t block = std::min(frames, static_cast<size_t>(0.4 * rate + 0.5));
  size_t hop = std::max<size_t>(1, block / 4);
  std::vector<double> blocks;
  for (size_t at = 0; at + block <= frames; at += hop)
    blocks.push_back((prefix[at + block] - prefix[at]) / static_cast<double>(block));
  auto lufs = [](double meanPower) {
    return meanPower > 0 ? -0.691 + 10 * std::log10(meanPower) : kSilentLufs;
  };
  auto gatedMean = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double b : blocks)
      if (lufs(b) > gate) sum += b, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  double ungated = gatedMean(-70.0);
  if (ungated <= 0) return kSilentLufs;
  double kept = gatedMean(lufs(ungated) - 10.0);
  return lufs(kept > 0 ? kept : ungated);
}

}  // namespace assetgen
