#pragma once
#include <cstdint>
#include <memory>

#include "engine/backend.h"
#include "engine/sdl_input.h"
#include "engine/wall_clock_pacer.h"

namespace engine {

// A desktop window through SDL: creates the window and its renderer (accelerated, else
// software), and runs the main loop. Each pass of the loop handles the queued events,
// runs the clock to the wall clock, draws and presents one frame.
class WindowBackend final : public Backend {
 public:
  WindowBackend(BackendHost& host, const EngineOptions& options);
  ~WindowBackend() override;

  SDL_Renderer* renderer() const override { return renderer_; }
  SDL_Window* window() const override { return window_; }
  int64_t wallClockAtStart() const override { return epochSeconds_; }
  void setOutputSize(int w, int h) override { host_.outputResized(w, h); }
  void setFullscreen(bool on) override;
  bool saveScreenshot(const std::string& pngPath) override;
  int run() override;

 private:
  // One pass of the loop; false once the app has asked to end.
  bool pass(WallClockPacer& pacer);
  Micros wallNow() const;

  BackendHost& host_;
  int64_t epochSeconds_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  uint64_t counterBase_ = 0;
  std::unique_ptr<SdlInput> input_;  // keys, the pad, focus and visibility
};

}  // namespace engine
