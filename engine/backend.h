#pragma once
// How the engine meets a platform.
//
// The engine core (engine.cpp) owns the clock, the display tree, input routing, physics and
// audio, and knows nothing of where frames go or who drives the clock. A Backend does: it
// makes the renderer that frames are drawn with, turns the platform's events into calls on
// its BackendHost, and drives the loop.
//
//   HeadlessBackend  (headless_backend.*)  an off-screen surface with a software renderer;
//                    nobody drives the clock but the caller (Engine::advance).
//   WindowBackend    (window_backend.*)    an SDL window: the main loop follows the wall
//                    clock (wall_clock_pacer.h), presents a frame per pass and hands SDL's
//                    events to sdl_events.* on the way.
//   WebBackend       (web/web_backend.*)   the browser page (Emscripten build): the
//                    browser's frame callback drives the loop, SDL draws into the canvas,
//                    and SDL's events go through sdl_events.* as in the window.
//
// makeBackend (backend.cpp) chooses one: headless when asked, else the page in the browser
// build and the window elsewhere. Nothing outside these files asks which backend runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app_clock.h"
#include "engine/app_state.h"
#include "engine/letterbox.h"
#include "engine/touch_event.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

struct EngineOptions;
class FrameStats;
class TextureCache;
class DeviceInput;

// The part of the engine a backend may use. The Engine implements it.
class BackendHost {
 public:
  // The app clock: a backend drives it to the wall clock (the game clock follows it unless
  // paused).
  virtual AppClock& clock() = 0;
  // Engine ticks (frames of the game clock) run so far.
  virtual int64_t frameCount() const = 0;
  // The app time of the next tick; none while the game clock stands.
  virtual std::optional<Micros> nextFrameAt() const = 0;
  virtual TextureCache& textures() = 0;
  virtual const Letterbox& letterbox() const = 0;
  // The output now measures w x h device pixels: the letterbox is fitted to it again.
  virtual void outputResized(int w, int h) = 0;
  // Draws the display tree and the overlays into the backend's renderer (no present).
  virtual void render() = 0;
  // Input, already in content coordinates.
  virtual void touch(TouchPhase phase, int64_t id, double x, double y) = 0;
  virtual bool backAction() = 0;
  // Keys and the gamepad, in our own terms (device_input.h).
  virtual DeviceInput& devices() = 0;
  // Focus, minimised or hidden, background, a gap in the wall clock: see Engine::reportApp.
  virtual void reportApp(AppEvent event) = 0;
  // Nothing of the app can be seen: draw nothing.
  virtual bool hidden() const = 0;
  virtual void toggleFullscreen() = 0;
  virtual void requestExit() = 0;
  virtual bool exitRequested() const = 0;
  // Opens the sound output (a backend that shows its first frame before it, see
  // Backend::opensAudioLater, calls it once that frame is up).
  virtual void openAudioOutput() = 0;

 protected:
  ~BackendHost() = default;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The renderer frames are drawn with; nullptr when none could be made.
  virtual SDL_Renderer* renderer() const = 0;
  // The pixels the renderer draws into when it is SDL's software renderer drawing straight
  // onto them (a window's surface, the headless surface); nullptr otherwise.
  virtual SDL_Surface* drawSurface() const { return nullptr; }
  // The platform window, if there is one.
  virtual SDL_Window* window() const { return nullptr; }
  // Whether the platform's devices are used: sound output, haptics, the browser. Headless,
  // nothing leaves the process.
  virtual bool opensDevices() const = 0;
  // True when the backend opens the sound output itself, after its first frame, so that
  // start-up never waits for the sound system; else the engine opens it as it is made.
  virtual bool opensAudioLater() const { return false; }
  // Start-up work the backend leaves to its caller, in steps to run in their order before
  // run() (a page runs one per browser task, so that none of them holds the page long). Those
  // that do all of it while they are made have none.
  virtual std::vector<std::function<void()>> startSteps() { return {}; }
  // The wall clock at simulated time 0, in epoch seconds.
  virtual int64_t wallClockAtStart() const = 0;
  // Asks for an output of w x h device pixels (a window keeps its own size and only
  // refits the letterbox).
  virtual void setOutputSize(int w, int h) = 0;
  // Fills the screen, or goes back to a window; nothing where there is no window.
  virtual void setFullscreen(bool) {}
  // Draws the current frame and writes it as PNG; false when it could not.
  [[nodiscard]] virtual bool saveScreenshot(const std::string& pngPath) = 0;
  // Drives the loop until the app asks to end: 0 then; non-zero when this backend has no
  // loop of its own or could not start one.
  virtual int run() = 0;
  // What the loop measured so far, for a backend whose loop follows real time.
  virtual const FrameStats* frameStats() const { return nullptr; }
  // Frames from now on are measured under that name as well (a screen of the app, say).
  virtual void statsSection(const std::string&) {}
};

// The backend the options ask for, talking to host. It is made while the engine is being
// built, after the host's scheduler, caches and letterbox exist.
std::unique_ptr<Backend> makeBackend(BackendHost& host, const EngineOptions& options);

}  // namespace engine
