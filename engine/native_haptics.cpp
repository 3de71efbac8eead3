#include "engine/native_haptics.h"

#include <SDL.h>

namespace engine {

namespace {
constexpr float kStrength = 0.75f;
constexpr Uint32 kLengthMs = 250;
}  // namespace

NativeHaptics::~NativeHaptics() {
  if (device_) SDL_HapticClose(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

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

}  // namespace engine
