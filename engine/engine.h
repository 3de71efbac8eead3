#pragma once
// The engine's shape, for whoever opens it first.
//
// Engine (this file, engine.cpp) is the core: the one clock and scheduler (scheduler.h) with
// timers, transitions and runtime events on it, the display tree (display_object.h,
// display_types.h, image_button.h), touch routing (touch_router.h), the physics world
// (physics_world.h; Box2D stays behind physics_core/_body/_shape), the audio channels
// (audio.h over audio_mixer.h), the native services (native_services.h: alerts, store page,
// haptics) and the drawing of each frame (render_context.h, texture_cache.h, font_cache.h,
// pixel_image.h). The platform under it is a Backend (backend.h), one of three: headless,
// an SDL window, or the browser page (web/web_backend.h).
//
// The engine knows no game: the game tells it its content size, its font files, its window
// title and the name its messages carry (engine_options.h) when it builds the engine. SDL,
// its image and font libraries, Box2D and libsndfile are linked privately: the layers above
// see only the engine's own types (Vec2, Color, DeviceRect, PixelImage, AudioHandle...).
//
// This header holds only what Engine's own declaration needs; include the header of each
// service you use (engine/audio.h, engine/physics_world.h, engine/native_services.h, ...).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app_clock.h"
#include "engine/app_state.h"
#include "engine/backend.h"
#include "engine/device_input.h"
#include "engine/display_object.h"
#include "engine/engine_options.h"
#include "engine/late_files.h"
#include "engine/letterbox.h"
#include "engine/runtime_events.h"
#include "engine/scheduler.h"
#include "engine/timers.h"
#include "engine/touch_router.h"
#include "engine/transitions.h"

namespace engine {

class Audio;
class CallLog;
class FontCache;
class Image;
class ImageButton;
struct ImageButtonOptions;
struct ImageSheet;
class NativeServices;
class Overlay;
class PhysicsWorld;
class Rect;
class Sprite;
struct SpriteSequence;
class Text;

// Our 2D engine: one clock and scheduler, the display tree, touch input, physics, the
// platform services and rendering. Where frames go and who drives the clock is the
// backend's business (backend.h): headless or in a window. Everything runs on one thread.
class Engine final : private BackendHost {
 public:
  static constexpr Micros kFrameUs = 16667;  // frame k at k * kFrameUs

  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  // The content area every position is given in (EngineOptions::contentWidth/Height).
  double contentWidth() const { return letterbox_.contentWidth; }
  double contentHeight() const { return letterbox_.contentHeight; }
  bool headless() const { return options_.headless; }
  // Whether sound output, haptics and the browser are used (not headless).
  bool opensDevices() const { return backend_->opensDevices(); }

  // Time: the game's clock in ms since start (it stands while paused), the app's clock (it
  // never stands), and the wall clock in whole seconds.
  double now() const { return static_cast<double>(clock_.gameNow()) / 1000.0; }
  Micros nowUs() const { return clock_.gameNow(); }
  double appNow() const { return static_cast<double>(clock_.now()) / 1000.0; }
  Micros appNowUs() const { return clock_.now(); }
  int64_t wallClockSeconds() const;
  // Backends drive the app clock: these take and give app time. Headless, advance(ms) runs
  // exactly what falls due in the next ms milliseconds.
  void advance(double ms);
  void runUntil(Micros t);
  bool runNext(Micros t) { return clock_.runNext(t); }
  std::optional<Micros> nextDue() const { return clock_.nextDue(); }
  void moveTo(Micros t) { clock_.moveTo(t); }
  int64_t frameCount() const override { return frames_; }
  std::optional<Micros> nextFrameAt() const override {
    if (clock_.frozen()) return std::nullopt;
    return clock_.now() + ((frames_ + 1) * kFrameUs - clock_.gameNow());
  }

  // Pausing. The game clock stands while the game holds it (setPaused); channels that were
  // playing pause with it, and while the app cannot be seen (hidden, minimised, in the
  // background), and go on where they were. An interruption (those, focus lost, or a gap in the
  // wall clock) does not stop the clock by itself: backends report it here and the engine posts
  // an "appState" runtime event with the event's name in `event` and `interrupted` 1 while any
  // lasts (always 1 for "clockGap"), for the game to pause what it means to.
  void setPaused(bool paused);
  bool pauseHeld() const { return pauseHeld_; }
  bool paused() const { return clock_.frozen(); }
  void reportApp(AppEvent event) override;
  bool interrupted() const { return interruptions_.any(); }
  // Minimised, hidden or in the background: a window draws nothing.
  bool hidden() const override { return interruptions_.unseen(); }

  // Keys and the gamepad. F11 toggles fullscreen and Escape first goes to the back action
  // (an open alert); everything else reaches the listeners.
  DeviceInput& devices() override { return devices_; }
  void toggleFullscreen() override;
  bool fullscreen() const { return fullscreen_; }

  AppClock& clock() override { return clock_; }
  Scheduler& scheduler() { return clock_.game(); }
  Timers& timer() { return timers_; }
  // Timers on the app clock: they run while the game is paused.
  Timers& appTimer() { return appTimers_; }
  Transitions& transition() { return transitions_; }
  RuntimeEvents& runtime() { return runtime_; }
  TouchRouter& input() { return input_; }
  PhysicsWorld& physics() { return *physics_; }
  Audio& audio() { return *audio_; }
  NativeServices& native() { return *native_; }
  CallLog& calls() { return *calls_; }
  TextureCache& textures() override { return *textures_; }
  // Asset files still on their way (a page that downloads the later ones after its menu).
  LateFiles& lateFiles() { return late_; }
  // One of them is there now: images are read at their next use, and a music stream asked for
  // meanwhile starts sounding.
  void fileArrived(const std::string& file);
  FontCache& fonts() { return *fonts_; }
  Stage& stage() { return *stage_; }
  std::shared_ptr<Stage> stagePtr() { return stage_; }
  const Letterbox& letterbox() const override { return letterbox_; }
  // The window in window mode (nullptr headless or when none could be opened).
  SDL_Window* window() const { return backend_->window(); }
  std::string assetPath(const std::string& file) const;

  // Display factories; each inserts the new object on top of its parent.
  std::shared_ptr<Group> addGroup(Group& parent);
  std::shared_ptr<Image> addNaturalImage(Group& parent, const std::string& file, double x,
                                         double y);
  std::shared_ptr<Image> addImage(Group& parent, const std::string& file, double w, double h);
  std::shared_ptr<Sprite> addSprite(Group& parent, std::shared_ptr<const ImageSheet> sheet,
                                    const SpriteSequence& sequence);
  std::shared_ptr<Text> addText(Group& parent, const std::string& text, double x, double y,
                                const std::string& font, double size);
  std::shared_ptr<Rect> addRect(Group& parent, double x, double y, double w, double h);
  std::shared_ptr<ImageButton> addImageButton(Group& parent, ImageButtonOptions options);
  // Any other display object type (kit and effects use this).
  template <class T, class... Args>
  std::shared_ptr<T> create(Group& parent, Args&&... args) {
    auto obj = std::make_shared<T>(*this, std::forward<Args>(args)...);
    parent.insert(obj);
    return obj;
  }

  // Touch input in content coordinates (tests, replays; the window loop uses it too). The tap
  // sees each first; when it gives true the touch is taken away from the display tree. Input
  // that must pass the tap goes to input().inject.
  void touch(TouchPhase phase, int64_t id, double x, double y) override {
    ++touchReports_;
    if (phase == TouchPhase::Ended) playerGesture();
    if (touchTap && touchTap(phase, id, x, y)) return;
    input_.inject(phase, id, x, y);
  }
  std::function<bool(TouchPhase phase, int64_t id, double x, double y)> touchTap;
  // Touches, keys and pad reports from outside so far.
  uint64_t inputReports() const { return touchReports_ + devices_.reports(); }
  // Services drawn above the tree and offered touches first.
  void addOverlay(Overlay* overlay);
  void removeOverlay(Overlay* overlay);
  bool routeToOverlays(const TouchEvent& event);
  bool backAction() override;

  // Work done at the start of every frame by engine-side services (audio, adverts).
  ListenerId addFrameHook(std::function<void()> fn);
  void removeFrameHook(ListenerId id);

  // Rendering.
  void render() override;
  [[nodiscard]] bool saveScreenshot(const std::string& pngPath);
  void setOutputSize(int w, int h);

  void requestExit() override { exitRequested_ = true; }
  void openAudioOutput() override;
  // The player made a gesture that lets a browser page sound (a key pressed, a touch ended, a
  // pad's button pressed): where the sound output waits for one
  // (EngineOptions::soundAtFirstGesture), the first opens it, recorded as "soundOutput". The
  // page calls it from inside the browser's own handler of the gesture, where the browser
  // allows the output to start; the engine calls it again as the same input reaches it.
  void playerGesture();
  bool exitRequested() const override { return exitRequested_; }
  // Window mode: runs until the window closes or the app asks to end; the request ends the
  // loop right after the callback that made it, before any other work falls due.
  int runMainLoop() { return backend_->run(); }
  // What the backend leaves of its start-up to steps run before runMainLoop (Backend::startSteps).
  std::vector<std::function<void()>> backendStartSteps() { return backend_->startSteps(); }
  // One line of what the window loop measured ("" headless), for the end of a run.
  std::string statsLine() const;
  // Names what the window loop measures from now on (one name per screen, say), so the
  // statistics at the end give figures for each.
  void statsSection(const std::string& name) { backend_->statsSection(name); }

  ListenerId nextListenerId() { return nextListenerId_++; }

 private:
  void scheduleFrame();
  void frame();
  void outputResized(int w, int h) override { letterbox_ = letterbox_.refit(w, h); }
  void updateFreeze();
  bool onDeviceEvent(const DeviceEvent& event);

  EngineOptions options_;
  AppClock clock_;
  Timers timers_{clock_.game()};
  Timers appTimers_{clock_.app()};
  Transitions transitions_{clock_.game()};
  DeviceInput devices_;
  Interruptions interruptions_;
  bool audioHeld_ = false;
  bool pauseHeld_ = false;
  bool fullscreen_ = false;
  RuntimeEvents runtime_;
  std::unique_ptr<CallLog> calls_;
  LateFiles late_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<FontCache> fonts_;
  TouchRouter input_{*this};
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<NativeServices> native_;
  std::shared_ptr<Stage> stage_;
  Letterbox letterbox_;
  std::vector<Overlay*> overlays_;
  struct Hook {
    ListenerId id;
    std::function<void()> fn;
  };
  std::vector<Hook> frameHooks_;
  ListenerId nextListenerId_ = 1;
  int64_t frames_ = 0;
  uint64_t touchReports_ = 0;
  bool soundAsked_ = false;  // the first gesture has opened the sound output
  bool exitRequested_ = false;
  std::unique_ptr<Backend> backend_;
};

}  // namespace engine
