#pragma once
// The part of a frame that any backend on SDL's event queue and renderer does the same way.
#include <functional>
#include <string>

#include "engine/scheduler.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class BackendHost;
class WallClockPacer;

// A renderer for the window: accelerated, else software (which then draws textures unfiltered,
// rotating them about five times faster). It is handed to the host's texture cache and the
// letterbox is fitted to its output (to w x h when there is none). nullptr when none could be
// made; the caller says so.
SDL_Renderer* attachWindowRenderer(BackendHost& host, SDL_Window* window, int w, int h);

// One pass of a loop that follows the wall clock: the queued events, everything due by the wall
// clock (read after the events), then one frame drawn and presented. False once the app has
// asked to end; that request ends the pass right after the callback that made it.
bool runSdlFrame(BackendHost& host, SDL_Window* window, SDL_Renderer* renderer,
                 WallClockPacer& pacer, const std::function<Micros()>& wallNow);

// Draws the current frame and writes what the renderer shows as PNG; false when it could not.
bool saveRendererScreenshot(BackendHost& host, SDL_Renderer* renderer, const std::string& pngPath);

}  // namespace engine
