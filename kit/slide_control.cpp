#include "kit/slide_control.h"

#include <cmath>

#include "engine/engine.h"

namespace kit {

using engine::TouchEvent;
using engine::TouchPhase;

SlideControl::SlideControl(engine::Engine& eng, SlideControlOptions options)
    : Group(eng), options_(std::move(options)) {
  x = options_.x;
  y = options_.y;
  const double innerH = options_.height - 2;
  frame_ = eng.addRect(*this, 0, 0, options_.width, options_.height);
  frame_->hasFill = false;
  frame_->strokeColor = {128, 128, 128, 255};
  frame_->strokeWidth = 2;
  frame_->alpha = 0.5;
  deadZone_ = eng.addRect(*this, 0, 0, options_.deadZoneWidth, innerH);
  deadZone_->fillColor = {200, 200, 200, 255};
  deadZone_->alpha = 0.5;
  knob_ = eng.addRect(*this, 0, 0, options_.knobWidth, innerH);
  knob_->fillColor = {64, 64, 64, 255};
  addTouchListener([this](TouchEvent& e) { return onTouch(e); });
}

bool SlideControl::hitTest(double lx, double ly) const {
  return std::fabs(lx) <= options_.width / 2 && std::fabs(ly) <= options_.height / 2;
}

int SlideControl::percentFor(double d) const {
  const double half = options_.width / 2, deadHalf = options_.deadZoneWidth / 2;
  double a = std::fabs(d);
  if (a < deadHalf) return 0;
  if (a > half) return 100;
  return static_cast<int>(std::floor(100 * (a - deadHalf) / (half - deadHalf) + 0.5));
}

bool SlideControl::onTouch(TouchEvent& e) {
  auto keep = shared_from_this();  // a listener of the event may remove the slider
  auto& router = engine().input();
  if (e.phase == TouchPhase::Began) {
    // The newest finger on the frame steers; an earlier one keeps its focus here, so its
    // later events come here, are passed over, and reach nothing else.
    touch_ = e.id;
    router.setFocus(this, e.id);
  } else if (!touch_ || *touch_ != e.id) {
    return false;
  }
  engine::Transform inv;
  double lx = 0, ly = 0;
  if (worldTransform().invert(inv)) inv.apply(e.x, e.y, lx, ly);
  bool ended = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
  if (ended) {
    touch_.reset();
    router.setFocus(nullptr, e.id);
    knob_->x = 0;
  } else {
    int p = percentFor(lx);
    knob_->x = p == 100 ? std::copysign(options_.width / 2, lx) : lx;
  }
  post(e, lx, ended);
  return true;
}

void SlideControl::post(const TouchEvent& e, double d, bool ended) {
  int percent = ended ? 0 : percentFor(d);
  engine::RuntimeEvent ev;
  ev.name = options_.eventName;
  ev.numbers = {{"percent", percent}, {"vx", ended ? 0 : d}, {"vy", 0}, {"nx", 0}, {"ny", 0}};
  ev.texts = {{"state", percent > 0 ? "on" : "off"},
              {"direction", ended   ? "center"
                            : d > 0 ? "right"
                                    : "left"},
              {"phase", e.phaseName()}};
  engine().runtime().dispatchEvent(ev);
}

void SlideControl::steerFrom(int64_t source, std::optional<double> deflection) {
  double wx = 0, wy = 0;
  worldTransform().apply(deflection.value_or(0) * options_.width / 2, 0, wx, wy);
  TouchPhase phase = !deflection                   ? TouchPhase::Ended
                     : touch_ && *touch_ == source ? TouchPhase::Moved
                                                   : TouchPhase::Began;
  engine().input().sendTo(*this, phase, source, wx, wy);
}

std::shared_ptr<SlideControl> newSlideControl(engine::Engine& engine, engine::Group& parent,
                                              SlideControlOptions options) {
  return engine.create<SlideControl>(parent, std::move(options));
}

}  // namespace kit
