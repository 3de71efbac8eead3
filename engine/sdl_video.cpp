/*
 * Brings up SDL video in stages and takes it down again, with started_, window_ and renderer_
 * recording how far it got. The longer constructor runs the shorter one and then addRenderer; a
 * caller of the shorter one makes that second call itself. Later stages and the destructor check
 * those fields, so a failure part way needs no cleanup of its own.
 */
#include "engine/sdl_video.h"

#include <SDL.h>

#include <cstdio>

#include "engine/backend.h"
#include "engine/texture_cache.h"

namespace engine {

SDL_Renderer* SdlVideo::acceleratedOrSoftware(SDL_Window* window) {
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  return r ? r : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SdlVideo::SdlVideo(BackendHost& host, const std::string& appName, const WindowRequest& request,
                   MakeRenderer makeRenderer, const char* noRenderer)
    : SdlVideo(host, appName, request) {
  if (started_) addRenderer(makeRenderer, noRenderer);
}

SdlVideo::SdlVideo(BackendHost& host, const std::string& appName, const WindowRequest& request)
    : host_(host), appName_(appName) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "%s: cannot start video: %s\n", appName.c_str(), SDL_GetError());
    return;
  }
  started_ = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::uint32_t flags = request.flags;
  // SDL uses these attributes when it creates an OpenGL window, so they have to be set before
  // SDL_CreateWindow.
  if (request.gles2) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    flags |= SDL_WINDOW_OPENGL;
  }
  window_ = SDL_CreateWindow(request.title.c_str(), request.x, request.y, request.width,
                             request.height, flags);
}

void SdlVideo::addRenderer(MakeRenderer makeRenderer, const char* noRenderer) {
  if (!started_ || renderer_) return;
  // Without a window this step is skipped, and the message below prints the error SDL last
  // recorded.
  if (window_) renderer_ = makeRenderer(window_);
  if (!renderer_) {
    std::fprintf(stderr, "%s: cannot %s: %s\n", appName_.c_str(), noRenderer, SDL_GetError());
  }
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    rendererName_ = info.name;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) host_.textures().setSmoothScaling(false);
  }
  host_.textures().setRenderer(renderer_);
}

SdlVideo::~SdlVideo() {
  // The cache lets go first: its textures belong to the renderer and must be destroyed while it
  // still exists.
  host_.textures().setRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace engine
