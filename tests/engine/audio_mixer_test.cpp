#include "engine/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/audio.h"
#include "tests/engine/audio_test_files.h"
#include "tests/support/contract_death.h"

namespace engine {
namespace {

using testing::AudioFiles;

class AudioMixerTest : public ::testing::Test {
 protected:
  // A stereo sound at the mixer's rate holding `left` and `right` on every frame.
  AudioHandle constant(int64_t frames, float left, float right) {
    return mixer.loadSound(files.wav("c" + std::to_string(count++) + ".wav", 44100, 2, frames,
                                     [=](int64_t, int c) { return c == 0 ? left : right; }));
  }
  AudioHandle constant(int64_t frames, float value) { return constant(frames, value, value); }
  // Frame f holds (f + 1) / 100000, so a sample tells where in the sound it came from.
  AudioHandle ramp(int64_t frames) {
    return mixer.loadSound(files.wav("r" + std::to_string(count++) + ".wav", 44100, 1, frames,
                                     [](int64_t f, int) { return (f + 1) / 100000.0f; }));
  }
  std::vector<float> mix(int frames, int block = 4096) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += block) {
      mixer.mix(out.data() + done * 2, std::min(block, frames - done));
    }
    return out;
  }

  AudioFiles files;
  AudioMixer mixer;
  int count = 0;
};

enum class Drive { Advance, Mix };

void drive(AudioMixer& mixer, Drive how, int64_t frames) {
  if (how == Drive::Advance) {
    mixer.advance(frames);
    return;
  }
  std::vector<float> out(333 * 2);  // an odd block size, so blocks straddle the pass ends
  for (int64_t done = 0; done < frames; done += 333) {
    mixer.mix(out.data(), static_cast<int>(std::min<int64_t>(333, frames - done)));
  }
}

TEST_F(AudioMixerTest, StartsEmptyAtFullVolume) {
  for (int ch = 1; ch <= AudioMixer::kChannels; ++ch) {
    EXPECT_EQ(mixer.state(ch), ChannelState::Empty);
    EXPECT_EQ(mixer.volume(ch), 1.0);
    EXPECT_EQ(mixer.clip(ch), nullptr);
  }
}

// A busy channel keeps its sound, place and state when another play is asked for.
TEST_F(AudioMixerTest, PlayOnBusyChannelIsRefusedAndChangesNothing) {
  const AudioHandle first = ramp(10000);
  const AudioHandle second = constant(10000, 0.9f);
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    mixer.stop(3);
    ASSERT_TRUE(mixer.play(first, 3));
    mix(1000);
    if (paused) mixer.pause(3);
    const ChannelState before = mixer.state(3);

    EXPECT_FALSE(mixer.play(second, 3));
    EXPECT_FALSE(mixer.play(second, 3, -1, 500));
    EXPECT_FALSE(mixer.play(first, 3));

    EXPECT_EQ(mixer.state(3), before);
    EXPECT_EQ(mixer.clip(3), first);
    EXPECT_EQ(mixer.position(3), 1000);
    mixer.resume(3);
    EXPECT_FLOAT_EQ(mix(1)[0], 1001 / 100000.0f);  // the first sound goes on, at full volume
  }
}

// The channel numbers are the game's own: one outside 1..16 is a fault in the calling code.
TEST_F(AudioMixerTest, AChannelOutside1To16BreaksTheContract) {
  const AudioHandle sound = constant(100, 0.5f);
  for (int ch : {0, -1, 17, 1000}) {
    SCOPED_TRACE(ch);
    EXPECT_CONTRACT_BROKEN(mixer.play(sound, ch));
    EXPECT_CONTRACT_BROKEN(mixer.stop(ch));
    EXPECT_CONTRACT_BROKEN(mixer.pause(ch));
    EXPECT_CONTRACT_BROKEN(mixer.resume(ch));
    EXPECT_CONTRACT_BROKEN(mixer.setVolume(0.5, ch));
    EXPECT_CONTRACT_BROKEN((void)mixer.state(ch));
    EXPECT_CONTRACT_BROKEN((void)mixer.volume(ch));
  }
  for (int ch = 1; ch <= AudioMixer::kChannels; ++ch)
    EXPECT_EQ(mixer.state(ch), ChannelState::Empty);
}

// A clip that could not be read (a missing or broken file) is the one refusal besides a busy
// channel: the game plays on without that sound.
TEST_F(AudioMixerTest, PlayWithNoClipIsRefused) {
  EXPECT_FALSE(mixer.play(nullptr, 4));
  ::testing::internal::CaptureStderr();
  const AudioHandle missing = mixer.loadSound(files.path("sound/button.mp3"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("button.mp3"), std::string::npos);
  EXPECT_FALSE(mixer.play(missing, 4));
  for (int ch = 1; ch <= AudioMixer::kChannels; ++ch)
    EXPECT_EQ(mixer.state(ch), ChannelState::Empty);
  for (float v : mix(100)) ASSERT_EQ(v, 0.0f);
}

TEST_F(AudioMixerTest, StopPauseResumeDoNothingWhenThereIsNothingToDo) {
  mixer.pause(2);
  mixer.resume(2);
  mixer.stop(2);
  EXPECT_EQ(mixer.state(2), ChannelState::Empty);

  const AudioHandle sound = ramp(5000);
  ASSERT_TRUE(mixer.play(sound, 2));
  mixer.resume(2);  // already playing
  EXPECT_EQ(mixer.state(2), ChannelState::Playing);
  mixer.pause(2);
  mixer.pause(2);  // already paused
  mixer.resume(2);
  EXPECT_EQ(mixer.state(2), ChannelState::Playing);
  EXPECT_FLOAT_EQ(mix(1)[0], 1 / 100000.0f);  // nothing was skipped

  mixer.pause(2);
  mixer.stop(2);  // a paused channel stops too
  EXPECT_EQ(mixer.state(2), ChannelState::Empty);
  EXPECT_EQ(mixer.clip(2), nullptr);
  EXPECT_EQ(sound.use_count(), 1);
  EXPECT_TRUE(mixer.play(sound, 2));
}

// The channel is free on exactly the frame after the last one of the last pass, whether it is
// moved on by mixing or without.
TEST_F(AudioMixerTest, SoundEndsOnItsLastFrameAfterAllPasses) {
  const AudioHandle sound = constant(1000, 0.1f);
  for (Drive how : {Drive::Advance, Drive::Mix}) {
    for (int loops : {0, 1, 4}) {
      SCOPED_TRACE(::testing::Message() << "loops " << loops << (how == Drive::Mix ? " mix" : ""));
      ASSERT_TRUE(mixer.play(sound, 7, loops));
      drive(mixer, how, 1000 * (loops + 1) - 1);
      EXPECT_EQ(mixer.state(7), ChannelState::Playing);
      EXPECT_EQ(mixer.position(7), 999);
      drive(mixer, how, 1);
      EXPECT_EQ(mixer.state(7), ChannelState::Empty);
      EXPECT_EQ(mixer.clip(7), nullptr);
    }
  }
}

TEST_F(AudioMixerTest, LoopsWithoutEndNeverStop) {
  const AudioHandle sound = ramp(1000);
  ASSERT_TRUE(mixer.play(sound, 1, -1));
  mixer.advance(1000LL * 1000 * 1000 + 5);
  drive(mixer, Drive::Mix, 50 * 1000);
  EXPECT_EQ(mixer.state(1), ChannelState::Playing);
  EXPECT_EQ(mixer.position(1), 5);
  // Each pass starts again from the sound's first frame.
  const std::vector<float> out = mix(2000);
  EXPECT_FLOAT_EQ(out[2 * 994], 1000 / 100000.0f);
  EXPECT_FLOAT_EQ(out[2 * 995], 1 / 100000.0f);
}

TEST_F(AudioMixerTest, RepeatedPlaysRestartOnlyAfterThePassEnds) {
  // A cue asked for on every 16 ms tick: each pass is followed by the next on the first tick
  // after it ends, so a 100 ms sound is started once every 7 ticks.
  const AudioHandle sound = constant(4410, 0.2f);
  int started = 0;
  for (int tick = 0; tick < 70; ++tick) {
    started += mixer.play(sound, 9) ? 1 : 0;
    mixer.advanceToTime((tick + 1) * 16000LL);
  }
  EXPECT_EQ(started, 10);
}

TEST_F(AudioMixerTest, FadeInRisesFromZeroToTheChannelVolume) {
  const AudioHandle sound = constant(44100, 0.5f);
  mixer.setVolume(0.6, 6);
  ASSERT_TRUE(mixer.play(sound, 6, 0, 100));  // 4410 frames
  const std::vector<float> out = mix(3000, 1000);
  for (int k : {0, 1, 999, 1000, 2205, 2999}) {
    EXPECT_NEAR(out[2 * k], 0.3 * k / 4410.0, 1e-6) << k;
    EXPECT_NEAR(out[2 * k + 1], 0.3 * k / 4410.0, 1e-6) << k;
  }
  // The fade holds while paused and goes on after a headless stretch.
  mixer.pause(6);
  mix(5000);
  mixer.resume(6);
  mixer.advance(1000);
  EXPECT_NEAR(mix(1)[0], 0.3 * 4000 / 4410.0, 1e-6);
  const std::vector<float> rest = mix(1000);
  EXPECT_NEAR(rest[2 * 408], 0.3 * 4409 / 4410.0, 1e-6);
  EXPECT_FLOAT_EQ(rest[2 * 409], 0.3f);
  EXPECT_FLOAT_EQ(rest[2 * 999], 0.3f);
}

TEST_F(AudioMixerTest, FadeInFollowsAVolumeChangedDuringIt) {
  const AudioHandle sound = constant(44100, 1.0f);
  ASSERT_TRUE(mixer.play(sound, 7, -1, 2000));  // 88200 frames
  mixer.advance(44100);
  mixer.setVolume(0.3, 7);
  EXPECT_NEAR(mix(1)[0], 0.15, 1e-6);
  mixer.advance(88200);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.3f);
}

// The listener's level scales what is heard on top of the channel's volume, which it leaves
// alone; a silent level moves the channel on like a silent volume does.
TEST_F(AudioMixerTest, TheListenersLevelScalesTheVolumeWithoutChangingIt) {
  const AudioHandle sound = constant(44100, 0.5f);
  mixer.setVolume(0.6, 8);
  mixer.setLevel(0.5, 8);
  ASSERT_TRUE(mixer.play(sound, 8));
  EXPECT_NEAR(mix(1)[0], 0.15, 1e-6);
  EXPECT_DOUBLE_EQ(mixer.volume(8), 0.6);
  EXPECT_DOUBLE_EQ(mixer.heard(8), 0.3);
  mixer.setLevel(0, 8);
  EXPECT_EQ(mix(1)[0], 0.0f);
  EXPECT_EQ(mixer.position(8), 2);
  mixer.setLevel(1, 8);
  mixer.pause(8);
  EXPECT_DOUBLE_EQ(mixer.heard(8), 0) << "nothing is heard of a paused channel";
  EXPECT_DOUBLE_EQ(mixer.heard(9), 0);
}

TEST_F(AudioMixerTest, PauseAndResumeKeepThePlace) {
  const AudioHandle sound = ramp(10000);
  ASSERT_TRUE(mixer.play(sound, 4));
  mix(1000, 300);
  mixer.pause(4);
  const std::vector<float> paused = mix(500);
  for (int f = AudioMixer::kDeclickFrames; f < 500; ++f) ASSERT_EQ(paused[2 * f], 0.0f) << f;
  mixer.advance(5000);
  EXPECT_EQ(mixer.position(4), 1000);
  mixer.resume(4);
  // Back in over the short ramp, from where it was.
  const std::vector<float> out = mix(AudioMixer::kDeclickFrames + 2);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  const int k = AudioMixer::kDeclickFrames;
  EXPECT_FLOAT_EQ(out[2 * k], (1001 + k) / 100000.0f);
  EXPECT_FLOAT_EQ(out[2 * k + 2], (1002 + k) / 100000.0f);
}

// A sound cut mid-way is not cut in what is heard: stop and pause let it fall to silence over a
// few milliseconds while the channel is already free (or paused), resume lets it rise again, and
// a pause followed at once by a resume is heard as no change at all.
TEST_F(AudioMixerTest, CuttingASoundFadesItInsteadOfClicking) {
  const int n = AudioMixer::kDeclickFrames;
  auto largestStep = [](const std::vector<float>& out, float before) {
    float step = std::abs(out[0] - before);
    for (size_t i = 2; i < out.size(); i += 2) step = std::max(step, std::abs(out[i] - out[i - 2]));
    return step;
  };
  struct Case {
    const char* name;
    bool pause;
    bool loops;
  };
  for (const Case& c : {Case{"stop", false, false}, Case{"pause", true, false},
                        Case{"stop a loop at its seam", false, true}}) {
    SCOPED_TRACE(c.name);
    const AudioHandle sound = constant(c.loops ? 1100 : 44100, 0.8f);
    mixer.setVolume(0.5, 3);
    ASSERT_TRUE(mixer.play(sound, 3, c.loops ? -1 : 0));
    mix(1100 - n / 2);  // a loop's seam falls inside the fade
    if (c.pause)
      mixer.pause(3);
    else
      mixer.stop(3);
    EXPECT_EQ(mixer.state(3), c.pause ? ChannelState::Paused : ChannelState::Empty);
    if (!c.pause) {
      EXPECT_TRUE(mixer.play(constant(10, 0.0f), 3)) << "the channel is free at once";
      mixer.stop(3);
    }
    const std::vector<float> out = mix(2 * n);
    EXPECT_LE(largestStep(out, 0.4f), 0.4f / n * 1.01f);
    EXPECT_EQ(out[2 * n], 0.0f);
    if (c.pause) {
      mixer.resume(3);
      EXPECT_LE(largestStep(mix(2 * n), 0.0f), 0.4f / n * 1.01f);
    }
    mixer.stop(3);
    mix(2 * n);
  }
  const AudioHandle sound = constant(44100, 0.6f);
  ASSERT_TRUE(mixer.play(sound, 5));
  mix(100);
  mixer.pause(5);
  mixer.resume(5);
  for (float v : mix(2 * n)) ASSERT_NEAR(v, 0.6f, 1e-6);
}

TEST_F(AudioMixerTest, VolumeIsPerChannelClampedAndKept) {
  ASSERT_TRUE(mixer.play(constant(10000, 0.5f), 1, -1));
  ASSERT_TRUE(mixer.play(constant(10000, 0.2f), 2, -1));
  mixer.setVolume(0.25, 1);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.125f + 0.2f);
  EXPECT_EQ(mixer.volume(2), 1.0);

  struct Case {
    double set;
    double kept;
  };
  for (const Case& c : {Case{1.5, 1.0}, Case{-2.0, 0.0}, Case{0.75, 0.75}}) {
    mixer.setVolume(c.set, 1);
    EXPECT_EQ(mixer.volume(1), c.kept) << c.set;
  }
  EXPECT_CONTRACT_BROKEN(mixer.setVolume(std::nan(""), 1));
  EXPECT_EQ(mixer.volume(1), 0.75);

  // The volume stays with the channel, not the sound.
  mixer.stop(1);
  mix(AudioMixer::kDeclickFrames);  // past the stopped sound's fade
  ASSERT_TRUE(mixer.play(constant(100, 0.4f), 1));
  EXPECT_FLOAT_EQ(mix(1)[0], 0.3f + 0.2f);
  EXPECT_EQ(mixer.volume(1), 0.75);
}

TEST_F(AudioMixerTest, MixesEveryPlayingChannelFrameByFrame) {
  ASSERT_TRUE(mixer.play(constant(300, 0.1f), 1));
  ASSERT_TRUE(mixer.play(constant(500, 0.3f, -0.3f), 5));
  ASSERT_TRUE(mixer.play(constant(1000, -0.05f), 16));
  ASSERT_TRUE(mixer.play(constant(1000, 0.7f), 8));
  mixer.pause(8);
  const std::vector<float> out = mix(600);
  struct Span {
    int from, to;
    float left, right;
  };
  for (const Span& s : {Span{0, 300, 0.35f, -0.25f}, Span{300, 500, 0.25f, -0.35f},
                        Span{500, 600, -0.05f, -0.05f}}) {
    for (int f = s.from; f < s.to; ++f) {
      ASSERT_FLOAT_EQ(out[2 * f], s.left) << f;
      ASSERT_FLOAT_EQ(out[2 * f + 1], s.right) << f;
    }
  }
  EXPECT_EQ(mixer.state(1), ChannelState::Empty);
  EXPECT_EQ(mixer.state(5), ChannelState::Empty);
  EXPECT_EQ(mixer.state(16), ChannelState::Playing);
  EXPECT_EQ(mixer.state(8), ChannelState::Paused);
}

// Two mixers take the same random calls; one is mixed in uneven blocks, the other only
// advanced. Their channels must agree after every step, and what they mix next must match.
TEST_F(AudioMixerTest, AdvanceGivesTheSameChannelsAsMixing) {
  const std::vector<AudioHandle> clips = {
      constant(1234, 0.1f),
      ramp(777),
      ramp(1),
      mixer.loadStream(files.wav("s44.wav", 44100, 2, 9000,
                                 [](int64_t f, int c) { return (c ? -1 : 1) * f / 9000.0f; })),
      mixer.loadStream(
          files.wav("s22.wav", 22050, 1, 5000, [](int64_t f, int) { return f / 5000.0f; })),
  };
  for (const AudioHandle& clip : clips) ASSERT_NE(clip, nullptr);
  AudioMixer mixed, advanced;
  std::mt19937 random(12345);
  std::vector<float> out(4096 * 2);
  for (int step = 0; step < 3000; ++step) {
    const int ch = 1 + static_cast<int>(random() % 16);
    switch (random() % 8) {
      case 0:
      case 1:
      case 2: {
        const AudioHandle& clip = clips[random() % clips.size()];
        const int loops = static_cast<int>(random() % 4) - 1;
        const int fade = random() % 2 ? 0 : 30;
        ASSERT_EQ(mixed.play(clip, ch, loops, fade), advanced.play(clip, ch, loops, fade));
        break;
      }
      case 3:
        mixed.pause(ch), advanced.pause(ch);
        break;
      case 4:
        mixed.resume(ch), advanced.resume(ch);
        break;
      case 5:
        if (random() % 4 == 0) mixed.stop(ch), advanced.stop(ch);
        break;
      default:
        break;
    }
    const int frames = 1 + static_cast<int>(random() % 4096);
    mixed.mix(out.data(), frames);
    advanced.advance(frames);
    for (int c = 1; c <= AudioMixer::kChannels; ++c) {
      ASSERT_EQ(mixed.state(c), advanced.state(c)) << "step " << step << " channel " << c;
      ASSERT_EQ(mixed.position(c), advanced.position(c)) << "step " << step << " channel " << c;
      ASSERT_EQ(mixed.clip(c), advanced.clip(c)) << "step " << step << " channel " << c;
    }
  }
  std::vector<float> other(out.size());
  mixed.mix(out.data(), 4096);
  advanced.mix(other.data(), 4096);
  EXPECT_EQ(out, other);
}

TEST_F(AudioMixerTest, AdvanceToTimeFollowsTheClockWithoutDrift) {
  ASSERT_TRUE(mixer.play(constant(441000, 0.1f), 1));
  for (int frame = 1; frame <= 60; ++frame) mixer.advanceToTime(frame * 16667LL);
  EXPECT_EQ(mixer.position(1), 60 * 16667LL * 44100 / 1000000);
  mixer.advanceToTime(500000);  // time never runs back
  EXPECT_EQ(mixer.position(1), 60 * 16667LL * 44100 / 1000000);
}

}  // namespace
}  // namespace engine
