#pragma once

#include <SDL2/SDL_audio.h>

namespace engine {

class AudioMixer;

// Feeds a mixer to the default SDL audio output (window mode). The mixer must outlive the
// device; closing (or destroying) the device stops the audio thread before it returns.
class AudioDevice {
 public:
  // Frames per callback: about 23 ms at 44.1 kHz, short enough for prompt cues and long
  // enough that a busy frame on the main thread does not starve the output.
  static constexpr int kBufferFrames = 1024;

  explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts the SDL audio subsystem and the output. Returns false, with one stderr line of our
  // own (the sound system's own complaints are kept quiet), when no output can be opened; the
  // mixer then follows the game's clock in silence (SDL's audio subsystem stays up, idle).
  // True when already open.
  [[nodiscard]] bool open();
  void close();
  bool isOpen() const { return device_ != 0; }

 private:
  static void SDLCALL feed(void* userdata, Uint8* stream, int bytes);

  static void* quietAlsa();

  AudioMixer& mixer_;
  SDL_AudioDeviceID device_ = 0;
  void* alsa_ = nullptr;  // ALSA's library, held while its handler is ours
};

}  // namespace engine
