#pragma once
#include <cstdint>
#include <optional>

#include "engine/backend.h"
#include "engine/wall_clock_pacer.h"

namespace engine {

// The game in a browser page (Emscripten): SDL draws into the page's canvas, and the browser's
// frame callback drives the loop, one pass per displayed frame, on the page's only thread.
// The canvas takes its size from the page's stylesheet and its pixels from the device's pixel
// ratio, so it stays sharp on dense screens; the engine's letterbox fits the game into it.
// When the app asks to end, the loop stops and the page is told (it shows its closing screen).
class WebBackend final : public Backend {
 public:
  WebBackend(BackendHost& host, const EngineOptions& options);
  ~WebBackend() override;

  SDL_Renderer* renderer() const override { return renderer_; }
  SDL_Window* window() const override { return window_; }
  bool opensDevices() const override { return true; }
  int64_t wallClockAtStart() const override { return epochSeconds_; }
  void setOutputSize(int w, int h) override { host_.outputResized(w, h); }
  bool saveScreenshot(const std::string& pngPath) override;
  // Hands the loop to the browser and returns 0 at once.
  int run() override;
  // The page went out of sight (another tab, the phone's home screen) or came back.
  void pageVisibility(bool hidden);

 private:
  static void frameCallback(void* self);
  // One pass: events, the clock up to the wall clock, one frame. False once the app has asked
  // to end.
  bool pass();
  // Tells the engine when the page turns to portrait (the game is covered) and back.
  void followOrientation();
  Micros wallNow() const;

  BackendHost& host_;
  int64_t epochSeconds_;
  bool video_ = false;
  bool running_ = false;
  bool portrait_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<WallClockPacer> pacer_;
};

}  // namespace engine
