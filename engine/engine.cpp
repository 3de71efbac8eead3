#include "engine/engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/render_context.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      textures_(options_.assetsDir),
      fonts_(options_.assetsDir),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      stage_(std::make_shared<Stage>(*this)) {
  wallEpochAtStart_ =
      options_.headless ? options_.clockEpochSeconds : static_cast<int64_t>(std::time(nullptr));
  if (options_.headless) {
    setOutputSize(options_.surfaceWidth, options_.surfaceHeight);
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "quarrox: cannot start video: %s\n", SDL_GetError());
    } else {
      sdlVideo_ = true;
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
      Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
      if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      window_ = SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                                 options_.windowHeight, flags);
      if (window_) {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      }
      if (!renderer_) std::fprintf(stderr, "quarrox: cannot open a window: %s\n", SDL_GetError());
      SDL_RendererInfo info;
      if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
          (info.flags & SDL_RENDERER_SOFTWARE))
        textures_.setSmoothScaling(false);
      textures_.setRenderer(renderer_);
      int w = options_.windowWidth, h = options_.windowHeight;
      if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
      letterbox_ = Letterbox::fit(w, h);
    }
  }
  audio_ = std::make_unique<Audio>(*this);
  native_ = std::make_unique<NativeServices>(*this);
  addOverlay(native_.get());
  scheduleFrame();
}

Engine::~Engine() {
  // Objects first (their bodies go with them), then the textures and the renderer.
  auto kids = stage_->children();
  for (auto& k : kids) k->removeSelf();
  removeOverlay(native_.get());
  native_.reset();
  audio_.reset();
  textures_.setRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Engine::setOutputSize(int w, int h) {
  if (!options_.headless) {
    letterbox_ = Letterbox::fit(w, h);
    return;
  }
  if (surface_ && surface_->w == w && surface_->h == h) return;
  textures_.setRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  textures_.setRenderer(renderer_);
  letterbox_ = Letterbox::fit(w, h);
}

int64_t Engine::wallClockSeconds() const { return wallEpochAtStart_ + scheduler_.now() / 1000000; }

void Engine::scheduleFrame() {
  scheduler_.at((frames_ + 1) * kFrameUs, [this] { frame(); });
}

void Engine::frame() {
  frames_++;
  scheduleFrame();
  auto hooks = frameHooks_;
  for (auto& h : hooks) h.fn();
  physics_->step();
  runtime_.dispatchFrame(FrameEvent{now(), frames_});
  transitions_.update();
}

void Engine::advance(double ms) { runUntil(scheduler_.now() + static_cast<Micros>(ms * 1000)); }

void Engine::runUntil(Micros t) { scheduler_.runUntil(t); }

std::shared_ptr<Group> Engine::addGroup(Group& parent) { return create<Group>(parent); }

std::shared_ptr<Image> Engine::addNaturalImage(Group& parent, const std::string& file, double x,
                                               double y) {
  int w = 0, h = 0;
  textures_.naturalSize(file, w, h);
  auto img = create<Image>(parent, file, w, h, false);
  img->x = x;
  img->y = y;
  return img;
}

std::shared_ptr<Image> Engine::addImage(Group& parent, const std::string& file, double w,
                                        double h) {
  return create<Image>(parent, file, w, h, true);
}

std::shared_ptr<Sprite> Engine::addSprite(Group& parent, std::shared_ptr<const ImageSheet> sheet,
                                          const SpriteSequence& sequence) {
  return create<Sprite>(parent, std::move(sheet), sequence);
}

std::shared_ptr<Text> Engine::addText(Group& parent, const std::string& text, double x, double y,
                                      const std::string& font, double size) {
  auto t = create<Text>(parent, text, font, size);
  t->x = x;
  t->y = y;
  return t;
}

std::shared_ptr<Rect> Engine::addRect(Group& parent, double x, double y, double w, double h) {
  auto r = create<Rect>(parent, w, h);
  r->x = x;
  r->y = y;
  return r;
}

std::shared_ptr<ImageButton> Engine::addImageButton(Group& parent, ImageButtonOptions options) {
  auto b = create<ImageButton>(parent, std::move(options));
  b->build();
  return b;
}

void Engine::addOverlay(Overlay* overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
    overlays_.push_back(overlay);
}

void Engine::removeOverlay(Overlay* overlay) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

bool Engine::routeToOverlays(const TouchEvent& event) {
  auto list = overlays_;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (std::find(overlays_.begin(), overlays_.end(), *it) == overlays_.end()) continue;
    if ((*it)->overlayActive() && (*it)->overlayTouch(event)) return true;
  }
  return false;
}

bool Engine::backAction() {
  auto list = overlays_;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->overlayActive() && (*it)->overlayBack()) return true;
  return false;
}

ListenerId Engine::addFrameHook(std::function<void()> fn) {
  ListenerId id = nextListenerId();
  frameHooks_.push_back({id, std::move(fn)});
  return id;
}

void Engine::removeFrameHook(ListenerId id) {
  frameHooks_.erase(std::remove_if(frameHooks_.begin(), frameHooks_.end(),
                                   [&](const Hook& h) { return h.id == id; }),
                    frameHooks_.end());
}

void Engine::render() {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  RenderContext ctx(renderer_, textures_, fonts_, letterbox_);
  if (stage_->isVisible) stage_->draw(ctx, stage_->localTransform(), 1.0);
  for (Overlay* o : overlays_)
    if (o->overlayActive()) o->drawOverlay(ctx);
}

bool Engine::saveScreenshot(const std::string& pngPath) {
  if (!options_.headless || !surface_) {
    if (!renderer_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    render();
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }
  render();
  SDL_RenderPresent(renderer_);
  return IMG_SavePNG(surface_, pngPath.c_str()) == 0;
}

void Engine::handleSdlEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  int winW = 1, winH = 1;
  if (window_) SDL_GetWindowSize(window_, &winW, &winH);
  auto toContent = [&](double wx, double wy, double& cx, double& cy) {
    // Window points to device pixels, then through the letterbox.
    double px = wx * letterbox_.outputWidth / std::max(1, winW);
    double py = wy * letterbox_.outputHeight / std::max(1, winH);
    letterbox_.toContent(px, py, cx, cy);
  };
  double cx, cy;
  switch (e.type) {
    case SDL_QUIT:
      requestExit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        int w = 0, h = 0;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (w > 0 && h > 0) letterbox_ = Letterbox::fit(w, h);
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) backAction();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      toContent(e.button.x, e.button.y, cx, cy);
      touch(TouchPhase::Began, 0, cx, cy);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
      toContent(e.motion.x, e.motion.y, cx, cy);
      touch(TouchPhase::Moved, 0, cx, cy);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      toContent(e.button.x, e.button.y, cx, cy);
      touch(TouchPhase::Ended, 0, cx, cy);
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
      touch(p, id, cx, cy);
      break;
    }
    default:
      break;
  }
}

int Engine::runMainLoop() {
  if (options_.headless || !renderer_) return 1;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 base = SDL_GetPerformanceCounter();
  Micros offset = scheduler_.now();
  const Micros kMaxCatchUp = 250000;  // after a stall, skip ahead rather than race
  while (!exitRequested_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      handleSdlEvent(&e);
      if (exitRequested_) break;
    }
    if (exitRequested_) break;
    Micros wall = offset + static_cast<Micros>((SDL_GetPerformanceCounter() - base) * 1000000.0 /
                                               static_cast<double>(freq));
    if (wall - scheduler_.now() > kMaxCatchUp) {
      offset -= (wall - scheduler_.now()) - kMaxCatchUp;
      wall = scheduler_.now() + kMaxCatchUp;
    }
    // Everything due by the wall clock, but nothing after the callback that asked to end.
    while (!exitRequested_ && scheduler_.runNext(wall)) {
    }
    if (exitRequested_) break;
    runUntil(wall);  // nothing is left due: the clock just moves on to the wall
    render();
    SDL_RenderPresent(renderer_);
    SDL_Delay(1);
  }
  return 0;
}

}  // namespace engine
