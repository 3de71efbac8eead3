#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display_types.h"

namespace engine {
class Engine;
}

namespace kit {

struct SlideControlOptions {
  double x = 0, y = 0;  // centre
  double width = 100, height = 50;
  double deadZoneWidth = 30;
  double knobWidth = 10;
  std::string eventName = "myHorizSnapEvent";
  // Art for the frame (drawn at width x height, dead zone included) and the knob (knobWidth x
  // height - 2). Without them the control draws plain outlined boxes.
  std::string frameImage, knobImage;
};

// A horizontal slider that steers: it follows one touch by its id from the moment it goes
// down on the frame until it ends, and after every event of the touch it follows posts a
// runtime event with `percent` (0..100 past the dead zone), `state`, `direction`, `phase` and
// the offset `vx` (`vy`, `nx`, `ny` are always 0). A later touch that goes down on the frame
// takes it over; when that one lifts, the control goes back to the newest finger still held
// on it, and posts a "moved" event for where that finger is.
class SlideControl : public engine::Group {
 public:
  SlideControl(engine::Engine& engine, SlideControlOptions options);
  const char* typeName() const override { return "group"; }
  double width() const override { return options_.width; }
  double height() const override { return options_.height; }
  bool hitTest(double lx, double ly) const override;
  bool hitBox(engine::LocalBox& box) const override;

  // Deflection for a touch d units right (negative: left) of the centre.
  int percentFor(double d) const;
  // Where the knob stands now, relative to the centre: with the finger, but never past the
  // frame's rim (43 units either side for the game's slider).
  double knobOffset() const { return knob_->x; }
  std::optional<int64_t> touchId() const;
  // Steering from a key or a gamepad, as a finger at that place would: `deflection` -1
  // (left edge) to 1 (right edge) moves the source's touch there, none lifts it. `source`
  // is the source's own touch id (negative).
  void steerFrom(int64_t source, std::optional<double> deflection);
  const SlideControlOptions& options() const { return options_; }

 private:
  // A finger held on the control and its last offset from the centre.
  struct Finger {
    int64_t id;
    double d;
  };

  void makeArt();
  bool onTouch(engine::TouchEvent& e);
  void follow(double d);
  void post(const std::string& phase, double d, bool ended);

  static constexpr double kRim = 2;  // the frame's outline, in units

  SlideControlOptions options_;
  std::shared_ptr<engine::DisplayObject> knob_;
  // Oldest first; the last one steers.
  std::vector<Finger> fingers_;
};

// Makes the slider in the parent group.
std::shared_ptr<SlideControl> newSlideControl(engine::Engine& engine, engine::Group& parent,
                                              SlideControlOptions options);

}  // namespace kit
