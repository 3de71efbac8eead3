// A sound output that may open only at the player's first gesture (a browser page's): it is not
// opened at start, it is opened once, at the first key, ended touch or pad button, and what the
// game asked of its channels before it waits for it where it stood.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/engine.h"
#include "tests/engine/audio_test_files.h"
#include "tests/support/engine_options.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

float tone(int64_t frame, int) { return static_cast<float>(frame % 100) / 200.0f; }

struct Sounds {
  testing::AudioFiles files;
  std::string dir;
  Sounds() {
    files.wav("music.wav", AudioMixer::kSampleRate, 2, AudioMixer::kSampleRate * 4, tone);
    files.wav("hit.wav", AudioMixer::kSampleRate, 2, AudioMixer::kSampleRate / 2, tone);
    dir = fs::path(files.path("music.wav")).parent_path().string();
  }
};

EngineOptions waitingOptions(const std::string& dir) {
  EngineOptions o = test_support::contentOptions(dir);
  o.soundAtFirstGesture = true;
  return o;
}

size_t opened(Engine& eng) { return eng.calls().named("soundOutput").size(); }

TEST(SoundAtGesture, ChannelsStandUntilTheFirstGestureOpensTheOutputOnce) {
  Sounds s;
  Engine eng(waitingOptions(s.dir));
  Audio& audio = eng.audio();
  AudioHandle music = audio.loadStream("music.wav");
  AudioHandle hit = audio.loadSound("hit.wav");
  ASSERT_TRUE(music && hit);
  EXPECT_EQ(opened(eng), 0u) << "not opened at start";

  audio.setVolume(0.5, 1);
  ASSERT_TRUE(audio.play(music, 1, -1));
  ASSERT_TRUE(audio.play(hit, 2));
  ASSERT_TRUE(audio.play(hit, 3));
  audio.pause(3);
  // A touch that has not ended, a key let go that was never pressed: no gesture a browser counts.
  eng.touch(TouchPhase::Began, 1, 100, 100);
  eng.touch(TouchPhase::Moved, 1, 120, 100);
  eng.devices().key(Key::Space, false);
  eng.advance(2000);
  EXPECT_EQ(opened(eng), 0u);
  for (int ch : {1, 2}) {
    EXPECT_EQ(audio.state(ch), ChannelState::Playing) << ch;
    EXPECT_EQ(audio.mixer().position(ch), 0) << ch << ": stands at its start";
  }
  EXPECT_EQ(audio.state(3), ChannelState::Paused);
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
  EXPECT_FALSE(audio.play(music, 1)) << "the channel stays busy";

  eng.touch(TouchPhase::Ended, 1, 120, 100);
  ASSERT_EQ(opened(eng), 1u);
  EXPECT_DOUBLE_EQ(eng.calls().named("soundOutput")[0].t, 2000);
  eng.devices().key(Key::Space, true);
  eng.touch(TouchPhase::Began, 2, 50, 50);
  eng.touch(TouchPhase::Ended, 2, 50, 50);
  EXPECT_EQ(opened(eng), 1u) << "opened once";

  // Headless there is no output: the channels go on with the clock from the gesture on, the
  // effect as long as it lasts and the music from its start.
  eng.advance(400);
  EXPECT_EQ(audio.state(2), ChannelState::Playing);
  const int64_t at400 = audio.mixer().position(1);
  EXPECT_GE(at400, AudioMixer::kSampleRate * 2 / 5 - 1024);
  EXPECT_LE(at400, AudioMixer::kSampleRate * 2 / 5 + 1024);
  EXPECT_EQ(audio.mixer().position(2), at400);
  eng.advance(200);
  EXPECT_EQ(audio.state(2), ChannelState::Empty) << "the effect has played out";
  EXPECT_EQ(audio.state(3), ChannelState::Paused);
  EXPECT_EQ(audio.mixer().position(3), 0);
}

TEST(SoundAtGesture, EachGestureABrowserCountsOpensTheOutput) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> input;
    bool opens;
  };
  const Case cases[] = {
      {"a key pressed", [](Engine& e) { e.devices().key(Key::Return, true); }, true},
      {"a touch ended", [](Engine& e) { e.touch(TouchPhase::Ended, 1, 10, 10); }, true},
      {"a pad's button pressed",
       [](Engine& e) {
         e.devices().padConnected(true);
         e.devices().padButton(PadButton::A, true);
       },
       true},
      {"a touch begun", [](Engine& e) { e.touch(TouchPhase::Began, 1, 10, 10); }, false},
      {"a pad's stick",
       [](Engine& e) {
         e.devices().padConnected(true);
         e.devices().padAxis(1.0);
       },
       false},
  };
  Sounds s;
  for (const Case& c : cases) {
    Engine eng(waitingOptions(s.dir));
    eng.advance(100);
    c.input(eng);
    EXPECT_EQ(opened(eng), c.opens ? 1u : 0u) << c.name;
  }
}

// Elsewhere (a window, the replays) the output opens at start as before: nothing is recorded
// for a gesture and the channels follow the clock from the start.
TEST(SoundAtGesture, WithoutTheWaitTheChannelsFollowTheClockFromTheStart) {
  Sounds s;
  Engine eng(test_support::contentOptions(s.dir));
  AudioHandle music = eng.audio().loadStream("music.wav");
  ASSERT_TRUE(eng.audio().play(music, 1, -1));
  eng.advance(500);
  eng.touch(TouchPhase::Ended, 1, 10, 10);
  eng.devices().key(Key::Return, true);
  EXPECT_EQ(opened(eng), 0u);
  EXPECT_EQ(eng.audio().state(1), ChannelState::Playing);
  EXPECT_GE(eng.audio().mixer().position(1), AudioMixer::kSampleRate / 2 - 1024);
}

}  // namespace
}  // namespace engine
