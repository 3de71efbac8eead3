/*
 * Turns touches, and key or gamepad steering sent as touches, into knob positions and runtime
 * events. The touch listener keeps the held fingers in order of arrival and lets the last one
 * steer. Its sideways offset from the centre first places the knob and is then posted as an event,
 * so listeners find the knob already moved. Input from keys goes through the input router and ends
 * up in the same finger list, so it takes over and gives way as a finger does.
 */
#include "kit/slide_control.h"

#include <algorithm>
#include <cmath>

#include "engine/display_types.h"
#include "engine/engine.h"

namespace kit {

using engine::TouchEvent;
using engine::TouchPhase;

SlideControl::SlideControl(engine::Engine& eng, SlideControlOptions options)
    : Group(eng), options_(std::move(options)) {
  x = options_.x;
  y = options_.y;
  makeArt();
  addTouchListener([this](TouchEvent& e) { return onTouch(e); });
}

// Both ways of making the knob must set knob_, since the touch code and knobOffset() use it
// without a check.
void SlideControl::makeArt() {
  auto& eng = engine();
  const double innerH = options_.height - 2;
  if (!options_.frameImage.empty()) {
    eng.addImage(*this, options_.frameImage, options_.width, options_.height);
  } else {
    auto frame = eng.addRect(*this, 0, 0, options_.width, options_.height);
    frame->hasFill = false;
    frame->strokeColor = {128, 128, 128, 255};
    frame->strokeWidth = 2;
    frame->alpha = 0.5;
    auto deadZone = eng.addRect(*this, 0, 0, options_.deadZoneWidth, innerH);
    deadZone->fillColor = {200, 200, 200, 255};
    deadZone->alpha = 0.5;
  }
  if (!options_.knobImage.empty()) {
    knob_ = eng.addImage(*this, options_.knobImage, options_.knobWidth, innerH);
  } else {
    auto knob = eng.addRect(*this, 0, 0, options_.knobWidth, innerH);
    knob->fillColor = {64, 64, 64, 255};
    knob_ = knob;
  }
}

std::optional<int64_t> SlideControl::touchId() const {
  if (fingers_.empty()) return std::nullopt;
  return fingers_.back().id;
}

bool SlideControl::hitBox(engine::LocalBox& box) const {
  box = {-options_.width / 2, -options_.height / 2, options_.width / 2, options_.height / 2};
  return true;
}

bool SlideControl::hitTest(double lx, double ly) const {
  return std::fabs(lx) <= options_.width / 2 && std::fabs(ly) <= options_.height / 2;
}

int SlideControl::percentFor(double d) const {
  const double half = options_.width / 2, deadHalf = options_.deadZoneWidth / 2;
  double a = std::fabs(d);
  if (a < deadHalf) return 0;
  if (a > half) return 100;
  // Adding 0.5 before floor rounds to the nearest whole percent. With width 100 and a dead zone of
  // 30, an offset of 32.5 gives 100 * 17.5 / 35 = 50.
  return static_cast<int>(std::floor(100 * (a - deadHalf) / (half - deadHalf) + 0.5));
}

bool SlideControl::onTouch(TouchEvent& e) {
  auto keep = shared_from_this();  // a listener of the event may remove the slider
  auto& router = engine().input();
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&e](const Finger& f) { return f.id == e.id; });
  if (e.phase != TouchPhase::Began && it == fingers_.end()) return false;
  engine::Transform inv;
  double lx = 0, ly = 0;
  // If the transform has no inverse the offset stays 0, which counts as the centre.
  if (worldTransform().invert(inv)) inv.apply(e.x, e.y, lx, ly);

  if (e.phase == TouchPhase::Began) {
    // The newest finger on the frame steers; an earlier one keeps its focus here, so its
    // later events come here, are only noted, and reach nothing else.
    if (it != fingers_.end()) fingers_.erase(it);
    // A finger that begins again goes to the back of the list, so it steers.
    fingers_.push_back({e.id, lx});
    router.setFocus(this, e.id);
    follow(lx);
    post(e.phaseName(), lx, false);
    return true;
  }
  // Worked out before the erase below, which makes the iterator invalid.
  const bool steering = std::next(it) == fingers_.end();
  if (e.phase == TouchPhase::Moved) {
    // Stored for fingers that do not steer too, so the control can resume from their latest place
    // when the steering one lifts.
    it->d = lx;
    if (!steering) return true;
    follow(lx);
    post(e.phaseName(), lx, false);
    return true;
  }
  // Ended or cancelled.
  fingers_.erase(it);
  router.setFocus(nullptr, e.id);
  if (!steering) return true;
  if (fingers_.empty()) {
    knob_->x = 0;
    post(e.phaseName(), lx, true);
  } else {
    // Back to the finger that is still held, where it is now.
    double d = fingers_.back().d;
    follow(d);
    post(engine::phaseName(TouchPhase::Moved), d, false);
  }
  return true;
}

void SlideControl::follow(double d) {
  // The knob never leaves the frame: at full deflection (and on the last units before it) it
  // rests against the end on that side, inside the frame's rim.
  const double reach = std::max(0.0, options_.width / 2 - kRim - options_.knobWidth / 2);
  // With width 100 and a knob of 10 the reach is 50 - 2 - 5 = 43, so an offset of -30 is kept and
  // -60 becomes -43. A knob too wide for the frame has reach 0 and stays at the centre.
  knob_->x = percentFor(d) == 100 ? std::copysign(reach, d) : std::clamp(d, -reach, reach);
}

void SlideControl::post(const std::string& phase, double d, bool ended) {
  // Inside the dead zone the state is "off" but the direction still names a side, "left" for an
  // offset of exactly 0; only an ended touch posts "center".
  int percent = ended ? 0 : percentFor(d);
  engine::RuntimeEvent ev;
  ev.name = options_.eventName;
  ev.numbers = {{"percent", percent}, {"vx", ended ? 0 : d}, {"vy", 0}, {"nx", 0}, {"ny", 0}};
  ev.texts = {{"state", percent > 0 ? "on" : "off"},
              {"direction", ended   ? "center"
                            : d > 0 ? "right"
                                    : "left"},
              {"phase", phase}};
  engine().runtime().dispatchEvent(ev);
}

void SlideControl::steerFrom(int64_t source, std::optional<double> deflection) {
  double wx = 0, wy = 0;
  // Mapped to world coordinates because the touch listener maps them back. A deflection of 0.5 on
  // a slider 100 wide is 25 units, which comes out as 29 percent.
  worldTransform().apply(deflection.value_or(0) * options_.width / 2, 0, wx, wy);
  const bool held = std::any_of(fingers_.begin(), fingers_.end(),
                                [source](const Finger& f) { return f.id == source; });
  // Lifting a source that is not held would send an end without a begin, so nothing is sent.
  if (!deflection && !held) return;
  TouchPhase phase = !deflection ? TouchPhase::Ended : held ? TouchPhase::Moved : TouchPhase::Began;
  engine().input().sendTo(*this, phase, source, wx, wy);
}

std::shared_ptr<SlideControl> newSlideControl(engine::Engine& engine, engine::Group& parent,
                                              SlideControlOptions options) {
  return engine.create<SlideControl>(parent, std::move(options));
}

}  // namespace kit
