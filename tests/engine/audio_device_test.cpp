#include "engine/audio_device.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
