#include "tools/assetgen/loop_sounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

const double kDt = 1.0 / kRate;

}  // namespace

Stereo meteorWhoosh() {
  // Roaring air: band-passed noise that swells, peaks as the meteor passes
  // (and moves across the stereo field), then falls away; fire crackles on top.
  const double seconds = 4.0;
  size_t n = framesFor(seconds);
  Stereo s(n);
  Noise nl(61), nr(62), crack(63);
  Svf fl, fr, rumble;
  rumble.set(120, 0.7);
  Noise nrum(64);
  for (size_t i = 0; i < n; ++i) {
    double t = i * kDt, u = t / seconds;
    if (i % 16 == 0) {
      double hz = 350 + 900 * std::exp(-std::pow((u - 0.5) / 0.22, 2));
      fl.set(hz, 1.2);
      fr.set(hz * 1.1, 1.2);
    }
    fl.process(nl.next());
    fr.process(nr.next());
    rumble.process(nrum.next());
    double swell = std::sin(M_PI * u);
    swell = std::pow(swell, 1.5);
    double pan = std::clamp((u - 0.5) * 1.6, -0.8, 0.8);
    double gl, gr;
    panGains(pan, gl, gr);
    double c = crack.next();
    double pop = std::abs(c) > 0.997 ? c * 0.5 : 0.0;
    double l = (fl.band() * 2.2 + rumble.low() * 3.0 + pop) * swell * gl;
    double r = (fr.band() * 2.2 + rumble.low() * 3.0 + pop) * swell * gr;
    s.left[i] = static_cast<float>(l);
    s.right[i] = static_cast<float>(r);
  }
  return s;
}

namespace {

// Filters periodic white noise circularly (twice round), so the result is periodic too.
Stereo periodicNoise(size_t n, uint64_t seed, double lowHz, double highHz) {
  Stereo s(n);
  Noise a(seed), b(seed + 1);
  std::vector<double> wl(n), wr(n);
  for (size_t i = 0; i < n; ++i) wl[i] = a.next(), wr[i] = b.next();
  Svf l1, r1, l2, r2;
  l1.set(highHz, 0.7), r1.set(highHz, 0.7), l2.set(lowHz, 0.7), r2.set(lowHz, 0.7);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) {
      l1.process(wl[i]);
      r1.process(wr[i]);
      l2.process(l1.low());
      r2.process(r1.low());
      if (pass == 1) {
        s.left[i] = static_cast<float>(l2.high());
        s.right[i] = static_cast<float>(r2.high());
      }
    }
  return s;
}

}  // namespace

Stereo thrustLoop() {
  // Engine roar: low noise with a slow periodic flutter; every frequency in it
  // repeats exactly within the pass, so passes join without a seam.
  const double seconds = 1.0;
  size_t n = framesFor(seconds);
  Stereo s = periodicNoise(n, 71, 40, 700);
  Stereo hiss = periodicNoise(n, 73, 1500, 4000);
  for (size_t i = 0; i < n; ++i) {
    double t = i * kDt;
    double flutter =
        1 + 0.18 * std::sin(2 * M_PI * 12 * t) + 0.08 * std::sin(2 * M_PI * 31 * t + 1);
    double hum = 0.25 * std::sin(2 * M_PI * 55 * t) + 0.12 * std::sin(2 * M_PI * 110 * t + 0.5);
    s.left[i] = static_cast<float>((s.left[i] * 3.5 + hiss.left[i] * 0.6) * flutter + hum);
    s.right[i] = static_cast<float>((s.right[i] * 3.5 + hiss.right[i] * 0.6) * flutter + hum);
  }
  return s;
}

Stereo energyHumLoop() {
  // A buzzing electric hum with a slow wobble and a shimmer; every partial and
  // modulation makes whole cycles in the 2 s loop.
  const double seconds = 2.0;
  size_t n = framesFor(seconds);
  Stereo s(n);
  const double partials[][3] = {{110, 1.0, 0},    {220, 0.5, 0.3},  {330.5, 0.35, 1.1},
                                {440, 0.2, 2.0},  {660, 0.12, 0.7}, {879.5, 0.1, 1.7},
                                {1320, 0.05, 0.2}};
  for (size_t i = 0; i < n; ++i) {
    double t = i * kDt;
    double wob = 1 + 0.35 * std::sin(2 * M_PI * 4 * t);       // 8 cycles per loop
    double drift = 0.5 + 0.5 * std::sin(2 * M_PI * 0.5 * t);  // 1 cycle per loop
    double l = 0, r = 0;
    for (const auto& p : partials) {
      double v = std::sin(2 * M_PI * p[0] * t + p[2]) * p[1];
      l += v * (0.7 + 0.3 * drift);
      r += v * (1.0 - 0.3 * drift);
    }
    double buzz = std::tanh(3 * std::sin(2 * M_PI * 55 * t)) * 0.15;
    s.left[i] = static_cast<float>((l + buzz) * wob);
    s.right[i] = static_cast<float>((r + buzz) * wob);
  }
  return s;
}

}  // namespace assetgen
