#include "engine/audio_device.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/audio_mixer.h"
#include "engine/printable_text.h"

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

void sayNoOutput() {
  std::fprintf(stderr, "audio: no sound output (%s); the game plays on silently\n",
               printableText(SDL_GetError()).c_str());
}

}  // namespace

void* AudioDevice::quietAlsa() {
  // ALSA's library prints its own complaints (no card, no such device, ...) straight to standard
  // error while SDL tries it. SDL loads the library itself; loading it first and giving it a
  // handler that drops them leaves SDL's error text as the only account of what went wrong.
#ifdef __EMSCRIPTEN__
  return nullptr;  // the browser's audio; no libraries to load (loading one aborts the page)
#else
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return nullptr;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&dropAlsaMessage);
  return alsa;
#endif
}

bool AudioDevice::open() {
  if (device_ != 0) return true;
  if (alsa_ == nullptr) alsa_ = quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sayNoOutput();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioMixer::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &AudioDevice::feed;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    sayNoOutput();
    // Left running: quitting it joins SDL's device watch thread, which sleeps in 100 ms steps
    // (a tenth of a second lost on every machine without sound). It idles until the end.
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

AudioDevice::~AudioDevice() {
  close();
  if (alsa_ != nullptr) dlclose(alsa_);
}

void AudioDevice::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL AudioDevice::feed(void* userdata, Uint8* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(userdata);
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  self->mixer_.mix(out, frames);
  // Several loud channels can sum past full scale; clip here rather than let it wrap.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
