#include "engine/native_haptics.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {
[[maybe_unused]] constexpr float kStrength = 0.75f;
constexpr Uint32 kLengthMs = 250;
}  // namespace

NativeHaptics::~NativeHaptics() {
  if (device_) SDL_HapticClose(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

#ifdef __EMSCRIPTEN__
// In a browser page the phone's own vibration, where the browser offers it.
// clang-format off
EM_JS(int, quarroxVibrate, (int ms), {
  return typeof navigator !== "undefined" && navigator.vibrate && navigator.vibrate(ms) ? 1 : 0;
});
// clang-format on

bool NativeHaptics::buzz() {
  tried_ = true;  // nothing to open: the browser vibrates the phone itself
  return quarroxVibrate(static_cast<int>(kLengthMs)) != 0;
}
#else
bool NativeHaptics::buzz() {
  if (!tried_) {
    tried_ = true;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (subsystem_ && SDL_NumHaptics() > 0) {
      device_ = SDL_HapticOpen(0);
      if (device_ && SDL_HapticRumbleInit(device_) != 0) {
        SDL_HapticClose(device_);
        device_ = nullptr;
      }
    }
  }
  return device_ && SDL_HapticRumblePlay(device_, kStrength, kLengthMs) == 0;
}
#endif

}  // namespace engine
