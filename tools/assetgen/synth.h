#pragma once
// Building blocks of every sound: oscillators, envelopes, filters and noise.

#include <cmath>
#include <cstdint>

#include "tools/assetgen/rng.h"

namespace assetgen {

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Band-limited sawtooth and square from a phase in [0, 1) and the phase step
// per sample (polyBLEP), so high notes do not alias.
double sawWave(double phase, double step);
double squareWave(double phase, double step, double width = 0.5);
inline double sineWave(double phase) { return std::sin(2 * M_PI * phase); }
double triangleWave(double phase);

// Attack-decay-sustain-release level at time t of a note held for `held` seconds.
struct Adsr {
  double attack, decay, sustain, release;
  double at(double t, double held) const;
  double length(double held) const { return held + release; }
};

// Exponential decay to 1/e in `tau` seconds, with a short linear attack.
inline double pluckEnv(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Zero-delay-feedback state-variable filter (low, band and high pass outputs).
class Svf {
 public:
  void set(double cutoffHz, double q, double rate = 44100.0);
  void process(double in);
  double low() const { return low_; }
  double band() const { return band_; }
  double high() const { return high_; }
  void reset() { ic1_ = ic2_ = low_ = band_ = high_ = 0; }

 private:
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  double ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0, high_ = 0;
};

// One-pole smoothing low pass.
class OnePole {
 public:
  void set(double cutoffHz, double rate = 44100.0) {
    a_ = 1.0 - std::exp(-2 * M_PI * cutoffHz / rate);
  }
  double process(double in) { return y_ += a_ * (in - y_); }

 private:
  double a_ = 1, y_ = 0;
};

// White noise in [-1, 1) from a seeded generator.
class Noise {
 public:
  explicit Noise(uint64_t seed) : rng_(seed) {}
  double next() { return rng_.signedUnit(); }

 private:
  Rng rng_;
};

// Constant-power pan: -1 left .. 1 right.
inline void panGains(double pan, double& l, double& r) {
  double a = (pan + 1) * M_PI / 4;
  l = std::cos(a) * std::sqrt(2.0);
  r = std::sin(a) * std::sqrt(2.0);
}

}  // namespace assetgen
