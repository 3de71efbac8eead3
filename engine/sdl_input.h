#pragma once
#include <functional>

#include "engine/app_state.h"
#include "engine/device_input.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

// Keys, the gamepad and what SDL says about the app (focus, minimised, hidden, background),
// turned into our own events. The first game controller plugged in is the pad; it may come
// and go while the app runs.
class SdlInput {
 public:
  struct Sinks {
    DeviceInput& devices;
    std::function<void(AppEvent)> reportApp;
    std::function<void()> toggleFullscreen;
  };
  explicit SdlInput(Sinks sinks);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // True when the event was one of these.
  bool handle(const SDL_Event& event);

 private:
  void openPad(int deviceIndex);
  void closePad();
  Sinks sinks_;
  bool subsystem_ = false;
  SDL_GameController* pad_ = nullptr;
  int padId_ = -1;  // the joystick instance id of `pad_`
};

}  // namespace engine
