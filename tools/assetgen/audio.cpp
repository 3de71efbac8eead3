/*
 * Finishes sounds held as two float channels: sets their level, cleans and turns loops, fades
 * one-shots and writes the result to disk. The steps work in place and keep the length, which is
 * read from the left channel, so both channels have to be equally long. Samples may pass full
 * scale in memory; writeWith clamps them on the way out. The WAV and MP3 writers differ only in
 * the format they hand to it.
 */
#include "tools/assetgen/audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "tools/assetgen/loudness.h"

namespace assetgen {

// Adds over the shared length only: what other holds beyond the end of this buffer is dropped.
void Stereo::mixIn(const Stereo& other, double gain) {
  size_t n = std::min(frames(), other.frames());
  for (size_t i = 0; i < n; ++i) {
    left[i] += static_cast<float>(other.left[i] * gain);
    right[i] += static_cast<float>(other.right[i] * gain);
  }
}

double peakOf(const Stereo& s) {
  double p = 0;
  for (size_t i = 0; i < s.frames(); ++i)
    p = std::max(
        {p, static_cast<double>(std::abs(s.left[i])), static_cast<double>(std::abs(s.right[i]))});
  return p;
}

void normalizeTo(Stereo& s, double peakDb) {
  double p = peakOf(s);
  // A silent or empty buffer has no peak to divide by and stays as it is. Otherwise -6 dB means
  // about 0.501, so a peak of 0.25 gets a gain of about 2.
  if (p <= 0) return;
  double k = std::pow(10.0, peakDb / 20.0) / p;
  for (size_t i = 0; i < s.frames(); ++i) {
    s.left[i] = static_cast<float>(s.left[i] * k);
    s.right[i] = static_cast<float>(s.right[i] * k);
  }
}

double loudnessOf(const Stereo& s) {
  return integratedLufs(s.left.data(), s.right.data(), s.frames(), kRate);
}

void levelToLoudness(Stereo& s, double lufs, double peakDb) {
  const double ceiling = std::pow(10.0, peakDb / 20.0), knee = ceiling * 0.5;
  auto scale = [&](double k) {
    for (size_t i = 0; i < s.frames(); ++i) {
      s.left[i] = static_cast<float>(s.left[i] * k);
      s.right[i] = static_cast<float>(s.right[i] * k);
    }
  };
  // Leaves samples up to half the ceiling alone and bends higher ones towards it, keeping the
  // sign. With a ceiling of 1, a sample of 1 becomes 0.5 + 0.5 * tanh(1), about 0.88.
  auto roundOff = [&](float& v) {
    double a = std::abs(v);
    if (a <= knee) return;
    a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    v = static_cast<float>(std::copysign(a, v));
  };
  // Rounding the peaks makes the sound quieter, so it is measured and scaled again, up to six
  // times. It stops early once the scaled peaks fit, and leaves silence alone, as no gain would
  // bring that to the target.
  for (int pass = 0; pass < 6; ++pass) {
    double now = loudnessOf(s);
    if (now <= kSilentLufs) return;
    scale(std::pow(10.0, (lufs - now) / 20.0));
    if (peakOf(s) <= ceiling) return;
    for (size_t i = 0; i < s.frames(); ++i) roundOff(s.left[i]), roundOff(s.right[i]);
  }
  // Still over after the last pass: bring the peaks under, a little quieter.
  double p = peakOf(s);
  if (p > ceiling) scale(ceiling / p);
}

void highPassLoop(Stereo& s, double hz) {
  const size_t n = s.frames();
  if (n == 0) return;
  // Second-order Butterworth high pass.
  const double w = 2 * M_PI * hz / kRate, c = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0);
  const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0;
  const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  for (std::vector<float>* ch : {&s.left, &s.right}) {
    std::vector<float>& x = *ch;
    double z1 = 0, z2 = 0;
    std::vector<float> y(n);
    // The filter state carries over from the first pass into the second, which overwrites y. The
    // first pass is the run-up, so the second starts as if the loop had already been playing.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        double out = b0 * x[i] + z1;
        z1 = b1 * x[i] - a1 * out + z2;
        z2 = b2 * x[i] - a2 * out;
        y[i] = static_cast<float>(out);
      }
    }
    double mean = 0;
    for (float v : y) mean += v;
    mean /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) x[i] = static_cast<float>(y[i] - mean);
  }
}

void fadeEdges(Stereo& s, double inSeconds, double outSeconds) {
  size_t n = s.frames();
  size_t fin = std::min(n, framesFor(inSeconds)), fout = std::min(n, framesFor(outSeconds));
  for (size_t i = 0; i < fin; ++i) {
    // Half a cosine: exactly 0 on the first frame, 0.5 in the middle. A fade of no frames skips
    // the loop, so nothing is divided by zero. Where both fades overlap, their gains multiply.
    double g = 0.5 - 0.5 * std::cos(M_PI * i / fin);
    s.left[i] = static_cast<float>(s.left[i] * g);
    s.right[i] = static_cast<float>(s.right[i] * g);
  }
  for (size_t i = 0; i < fout; ++i) {
    double g = 0.5 - 0.5 * std::cos(M_PI * i / fout);
    size_t k = n - 1 - i;
    s.left[k] = static_cast<float>(s.left[k] * g);
    s.right[k] = static_cast<float>(s.right[k] * g);
  }
}

void moveSeamToQuietSpot(Stereo& s, size_t window) {
  size_t n = s.frames();
  if (n < 2) return;
  window = std::min(window, n / 2);
  size_t best = 0;
  double bestScore = 1e9;
  // Candidates lie within `window` frames either side of the current seam.
  for (size_t k = 0; k < 2 * window; ++k) {
    // Wraps around the ends: with n = 100 and window = 10, k = 0 gives frame 90, k = 10 frame 0
    // and k = 19 frame 9. The score includes the frame before, because the two meet at the seam
    // after the turn.
    size_t i = (n - window + k) % n, prev = (i + n - 1) % n;
    double score = std::max(std::abs(s.left[i]), std::abs(s.right[i])) +
                   std::max(std::abs(s.left[prev]), std::abs(s.right[prev]));
    if (score < bestScore) bestScore = score, best = i;
  }
  std::rotate(s.left.begin(), s.left.begin() + static_cast<long>(best), s.left.end());
  std::rotate(s.right.begin(), s.right.begin() + static_cast<long>(best), s.right.end());
}

namespace {

void writeWith(Output& out, const std::string& relative, const Stereo& s, int format) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = format;
  if (!sf_format_check(&info))
    throw std::runtime_error("this libsndfile cannot write the format of " + relative);
  std::filesystem::path p = out.prepare(relative);
  // Written under a second name and renamed at the end, so a short write throws before a partial
  // file can take the final name.
  std::filesystem::path tmp = p;
  tmp += ".part";
  SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
  if (!f) throw std::runtime_error("cannot write " + p.string() + ": " + sf_strerror(nullptr));
  // Clamp first: past full scale libsndfile would wrap instead of clip.
  std::vector<float> interleaved(s.frames() * 2);
  for (size_t i = 0; i < s.frames(); ++i) {
    interleaved[2 * i] = std::clamp(s.left[i], -1.0f, 1.0f);
    interleaved[2 * i + 1] = std::clamp(s.right[i], -1.0f, 1.0f);
  }
  sf_count_t done = sf_writef_float(f, interleaved.data(), static_cast<sf_count_t>(s.frames()));
  sf_close(f);
  if (done != static_cast<sf_count_t>(s.frames()))
    throw std::runtime_error("short write of " + relative);
  std::filesystem::rename(tmp, p);
  out.noteFile();
}

}  // namespace

void writeWav(Output& out, const std::string& relative, const Stereo& s) {
  writeWith(out, relative, s, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

void writeMp3(Output& out, const std::string& relative, const Stereo& s) {
  writeWith(out, relative, s, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

}  // namespace assetgen
