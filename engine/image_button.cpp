/*
 * Shows a button as two images in one place, with optional text over them, and turns touches into
 * Began and Ended events. A touch that goes down takes the focus for its id; its later phases
 * count only while the button holds that focus, and the release gives it up. Which image is
 * visible is the pressed state itself.
 */
#include "engine/image_button.h"

#include "engine/display_types.h"
#include "engine/engine.h"

namespace engine {

ImageButton::ImageButton(Engine& engine, ImageButtonOptions options)
    : Group(engine), options_(std::move(options)) {}

void ImageButton::build() {
  // The options give the top left corner, while the group's position is its centre: left 10 with
  // width 40 puts x at 30. inside() relies on this when it tests half the size to either side of
  // 0.
  x = options_.left + options_.width / 2;
  y = options_.top + options_.height / 2;
  default_ = engine().addImage(*this, options_.upImage, options_.width, options_.height);
  over_ = engine().addImage(*this, options_.downImage, options_.width, options_.height);
  over_->isVisible = false;
  if (!options_.label.empty())
    label_ = engine().addText(*this, options_.label, 0, 0, "ui-regular", options_.labelSize);
  // Needs a shared_ptr that already owns the button, so this cannot be done in the constructor.
  // The listener holds a weak pointer because a shared one stored in the button itself would keep
  // it alive for good.
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  addTouchListener([this, weak](TouchEvent& e) {
    if (weak.expired()) return false;
    return onTouch(e);
  });
}

// The text object is made at the first label that is not empty; clearing the label later keeps the
// object and empties its text.
void ImageButton::setLabel(const std::string& text) {
  options_.label = text;
  if (label_)
    label_->setText(text);
  else if (!text.empty())
    label_ = engine().addText(*this, text, 0, 0, "ui-regular", options_.labelSize);
}

bool ImageButton::inside(double px, double py) const {
  Transform inv;
  // A button scaled to nothing has no inverse transform and contains no point.
  if (!worldTransform().invert(inv)) return false;
  double lx, ly;
  inv.apply(px, py, lx, ly);
  return lx >= -options_.width / 2 && lx <= options_.width / 2 && ly >= -options_.height / 2 &&
         ly <= options_.height / 2;
}

bool ImageButton::onTouch(TouchEvent& e) {
  // onEvent may drop the last other reference to the button; this one keeps it alive until the
  // method returns.
  auto keep = shared_from_this();
  auto& router = engine().input();
  auto show = [&](bool down) {
    if (default_) default_->isVisible = !down;
    if (over_) over_->isVisible = down;
  };
  switch (e.phase) {
    case TouchPhase::Began: {
      router.setFocus(this, e.id);
      show(true);
      if (options_.onEvent) options_.onEvent(ButtonEvent{ButtonPhase::Began, this, e});
      return true;
    }
    case TouchPhase::Moved:
      if (router.focus(e.id) != this) return false;
      show(inside(e.x, e.y));
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
      if (router.focus(e.id) != this) return false;
      bool in = inside(e.x, e.y);
      show(false);
      // Image and focus are put back before onEvent runs, so a handler that changes the screen
      // finds the button already released.
      router.setFocus(nullptr, e.id);
      if (e.phase == TouchPhase::Ended && in && options_.onEvent)
        options_.onEvent(ButtonEvent{ButtonPhase::Ended, this, e});
      return true;
    }
  }
  return true;
}

}  // namespace engine
