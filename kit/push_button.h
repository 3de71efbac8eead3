#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_types.h"

namespace engine {
class Engine;
}

namespace kit {

// A press or a release of the button; every touch the button takes is its own.
using PushCallback = std::function<void(const engine::TouchEvent&)>;

// A preset is just these options: the two images, the size, the centre and the opacity.
struct PushButtonOptions {
  std::string upImage, downImage;
  double x = 0, y = 0;  // centre
  double width = 70, height = 70;
  double alpha = 1;
  // The area that takes touches around the square (the images stay the square's size).
  engine::HitMargins hitMargins;
  PushCallback onPress, onRelease;
};

// An image button that follows the touches that go down on it, each by its id (keys and pad
// buttons press it as touches of their own). The press callback runs for every touch that goes
// down on it, a second finger on a held button too; the pressed image shows while any followed
// touch lies within its hit area (the square widened by the margins, edges included), so lifting
// one of two fingers leaves it drawn pressed; the release callback runs when a followed touch ends
// or is cancelled, wherever the finger is then, so a held action always gets its end.
class PushButton : public engine::Group {
 public:
  PushButton(engine::Engine& engine, PushButtonOptions options);
  const char* typeName() const override { return "group"; }
  double width() const override { return options_.width; }
  double height() const override { return options_.height; }
  bool hitTest(double lx, double ly) const override;
  bool hitBox(engine::LocalBox& box) const override;
  bool pressed() const { return pressed_->isVisible; }
  bool held() const { return !touches_.empty(); }

 private:
  bool onTouch(engine::TouchEvent& e);
  bool inside(double x, double y) const;
  void show();

  struct Followed {
    int64_t id;
    bool inside;  // where the touch was last heard of
  };
  PushButtonOptions options_;
  std::shared_ptr<engine::Image> default_, pressed_;
  std::vector<Followed> touches_;  // the touches it follows, oldest first
};

std::shared_ptr<PushButton> newPushButton(engine::Engine& engine, engine::Group& parent,
                                          PushButtonOptions options);

}  // namespace kit
