/*
 * Builds the engine's services in the order they depend on each other, steps the game at a fixed
 * rate and draws it on request. Stepping and drawing are separate paths: frame() runs off the game
 * clock and books its own successor, while render() shows whatever state stands when it is called.
 * The overlay list holds pointers it does not own; drawing walks it from first to last, touches
 * and the back action from last to first, so the overlay drawn on top is asked first.
 */
#include "engine/engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/font_cache.h"
#include "engine/frame_stats.h"
#include "engine/image_button.h"
#include "engine/native_services.h"
#include "engine/overlay.h"
#include "engine/physics_world.h"
#include "engine/render_context.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {
// Fills in the sizes left at 0.
EngineOptions resolved(EngineOptions o) {
  // The content size is settled before the sizes derived from it. A content width of 320 gives a
  // surface of 320 and a window of 640; a content width of 0 becomes 1, giving 1 and 2.
  if (o.appName.empty()) o.appName = "engine";
  if (o.contentWidth <= 0) o.contentWidth = 1;
  if (o.contentHeight <= 0) o.contentHeight = 1;
  auto pixels = [](double units, double times) {
    return static_cast<int>(std::lround(units * times));
  };
  if (o.surfaceWidth <= 0) o.surfaceWidth = pixels(o.contentWidth, 1);
  if (o.surfaceHeight <= 0) o.surfaceHeight = pixels(o.contentHeight, 1);
  if (o.windowWidth <= 0) o.windowWidth = pixels(o.contentWidth, 2);
  if (o.windowHeight <= 0) o.windowHeight = pixels(o.contentHeight, 2);
  return o;
}
}  // namespace

// Members initialise in the order the class declares them, so options_ has to stay declared ahead
// of the services that read it here. The letterbox starts with an output as large as the content
// and is refitted when outputResized reports another size.
Engine::Engine(EngineOptions options)
    : options_(resolved(std::move(options))),
      calls_(std::make_unique<CallLog>(options_.recordCalls)),
      textures_(std::make_unique<TextureCache>(options_.assetsDir, options_.appName)),
      fonts_(std::make_unique<FontCache>(options_.assetsDir, options_.fonts, options_.appName)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      stage_(std::make_shared<Stage>(*this)),
      letterbox_(Letterbox::fit(static_cast<int>(std::lround(options_.contentWidth)),
                                static_cast<int>(std::lround(options_.contentHeight)),
                                options_.contentWidth, options_.contentHeight)) {
  textures_->setLateFiles(&late_);
  // The backend receives an engine whose audio_ and native_ are still null.
  backend_ = makeBackend(*this, options_);
  audio_ = std::make_unique<Audio>(*this);
  // With neither branch taken, the output stays closed until openAudioOutput() is called.
  if (options_.soundAtFirstGesture)
    audio_->waitForOutput();
  else if (!backend_->opensAudioLater())
    audio_->openOutput();
  native_ = std::make_unique<NativeServices>(*this);
  addOverlay(native_.get());
  fullscreen_ = options_.fullscreen;
  devices_.addListener([this](const DeviceEvent& e) { return onDeviceEvent(e); });
  scheduleFrame();
}

Engine::~Engine() {
  // Objects first (their bodies go with them), then the textures and the renderer.
  auto kids = stage_->children();
  // Walks a copy of the child list, since removing a child changes the stage's own.
  for (auto& k : kids) k->removeSelf();
  // The list holds a bare pointer to the native services, so it has to go before they are
  // destroyed.
  removeOverlay(native_.get());
  native_.reset();
  audio_.reset();
  backend_.reset();  // the renderer, and the window with it
}

void Engine::openAudioOutput() { audio_->openOutput(); }

// May be called for every gesture: soundAsked_ lets only the first one through, and without
// soundAtFirstGesture it does nothing.
void Engine::playerGesture() {
  if (!options_.soundAtFirstGesture || soundAsked_) return;
  soundAsked_ = true;
  calls_->record(now(), "soundOutput");
  audio_->openOutput();
}

void Engine::setOutputSize(int w, int h) { backend_->setOutputSize(w, h); }

std::string Engine::assetPath(const std::string& file) const { return textures_->fullPath(file); }

int64_t Engine::wallClockSeconds() const {
  // Counts app time, so it goes on during a pause. The division drops the part second: 1,999,999
  // microseconds add 1.
  return backend_->wallClockAtStart() + clock_.now() / 1000000;
}

void Engine::scheduleFrame() {
  // The time is computed from the frame number rather than from now, so delays do not add up:
  // frame 1 is due at 16667, frame 2 at 33334.
  clock_.game().at((frames_ + 1) * kFrameUs, [this] { frame(); });
}

void Engine::frame() {
  // The count goes up before the next frame is booked; the other way round, this frame's own time
  // would be booked again.
  frames_++;
  scheduleFrame();
  // A copy, so a hook can add or remove hooks while the loop runs. One added now first runs next
  // frame, and one removed now may still run in this one.
  auto hooks = frameHooks_;
  for (auto& h : hooks) h.fn();
  physics_->step();
  runtime_.dispatchFrame(FrameEvent{now(), frames_});
  transitions_.update();
}

// Moves on from app time, so a paused game still uses up the span. Fractions of a microsecond are
// cut off: 1.5 ms is 1500.
void Engine::advance(double ms) { runUntil(clock_.now() + static_cast<Micros>(ms * 1000)); }

void Engine::runUntil(Micros t) { clock_.runUntil(t); }

void Engine::fileArrived(const std::string& file) {
  // Textures and audio hear of a file only when arrive() accepts it.
  if (!late_.arrive(file)) return;
  textures_->fileArrived(file);
  audio_->fileArrived(file);
}

std::shared_ptr<Group> Engine::addGroup(Group& parent) { return create<Group>(parent); }

std::shared_ptr<Image> Engine::addNaturalImage(Group& parent, const std::string& file, double x,
                                               double y) {
  PixelSize size = textures_->naturalSize(file);
  auto img = create<Image>(parent, file, size.width, size.height, false);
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
  // build() runs when a shared_ptr already owns the button and its parent holds it, neither of
  // which is true inside its constructor.
  b->build();
  return b;
}

void Engine::addOverlay(Overlay* overlay) {
  // Adding an overlay twice keeps its first place in the order.
  if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
    overlays_.push_back(overlay);
}

void Engine::removeOverlay(Overlay* overlay) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

bool Engine::routeToOverlays(const TouchEvent& event) {
  auto list = overlays_;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // An overlay asked earlier in this loop may have removed this one, so the pointer is looked up
    // in the live list before it is used.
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
  RenderContext ctx(renderer, *textures_, *fonts_, letterbox_, backend_->drawSurface());
  if (stage_->isVisible) stage_->draw(ctx, stage_->localTransform(), 1.0);
  for (Overlay* o : overlays_)
    if (o->overlayActive()) o->drawOverlay(ctx);
  textures_->frameDrawn();
}

bool Engine::saveScreenshot(const std::string& pngPath) {
  return backend_->saveScreenshot(pngPath);
}

std::string Engine::statsLine() const {
  const FrameStats* stats = backend_->frameStats();
  if (!stats) return "";
  char held[96];
  // The text starts with a line break, so the image figures follow the backend's on a line of
  // their own; 3,145,728 bytes print as 3.0 MiB.
  std::snprintf(held, sizeof held, "\nstats images held at the end: %zu, %.1f MiB",
                textures_->heldCount(), static_cast<double>(textures_->heldBytes()) / 1048576.0);
  return stats->line() + held;
}

}  // namespace engine
