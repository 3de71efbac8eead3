#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app_clock.h"
#include "engine/app_state.h"
#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/call_log.h"
#include "engine/device_input.h"
#include "engine/display_object.h"
#include "engine/display_types.h"
#include "engine/font_cache.h"
#include "engine/image_button.h"
#include "engine/letterbox.h"
#include "engine/native_services.h"
#include "engine/overlay.h"
#include "engine/physics_world.h"
#include "engine/runtime_events.h"
#include "engine/scheduler.h"
#include "engine/texture_cache.h"
#include "engine/timers.h"
#include "engine/touch_router.h"
#include "engine/transitions.h"

namespace engine {

struct EngineOptions {
  bool headless = true;
  std::string assetsDir;
  // Window mode.
  int windowWidth = 960, windowHeight = 640;
  bool fullscreen = false;
  std::string windowTitle = "The Quarrox Lite";
  // Headless render target, in device pixels.
  int surfaceWidth = 480, surfaceHeight = 320;
  // Wall clock at t = 0 for headless runs, in epoch seconds.
  int64_t clockEpochSeconds = 1767225600;
};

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
  bool headless() const { return options_.headless; }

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
  int64_t frameCount() const { return frames_; }

  // Pausing. The game clock stands while the game holds it (setPaused) or while the app is
  // interrupted (focus lost, hidden, in the background); channels that were playing pause
  // with it and go on where they were. Backends report what happens to the app here; the
  // engine then posts an "appState" runtime event with the event's name in `event`.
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
  CallLog& calls() { return calls_; }
  TextureCache& textures() override { return textures_; }
  FontCache& fonts() { return fonts_; }
  Stage& stage() { return *stage_; }
  std::shared_ptr<Stage> stagePtr() { return stage_; }
  const Letterbox& letterbox() const override { return letterbox_; }
  // The window in window mode (nullptr headless or when none could be opened).
  SDL_Window* window() const { return backend_->window(); }
  std::string assetPath(const std::string& file) const { return textures_.fullPath(file); }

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

  // Touch input in content coordinates (tests, replays; the window loop uses it too).
  void touch(TouchPhase phase, int64_t id, double x, double y) override {
    input_.inject(phase, id, x, y);
  }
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
  bool saveScreenshot(const std::string& pngPath);
  void setOutputSize(int w, int h);

  void requestExit() override { exitRequested_ = true; }
  bool exitRequested() const override { return exitRequested_; }
  // Window mode: runs until the window closes or the app asks to end; the request ends the
  // loop right after the callback that made it, before any other work falls due.
  int runMainLoop() { return backend_->run(); }

  ListenerId nextListenerId() { return nextListenerId_++; }

 private:
  void scheduleFrame();
  void frame();
  void outputResized(int w, int h) override { letterbox_ = Letterbox::fit(w, h); }
  void updateFreeze();
  bool onDeviceEvent(const DeviceEvent& event);

  EngineOptions options_;
  AppClock clock_;
  Timers timers_{clock_.game()};
  Timers appTimers_{clock_.app()};
  Transitions transitions_{clock_.game()};
  DeviceInput devices_;
  Interruptions interruptions_;
  bool pauseHeld_ = false;
  bool fullscreen_ = false;
  RuntimeEvents runtime_;
  CallLog calls_;
  TextureCache textures_;
  FontCache fonts_;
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
  bool exitRequested_ = false;
  std::unique_ptr<Backend> backend_;
};

}  // namespace engine
