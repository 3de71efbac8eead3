#include "engine/audio_device.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio_mixer.h"

namespace engine {
namespace {

// The device's callback runs on SDL's own thread at the wall clock's pace, so this checks only
// that the output opens and closes cleanly (on the dummy driver when no sound card is present).
TEST(AudioDeviceTest, OpensAndClosesCleanly) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioMixer mixer;
  {
    AudioDevice device(mixer);
    ASSERT_TRUE(device.open());
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(device.open());  // already open
    device.close();
    EXPECT_FALSE(device.isOpen());
    device.close();
    ASSERT_TRUE(device.open());
  }  // the destructor closes it while it runs
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// No sound card: ALSA cannot find its configuration, as on a machine without sound. The only
// line is our own; ALSA's library would print several of its own first.
TEST(AudioDeviceTest, NoOutputCostsOneLineOfOurOwn) {
  SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
  SDL_setenv("ALSA_CONFIG_PATH", "/nonexistent/quarrox-test/asound.conf", 1);
  AudioMixer mixer;
  AudioDevice device(mixer);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(device.open());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("audio: no sound output", 0), 0u) << said;
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace engine
