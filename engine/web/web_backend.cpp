#include "engine/web/web_backend.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/device_input.h"
#include "engine/engine.h"
#include "engine/renderer_screenshot.h"
#include "engine/sdl_events.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* backend) {
  static_cast<WebBackend*>(backend)->pageVisibility(event->hidden != 0);
  return EM_FALSE;
}

EM_BOOL onFocusChange(int type, const EmscriptenFocusEvent*, void* backend) {
  static_cast<WebBackend*>(backend)->pageFocus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

constexpr const char* kCanvas = "#canvas";

}  // namespace

WebBackend::WebBackend(BackendHost& host, const EngineOptions& options)
    : host_(host),
      epochSeconds_(static_cast<int64_t>(std::time(nullptr))),
      appName_(options.appName),
      title_(options.windowTitle) {
  // A phone plays by touch (a mouse is one finger): the instructions and the pause screen name
  // keys only where a fine pointer says there is a desk, or once a key has been pressed.
  host_.devices().keyboard =
      EM_ASM_INT({
        return window.matchMedia && window.matchMedia("(hover: hover) and (pointer: fine)").matches
                   ? 1
                   : 0;
      }) != 0;
}

std::vector<std::function<void()>> WebBackend::startSteps() {
  return {[this] { openCanvas(); }, [this] { startDrawing(); }};
}

void WebBackend::openCanvas() {
  if (video_) return;
  // Created at a size the stylesheet does not give it, so that SDL leaves the canvas's size on
  // the page to the stylesheet; its pixels are set by fitCanvas. Where the page has made the
  // canvas's WebGL context, the window is made for it at once: SDL's renderer would otherwise make
  // it over again, a second canvas set-up in the same task. Without one SDL draws in software.
  const bool webgl = EM_ASM_INT({ return Module["preinitializedWebGLContext"] ? 1 : 0; }) != 0;
  video_.emplace(
      host_, appName_,
      SdlVideo::WindowRequest{
          .title = title_, .width = 1, .height = 1, .flags = SDL_WINDOW_RESIZABLE, .gles2 = webgl});
}

void WebBackend::startDrawing() {
  openCanvas();
  if (events_ || !video_->started()) return;
  // WebGL where the browser has it, else SDL's software renderer into the canvas.
  video_->addRenderer(&SdlVideo::acceleratedOrSoftware, "draw in this page");
  host_.textures().setDecodePixelsPerFrame(kDecodePixelsPerFrame);
  fitCanvas();
  if (renderer()) {
    const Letterbox& out = host_.letterbox();
    std::printf("%s: drawing with %s, %d x %d pixels\n", appName_.c_str(),
                video_->rendererName().c_str(), out.outputWidth, out.outputHeight);
  }
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &onVisibilityChange);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &onFocusChange);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &onFocusChange);
  // Keys, the pad and the pointer as in a window; the window's focus is followed here, with the
  // portrait hint, so the events' own focus reports are left out.
  events_ = std::make_unique<SdlEvents>(host_, window(), renderer(), [this](AppEvent e) {
    if (e != AppEvent::FocusLost && e != AppEvent::FocusGained) host_.reportApp(e);
  });
}

WebBackend::~WebBackend() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  events_.reset();
  if (running_) emscripten_cancel_main_loop();
  // The video ends after this, with the members.
}

bool WebBackend::saveScreenshot(const std::string& pngPath) {
  return saveRenderedFrame(renderer(), host_, pngPath);
}

Micros WebBackend::wallNow() const { return static_cast<Micros>(emscripten_get_now() * 1000.0); }

int WebBackend::run() {
  startDrawing();  // nothing when the steps have run
  if (!renderer() || !events_) return 1;
  // The first picture is drawn once without decoding anything, to learn which images it needs;
  // they are decoded a step per task (decoding one and making it a texture each hold a slow
  // phone for a while), then the picture is drawn for real ahead of the loop, so that SDL's
  // programs are made there too and the loop's first frame, with which the browser also shows
  // the canvas for the first time, stays light.
  TextureCache& textures = host_.textures();
  textures.deferDecoding(true);
  host_.render();
  textures.deferDecoding(false);
  emscripten_async_call(&WebBackend::readyFirstPicture, this, 0);
  return 0;
}

void WebBackend::readyFirstPicture(void* self) {
  auto* backend = static_cast<WebBackend*>(self);
  if (backend->running_ || backend->host_.exitRequested()) return;
  TextureCache& textures = backend->host_.textures();
  if (!textures.deferredReady()) {
    textures.decodeAheadStep();
    emscripten_async_call(&WebBackend::readyFirstPicture, backend, 0);
    return;
  }
  startLoop(backend);
}

void WebBackend::warmUp() {
  host_.render();
  SDL_RenderFlush(renderer());
}

void WebBackend::startLoop(void* self) {
  auto* backend = static_cast<WebBackend*>(self);
  if (backend->running_ || backend->host_.exitRequested()) return;
  backend->warmUp();
  backend->pacer_.emplace(backend->wallNow(), backend->host_.clock().now());
  backend->running_ = true;
  emscripten_set_main_loop_arg(&WebBackend::frameCallback, backend, 0, 0);
}

void WebBackend::frameCallback(void* self) {
  auto* backend = static_cast<WebBackend*>(self);
  const double start = emscripten_get_now();
  if (!backend->pass()) {
    backend->running_ = false;
    emscripten_cancel_main_loop();
    // The page takes it from here: it may end the game and show its closing screen.
    EM_ASM(if (Module["onAppEnded"]) Module["onAppEnded"]());
    return;
  }
  EM_ASM(
      {
        if (Module["onFrameDone"]) Module["onFrameDone"]($0);
      },
      emscripten_get_now() - start);
  // Queued after this frame's task, ahead of the close the page may queue after a later one.
  TextureCache& textures = backend->host_.textures();
  if (!backend->aheadQueued_ && textures.decodingAhead() && !textures.lastFrameDecoded()) {
    backend->aheadQueued_ = true;
    emscripten_async_call(&WebBackend::decodeAheadStep, backend, 0);
  }
}

void WebBackend::decodeAheadStep(void* self) {
  auto* backend = static_cast<WebBackend*>(self);
  backend->aheadQueued_ = false;
  if (backend->running_) backend->host_.textures().decodeAheadStep();
}

void WebBackend::pageVisibility(bool hidden) {
  // Told at once: the browser stops calling back while the page is out of sight, and SDL's own
  // window events for it would only be read when it is back.
  if (hidden) {
    host_.reportApp(AppEvent::Hidden);
    return;
  }
  // The timed screens keep real time while the page is away, as a hidden window's do: the
  // browser did not call back meanwhile, so the time away is run through now, without drawing
  // and still out of sight (a game scene holds its own clock and waits for the player). Only
  // then is the page back, so a scene that opened meanwhile opens paused.
  if (pacer_) {
    AppClock& clock = host_.clock();
    const Micros wall = wallNow() - pacer_->wallAt(0);
    const Micros until = std::min(wall, clock.now() + kMaxTimeAwayUs);
    while (!host_.exitRequested() && clock.runNext(until)) {
    }
    if (!host_.exitRequested() && until > clock.now()) clock.runUntil(until);
    pacer_.emplace(wallNow(), clock.now());
  }
  host_.reportApp(AppEvent::Shown);
}

void WebBackend::pageFocus(bool focused) {
  blurred_ = !focused;
  reportFocus();
}

void WebBackend::followOrientation() {
  // The page covers the game with its turn-your-phone hint in portrait: meanwhile the player
  // is not with the game, which waits as when its window loses focus.
  portrait_ =
      EM_ASM_INT({ return window.matchMedia("(orientation: portrait)").matches ? 1 : 0; }) != 0;
  reportFocus();
}

void WebBackend::reportFocus() {
  const bool away = blurred_ || portrait_;
  if (away == away_) return;
  away_ = away;
  host_.reportApp(away ? AppEvent::FocusLost : AppEvent::FocusGained);
}

void WebBackend::fitCanvas() {
  SDL_Window* canvas = window();
  if (!canvas) return;
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS ||
      cssW < 1 || cssH < 1)
    return;
  const Letterbox& box = host_.letterbox();
  const double unit = std::min(cssW / box.contentWidth, cssH / box.contentHeight);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelsPerUnit / unit);
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  int now = 0, nowH = 0;
  SDL_GetWindowSize(canvas, &now, &nowH);
  if (w == canvasW_ && h == canvasH_ && now == w && nowH == h) return;
  // The window's size is the canvas's in pixels; SDL maps pointer positions from the page's
  // size onto it, and touches go by their place on the canvas, so both stay where they were.
  SDL_SetWindowSize(canvas, w, h);
  canvasW_ = w;
  canvasH_ = h;
  int outW = w, outH = h;
  if (renderer()) SDL_GetRendererOutputSize(renderer(), &outW, &outH);
  host_.outputResized(outW, outH);
}

bool WebBackend::pass() {
  followOrientation();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_KEYDOWN) host_.devices().keyboard = true;
    events_->handle(e);
    if (host_.exitRequested()) return false;
  }
  events_->followStick();
  fitCanvas();
  if (host_.exitRequested()) return false;
  if (host_.hidden()) return true;  // a browser that still calls back draws nothing meanwhile
  AppClock& clock = host_.clock();
  Micros wall = pacer_->target(wallNow(), clock.now());
  // Everything due by the wall clock, but nothing after the callback that asked to end.
  while (!host_.exitRequested() && clock.runNext(wall)) {
  }
  if (host_.exitRequested()) return false;
  clock.runUntil(wall);  // nothing is left due: the clock just moves on to the wall
  // The browser presents the canvas after this callback; the frame is drawn every time.
  host_.render();
  SDL_RenderPresent(renderer());
  return true;
}

}  // namespace engine
