/*
 * Keeps work in a map ordered by due time and then id, beside a second map from id to due time
 * that lets work be cancelled by id; both gain and lose each entry together.
 */
#include "engine/scheduler.h"

namespace engine {

Scheduler::TaskId Scheduler::at(Micros when, Task task) {
  if (when < now_) when = now_;
  TaskId id = nextId_++;
  queue_.emplace(std::make_pair(when, id), std::move(task));
  index_.emplace(id, when);
  return id;
}

bool Scheduler::cancel(TaskId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return false;
  queue_.erase({it->second, id});
  index_.erase(it);
  return true;
}

void Scheduler::runUntil(Micros t) {
  while (runNext(t)) {
  }
  if (t > now_) now_ = t;
}

bool Scheduler::runNext(Micros t) {
  if (queue_.empty()) return false;
  auto first = queue_.begin();
  if (first->first.first > t) return false;
  now_ = first->first.first;
  // The task is moved out and both entries dropped before the call, so it may schedule or cancel
  // work freely.
  Task task = std::move(first->second);
  index_.erase(first->first.second);
  queue_.erase(first);
  task();
  return true;
}

void Scheduler::moveTo(Micros t) {
  if (t <= now_) return;
  if (!queue_.empty() && queue_.begin()->first.first < t) return;
  now_ = t;
}

std::optional<Micros> Scheduler::nextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

}  // namespace engine
