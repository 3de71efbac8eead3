#pragma once
#include <cstdint>
#include <memory>

#include "engine/backend.h"
#include "engine/frame_stats.h"
#include "engine/sdl_events.h"
#include "engine/sdl_video.h"
#include "engine/wall_clock_pacer.h"

namespace engine {

// A desktop window through SDL: creates the window and its renderer, and runs the main loop.
// Each pass of the loop handles the queued events, runs the clock to the wall clock, draws
// and presents a frame when an engine tick ran (one frame per tick, paced to the ticks), then
// sleeps until the next piece of work is due or an event comes. A minimised or hidden window draws
// nothing and only waits for events.
//
// The renderer is the accelerated one, except where its GL draws with the processor (Mesa's
// llvmpipe and the like): SDL's own software renderer then draws the game at 60 frames a
// second for a fraction of the processor time. SDL_RENDER_DRIVER, when set, is obeyed.
class WindowBackend final : public Backend {
 public:
  WindowBackend(BackendHost& host, const EngineOptions& options);
  ~WindowBackend() override;

  SDL_Renderer* renderer() const override { return video_.renderer(); }
  SDL_Window* window() const override { return video_.window(); }
  SDL_Surface* drawSurface() const override;
  bool opensDevices() const override { return true; }
  bool opensAudioLater() const override { return true; }
  int64_t wallClockAtStart() const override { return epochSeconds_; }
  void setOutputSize(int w, int h) override { host_.outputResized(w, h); }
  void setFullscreen(bool on) override;
  bool saveScreenshot(const std::string& pngPath) override;
  int run() override;
  const FrameStats* frameStats() const override { return &stats_; }
  void statsSection(const std::string& name) override { stats_.section(name); }

 private:
  // One pass of the loop; false once the app has asked to end.
  bool pass(WallClockPacer& pacer);
  // While nobody can see the window: waits for events, runs and draws nothing.
  bool hiddenPass(WallClockPacer& pacer);
  // Runs what is due by the wall clock; false when the app asked to end. `any`: work ran.
  bool runToWall(WallClockPacer& pacer, bool& any);
  // Reports a gap in the wall clock since the last pass as an interruption.
  void noteClockGap();
  bool hidden() const;
  // Handles the queued events; false once the app has asked to end.
  bool handleEvents(bool& any);
  // Sleeps until the clock's next work is due or an event arrives.
  void waitForWork(const WallClockPacer& pacer);
  Micros wallNow() const;

  BackendHost& host_;
  int64_t epochSeconds_;
  SdlVideo video_;  // the window and its renderer (SDL's software one draws onto its surface)
  uint64_t counterBase_ = 0;
  bool redraw_ = true;          // the window needs a frame though no tick ran
  bool pendingUntick_ = false;  // work ran while the game clock stood: it needs a frame
  Micros lastFrame_ = -1000000;
  Micros lastPass_ = -1;  // wall time of the last pass's start
  FrameStats stats_;
  // With QUARROX_EXIT_AFTER_FRAMES=N in the environment the process ends right after N
  // presented frames (start-up benchmarks time whole processes to their first frame).
  long exitAfterFrames_ = 0;
  long presented_ = 0;
  bool audioOpened_ = false;
  std::unique_ptr<SdlEvents> events_;  // keys, the pad, the pointer, focus and visibility
};

}  // namespace engine
