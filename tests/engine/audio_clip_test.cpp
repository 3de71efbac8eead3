/*
 * Checks what AudioClip makes of sound files, using small files that each test writes from a
 * formula of frame and channel. Loaded sounds are expected as interleaved stereo floats at 44100
 * Hz, whatever the source rate or channel count, so the same formula predicts the samples. Streams
 * must report their length at that rate while holding no samples, and a failed load must return
 * null with a message. Each test has its own AudioFiles object, declared before the clip and so
 * destroyed after it.
 */
#include "engine/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio.h"
#include "tests/engine/audio_test_files.h"

namespace engine {
namespace {

using testing::AudioFiles;

TEST(AudioClipTest, StereoFileAtMixerRateIsKeptAsIs) {
  AudioFiles files;
  // The right side is the negated left, so swapped or mixed channels would show up. Frame 150 must
  // read 0.15 and -0.15 exactly, which leaves no room for resampling or scaling.
  const auto path = files.wav("stereo.wav", 44100, 2, 300,
                              [](int64_t f, int c) { return c == 0 ? f / 1000.0f : -f / 1000.0f; });
  AudioHandle clip = AudioClip::loadSound(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->path(), path);
  EXPECT_FALSE(clip->isStream());
  ASSERT_EQ(clip->frames(), 300);
  EXPECT_EQ(clip->bytesHeld(), 300u * 2 * sizeof(float));
  for (int64_t f : {0, 1, 150, 299}) {
    EXPECT_EQ(clip->samples()[f * 2], f / 1000.0f);
    EXPECT_EQ(clip->samples()[f * 2 + 1], -f / 1000.0f);
  }
}

TEST(AudioClipTest, MonoGoesToBothSides) {
  AudioFiles files;
  AudioHandle clip = AudioClip::loadSound(
      files.wav("mono.wav", 44100, 1, 10, [](int64_t f, int) { return f * 0.05f; }));
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->frames(), 10);
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(clip->samples()[2 * f], f * 0.05f);
    EXPECT_EQ(clip->samples()[2 * f + 1], f * 0.05f);
  }
}

// A ramp survives linear resampling exactly, so each output frame can be checked against the
// source time it stands for.
TEST(AudioClipTest, OtherRatesAreResampledLinearlyKeepingTheDuration) {
  struct Case {
    int rate;
    int64_t frames;
    int64_t expected;
  };
  // The expected length is frames * 44100 / rate: 480 at 48000 gives exactly 441, while 3 at 8000
  // gives 16.54 and must become 17, so the fraction is not cut off.
  for (const Case& c :
       {Case{22050, 100, 200}, Case{11025, 7, 28}, Case{48000, 480, 441}, Case{8000, 3, 17}}) {
    SCOPED_TRACE(c.rate);
    AudioFiles files;
    AudioHandle clip = AudioClip::loadSound(
        files.wav("ramp.wav", c.rate, 1, c.frames, [](int64_t f, int) { return f * 0.001f; }));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frames(), c.expected);
    for (int64_t i = 0; i < clip->frames(); ++i) {
      const double sourceTime = static_cast<double>(i) * c.rate / 44100.0;
      // Output frames beyond the last source frame hold its value instead of running on or
      // dropping to zero. With 100 frames at 22050 Hz, output frame 199 stands for source time
      // 99.5, which is clamped to 99 and gives 0.099.
      const double expected = std::min(sourceTime, static_cast<double>(c.frames - 1)) * 0.001;
      ASSERT_NEAR(clip->samples()[2 * i], expected, 1e-6) << "frame " << i;
    }
  }
}

TEST(AudioClipTest, Mp3IsDecoded) {
  AudioFiles files;
  const auto path = files.mp3("click.mp3", 44100, 2, 8820,
                              [](int64_t f, int) { return 0.4f * std::sin(f * 0.07f); });
  AudioHandle clip = AudioClip::loadSound(path);
  ASSERT_NE(clip, nullptr);
  // MP3 is lossy and its encoders pad the signal, so length and peak are compared with a
  // tolerance, here 882 frames either way.
  EXPECT_NEAR(clip->frames(), 8820, 8820 * 0.1);
  float peak = 0;
  for (int64_t i = 0; i < clip->frames() * 2; ++i)
    peak = std::max(peak, std::abs(clip->samples()[i]));
  EXPECT_NEAR(peak, 0.4f, 0.05f);
}

TEST(AudioClipTest, StreamKeepsNoSamples) {
  AudioFiles files;
  const auto path = files.wav("music.wav", 22050, 2, 22050, [](int64_t, int) { return 0.1f; });
  AudioHandle clip = AudioClip::loadStream(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->isStream());
  EXPECT_EQ(clip->path(), path);
  // The length is in mixer frames, not file frames: 22050 frames at 22050 Hz last one second,
  // which is 44100 here.
  EXPECT_EQ(clip->frames(), 44100);
  EXPECT_EQ(clip->samples(), nullptr);
  EXPECT_EQ(clip->bytesHeld(), 0u);
}

// Every way a file can fail to load gives nullptr and exactly one stderr line that names it.
TEST(AudioClipTest, BadFilesGiveOneLineNamingTheFile) {
  AudioFiles files;
  const std::string garbage = files.path("garbage.wav");
  // The temporary stream closes at the end of this statement, so the text is on disk before any
  // load.
  std::ofstream(garbage) << "this is not a sound file at all";
  const std::string empty = files.wav("empty.wav", 44100, 1, 0, [](int64_t, int) { return 0.0f; });
  // Covers a file that does not exist, one that is not audio, and a WAV with no frames, which
  // counts as a failure too.
  for (const std::string& path : {files.path("missing.wav"), garbage, empty}) {
    for (bool stream : {false, true}) {
      SCOPED_TRACE(path + (stream ? " as stream" : " as sound"));
      ::testing::internal::CaptureStderr();
      AudioHandle clip = stream ? AudioClip::loadStream(path) : AudioClip::loadSound(path);
      // Capturing has to end before the checks, so that the next round can start a new capture.
      const std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(clip, nullptr);
      EXPECT_NE(err.find(path), std::string::npos) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
  }
}

}  // namespace
}  // namespace engine
