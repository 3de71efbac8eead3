#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/sdl_events.h"
#include "engine/sdl_video.h"
#include "engine/wall_clock_pacer.h"

namespace engine {

// The game in a browser page (Emscripten): SDL draws into the page's canvas, and the browser's
// frame callback drives the loop, one pass per displayed frame, on the page's only thread.
// The canvas takes its size from the page's stylesheet and as many pixels as the art can use:
// the device's own, but no more than two per content unit (the images go up to "@2x"), which
// the browser then stretches; the engine's letterbox fits the game into it. Keys and a gamepad
// play as in a window. When the app asks to end, the loop stops and the page is told (it shows
// its closing screen). Made, it has no canvas yet: SDL's video and its renderer start in the
// steps it hands out (startSteps), each of which holds the page for a while on a slow phone, so
// the page runs them in tasks of their own. The sound output is not opened here: a browser lets
// a page sound only from the player's first gesture, so the page opens it then, from inside the
// browser's handler of that gesture (EngineOptions::soundAtFirstGesture).
class WebBackend final : public Backend {
 public:
  WebBackend(BackendHost& host, const EngineOptions& options);
  ~WebBackend() override;

  SDL_Renderer* renderer() const override { return video_ ? video_->renderer() : nullptr; }
  SDL_Window* window() const override { return video_ ? video_->window() : nullptr; }
  bool opensDevices() const override { return true; }
  bool opensAudioLater() const override { return true; }
  // SDL's video and the canvas, then its renderer. run() does what is left.
  std::vector<std::function<void()>> startSteps() override;
  int64_t wallClockAtStart() const override { return epochSeconds_; }
  void setOutputSize(int w, int h) override { host_.outputResized(w, h); }
  bool saveScreenshot(const std::string& pngPath) override;
  // Hands the loop to the browser (a few tasks later) and returns 0 at once.
  int run() override;
  // The page went out of sight (another tab, the phone's home screen) or came back.
  void pageVisibility(bool hidden);
  // The page's window lost or regained the focus (another window, the phone's notifications).
  void pageFocus(bool focused);

  // Pixels of images decoded for one frame at most (the first of a frame always is): about a
  // tenth of a second's decoding on a slow phone. A screen's art comes over a few frames.
  static constexpr size_t kDecodePixelsPerFrame = 600'000;
  // Device pixels per content unit the canvas is given at most.
  static constexpr double kMaxPixelsPerUnit = 2.0;
  // Time away from the page run through when it is back, at most: past the longest timed
  // screen, so a page left for hours does not run hours of frames.
  static constexpr Micros kMaxTimeAwayUs = 60'000'000;

 private:
  static void frameCallback(void* self);
  // Images decoded ahead (TextureCache::decodeAhead) go a step at a time in a task of their own
  // after a frame that decoded none, so neither the frame nor the step holds the page long.
  static void decodeAheadStep(void* self);
  // Decodes the first picture's images a step per task, then starts the loop (startLoop).
  static void readyFirstPicture(void* self);
  // Draws the picture ahead of the loop, then starts it.
  void warmUp();
  static void startLoop(void* self);
  // One pass: events, the clock up to the wall clock, one frame. False once the app has asked
  // to end.
  bool pass();
  // Tells the engine when the page turns to portrait (the game is covered) and back.
  void followOrientation();
  // The player is away while the window is unfocused or the page is in portrait: reported once
  // when that changes.
  void reportFocus();
  // Gives the canvas the pixels it should have for its size on the page.
  void fitCanvas();
  Micros wallNow() const;
  // SDL's video with the canvas's window; then its renderer, the page's callbacks and the
  // events. Each once.
  void openCanvas();
  void startDrawing();

  BackendHost& host_;
  int64_t epochSeconds_;
  std::string appName_;
  std::string title_;
  std::optional<SdlVideo> video_;  // the canvas's window and its renderer, from openCanvas
  bool running_ = false;
  bool aheadQueued_ = false;  // a decodeAheadStep is on its way
  bool portrait_ = false;
  bool blurred_ = false;
  bool away_ = false;  // as last reported
  int canvasW_ = 0, canvasH_ = 0;
  std::unique_ptr<SdlEvents> events_;  // keys, the gamepad and the pointer
  std::optional<WallClockPacer> pacer_;
};

}  // namespace engine
