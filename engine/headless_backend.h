#pragma once
#include "engine/backend.h"

struct SDL_Surface;

namespace engine {

// Tests, replays and benchmarks: frames are drawn by a software renderer into an off-screen
// surface that can be saved as PNG, the wall clock starts at the options' epoch, and the
// clock moves only when the caller advances it. No display, no event queue.
class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(BackendHost& host, const EngineOptions& options);
  ~HeadlessBackend() override;

  SDL_Renderer* renderer() const override { return renderer_; }
  SDL_Surface* drawSurface() const override { return surface_; }
  bool opensDevices() const override { return false; }
  int64_t wallClockAtStart() const override { return epochSeconds_; }
  void setOutputSize(int w, int h) override;
  bool saveScreenshot(const std::string& pngPath) override;
  int run() override { return 1; }  // the caller drives the clock

 private:
  BackendHost& host_;
  int64_t epochSeconds_;
  uint32_t format_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
