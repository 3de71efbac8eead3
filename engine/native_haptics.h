#pragma once

typedef struct _SDL_Haptic SDL_Haptic;

namespace engine {

// The first haptic device, opened on first use. Without one (or headless) a buzz does
// nothing.
class NativeHaptics {
 public:
  NativeHaptics() = default;
  ~NativeHaptics();
  NativeHaptics(const NativeHaptics&) = delete;
  NativeHaptics& operator=(const NativeHaptics&) = delete;
  // A short rumble; false when no device could play it.
  bool buzz();

 private:
  bool tried_ = false;
  bool subsystem_ = false;
  SDL_Haptic* device_ = nullptr;
};

}  // namespace engine
