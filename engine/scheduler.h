#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace engine {

using Micros = int64_t;

// The single queue of timed work. Work due at the same instant runs in the order it was
// scheduled; work scheduled while running at instant t for instant t runs after the current
// callback has returned, still at t.
class Scheduler {
 public:
  using Task = std::function<void()>;
  using TaskId = uint64_t;

  Micros now() const { return now_; }
  TaskId at(Micros when, Task task);
  TaskId after(Micros delay, Task task) { return at(now_ + delay, std::move(task)); }
  bool cancel(TaskId id);
  bool isPending(TaskId id) const { return index_.count(id) != 0; }
  // Runs everything due at or before t, then leaves the clock at t.
  void runUntil(Micros t);
  // Runs only the first piece of work due at or before t; false when none is due. The
  // clock stays at that work's instant.
  bool runNext(Micros t);
  std::optional<Micros> nextDue() const;
  // Moves the clock on to t without running anything, so that outside input can be handled
  // at t before the work due at t. Does nothing if work is still due before t.
  void moveTo(Micros t);
  size_t pendingCount() const { return queue_.size(); }

 private:
  Micros now_ = 0;
  TaskId nextId_ = 1;
  std::map<std::pair<Micros, TaskId>, Task> queue_;
  std::unordered_map<TaskId, Micros> index_;
};

}  // namespace engine
