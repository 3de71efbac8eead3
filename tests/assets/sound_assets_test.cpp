// Sounds: every file decodes as 44.1 kHz stereo of the length its cue needs,
// peaks under -1 dBFS, sits within 6 LU of every other cue, starts and ends
// without a click, loops join smoothly and the music carries no offset.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/assets/asset_catalogue.h"
#include "tools/assetgen/loudness.h"

namespace assets_test {
namespace {

// The defaults double as the failure value: a file that cannot be opened leaves all three numbers
// at 0 and the samples empty. The tests therefore assert on frames() before they divide by the
// rate or index a sample.
struct Decoded {
  int rate = 0, channels = 0, format = 0;
  std::vector<float> samples;  // interleaved
  // Counts one sample per channel as one frame, so 6 stereo samples are 3 frames; the zero check
  // avoids dividing by zero for a failed decode.
  size_t frames() const { return channels ? samples.size() / channels : 0; }
  // Has no bounds check, so callers keep frame below frames(). In stereo, frame 3 on channel 1 is
  // samples[7].
  float at(size_t frame, int ch) const { return samples[frame * channels + ch]; }
};

Decoded decode(const std::string& path) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return d;
  d.rate = info.samplerate;
  d.channels = info.channels;
  d.format = info.format;
  d.samples.resize(static_cast<size_t>(info.frames) * info.channels);
  sf_count_t got = sf_readf_float(f, d.samples.data(), info.frames);
  // The frame count in the header can be higher than what the decoder delivers. Trimming to the
  // frames really read keeps a zero-filled tail out of the length, loudness and last-frame checks.
  d.samples.resize(static_cast<size_t>(got) * info.channels);
  sf_close(f);
  return d;
}

// Pools the squares of all channels into one level, on the scale where 1.0 is full amplitude. The
// range must lie inside the clip and count must not be 0, because it is part of the divisor.
double rms(const Decoded& d, size_t from, size_t count) {
  double e = 0;
  for (size_t i = from; i < from + count; ++i)
    for (int c = 0; c < d.channels; ++c) e += d.at(i, c) * d.at(i, c);
  return std::sqrt(e / (count * d.channels));
}

const double kCeiling = std::pow(10.0, -1.0 / 20.0);  // -1 dBFS
const float kEdge = 0.02f;                            // -34 dBFS: no audible step

TEST(AssetSounds, EachSoundDecodesWithItsFormatLengthAndPeak) {
  for (const Sound& s : kSounds) {
    SCOPED_TRACE(s.path);
    Decoded d = decode(assetPath(s.path));
    ASSERT_GT(d.frames(), 0u) << "missing or undecodable";
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, 2);
    std::string path = s.path;
    // WAV files must match container and sample encoding exactly, while for the others the mask
    // keeps just the container type, so the MPEG layer is left open.
    if (path.ends_with(".wav"))
      EXPECT_EQ(d.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    else
      EXPECT_EQ(d.format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG);
    double seconds = static_cast<double>(d.frames()) / d.rate;
    EXPECT_GE(seconds, s.minSeconds);
    EXPECT_LE(seconds, s.maxSeconds);
    float peak = 0;
    for (float v : d.samples) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, kCeiling);
  }
}

// Splits the interleaved samples into the two separate channel arrays that the meter takes. It
// reads channel 1 of each frame, so the clip must be stereo.
double loudness(const Decoded& d) {
  std::vector<float> l(d.frames()), r(d.frames());
  for (size_t i = 0; i < d.frames(); ++i) l[i] = d.at(i, 0), r[i] = d.at(i, 1);
  return assetgen::integratedLufs(l.data(), r.data(), d.frames(), d.rate);
}

TEST(AssetSounds, EveryCueSitsWithinSixLoudnessUnitsOfEveryOther) {
  // The starting values lie outside the levels expected of a cue, so the first one replaces both:
  // at -18 LUFS, quietest and loudest both become -18.
  double quietest = 0, loudest = -200;
  std::string quiet, loud;
  for (const Sound& s : kSounds) {
    Decoded d = decode(assetPath(s.path));
    ASSERT_GT(d.frames(), 0u) << s.path;
    double l = loudness(d);
    if (l < quietest) quietest = l, quiet = s.path;
    if (l > loudest) loudest = l, loud = s.path;
  }
  EXPECT_LE(loudest - quietest, 6.0)
      << loud << " at " << loudest << " LUFS, " << quiet << " at " << quietest;
  // A rock's burst is heard over the shot that caused it.
  double shot = loudness(decode(assetPath("sound/fire.wav")));
  // The margin is strict: with the shot at -20 LUFS, a burst at -17.5 passes and one at -18 fails.
  for (const char* burst : {"sound/asteroidExLarge.wav", "sound/asteroidEx3.wav",
                            "sound/asteroidExSmall.wav", "sound/shipEx2.wav"})
    EXPECT_GT(loudness(decode(assetPath(burst))), shot + 2) << burst;
}

TEST(AssetSounds, MusicHasNoOffsetOverTheFileNorInAnySecond) {
  for (const char* path : {"sound/bgm1.wav", "sound/bgm2.wav"}) {
    SCOPED_TRACE(path);
    Decoded d = decode(assetPath(path));
    ASSERT_GT(d.frames(), static_cast<size_t>(d.rate));
    auto meanOf = [&](size_t from, size_t count) {
      double sum = 0;
      for (size_t i = from; i < from + count; ++i) sum += d.at(i, 0) + d.at(i, 1);
      return sum / (2.0 * count);
    };
    EXPECT_LT(std::abs(meanOf(0, d.frames())), 0.002);
    double worst = 0;
    // One-second windows start every half second (22050 frames at 44.1 kHz), so a drift across a
    // second's boundary still falls mostly into one window. The assertion above guarantees at
    // least one window. The limit is looser than for the whole file because a short window can cut
    // a low note mid-cycle, which leaves a small mean of its own.
    for (size_t at = 0; at + d.rate <= d.frames(); at += d.rate / 2)
      worst = std::max(worst, std::abs(meanOf(at, d.rate)));
    EXPECT_LT(worst, 0.01);
  }
}

TEST(AssetSounds, TheBeepRisesOverAtLeastFiveMillisecondsAndIsNotFlatTopped) {
  Decoded d = decode(assetPath("sound/beep.wav"));
  ASSERT_GT(d.frames(), 0u);
  float peak = 0;
  for (float v : d.samples) peak = std::max(peak, std::abs(v));
  size_t firstLoud = 0, atPeak = 0;
  for (size_t i = 0; i < d.frames(); ++i) {
    float a = std::abs(d.at(i, 0));
    if (!firstLoud && a >= 0.7f * peak) firstLoud = i;
    // A clipped wave holds its top value over many frames, whereas a rounded one touches it
    // briefly, so the number of frames within 0.01% of the peak tells them apart.
    if (a >= peak * 0.9999f) ++atPeak;
  }
  // Integer arithmetic makes five milliseconds 220 frames at 44100 Hz (220.5 cut down).
  EXPECT_GE(firstLoud, static_cast<size_t>(d.rate * 5 / 1000));
  EXPECT_LE(atPeak, 4u);
}

TEST(AssetSounds, SoundsStartAndEndWithoutAClick) {
  for (const Sound& s : kSounds) {
    SCOPED_TRACE(s.path);
    Decoded d = decode(assetPath(s.path));
    ASSERT_GT(d.frames(), 0u);
    size_t last = d.frames() - 1;
    for (int c = 0; c < 2; ++c) {
      EXPECT_LE(std::abs(d.at(0, c)), kEdge) << "channel " << c;
      EXPECT_LE(std::abs(d.at(last, c)), kEdge) << "channel " << c;
    }
  }
}

TEST(AssetSounds, LoopsJoinWithoutAJumpAtTheSeam) {
  for (const Sound& s : kSounds) {
    if (!s.loops) continue;
    SCOPED_TRACE(s.path);
    Decoded d = decode(assetPath(s.path));
    ASSERT_GT(d.frames(), 0u);
    size_t last = d.frames() - 1;
    // The edge limits alone do not cover this: a clip ending at +0.02 and starting at -0.02 passes
    // them, yet jumps by 0.04 each time it repeats.
    for (int c = 0; c < 2; ++c)
      EXPECT_LE(std::abs(d.at(last, c) - d.at(0, c)), kEdge) << "channel " << c;
    // No fade at either side: the level just before the seam is near the level after it. A fade
    // would differ by 20 dB or more; the menu music's loop opens on a downbeat after the quieter
    // last beat of its coda, about 6 dB apart.
    size_t w = d.rate / 20;
    double before = rms(d, d.frames() - w, w), after = rms(d, 0, w);
    // These floors reject silence at the seam and keep the ratio below meaningful, since a zero
    // level would make its logarithm infinite or undefined.
    EXPECT_GT(before, 0.01);
    EXPECT_GT(after, 0.01);
    EXPECT_LT(std::abs(20 * std::log10(before / after)), 9.0);
  }
}

}  // namespace
}  // namespace assets_test
