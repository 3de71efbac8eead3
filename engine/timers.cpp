#include "engine/timers.h"

#include <cmath>

namespace engine {

namespace detail {
struct TimerState {
  Timers* owner = nullptr;  // cleared when the timers are gone
  Micros delayUs = 0;
  Micros dueUs = 0;   // when it fires next
  int remaining = 1;  // <= 0: without end
  int count = 0;
  bool cancelled = false;
  bool finished = false;
  Scheduler::TaskId task = 0;
  std::function<void(const TimerEvent&)> fn;
};
}  // namespace detail

bool TimerHandle::pending() const { return state_ && !state_->cancelled && !state_->finished; }

std::optional<Micros> TimerHandle::dueUs() const {
  if (!pending()) return std::nullopt;
  return state_->dueUs;
}

bool TimerHandle::cancel() const {
  if (!state_ || !state_->owner) return false;
  return state_->owner->cancel(*state_);
}

Timers::~Timers() {
  for (auto* s : live_) s->owner = nullptr;
}

TimerHandle Timers::every(double delayMs, std::function<void(const TimerEvent&)> fn, int count) {
  auto s = std::make_shared<detail::TimerState>();
  s->owner = this;
  s->delayUs = static_cast<Micros>(std::llround(std::max(0.0, delayMs) * 1000.0));
  s->remaining = count;
  if (count != 1 && s->delayUs < 1000) s->delayUs = 1000;
  s->fn = std::move(fn);
  live_.insert(s.get());
  arm(s);
  return TimerHandle(s);
}

void Timers::arm(const std::shared_ptr<detail::TimerState>& s) {
  // The queued task keeps the timer alive until it fires or is cancelled.
  s->dueUs = scheduler_.now() + s->delayUs;
  s->task = scheduler_.after(s->delayUs, [this, st = s] {
    if (st->cancelled) return;
    st->count++;
    bool last = st->remaining > 0 && st->count >= st->remaining;
    if (last) {
      st->finished = true;
      settle(*st);
    } else {
      arm(st);  // next firing counts from this one, so repeats keep an exact grid
    }
    auto fn = st->fn;  // the callback may cancel this timer and drop its state
    fn(TimerEvent{st->count});
    if (st->finished) st->fn = nullptr;
  });
}

void Timers::settle(detail::TimerState& s) {
  live_.erase(&s);
  s.owner = nullptr;
}

bool Timers::cancel(detail::TimerState& s) {
  if (s.cancelled || s.finished) return false;
  s.cancelled = true;
  scheduler_.cancel(s.task);
  s.fn = nullptr;
  settle(s);
  return true;
}

}  // namespace engine
