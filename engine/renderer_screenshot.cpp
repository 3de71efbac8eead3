/*
 * Has the host render a new frame, reads the renderer's pixels into a 32-bit surface and saves
 * that as a PNG.
 */
#include "engine/renderer_screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend.h"

namespace engine {

bool saveRenderedFrame(SDL_Renderer* renderer, BackendHost& host, const std::string& pngPath) {
  if (!renderer) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // Must come before the read, which takes whatever the renderer holds at that moment.
  host.render();
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
