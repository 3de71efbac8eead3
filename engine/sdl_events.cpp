#include "engine/sdl_events.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend.h"

namespace engine {

void dispatchSdlEvent(const SDL_Event& e, BackendHost& host, SDL_Window* window,
                      SDL_Renderer* renderer) {
  int winW = 1, winH = 1;
  if (window) SDL_GetWindowSize(window, &winW, &winH);
  const Letterbox& letterbox = host.letterbox();
  auto toContent = [&](double wx, double wy, double& cx, double& cy) {
    // Window points to device pixels, then through the letterbox.
    double px = wx * letterbox.outputWidth / std::max(1, winW);
    double py = wy * letterbox.outputHeight / std::max(1, winH);
    letterbox.toContent(px, py, cx, cy);
  };
  double cx, cy;
  switch (e.type) {
    case SDL_QUIT:
      host.requestExit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        int w = 0, h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
        if (w > 0 && h > 0) host.outputResized(w, h);
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) host.backAction();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      toContent(e.button.x, e.button.y, cx, cy);
      host.touch(TouchPhase::Began, 0, cx, cy);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
      toContent(e.motion.x, e.motion.y, cx, cy);
      host.touch(TouchPhase::Moved, 0, cx, cy);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      toContent(e.button.x, e.button.y, cx, cy);
      host.touch(TouchPhase::Ended, 0, cx, cy);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are normalised to the window.
      toContent(e.tfinger.x * winW, e.tfinger.y * winH, cx, cy);
      int64_t id = static_cast<int64_t>(e.tfinger.fingerId) + 1;  // 0 is the mouse
      TouchPhase p = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                              : TouchPhase::Moved;
      host.touch(p, id, cx, cy);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
