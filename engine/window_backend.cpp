#include "engine/window_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/engine.h"
#include "engine/renderer_screenshot.h"
#include "engine/sdl_events.h"
#include "engine/sdl_video.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

constexpr Uint32 kHiddenFlags = SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
constexpr int kHiddenWaitMs = 250;  // a hidden window looks at its events this often at most
// With a gamepad attached SDL cannot block for events: its wait polls every millisecond (about
// 6 % of a core). A hidden window has nothing to answer at once, so it sleeps in steps instead.
constexpr int kHiddenPadSleepMs = 100;
// Out of sight the clock still keeps real time (the timed screens end on time) but nothing is
// drawn, so the work due is run in steps of this length instead of frame by frame.
constexpr int kHiddenRunStepMs = 100;
// A pass that starts this long after the one before finds the app did not run meanwhile (the
// machine slept, the process was stopped): an interruption, so play pauses instead of going on.
constexpr Micros kClockGapUs = 1000000;
// While the game clock stands (no ticks), work on the app clock and input are shown at most
// once in this time, a little under 1/60 s.
constexpr Micros kMinFrameGapUs = 14000;

// True when the renderer draws through a GL that rasterises on the processor.
bool softwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// Whether GL on this display can only rasterise on the processor, told without making a GL
// renderer (that costs about 90 ms and 67 MiB, all of it thrown away when the GL turns out to
// be llvmpipe): software GL is asked for, the machine has no GPU device, or the X server
// offers no direct rendering (Xvfb, Xvnc), which leaves Mesa only its software rasteriser.
// When in doubt it says no, and the renderer made is looked at instead (softwareGl).
bool glSurelySoftware(SDL_Window* window) {
  if (const char* s = std::getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::strcmp(s, "0") != 0)
    return true;
  std::error_code ec;
  if (!std::filesystem::exists("/dev/dri", ec)) return true;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  // Xlib is already loaded by SDL; nothing new is loaded here.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return false;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
  bool direct = true;
  if (query) {
    int op = 0, event = 0, error = 0;
    direct = query(wm.info.x11.display, "DRI3", &op, &event, &error) ||
             query(wm.info.x11.display, "DRI2", &op, &event, &error);
  }
  dlclose(xlib);
  return !direct;
}

SDL_Renderer* makeRenderer(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool softwareAsked = asked && SDL_strcasecmp(asked, "software") == 0;
  if (!(asked && *asked) && glSurelySoftware(window)) softwareAsked = true;
  SDL_Renderer* r = nullptr;
  if (!softwareAsked) {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r && !(asked && *asked) && softwareGl(r)) {
      // Measured on one core at 960 x 640: llvmpipe needs several cores for 60 frames a
      // second where the software renderer needs a fraction of one.
      SDL_DestroyRenderer(r);
      r = nullptr;
    }
  }
  if (!r) {
    // The software renderer's frames go to the window as they are (shared memory on X11);
    // SDL would otherwise hand each one to a GL texture, and so to llvmpipe again.
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return r;
}

SdlVideo::WindowRequest windowRequest(const EngineOptions& options) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return {.title = options.windowTitle,
          .x = SDL_WINDOWPOS_CENTERED,
          .y = SDL_WINDOWPOS_CENTERED,
          .width = options.windowWidth,
          .height = options.windowHeight,
          .flags = flags};
}

}  // namespace

WindowBackend::WindowBackend(BackendHost& host, const EngineOptions& options)
    : host_(host),
      epochSeconds_(static_cast<int64_t>(std::time(nullptr))),
      video_(host, options.appName, windowRequest(options), &makeRenderer, "open a window") {
  if (!video_.started()) return;
  SDL_Window* window = video_.window();
  if (window && !options.windowIcon.empty()) {
    // Without its icon the window keeps the desktop's default one; nothing else depends on it.
    const std::string path = options.assetsDir + "/" + options.windowIcon;
    if (SDL_Surface* icon = IMG_Load(path.c_str())) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    } else {
      std::fprintf(stderr, "%s: no window icon at %s\n", options.appName.c_str(), path.c_str());
    }
  }
  if (!video_.rendererName().empty()) stats_.setRenderer(video_.rendererName());
  host_.textures().holdLargeImages(true);  // until the first frame is up
  int w = options.windowWidth, h = options.windowHeight;
  if (renderer()) SDL_GetRendererOutputSize(renderer(), &w, &h);
  host_.outputResized(w, h);
  if (const char* n = std::getenv("QUARROX_EXIT_AFTER_FRAMES")) exitAfterFrames_ = std::atol(n);
  events_ = std::make_unique<SdlEvents>(host_, window, renderer());
  events_->holdMoves(true);  // given by runToWall, a move a frame
}

void WindowBackend::setFullscreen(bool on) {
  if (window()) SDL_SetWindowFullscreen(window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The events go first (the pad closes while SDL's video still runs), then the video.
WindowBackend::~WindowBackend() = default;

SDL_Surface* WindowBackend::drawSurface() const {
  // The software renderer draws onto the window's surface, which SDL makes again on a resize.
  return video_.software() && window() ? SDL_GetWindowSurface(window()) : nullptr;
}

bool WindowBackend::saveScreenshot(const std::string& pngPath) {
  return saveRenderedFrame(renderer(), host_, pngPath);
}

Micros WindowBackend::wallNow() const {
  return static_cast<Micros>((SDL_GetPerformanceCounter() - counterBase_) * 1000000.0 /
                             static_cast<double>(SDL_GetPerformanceFrequency()));
}

int WindowBackend::run() {
  if (!renderer()) return 1;
  counterBase_ = SDL_GetPerformanceCounter();
  stats_.begin();
  WallClockPacer pacer(0, host_.clock().now());
  while (hidden() ? hiddenPass(pacer) : pass(pacer)) {
  }
  return 0;
}

// Minimised or hidden, by the window's own flags or as the app was told (the flags can lag
// the event that reported it).
bool WindowBackend::hidden() const {
  return host_.hidden() || (window() && (SDL_GetWindowFlags(window()) & kHiddenFlags) != 0);
}

bool WindowBackend::handleEvents(bool& any) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    any = true;
    events_->handle(e);
    if (e.type == SDL_WINDOWEVENT) redraw_ = true;  // exposed, resized, shown
    if (host_.exitRequested()) return false;
  }
  return !host_.exitRequested();
}

bool WindowBackend::hiddenPass(WallClockPacer& pacer) {
  if (SDL_NumJoysticks() > 0)
    SDL_Delay(std::min(kHiddenPadSleepMs, kHiddenRunStepMs));
  else
    SDL_WaitEventTimeout(nullptr, kHiddenRunStepMs);
  noteClockGap();
  bool any = false;
  if (!handleEvents(any)) return false;
  if (!runToWall(pacer, any)) return false;
  if (!hidden()) redraw_ = true;  // back in sight
  return true;
}

void WindowBackend::noteClockGap() {
  Micros now = wallNow();
  if (lastPass_ >= 0 && now - lastPass_ > kClockGapUs) host_.reportApp(AppEvent::ClockGap);
  lastPass_ = now;
}

bool WindowBackend::runToWall(WallClockPacer& pacer, bool& any) {
  AppClock& clock = host_.clock();
  Micros wall = pacer.target(wallNow(), clock.now());
  HeldMoves& held = events_->heldMoves();
  // Everything due by the wall clock, but nothing after the callback that asked to end. Moves
  // held since the last tick are given at the instant of the next, before anything due then.
  while (!host_.exitRequested()) {
    const auto frameAt = held.any() ? host_.nextFrameAt() : std::nullopt;
    if (frameAt && *frameAt <= wall) {
      if (*frameAt <= clock.now() || !clock.runNext(*frameAt - 1)) {
        clock.moveTo(*frameAt);
        held.give(host_);
      }
      any = true;
      continue;  // the moves may have brought work due sooner, or asked to end
    }
    if (!clock.runNext(wall)) break;
    any = true;
  }
  if (host_.exitRequested()) return false;
  clock.runUntil(wall);  // nothing is left due: the clock just moves on to the wall
  // With the game clock standing no tick comes; the moves are given now.
  if (held.any() && !host_.nextFrameAt()) {
    held.give(host_);
    any = true;
  }
  return !host_.exitRequested();
}

bool WindowBackend::pass(WallClockPacer& pacer) {
  Micros start = wallNow();
  noteClockGap();
  bool any = false;
  if (!handleEvents(any)) return false;
  AppClock& clock = host_.clock();
  const int64_t ticksBefore = host_.frameCount();
  if (!runToWall(pacer, any)) return false;
  // One frame per engine tick, presented as soon as the tick has run. Work and input between
  // ticks show with the next tick; only while the game clock stands (no ticks come) are they
  // drawn on their own, at most once per kMinFrameGapUs.
  const bool ticked = host_.frameCount() != ticksBefore;
  if (any && clock.frozen()) pendingUntick_ = true;
  bool draw = ticked || redraw_ ||
              (pendingUntick_ && clock.frozen() && wallNow() - lastFrame_ >= kMinFrameGapUs);
  if (draw) {
    host_.render();
    SDL_RenderFlush(renderer());  // the drawing queued so far is part of the frame's work
    stats_.addFrame(static_cast<double>(wallNow() - start) / 1000.0);
    SDL_RenderPresent(renderer());
    lastFrame_ = wallNow();
    redraw_ = false;
    pendingUntick_ = false;
    // Timed from outside to this frame: nothing after it belongs to the start-up.
    if (exitAfterFrames_ > 0 && ++presented_ >= exitAfterFrames_) std::_Exit(0);
    // The sound output opens once the first frame is up, and the large images it left out
    // are read for the next: the player sees the game at once, and the sound system (tens of
    // ms, more without a sound card) and the big sheets take their time after.
    if (!audioOpened_) {
      audioOpened_ = true;
      host_.textures().holdLargeImages(false);
      host_.openAudioOutput();
    }
  }
  waitForWork(pacer);
  return true;
}

void WindowBackend::waitForWork(const WallClockPacer& pacer) {
  auto due = host_.clock().nextDue();
  Micros now = wallNow();
  Micros wait = due ? pacer.wallAt(*due) - now : Micros{kHiddenWaitMs} * 1000;
  if (redraw_ || pendingUntick_) wait = std::min(wait, lastFrame_ + kMinFrameGapUs - now);
  if (wait <= 0) return;  // late already
  int ms = static_cast<int>(std::clamp<Micros>((wait + 999) / 1000, 1, kHiddenWaitMs));
  SDL_WaitEventTimeout(nullptr, ms);
}

}  // namespace engine
