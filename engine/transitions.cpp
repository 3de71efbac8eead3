/*
 * Animates numeric properties of display objects between start and end values. Starting a
 * transition queues a task for its end and, when delayed, one for its beginning; in between, the
 * per-frame update writes interpolated values. The end task, not the update, writes the final
 * values and calls onComplete. The running list owns the transitions and the queued tasks refer to
 * them weakly, while the done flag keeps an ended one from acting again.
 */
#include "engine/transitions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {
struct Tween {
  DisplayWeak object;
  TweenValues start, end;
  bool explicitStart = false;  // "from": start values given, end values captured
  Micros beginAt = 0, duration = 0;
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;
  Scheduler::TaskId beginTask = 0, endTask = 0;
  bool begun = false, done = false;
};
}  // namespace detail

bool TransitionHandle::running() const { return tween_ && !tween_->done; }

static double ease(Easing e, double p) {
  switch (e) {
    case Easing::Linear:
      return p;
    case Easing::InQuad:
      return p * p;
    case Easing::OutQuad:
      return p * (2 - p);
    case Easing::InOutQuad:
      // The two halves meet at 0.5: p = 0.25 gives 0.125 and p = 0.75 gives 0.875.
      return p < 0.5 ? 2 * p * p : -1 + (4 - 2 * p) * p;
  }
  return p;
}

using Field = double DisplayObject::*;
// A property missing from this table is never captured or animated; start() also lists them all
// for explicitStart.
static const std::pair<std::optional<double> TweenValues::*, Field> kFields[] = {
    {&TweenValues::x, &DisplayObject::x},
    {&TweenValues::y, &DisplayObject::y},
    {&TweenValues::alpha, &DisplayObject::alpha},
    {&TweenValues::rotation, &DisplayObject::rotation},
    {&TweenValues::xScale, &DisplayObject::xScale},
    {&TweenValues::yScale, &DisplayObject::yScale},
};

static void applyAt(detail::Tween& t, DisplayObject& o, double p) {
  double k = ease(t.easing, std::clamp(p, 0.0, 1.0));
  for (auto& [tv, field] : kFields) {
    if (!(t.end.*tv) || !(t.start.*tv)) continue;
    double a = *(t.start.*tv), b = *(t.end.*tv);
    // The end value is written as it is, since a + (b - a) may miss it by rounding.
    o.*field = p >= 1 ? b : a + (b - a) * k;
  }
}

TransitionHandle Transitions::to(const DisplayPtr& object, TransitionOptions options) {
  // The empty start values are filled in by begin(), so a delayed transition starts from what the
  // object has after the delay.
  return start(object, TweenValues{}, options.values, options);
}

TransitionHandle Transitions::from(const DisplayPtr& object, TransitionOptions options) {
  TweenValues end;
  if (object) {
    for (auto& [tv, field] : kFields)
      if (options.values.*tv) {
        // Read before the next line overwrites it: an object at x = 100 given x = 0 jumps to 0
        // now, even with a delay, and animates back to 100.
        end.*tv = (*object).*field;
        (*object).*field = *(options.values.*tv);
      }
  }
  return start(object, options.values, end, options);
}

TransitionHandle Transitions::start(const DisplayPtr& object, TweenValues from, TweenValues to,
                                    const TransitionOptions& options) {
  auto t = std::make_shared<detail::Tween>();
  t->object = object;
  t->start = from;
  t->end = to;
  t->explicitStart = from.x || from.y || from.alpha || from.rotation || from.xScale || from.yScale;
  t->easing = options.easing;
  t->onComplete = options.onComplete;
  t->duration = static_cast<Micros>(std::llround(std::max(0.0, options.time) * 1000));
  Micros delay = static_cast<Micros>(std::llround(std::max(0.0, options.delay) * 1000));
  t->beginAt = scheduler_.now() + delay;
  // Without a live object nothing is queued, and the handle reports a transition that has already
  // ended.
  if (!object || !object->alive()) {
    t->done = true;
    return TransitionHandle(t);
  }
  std::weak_ptr<detail::Tween> weak = t;
  if (delay == 0) {
    begin(t);
  } else {
    t->beginTask = scheduler_.at(t->beginAt, [this, weak] {
      if (auto s = weak.lock()) begin(s);
    });
  }
  t->endTask = scheduler_.at(t->beginAt + t->duration, [this, weak] {
    if (auto s = weak.lock()) finish(s);
  });
  running_.push_back(t);
  return TransitionHandle(t);
}

void Transitions::begin(const std::shared_ptr<detail::Tween>& t) {
  if (t->done || t->begun) return;
  t->begun = true;
  auto o = t->object.lock();
  if (!o || !o->alive()) return;
  if (!t->explicitStart) {
    for (auto& [tv, field] : kFields)
      if (t->end.*tv) t->start.*tv = (*o).*field;
  } else {
    // Puts the given start values back, in case something changed them during the delay.
    applyAt(*t, *o, 0);
  }
}

void Transitions::finish(const std::shared_ptr<detail::Tween>& t) {
  if (t->done) return;
  // Does nothing if already begun; otherwise the start values are captured before the end is
  // applied.
  begin(t);
  t->done = true;
  running_.erase(std::remove(running_.begin(), running_.end(), t), running_.end());
  auto o = t->object.lock();
  if (!o || !o->alive()) return;
  applyAt(*t, *o, 1);
  // Moved out first, so what the callback captured is released once it has run.
  auto cb = std::move(t->onComplete);
  t->onComplete = nullptr;
  if (cb) cb();
}

bool Transitions::cancel(const TransitionHandle& handle) {
  auto& t = handle.tween();
  if (!t || t->done) return false;
  t->done = true;
  t->onComplete = nullptr;
  if (t->beginTask) scheduler_.cancel(t->beginTask);
  scheduler_.cancel(t->endTask);
  running_.erase(std::remove(running_.begin(), running_.end(), t), running_.end());
  return true;
}

void Transitions::update() {
  Micros now = scheduler_.now();
  // A copy, because ending a transition removes it from running_ during the loop.
  auto snapshot = running_;
  for (auto& t : snapshot) {
    if (t->done || !t->begun) continue;
    auto o = t->object.lock();
    if (!o || !o->alive()) {
      // The object is gone: the transition ends without effect.
      cancel(TransitionHandle(t));
      continue;
    }
    // Progress counts from the planned beginning, so late frames add no drift: 125 ms into 500 ms
    // gives 0.25. From 1 on, finish() takes over.
    double p = t->duration > 0 ? static_cast<double>(now - t->beginAt) / t->duration : 1;
    if (p < 1) applyAt(*t, *o, p);
  }
}

}  // namespace engine
