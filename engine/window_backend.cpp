#include "engine/window_backend.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

#include "engine/engine.h"
#include "engine/sdl_frame.h"
#include "engine/texture_cache.h"

namespace engine {

WindowBackend::WindowBackend(BackendHost& host, const EngineOptions& options)
    : host_(host), epochSeconds_(static_cast<int64_t>(std::time(nullptr))) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "%s: cannot start video: %s\n", options.appName.c_str(), SDL_GetError());
    return;
  }
  video_ = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.windowWidth, options.windowHeight, flags);
  renderer_ = attachWindowRenderer(host_, window_, options.windowWidth, options.windowHeight);
  if (!renderer_)
    std::fprintf(stderr, "%s: cannot open a window: %s\n", options.appName.c_str(), SDL_GetError());
}

WindowBackend::~WindowBackend() {
  host_.textures().setRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowBackend::saveScreenshot(const std::string& pngPath) {
  return saveRendererScreenshot(host_, renderer_, pngPath);
}

Micros WindowBackend::wallNow() const {
  return static_cast<Micros>((SDL_GetPerformanceCounter() - counterBase_) * 1000000.0 /
                             static_cast<double>(SDL_GetPerformanceFrequency()));
}

int WindowBackend::run() {
  if (!renderer_) return 1;
  counterBase_ = SDL_GetPerformanceCounter();
  WallClockPacer pacer(0, host_.scheduler().now());
  while (pass(pacer)) SDL_Delay(1);
  return 0;
}

bool WindowBackend::pass(WallClockPacer& pacer) {
  return runSdlFrame(host_, window_, renderer_, pacer, [this] { return wallNow(); });
}

}  // namespace engine
