/*
 * Renders single notes from oscillators, noise and filters, frame by frame. playNote picks the
 * routine; the routine works out its length, then for each frame advances its sources, shapes them
 * with an envelope and the velocity, and hands the result to addWrapped. Phases count cycles, not
 * radians. Oscillator, filter and noise state is local to the call, so nothing carries over from
 * one note to the next.
 */
#include "tools/assetgen/instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

const double kDt = 1.0 / kRate;

// Three detuned saws through a low pass that opens slowly.
void pad(Stereo& out, const NoteOn& n, bool bright) {
  Adsr env = bright ? Adsr{0.03, 0.4, 0.65, 0.35} : Adsr{0.7, 0.8, 0.8, 1.4};
  size_t len = framesFor(env.length(n.held));
  // Fractions of the note's frequency: at 440 Hz the three saws run at about 438.0, 440 and 442.3
  // Hz, and their slow drift against each other thickens the sound.
  const double detune[3] = {-0.0045, 0.0, 0.0052};
  const double pans[3] = {-0.7, 0.0, 0.7};
  // Different starting phases keep the three saws from lining up in one spike at the attack.
  double ph[3] = {0.13, 0.51, 0.77};
  Svf fl, fr;
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt;
    // The cutoff moves slowly, so it is worked out once in 32 frames to save time. The bright pad
    // falls from 3200 Hz towards 1800 Hz; the warm one rises from 700 to 1200 Hz over 1.5 seconds.
    if (i % 32 == 0) {
      double open = bright ? 1800 + 1400 * std::exp(-t / 0.25) : 700 + 500 * std::min(1.0, t / 1.5);
      fl.set(open, 0.75);
      fr.set(open, 0.75);
    }
    double l = 0, r = 0;
    for (int k = 0; k < 3; ++k) {
      double step = n.freq * (1 + detune[k]) * kDt;
      double v = sawWave(ph[k], step);
      ph[k] += step;
      if (ph[k] >= 1) ph[k] -= 1;
      double gl, gr;
      panGains(pans[k], gl, gr);
      l += v * gl, r += v * gr;
    }
    fl.process(l);
    fr.process(r);
    double a = env.at(t, n.held) * n.velocity * 0.22;
    out.addWrapped(n.start + i, fl.low() * a, fr.low() * a);
  }
}

void subBass(Stereo& out, const NoteOn& n) {
  Adsr env{0.012, 0.4, 0.75, 0.18};
  size_t len = framesFor(env.length(n.held));
  double ph = 0, phs = 0;
  Svf f;
  f.set(420, 0.7);
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt, step = n.freq * kDt;
    double v = 0.75 * sineWave(phs) + 0.35 * sawWave(ph, step);
    ph += step, phs += step;
    if (ph >= 1) ph -= 1;
    if (phs >= 1) phs -= 1;
    f.process(v);
    double a = env.at(t, n.held) * n.velocity * 0.55;
    out.addWrapped(n.start + i, f.low() * a, f.low() * a);
  }
}

// Plucky saw bass whose filter snaps shut after each attack.
void driveBass(Stereo& out, const NoteOn& n) {
  Adsr env{0.003, 0.12, 0.6, 0.05};
  size_t len = framesFor(env.length(n.held));
  double ph = 0, phs = 0;
  Svf f;
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt, step = n.freq * kDt;
    // Falls from 1960 Hz towards 260 Hz; after 0.07 seconds it is near 885 Hz.
    if (i % 16 == 0) f.set(260 + 1700 * std::exp(-t / 0.07), 1.3);
    double v = sawWave(ph, step) + 0.6 * sineWave(phs * 0.5);
    ph += step, phs += step;
    if (ph >= 1) ph -= 1;
    // The sine reads phs at half speed, an octave below the saw, so its cycle ends at 2. Wrapping
    // at 1 would keep replaying the first half of the wave.
    if (phs >= 2) phs -= 2;
    f.process(v);
    double a = env.at(t, n.held) * n.velocity * 0.5;
    out.addWrapped(n.start + i, f.low() * a, f.low() * a);
  }
}

// Soft FM bell with a sine body and a delayed vibrato.
void bell(Stereo& out, const NoteOn& n) {
  Adsr env{0.015, 0.6, 0.55, 0.6};
  size_t len = framesFor(env.length(n.held));
  double pc = 0, pm = 0, pv = 0;
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt;
    // The vibrato is zero for the first 0.3 seconds, then grows to its full 0.4 percent at 0.7
    // seconds.
    double vib =
        1 + 0.004 * std::min(1.0, std::max(0.0, t - 0.3) / 0.4) * std::sin(2 * M_PI * 5.2 * t);
    double f = n.freq * vib;
    // The modulation depth starts at 2.6 and sinks towards 0.4, so the strike is bright and the
    // tail mellow.
    double index = 0.4 + 2.2 * std::exp(-t / 0.25);
    double mod = std::sin(2 * M_PI * pm) * index;
    double v = 0.55 * std::sin(2 * M_PI * pc + mod) + 0.45 * sineWave(pv);
    // The modulator runs at exactly twice the carrier, which keeps the added overtones in tune
    // with the note.
    pc += f * kDt, pm += 2 * f * kDt, pv += f * kDt;
    pc -= std::floor(pc), pm -= std::floor(pm), pv -= std::floor(pv);
    double a = env.at(t, n.held) * n.velocity * 0.35;
    out.addWrapped(n.start + i, v * a, v * a);
  }
}

// Two detuned pulses through a bright low pass, with vibrato after the attack.
void synthLead(Stereo& out, const NoteOn& n) {
  Adsr env{0.006, 0.18, 0.7, 0.12};
  size_t len = framesFor(env.length(n.held));
  double p1 = 0, p2 = 0.4;
  Svf f;
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt;
    double vib =
        1 + 0.005 * std::min(1.0, std::max(0.0, t - 0.18) / 0.3) * std::sin(2 * M_PI * 5.6 * t);
    // At 440 Hz, leaving the vibrato aside, the voices run at 441.32 and 438.68 Hz and beat about
    // 2.6 times a second.
    double s1 = n.freq * 1.003 * vib * kDt, s2 = n.freq * 0.997 * vib * kDt;
    if (i % 16 == 0) f.set(2400 + 2600 * std::exp(-t / 0.12), 0.9);
    double v = 0.5 * squareWave(p1, s1, 0.32) + 0.5 * sawWave(p2, s2);
    p1 += s1, p2 += s2;
    p1 -= std::floor(p1), p2 -= std::floor(p2);
    f.process(v);
    double a = env.at(t, n.held) * n.velocity * 0.3;
    out.addWrapped(n.start + i, f.low() * a, f.low() * a);
  }
}

// Karplus-Strong plucked string, tuned with a fractional all-pass delay.
void pluck(Stereo& out, const NoteOn& n) {
  // The averaging filter in the loop adds half a sample of delay.
  double d = kRate / n.freq - 0.5;
  size_t period = static_cast<size_t>(std::max(2.0, std::floor(d)));
  double frac = d - period;
  // A delay of 100.3 frames gives period 100, frac 0.3 and c about 0.54. With 100.05 c would come
  // close to 1, where the all-pass itself rings, so one frame moves over to the fraction: period
  // 99, frac 1.05 and c about -0.02.
  if (frac < 0.1 && period > 2) --period, frac += 1;
  const double c = (1 - frac) / (1 + frac);
  std::vector<double> line(period);
  Noise noise(n.seed);
  OnePole soft;
  soft.set(3500);
  for (double& v : line) v = soft.process(noise.next());
  size_t len = framesFor(n.held + 0.9);
  size_t k = 0;
  double prev = 0, apIn = 0, apOut = 0;
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt;
    double v = line[k];
    // Averaging neighbouring samples wears down the high overtones fastest, and the factor 0.996
    // takes a little from the whole string on each lap.
    double avg = 0.5 * (v + prev) * 0.996;
    prev = v;
    double y = c * avg + apIn - c * apOut;
    apIn = avg, apOut = y;
    line[k] = y;
    if (++k == period) k = 0;
    // After the note is let go the string fades in a straight line over 0.9 seconds, the same 0.9
    // that is added to the length above; change them together.
    double tail = t < n.held ? 1.0 : std::max(0.0, 1.0 - (t - n.held) / 0.9);
    double a = n.velocity * 0.5 * tail * std::min(1.0, t / 0.002);
    out.addWrapped(n.start + i, v * a, v * a);
  }
}

void kick(Stereo& out, const NoteOn& n) {
  size_t len = framesFor(0.5);
  double ph = 0;
  Noise noise(n.seed);
  Svf click;
  click.set(3000, 0.7);
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt;
    // The pitch drops from 164 Hz towards 44 Hz and passes about 88 Hz after 0.03 seconds, which
    // gives the thump.
    double f = 44 + 120 * std::exp(-t / 0.03);
    ph += f * kDt;
    double body = std::sin(2 * M_PI * ph) * std::exp(-t / 0.3) * std::min(1.0, t / 0.001);
    click.process(noise.next());
    double c = click.band() * std::exp(-t / 0.004) * 0.6;
    // At 0.5 seconds the body's decay still stands at about 19 percent, so the last 0.05 seconds
    // ramp down to zero to avoid a click.
    double fade = std::min(1.0, (0.5 - t) / 0.05);
    double v = (body + c) * n.velocity * 0.9 * fade;
    out.addWrapped(n.start + i, v, v);
  }
}

void snare(Stereo& out, const NoteOn& n) {
  size_t len = framesFor(0.4);
  Noise noise(n.seed);
  Svf band;
  band.set(3200, 0.7);
  double ph = 0;
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt;
    ph += (180 + 60 * std::exp(-t / 0.02)) * kDt;
    band.process(noise.next());
    double tone = std::sin(2 * M_PI * ph) * std::exp(-t / 0.05) * 0.55;
    // The rattle decays with a time constant of 0.12 seconds against 0.05 for the tone, so the
    // noise outlasts the pitch.
    double rattle = (band.band() * 1.6 + band.high() * 0.25) * std::exp(-t / 0.12);
    double fade = std::min(1.0, (0.4 - t) / 0.05) * std::min(1.0, t / 0.0008);
    double v = (tone + rattle) * n.velocity * 0.7 * fade;
    out.addWrapped(n.start + i, v * 0.95, v * 1.05);
  }
}

void hat(Stereo& out, const NoteOn& n, double tau, double seconds, double pan) {
  size_t len = framesFor(seconds);
  Noise noise(n.seed);
  Svf hp;
  hp.set(7500, 0.8);
  double gl, gr;
  panGains(pan, gl, gr);
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt;
    hp.process(noise.next());
    double fade = std::min(1.0, (seconds - t) / 0.02) * std::min(1.0, t / 0.0005);
    double v = hp.high() * std::exp(-t / tau) * n.velocity * 0.4 * fade;
    out.addWrapped(n.start + i, v * gl, v * gr);
  }
}

void crash(Stereo& out, const NoteOn& n) {
  size_t len = framesFor(2.6);
  // Separate noise for each side, with slightly different cutoffs, makes the crash wide instead of
  // fixed in the middle.
  Noise nl(n.seed), nr(n.seed + 1);
  Svf fl, fr;
  fl.set(5200, 0.6);
  fr.set(5600, 0.6);
  for (size_t i = 0; i < len; ++i) {
    double t = i * kDt;
    fl.process(nl.next());
    fr.process(nr.next());
    double env = std::exp(-t / 0.8) * std::min(1.0, t / 0.002) * std::min(1.0, (2.6 - t) / 0.2);
    double a = env * n.velocity * 0.3;
    out.addWrapped(n.start + i, (fl.high() + 0.3 * fl.band()) * a,
                   (fr.high() + 0.3 * fr.band()) * a);
  }
}

}  // namespace

// The drums ignore held and freq and have fixed lengths. Both hats share one routine and differ in
// decay and length: 0.028 and 0.15 seconds closed, 0.16 and 0.5 open.
void playNote(Instrument instrument, Stereo& out, const NoteOn& n) {
  switch (instrument) {
    case Instrument::WarmPad:
      return pad(out, n, false);
    case Instrument::BrightPad:
      return pad(out, n, true);
    case Instrument::SubBass:
      return subBass(out, n);
    case Instrument::DriveBass:
      return driveBass(out, n);
    case Instrument::Bell:
      return bell(out, n);
    case Instrument::SynthLead:
      return synthLead(out, n);
    case Instrument::Pluck:
      return pluck(out, n);
    case Instrument::Kick:
      return kick(out, n);
    case Instrument::Snare:
      return snare(out, n);
    case Instrument::ClosedHat:
      return hat(out, n, 0.028, 0.15, 0.3);
    case Instrument::OpenHat:
      return hat(out, n, 0.16, 0.5, 0.3);
    case Instrument::Crash:
      return crash(out, n);
  }
}

}  // namespace assetgen
