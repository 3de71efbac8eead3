/*
 * Computes waveforms, note envelopes and a filter one sample at a time. The oscillators keep no
 * state: the caller advances the phase. Svf does, so set must come before process, and its outputs
 * hold the latest sample.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>

namespace assetgen {
namespace {

// Correction around a step of the waveform, for a phase t and step dt.
double polyBlep(double t, double dt) {
  // Just after the step the correction climbs from -1 to 0, just before it from 0 to 1, so a saw
  // meets at 0 from both sides.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double sawWave(double phase, double step) { return 2.0 * phase - 1.0 - polyBlep(phase, step); }

double squareWave(double phase, double step, double width) {
  double v = phase < width ? 1.0 : -1.0;
  v += polyBlep(phase, step);
  double p2 = phase - width;
  if (p2 < 0) p2 += 1.0;
  v -= polyBlep(p2, step);
  return v;
}

double triangleWave(double phase) { return 1.0 - 4.0 * std::abs(phase - 0.5); }

double Adsr::at(double t, double held) const {
  auto levelWhileHeld = [&](double u) {
    if (u < 0) return 0.0;
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < held) return levelWhileHeld(t);
  // Release falls from the level reached, not from sustain: let go halfway up the attack, it
  // starts at 0.5.
  double l = levelWhileHeld(held);
  double r = (t - held) / release;
  return r >= 1 ? 0.0 : l * (1.0 - r) * (1.0 - r);
}

void Svf::set(double cutoffHz, double q, double rate) {
  cutoffHz = std::clamp(cutoffHz, 10.0, rate * 0.45);
  double g = std::tan(M_PI * cutoffHz / rate);
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void Svf::process(double in) {
  double v3 = in - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // The old state feeds both v1 and v2, so it changes only after them.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  low_ = v2;
  band_ = v1;
  high_ = in - k_ * v1 - v2;
}

}  // namespace assetgen
