#include "tools/assetgen/sound_fx.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

const double kDt = 1.0 / kRate;

// Noise burst through a low pass that closes over time, with a falling thump:
// the body of every explosion.
Stereo blast(double seconds, double startHz, double endHz, double tau, double thumpHz, double thump,
             uint64_t seed) {
  size_t n = framesFor(seconds);
  Stereo s(n);
  Noise nl(seed), nr(seed + 1);
  Svf fl, fr;
  double ph = 0;
  Noise crackle(seed + 2);
  for (size_t i = 0; i < n; ++i) {
    double t = i * kDt, u = t / seconds;
    if (i % 16 == 0) {
      double hz = endHz + (startHz - endHz) * std::exp(-t / (tau * 0.6));
      fl.set(hz, 0.8);
      fr.set(hz * 1.07, 0.8);
    }
    fl.process(nl.next());
    fr.process(nr.next());
    double env = std::exp(-t / tau) * std::min(1.0, t / 0.003) * (1 - u * u);
    ph += thumpHz * (0.5 + std::exp(-t / 0.08)) * kDt;
    double body = std::sin(2 * M_PI * ph) * std::exp(-t / (tau * 0.5)) * thump;
    // Sparse crackles in the tail.
    double c = crackle.next();
    double pop = std::abs(c) > 0.9985 ? c * 0.6 * std::exp(-t / (tau * 1.5)) : 0.0;
    s.left[i] = static_cast<float>((fl.low() * 2.8 + pop) * env + body);
    s.right[i] = static_cast<float>((fr.low() * 2.8 - pop) * env + body);
  }
  return s;
}

}  // namespace

Stereo buttonClick() {
  // A short bright tick with a soft wooden body.
  size_t n = framesFor(0.07);
  Stereo s(n);
  Noise noise(11);
  Svf band;
  band.set(2600, 1.5);
  double ph = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i * kDt;
    band.process(noise.next());
    ph += (1500 - 500 * std::min(1.0, t / 0.03)) * kDt;
    double v = (std::sin(2 * M_PI * ph) * 0.8 * std::exp(-t / 0.012) +
                band.band() * 0.9 * std::exp(-t / 0.004)) *
               std::min(1.0, t / 0.0008);
    s.left[i] = s.right[i] = static_cast<float>(v);
  }
  return s;
}

Stereo countdownBeep() {
  // A bell-like tone: a soft 8 ms rise (no click at its start), a slow sag while
  // it holds so no two cycles peak alike, and a quick fall.
  size_t n = framesFor(0.16);
  Stereo s(n);
  for (size_t i = 0; i < n; ++i) {
    double t = i * kDt;
    double rise = t < 0.008 ? 0.5 - 0.5 * std::cos(M_PI * t / 0.008) : 1.0;
    double env = rise * std::exp(-t / 0.35) * (t < 0.1 ? 1.0 : std::exp(-(t - 0.1) / 0.018));
    double v = (std::sin(2 * M_PI * 880 * t) + 0.25 * std::sin(2 * M_PI * 1760 * t + 0.4) +
                0.08 * std::sin(2 * M_PI * 2640 * t + 1.1)) *
               env * 0.7;
    s.left[i] = s.right[i] = static_cast<float>(v);
  }
  return s;
}

Stereo shipBackChime() {
  // Two soft bell tones a fifth apart, the second a little later: the ship is back.
  size_t n = framesFor(0.36);
  Stereo s(n);
  for (size_t i = 0; i < n; ++i) {
    double t = i * kDt, v = 0;
    for (int k = 0; k < 2; ++k) {
      double start = k * 0.09, u = t - start;
      if (u < 0) continue;
      double hz = k == 0 ? 660 : 990;
      double env = std::min(1.0, u / 0.008) * std::exp(-u / 0.11);
      v += (std::sin(2 * M_PI * hz * u) + 0.2 * std::sin(2 * M_PI * 2 * hz * u)) * env;
    }
    s.left[i] = static_cast<float>(v * 0.95);
    s.right[i] = static_cast<float>(v * 1.05);
  }
  return s;
}

Stereo laserShot() {
  // A quick falling zap: FM sine sweeping down, a square edge, a touch of noise.
  size_t n = framesFor(0.24);
  Stereo s(n);
  double pc = 0, pm = 0;
  Noise noise(21);
  Svf hp;
  hp.set(3000, 0.7);
  for (size_t i = 0; i < n; ++i) {
    double t = i * kDt;
    double f = 300 + 1500 * std::exp(-t / 0.045);
    pc += f * kDt;
    pm += f * 1.5 * kDt;
    double mod = std::sin(2 * M_PI * pm) * 2.5 * std::exp(-t / 0.05);
    hp.process(noise.next());
    double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.07);
    double v =
        (std::sin(2 * M_PI * pc + mod) * 0.8 + hp.high() * 0.25 * std::exp(-t / 0.015)) * env;
    s.left[i] = static_cast<float>(v * 0.95);
    s.right[i] = static_cast<float>(v * 1.05);
  }
  return s;
}

Stereo rockExplosion() { return blast(0.7, 5000, 250, 0.14, 70, 0.5, 31); }
Stereo largeRockExplosion() { return blast(0.95, 3800, 160, 0.2, 52, 0.8, 32); }
Stereo smallRockExplosion() { return blast(0.42, 7500, 600, 0.07, 120, 0.3, 33); }

Stereo shipExplosion() {
  Stereo s = blast(1.5, 4000, 120, 0.38, 50, 1.0, 41);
  // A second, deeper boom a moment after the first.
  Stereo late = blast(1.2, 1500, 80, 0.3, 38, 0.8, 42);
  size_t off = framesFor(0.12);
  for (size_t i = 0; i + off < s.frames() && i < late.frames(); ++i) {
    s.left[i + off] += late.left[i] * 0.7f;
    s.right[i + off] += late.right[i] * 0.7f;
  }
  return s;
}

Stereo bonusExplosion() {
  // A burst with a shimmering tail of falling tones.
  Stereo s = blast(1.3, 6000, 300, 0.22, 90, 0.5, 51);
  double ph[4] = {0, 0, 0, 0};
  const double base[4] = {1320, 1760, 2217, 2637};
  for (size_t i = 0; i < s.frames(); ++i) {
    double t = i * kDt;
    double v = 0;
    for (int k = 0; k < 4; ++k) {
      ph[k] += base[k] * (1 - 0.35 * std::min(1.0, t / 1.0)) * kDt;
      v += std::sin(2 * M_PI * ph[k]) * std::exp(-t / (0.25 + 0.08 * k));
    }
    double env = std::min(1.0, t / 0.005) * (1 - std::pow(t / 1.3, 2));
    s.left[i] += static_cast<float>(v * 0.12 * env);
    s.right[i] += static_cast<float>(v * 0.12 * env * (1 + 0.2 * std::sin(t * 30)));
  }
  return s;
}

}  // namespace assetgen
