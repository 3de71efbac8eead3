/*
 * Joins an SDL window to the host: makes the renderer, runs one pass of the loop and saves a
 * picture of the output. A pass drains the events, runs the work due by the pacer's time, then
 * draws and presents. It gives false as soon as the host has been asked to exit, leaving the rest
 * undone.
 */
#include "engine/sdl_frame.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend.h"
#include "engine/sdl_events.h"
#include "engine/texture_cache.h"
#include "engine/wall_clock_pacer.h"

namespace engine {

SDL_Renderer* attachWindowRenderer(BackendHost& host, SDL_Window* window, int w, int h) {
  SDL_Renderer* renderer = nullptr;
  if (window) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // If this fails too, the renderer stays null and the caller's w and h are the size reported to
    // the host.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
    host.textures().setSmoothScaling(false);
  host.textures().setRenderer(renderer);
  if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
  host.outputResized(w, h);
  return renderer;
}

bool runSdlFrame(BackendHost& host, SDL_Window* window, SDL_Renderer* renderer,
                 WallClockPacer& pacer, const std::function<Micros()>& wallNow) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    dispatchSdlEvent(e, host, window, renderer);
    if (host.exitRequested()) return false;
  }
  if (host.exitRequested()) return false;
  Scheduler& clock = host.scheduler();
  // Taken once a pass, so work that callbacks schedule beyond it waits for a later pass.
  Micros wall = pacer.target(wallNow(), clock.now());
  // Everything due by the wall clock, but nothing after the callback that asked to end.
  while (!host.exitRequested() && clock.runNext(wall)) {
  }
  if (host.exitRequested()) return false;
  clock.runUntil(wall);  // nothing is left due: the clock just moves on to the wall
  host.render();
  SDL_RenderPresent(renderer);
  return true;
}

bool saveRendererScreenshot(BackendHost& host, SDL_Renderer* renderer, const std::string& pngPath) {
  if (!renderer) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // Drawn again before reading, because SDL leaves the back buffer's contents undefined after a
  // present.
  host.render();
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
