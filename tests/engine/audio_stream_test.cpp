/*
 * Checks that a streamed clip plays, pauses and ends like one decoded whole while holding only a
 * small buffer. Each test writes a temporary WAV or MP3, loads it through the mixer, calls play,
 * then pulls frames with mixBlocks or skips them with advance. Channels move here through those
 * two calls alone, so places and ends can be worked out in frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_mixer.h"
#include "engine/audio_stream_reader.h"
#include "tests/engine/audio_test_files.h"

namespace engine {
namespace {

using testing::AudioFiles;

// Mixes `frames` stereo frames in calls of at most `block`, the last one shortened: 2500 in blocks
// of 1000 become 1000, 1000 and 500. Frame f lands at out[2 * f] and out[2 * f + 1].
std::vector<float> mixBlocks(AudioMixer& mixer, int frames, int block) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int done = 0; done < frames; done += block) {
    mixer.mix(out.data() + done * 2, std::min(block, frames - done));
  }
  return out;
}

// A stream must sound exactly like the same file decoded whole: across chunk boundaries, pass
// ends, resampling, and after being moved on without mixing.
TEST(AudioStreamTest, PlaysLikeTheSameFileDecodedWhole) {
  struct Case {
    int rate;
    int channels;
    int64_t frames;
  };
  // The mixer runs at 44100 Hz, so the second and third files are resampled, and the mono one must
  // reach both sides.
  for (const Case& c : {Case{44100, 2, 10000}, Case{22050, 1, 7001}, Case{48000, 2, 9999}}) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " channels");
    AudioFiles files;
    // Opposite signs tell the sides apart, and the slow rise keeps one sine period from equalling
    // the next, so a wrong place shows.
    const auto path = files.wav("music.wav", c.rate, c.channels, c.frames, [](int64_t f, int ch) {
      return (ch ? -0.5f : 0.5f) * std::sin(f * 0.01f) + f * 1e-6f;
    });
    AudioMixer mixer;
    const AudioHandle stream = mixer.loadStream(path);
    const AudioHandle sound = mixer.loadSound(path);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(stream->frames(), sound->frames());

    ASSERT_TRUE(mixer.play(stream, 1, 2));
    mixer.setVolume(0.0, 2);  // channel 2 plays the sound, heard on its own further down
    ASSERT_TRUE(mixer.play(sound, 2, 2));
    const int total = static_cast<int>(sound->frames() * 3);
    // One pass and 123 frames more, so the first part crosses a pass end. At 10000 frames a pass
    // it stops at 10123, advance skips to 15123, and the second part mixes the remaining 14877,
    // meeting the seam at 20000 inside a 777-frame block.
    const int firstPart = total / 3 + 123;
    const std::vector<float> first = mixBlocks(mixer, firstPart, 1000);
    mixer.advance(5000);
    const std::vector<float> second = mixBlocks(mixer, total - firstPart - 5000, 777);
    EXPECT_EQ(mixer.state(1), ChannelState::Empty);
    EXPECT_EQ(mixer.state(2), ChannelState::Empty);

    auto expected = [&](int64_t t, int side) {
      // Decoded samples are stereo pairs even for a mono file, and t wraps at each pass: 10122 in
      // a 10000-frame sound reads pair 122.
      return sound->samples()[(t % sound->frames()) * 2 + side];
    };
    for (int64_t t = 0; t < firstPart; ++t) {
      ASSERT_EQ(first[t * 2], expected(t, 0)) << t;
      ASSERT_EQ(first[t * 2 + 1], expected(t, 1)) << t;
    }
    for (int64_t t = 0; t < static_cast<int64_t>(second.size() / 2); ++t) {
      const int64_t at = t + firstPart + 5000;
      ASSERT_EQ(second[t * 2], expected(at, 0)) << at;
      ASSERT_EQ(second[t * 2 + 1], expected(at, 1)) << at;
    }
  }
}

TEST(AudioStreamTest, HoldsOnlyAChunkWhilePlaying) {
  AudioFiles files;
  const int64_t frames = 20 * 44100;  // 20 s: 7 MB decoded as stereo floats
  const auto path = files.wav(
      "bgm.wav", 44100, 2, frames, [](int64_t f, int) { return std::sin(f * 0.02f) * 0.3f; },
      SF_FORMAT_PCM_16);
  AudioMixer mixer;
  const AudioHandle stream = mixer.loadStream(path);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->bytesHeld(), 0u);
  ASSERT_TRUE(mixer.play(stream, 1, -1));
  size_t most = 0;
  // 25 s of a 20 s clip runs past its end, so the buffer is also measured after a restart.
  for (int second = 0; second < 25; ++second) {
    mixBlocks(mixer, 44100, 1024);
    most = std::max(most, mixer.bytesHeld(1));
  }
  EXPECT_GT(most, 0u);
  EXPECT_LE(most, AudioStreamReader::kChunkFrames * 2 * sizeof(float) * 2);
  EXPECT_EQ(mixer.state(1), ChannelState::Playing);

  const AudioHandle sound = mixer.loadSound(path);
  ASSERT_TRUE(mixer.play(sound, 2));
  EXPECT_EQ(mixer.bytesHeld(2), static_cast<size_t>(frames) * 2 * sizeof(float));
}

TEST(AudioStreamTest, PauseAndResumeKeepThePlace) {
  AudioFiles files;
  const auto path =
      files.wav("ramp.wav", 44100, 1, 20000, [](int64_t f, int) { return (f + 1) / 100000.0f; });
  AudioMixer mixer;
  ASSERT_TRUE(mixer.play(mixer.loadStream(path), 3));
  mixBlocks(mixer, 5000, 1024);
  mixer.pause(3);
  mixBlocks(mixer, 3000, 1024);
  mixer.advance(3000);
  mixer.resume(3);
  // After the short fade back in, the ramp goes on from where it was.
  const int k = AudioMixer::kDeclickFrames;
  // The 6000 frames that went by while paused must not count; otherwise this would read (11001 +
  // k) / 100000. One-frame blocks also make the fade carry over between calls.
  EXPECT_FLOAT_EQ(mixBlocks(mixer, k + 1, 1)[2 * k], (5001 + k) / 100000.0f);
}

// The file went away between loading and playing: the cue stays silent with one message.
TEST(AudioStreamTest, FileGoneAfterLoadingRefusesThePlay) {
  AudioFiles files;
  const auto path = files.wav("gone.wav", 44100, 2, 1000, [](int64_t, int) { return 0.1f; });
  AudioMixer mixer;
  const AudioHandle stream = mixer.loadStream(path);
  ASSERT_NE(stream, nullptr);
  std::filesystem::remove(path);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(mixer.play(stream, 1));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(path), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(mixer.state(1), ChannelState::Empty);
}

TEST(AudioStreamTest, Mp3StreamHasTheDecodedLength) {
  AudioFiles files;
  const auto path = files.mp3("music.mp3", 44100, 2, 30000,
                              [](int64_t f, int) { return 0.3f * std::sin(f * 0.05f); });
  AudioMixer mixer;
  const AudioHandle stream = mixer.loadStream(path);
  const AudioHandle sound = mixer.loadSound(path);
  ASSERT_NE(stream, nullptr);
  ASSERT_NE(sound, nullptr);
  // MP3 encoders pad the signal, so the full decode is the reference, not the 30000 frames
  // written.
  EXPECT_EQ(stream->frames(), sound->frames());
  ASSERT_TRUE(mixer.play(stream, 1));
  mixBlocks(mixer, static_cast<int>(stream->frames()) - 1, 1024);
  EXPECT_EQ(mixer.state(1), ChannelState::Playing);
  mixBlocks(mixer, 1, 1);
  EXPECT_EQ(mixer.state(1), ChannelState::Empty);
}

}  // namespace
}  // namespace engine
