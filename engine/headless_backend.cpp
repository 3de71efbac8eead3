/*
 * Draws frames in memory with SDL's software renderer and saves them as PNG. The renderer draws
 * into the surface and the host's textures belong to the renderer, so both the destructor and a
 * change of size take them down in that order: textures, renderer, surface.
 */
#include "engine/headless_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/engine.h"
#include "engine/texture_cache.h"

namespace engine {

HeadlessBackend::HeadlessBackend(BackendHost& host, const EngineOptions& options)
    : host_(host),
      epochSeconds_(options.clockEpochSeconds),
      format_(options.surfaceFormat ? options.surfaceFormat
                                    : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888)) {
  // Builds the first surface and renderer too; it reads host_ and format_, which must be set by
  // now.
  setOutputSize(options.surfaceWidth, options.surfaceHeight);
}

HeadlessBackend::~HeadlessBackend() {
  host_.textures().setRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessBackend::setOutputSize(int w, int h) {
  if (surface_ && surface_->w == w && surface_->h == h) return;
  // Textures belong to the renderer they were made with: they go before it does.
  host_.textures().setRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format_);
  // Without a surface there is no renderer either, and saveScreenshot() then returns false.
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  host_.textures().setRenderer(renderer_, surface_ ? surface_->format->format : 0);
  host_.outputResized(w, h);
}

bool HeadlessBackend::saveScreenshot(const std::string& pngPath) {
  if (!renderer_) return false;
  host_.render();
  // Presenting carries out drawing commands SDL may still hold in a batch, so the surface has the
  // whole frame before it is written.
  SDL_RenderPresent(renderer_);
  return IMG_SavePNG(surface_, pngPath.c_str()) == 0;
}

}  // namespace engine
