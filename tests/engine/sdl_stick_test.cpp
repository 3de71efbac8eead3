// A pad whose stick SDL first hears away from the middle, as a browser's pad is first heard
// when its stick first moves: SDL keeps that first value as where the stick rests and sends no
// event for it (nor for the release that follows). The events' followStick still reports both.
// SDL's virtual joystick stands in for the pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/backend.h"
#include "engine/device_input.h"
#include "engine/sdl_events.h"
#include "engine/texture_cache.h"

namespace {

// Only the keys and the pad are looked at.
class PadHost final : public engine::BackendHost {
 public:
  engine::AppClock& clock() override { return clock_; }
  int64_t frameCount() const override { return 0; }
  std::optional<engine::Micros> nextFrameAt() const override { return std::nullopt; }
  engine::TextureCache& textures() override { return textures_; }
  const engine::Letterbox& letterbox() const override { return box_; }
  void outputResized(int, int) override {}
  void render() override {}
  void touch(engine::TouchPhase, int64_t, double, double) override {}
  bool backAction() override { return false; }
  engine::DeviceInput& devices() override { return devices_; }
  void reportApp(engine::AppEvent) override {}
  bool hidden() const override { return false; }
  void toggleFullscreen() override {}
  void requestExit() override {}
  bool exitRequested() const override { return false; }
  void openAudioOutput() override {}

 private:
  engine::AppClock clock_;
  engine::TextureCache textures_{"", "test"};
  engine::Letterbox box_;
  engine::DeviceInput devices_;
};

void pollAll(engine::SdlEvents& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) events.handle(e);
}

TEST(SdlStickTest, AStickFirstHeardPushedReachesTheGameAndSoDoesItsRelease) {
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  PadHost host;
  {
    engine::SdlEvents events(host, nullptr, nullptr);
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Pushed right before SDL has read the pad once.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
    pollAll(events);
    ASSERT_TRUE(host.devices().padConnected());
    EXPECT_EQ(host.devices().padAxisValue(), 0) << "SDL now sends the first push: not needed";
    events.followStick();
    EXPECT_EQ(host.devices().padAxisValue(), 1);

    // Let go: SDL takes the middle as the stick's rest again, with no event.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0), 0);
    pollAll(events);
    events.followStick();
    EXPECT_EQ(host.devices().padAxisValue(), 0);

    // From then on the events tell it, and following changes nothing.
    const uint64_t reports = host.devices().reports();
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768), 0);
    pollAll(events);
    EXPECT_EQ(host.devices().padAxisYValue(), -1);
    events.followStick();
    EXPECT_EQ(host.devices().reports(), reports + 1);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    pollAll(events);
    EXPECT_FALSE(host.devices().padConnected());
  }
  SDL_Quit();
}

}  // namespace
