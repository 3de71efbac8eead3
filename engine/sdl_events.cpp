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
  auto toContent = [&](double wx, double wy) {
    // Window points to device pixels, then through the letterbox.
    double px = wx * letterbox.outputWidth / std::max(1, winW);
    double py = wy * letterbox.outputHeight / std::max(1, winH);
    return letterbox.toContent(px, py);
  };
  Vec2 c;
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
      c = toContent(e.button.x, e.button.y);
      host.touch(TouchPhase::Began, 0, c.x, c.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
      c = toContent(e.motion.x, e.motion.y);
      host.touch(TouchPhase::Moved, 0, c.x, c.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      c = toContent(e.button.x, e.button.y);
      host.touch(TouchPhase::Ended, 0, c.x, c.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are normalised to the window.
      c = toContent(e.tfinger.x * winW, e.tfinger.y * winH);
      int64_t id = static_cast<int64_t>(e.tfinger.fingerId) + 1;  // 0 is the mouse
      TouchPhase p = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                              : TouchPhase::Moved;
      host.touch(p, id, c.x, c.y);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
