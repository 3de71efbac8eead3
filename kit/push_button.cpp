/*
 * Draws two images in one place and shows one of them, chosen from the list of touches the button
 * follows. A touch joins the list when it begins here and takes the router's focus, has its
 * position checked again on every move, and leaves when it ends or is cancelled. The image is
 * updated before the caller's callback runs, so the callback finds pressed() up to date.
 */
#include "kit/push_button.h"

#include <algorithm>
#include <cmath>

#include "engine/display_types.h"
#include "engine/engine.h"

namespace kit {

using engine::TouchEvent;
using engine::TouchPhase;

PushButton::PushButton(engine::Engine& eng, PushButtonOptions options)
    : Group(eng), options_(std::move(options)) {
  x = options_.x;
  y = options_.y;
  alpha = options_.alpha;
  hitMargins = options_.hitMargins;
  default_ = eng.addImage(*this, options_.upImage, options_.width, options_.height);
  pressed_ = eng.addImage(*this, options_.downImage, options_.width, options_.height);
  pressed_->isVisible = false;
  addTouchListener([this](TouchEvent& e) { return onTouch(e); });
}

bool PushButton::hitBox(engine::LocalBox& box) const {
  const double w = options_.width / 2, h = options_.height / 2;
  box = engine::LocalBox{-w, -h, w, h}.grown(hitMargins);
  return true;
}

bool PushButton::hitTest(double lx, double ly) const {
  engine::LocalBox box;
  return hitBox(box) && box.contains(lx, ly);
}

bool PushButton::inside(double px, double py) const {
  engine::Transform inv;
  // A transform without an inverse, such as a zero scale, gives no local point to test, so the
  // touch counts as outside.
  if (!worldTransform().invert(inv)) return false;
  double lx, ly;
  inv.apply(px, py, lx, ly);
  return hitTest(lx, ly);
}

void PushButton::show() {
  bool down =
      std::any_of(touches_.begin(), touches_.end(), [](const Followed& f) { return f.inside; });
  default_->isVisible = !down;
  pressed_->isVisible = down;
}

bool PushButton::onTouch(TouchEvent& e) {
  auto keep = shared_from_this();  // a callback may remove the button
  auto& router = engine().input();
  auto followed = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Followed& f) { return f.id == e.id; });
  if (e.phase == TouchPhase::Began) {
    // A repeated begin for a known id reuses its entry, so the single erase at its end is enough.
    if (followed == touches_.end())
      touches_.push_back({e.id, true});
    else
      followed->inside = true;
    router.setFocus(this, e.id);
    show();
    if (options_.onPress) options_.onPress(e);
    return true;
  }
  if (followed == touches_.end()) return false;
  if (e.phase == TouchPhase::Moved) {
    followed->inside = inside(e.x, e.y);
    show();
    return true;
  }
  // Erased before the callback, so held() no longer counts this touch when onRelease runs.
  touches_.erase(followed);
  show();
  router.setFocus(nullptr, e.id);
  if (options_.onRelease) options_.onRelease(e);
  return true;
}

std::shared_ptr<PushButton> newPushButton(engine::Engine& engine, engine::Group& parent,
                                          PushButtonOptions options) {
  return engine.create<PushButton>(parent, std::move(options));
}

}  // namespace kit
