#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/scheduler.h"
#include "engine/scoped.h"

namespace engine {

struct TimerEvent {
  int count = 0;  // how many times this timer has fired, this one included
};

namespace detail {
struct TimerState;
}

// A handle that can tell whether its timer is still pending and cancel it. Copies share
// the one timer; letting a handle go leaves the timer running (a `ScopedTimer` cancels it).
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<detail::TimerState> s) : state_(std::move(s)) {}
  bool pending() const;
  // The time on its clock it fires next; nothing when it is not pending.
  std::optional<Micros> dueUs() const;
  // Safe on an empty handle, on a timer that already fired or was cancelled, and after the
  // timers are gone; returns whether it was pending.
  bool cancel() const;
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<detail::TimerState>& state() const { return state_; }

 private:
  std::shared_ptr<detail::TimerState> state_;
};

// A timer that is cancelled when its owner lets it go.
using ScopedTimer = Scoped<TimerHandle>;

class Timers {
 public:
  explicit Timers(Scheduler& scheduler) : scheduler_(scheduler) {}
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;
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
  bool cancel(const TimerHandle& handle) { return handle.cancel(); }
  // Timers that will still fire (repeating ones without end included).
  size_t pendingCount() const { return live_.size(); }

 private:
  friend class TimerHandle;
  void arm(const std::shared_ptr<detail::TimerState>& s);
  void settle(detail::TimerState& s);
  bool cancel(detail::TimerState& s);
  Scheduler& scheduler_;
  std::unordered_set<detail::TimerState*> live_;
};

}  // namespace engine
