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
  ~AudioDevice() { close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts the SDL audio subsystem and the output. Returns false, with one stderr line, when
  // no output can be opened; the mixer then simply keeps silent. True when already open.
  bool open();
  void close();
  bool isOpen() const { return device_ != 0; }

 private:
  static void SDLCALL feed(void* userdata, Uint8* stream, int bytes);

  AudioMixer& mixer_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace engine
