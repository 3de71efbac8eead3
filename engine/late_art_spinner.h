#pragma once
#include <string>

#include "engine/overlay.h"

namespace engine {

class Engine;

// The loading animation over a frame that asked for art still on its way, so a screen whose
// pictures are late shows the game's own loader rather than a blank. It plays a sprite sheet
// of equal frames, looping, in the middle of the content area, and takes no touches.
class LateArtSpinner final : public Overlay {
 public:
  struct Sheet {
    std::string file;
    int frameWidth = 0, frameHeight = 0;
    int frames = 1;
    int loopMs = 1000;
  };
  // Adds itself to the engine's overlays; removes itself when destroyed.
  LateArtSpinner(Engine& engine, Sheet sheet);
  ~LateArtSpinner() override;
  LateArtSpinner(const LateArtSpinner&) = delete;
  LateArtSpinner& operator=(const LateArtSpinner&) = delete;

  bool overlayActive() const override { return true; }
  void drawOverlay(RenderContext& ctx) override;
  bool overlayTouch(const TouchEvent&) override { return false; }
  // Whether the last frame drawn showed it.
  bool shown() const { return shown_; }

 private:
  Engine& engine_;
  Sheet sheet_;
  bool shown_ = false;
};

}  // namespace engine
