#include "engine/window_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <ctime>

#include "engine/engine.h"
#include "engine/sdl_events.h"

namespace engine {

WindowBackend::WindowBackend(BackendHost& host, const EngineOptions& options)
    : host_(host), epochSeconds_(static_cast<int64_t>(std::time(nullptr))) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "quarrox: cannot start video: %s\n", SDL_GetError());
    return;
  }
  video_ = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.windowWidth, options.windowHeight, flags);
  if (window_) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) std::fprintf(stderr, "quarrox: cannot open a window: %s\n", SDL_GetError());
  // The software renderer rotates linearly filtered textures about five times slower.
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE))
    host_.textures().setSmoothScaling(false);
  host_.textures().setRenderer(renderer_);
  int w = options.windowWidth, h = options.windowHeight;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  host_.outputResized(w, h);
  input_ = std::make_unique<SdlInput>(
      SdlInput::Sinks{.devices = host_.devices(),
                      .reportApp = [this](AppEvent e) { host_.reportApp(e); },
                      .toggleFullscreen = [this] { host_.toggleFullscreen(); }});
}

void WindowBackend::setFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowBackend::~WindowBackend() {
  input_.reset();
  host_.textures().setRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowBackend::saveScreenshot(const std::string& pngPath) {
  if (!renderer_) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  host_.render();
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

Micros WindowBackend::wallNow() const {
  return static_cast<Micros>((SDL_GetPerformanceCounter() - counterBase_) * 1000000.0 /
                             static_cast<double>(SDL_GetPerformanceFrequency()));
}

int WindowBackend::run() {
  if (!renderer_) return 1;
  counterBase_ = SDL_GetPerformanceCounter();
  WallClockPacer pacer(0, host_.clock().now());
  while (pass(pacer)) SDL_Delay(1);
  return 0;
}

bool WindowBackend::pass(WallClockPacer& pacer) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (!input_->handle(e)) dispatchSdlEvent(e, host_, window_, renderer_);
    if (host_.exitRequested()) return false;
  }
  if (host_.exitRequested()) return false;
  AppClock& clock = host_.clock();
  Micros wall = pacer.target(wallNow(), clock.now());
  // Everything due by the wall clock, but nothing after the callback that asked to end.
  while (!host_.exitRequested() && clock.runNext(wall)) {
  }
  if (host_.exitRequested()) return false;
  clock.runUntil(wall);  // nothing is left due: the clock just moves on to the wall
  if (host_.hidden()) return true;  // minimised or hidden: nothing to draw for
  host_.render();
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace engine
