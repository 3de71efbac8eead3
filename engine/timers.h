#pragma once
#include <functional>
#include <memory>

#include "engine/scheduler.h"

namespace engine {

struct TimerEvent {
  int count = 0;  // how many times this timer has fired, this one included
};

namespace detail {
struct TimerState;
}

// A handle that can tell whether its timer is still pending and cancel it.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<detail::TimerState> s) : state_(std::move(s)) {}
  bool pending() const;
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<detail::TimerState>& state() const { return state_; }

 private:
  std::shared_ptr<detail::TimerState> state_;
};

class Timers {
 public:
  explicit Timers(Scheduler& scheduler) : scheduler_(scheduler) {}
  // Calls fn once, delayMs from now.
  TimerHandle after(double delayMs, std::function<void()> fn) {
    return every(
        delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, 1);
  }
  // Calls fn every delayMs, count times (0 or negative: without end). A repeating timer of
  // less than 1 ms repeats every 1 ms.
  TimerHandle every(double delayMs, std::function<void(const TimerEvent&)> fn, int count = 0);
  TimerHandle every(double delayMs, std::function<void()> fn, int count = 0) {
    return every(
        delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, count);
  }
  // Safe on a handle that already fired or was cancelled; returns whether it was pending.
  bool cancel(const TimerHandle& handle);

 private:
  void arm(const std::shared_ptr<detail::TimerState>& s);
  Scheduler& scheduler_;
};

}  // namespace engine
