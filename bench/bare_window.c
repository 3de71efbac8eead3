/* The least a program can do to show a frame: the same window, renderer and sound output as
 * the game asks for, one cleared frame presented, then the end. Start-up benchmarks time the
 * game's whole process against this one's.
 *
 *   bare_window [--no-audio] [--size WxH]
 *
 * Ends right after the first present, as the game does with QUARROX_EXIT_AFTER_FRAMES=1. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void SDLCALL silence(void* userdata, Uint8* stream, int len) {
  (void)userdata;
  memset(stream, 0, (size_t)len);
}

int main(int argc, char** argv) {
  int audio = 1, w = 960, h = 640;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--no-audio") == 0)
      audio = 0;
    else if (strcmp(argv[i], "--size") == 0 && i + 1 < argc)
      sscanf(argv[++i], "%dx%d", &w, &h);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                        h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
  if (!r) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  if (audio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = silence;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(NULL, 0, &want, NULL, 0);
    if (dev) SDL_PauseAudioDevice(dev, 0);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  _Exit(0);
}
