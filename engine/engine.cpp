#include "engine/engine.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render_context.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      textures_(options_.assetsDir),
      fonts_(options_.assetsDir),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      stage_(std::make_shared<Stage>(*this)) {
  backend_ = makeBackend(*this, options_);
  audio_ = std::make_unique<Audio>(*this);
  native_ = std::make_unique<NativeServices>(*this);
  addOverlay(native_.get());
  fullscreen_ = options_.fullscreen;
  devices_.addListener([this](const DeviceEvent& e) { return onDeviceEvent(e); });
  scheduleFrame();
}

Engine::~Engine() {
  // Objects first (their bodies go with them), then the textures and the renderer.
  auto kids = stage_->children();
  for (auto& k : kids) k->removeSelf();
  removeOverlay(native_.get());
  native_.reset();
  audio_.reset();
  backend_.reset();  // the renderer, and the window with it
}

void Engine::setOutputSize(int w, int h) { backend_->setOutputSize(w, h); }

int64_t Engine::wallClockSeconds() const {
  return backend_->wallClockAtStart() + clock_.now() / 1000000;
}

void Engine::scheduleFrame() {
  clock_.game().at((frames_ + 1) * kFrameUs, [this] { frame(); });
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

void Engine::advance(double ms) { runUntil(clock_.now() + static_cast<Micros>(ms * 1000)); }

void Engine::runUntil(Micros t) { clock_.runUntil(t); }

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
  SDL_Renderer* renderer = backend_->renderer();
  if (!renderer) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  RenderContext ctx(renderer, textures_, fonts_, letterbox_);
  if (stage_->isVisible) stage_->draw(ctx, stage_->localTransform(), 1.0);
  for (Overlay* o : overlays_)
    if (o->overlayActive()) o->drawOverlay(ctx);
}

bool Engine::saveScreenshot(const std::string& pngPath) {
  return backend_->saveScreenshot(pngPath);
}

}  // namespace engine
