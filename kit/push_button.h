#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display_types.h"

namespace engine {
class Engine;
}

namespace kit {

using PushCallback = std::function<bool(const engine::TouchEvent&)>;

// A preset is just these options: the two images, the size, the centre and the opacity.
struct PushButtonOptions {
  std::string defaultFile, pressedFile;
  double x = 0, y = 0;  // centre
  double width = 70, height = 70;
  double alpha = 1;
  PushCallback onPress, onRelease;
};

// An image button that follows one touch by its id. The press callback runs when a touch
// goes down on it; the pressed image shows while that touch lies within the square (edges
// included); the release callback runs when that touch ends or is cancelled, wherever the
// finger is then, so a held action always gets its end.
class PushButton : public engine::Group {
 public:
  PushButton(engine::Engine& engine, PushButtonOptions options);
  const char* typeName() const override { return "group"; }
  double width() const override { return options_.width; }
  double height() const override { return options_.height; }
  bool hitTest(double lx, double ly) const override;
  bool pressed() const { return pressed_->isVisible; }
  bool held() const { return touch_.has_value(); }

 private:
  bool onTouch(engine::TouchEvent& e);
  bool inside(double x, double y) const;
  void show(bool down);

  PushButtonOptions options_;
  std::shared_ptr<engine::Image> default_, pressed_;
  std::optional<int64_t> touch_;
};

std::shared_ptr<PushButton> newPushButton(engine::Engine& engine, engine::Group& parent,
                                          PushButtonOptions options);

}  // namespace kit
