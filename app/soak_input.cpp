#include "app/soak_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/image_button.h"
#include "engine/native_services.h"

namespace app {
namespace {

constexpr double kContentW = 480, kContentH = 320;
constexpr int kMaxFingers = 3;
// One new gesture in this many frames on average: about five a second.
constexpr double kGestureChancePerFrame = 1.0 / 12;

constexpr engine::Micros ms(double v) { return static_cast<engine::Micros>(v * 1000); }

struct Bounds {
  double left = std::numeric_limits<double>::infinity();
  double top = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double bottom = -std::numeric_limits<double>::infinity();
  bool empty() const { return !(right > left && bottom > top); }
  void add(double x, double y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
};

// Where an object and everything below it is drawn, in content coordinates.
void addBounds(const engine::DisplayObject& obj, const engine::Transform& parent, Bounds& b) {
  if (!obj.alive() || !obj.isVisible) return;
  engine::Transform world = parent * obj.localTransform();
  if (auto* group = dynamic_cast<const engine::Group*>(&obj)) {
    for (auto& c : group->children()) addBounds(*c, world, b);
    return;
  }
  double w = obj.width(), h = obj.height();
  if (w <= 0 || h <= 0) return;
  double l = -w * obj.anchorX, t = -h * obj.anchorY;
  for (auto [lx, ly] : {std::pair{l, t}, {l + w, t}, {l, t + h}, {l + w, t + h}}) {
    double x, y;
    world.apply(lx, ly, x, y);
    b.add(x, y);
  }
}

void collectTargets(const engine::DisplayObject& obj, const engine::Transform& parent,
                    std::vector<Bounds>& out) {
  if (!obj.alive() || !obj.isVisible) return;
  if (std::strcmp(obj.typeName(), "particles") == 0) return;
  engine::Transform world = parent * obj.localTransform();
  if (obj.hasTouchListeners()) {
    Bounds b;
    addBounds(obj, parent, b);
    b.left = std::max(b.left, 0.0);
    b.top = std::max(b.top, 0.0);
    b.right = std::min(b.right, kContentW);
    b.bottom = std::min(b.bottom, kContentH);
    if (!b.empty()) out.push_back(b);
  }
  if (auto* group = dynamic_cast<const engine::Group*>(&obj))
    for (auto& c : group->children()) collectTargets(*c, world, out);
}

}  // namespace

SoakInput::SoakInput(engine::Engine& eng, uint64_t seed) : eng_(eng), rng_(seed) {}

double SoakInput::uniform(double lo, double hi) {
  double u = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
  return lo + (hi - lo) * u;
}

int64_t SoakInput::between(int64_t lo, int64_t hi) {
  return lo + static_cast<int64_t>(rng_() % static_cast<uint64_t>(hi - lo + 1));
}

bool SoakInput::chance(double p) { return uniform(0, 1) < p; }

std::vector<SoakInput::Box> SoakInput::touchTargets() const {
  std::vector<Bounds> found;
  const auto& top = eng_.stage().children();
  if (!top.empty() && top.back()->alive() && top.back()->tag("myName") == "settingsPanel") {
    // The settings lie over the screen and take every touch: fingers go to their rows, and
    // as often to their way back as to all the rows together, so a run does not stay there.
    const engine::Group* panel = dynamic_cast<const engine::Group*>(top.back().get());
    if (panel) {
      collectTargets(*panel, engine::Transform{}, found);
      for (auto& c : panel->children())
        if (auto* b = dynamic_cast<const engine::ImageButton*>(c.get()); b && b->id() == "back") {
          Bounds back;
          addBounds(*b, panel->localTransform(), back);
          for (size_t i = 0, n = found.size(); i < n; ++i) found.push_back(back);
        }
    }
  } else {
    for (auto& c : top) collectTargets(*c, engine::Transform{}, found);
  }
  std::vector<Box> boxes;
  for (auto& b : found) boxes.push_back({b.left, b.top, b.right, b.bottom});
  return boxes;
}

void SoakInput::plan(engine::Micros now) {
  if (eng_.native().alertOpen()) {
    // Fingers stay off the alert, so no touch can choose "Exit"; it gets an answer instead.
    if (!answerAt_) answerAt_ = now + ms(uniform(150, 1500));
    return;
  }
  answerAt_.reset();
  if (static_cast<int>(gestures_.size()) < kMaxFingers && chance(kGestureChancePerFrame))
    startGesture(now);
}

void SoakInput::startGesture(engine::Micros now) {
  int64_t id = 1;
  while (std::any_of(gestures_.begin(), gestures_.end(),
                     [id](const Gesture& g) { return g.id == id; }))
    ++id;

  // Mostly on something that takes touches; otherwise anywhere on the screen.
  Box area{0, 0, kContentW, kContentH};
  auto targets = touchTargets();
  bool onTarget = !targets.empty() && chance(0.75);
  if (onTarget)
    area = targets[static_cast<size_t>(between(0, static_cast<int64_t>(targets.size()) - 1))];
  // The inner part of the box, where the object itself is most likely drawn.
  double mx = (area.right - area.left) * 0.2, my = (area.bottom - area.top) * 0.2;
  double x = uniform(area.left + mx, area.right - mx);
  double y = uniform(area.top + my, area.bottom - my);

  Gesture g{id, {}};
  engine::Micros t = now + ms(uniform(0, 16));
  g.steps.push_back({t, engine::TouchPhase::Began, x, y});
  double kind = uniform(0, 1);
  if (kind < 0.45) {
    t += ms(uniform(30, 250));  // tap
  } else if (kind < 0.75) {
    t += ms(uniform(300, 4000));  // hold
  } else {
    // Drag, mostly sideways as on the steering slider; it may end off its object.
    int moves = static_cast<int>(between(2, 12));
    for (int i = 0; i < moves; ++i) {
      t += ms(uniform(16, 150));
      x = std::clamp(x + uniform(-80, 80), 0.0, kContentW);
      y = std::clamp(y + uniform(-25, 25), 0.0, kContentH);
      g.steps.push_back({t, engine::TouchPhase::Moved, x, y});
    }
    t += ms(uniform(16, 150));
  }
  auto end = chance(0.05) ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended;
  g.steps.push_back({t, end, x, y});
  gestures_.push_back(std::move(g));
}

std::optional<engine::Micros> SoakInput::nextDue() const {
  std::optional<engine::Micros> next = answerAt_;
  for (auto& g : gestures_)
    if (!g.steps.empty() && (!next || g.steps.front().at < *next)) next = g.steps.front().at;
  return next;
}

void SoakInput::answerAlert() {
  auto& native = eng_.native();
  const engine::AlertContent* alert = native.currentAlert();
  if (!alert) return;
  std::vector<int> choices{0};
  for (size_t i = 0; i < alert->buttons.size(); ++i)
    if (alert->buttons[i] != "Exit") choices.push_back(static_cast<int>(i) + 1);
  int pick = choices[static_cast<size_t>(between(0, static_cast<int64_t>(choices.size()) - 1))];
  if (native.answerAlert(pick)) ++alertAnswers_;
}

void SoakInput::applyDue(engine::Micros t) {
  if (answerAt_ && *answerAt_ <= t) {
    answerAt_.reset();
    answerAlert();
  }
  for (auto& g : gestures_) {
    while (!g.steps.empty() && g.steps.front().at <= t) {
      Step s = g.steps.front();
      g.steps.pop_front();
      if (s.phase == engine::TouchPhase::Began) {
        // A finger never comes down on an open alert (it could pick "Exit").
        if (eng_.native().alertOpen()) {
          g.steps.clear();
          break;
        }
        ++touches_;
      }
      eng_.touch(s.phase, g.id, s.x, s.y);
    }
  }
  gestures_.erase(std::remove_if(gestures_.begin(), gestures_.end(),
                                 [](const Gesture& g) { return g.steps.empty(); }),
                  gestures_.end());
}

}  // namespace app
