/*
 * Keeps one list of named listeners and one of frame listeners, with ids from a shared counter, so
 * no id occurs in both. Dispatch first collects the ids, then looks each one up again just before
 * its call, in the order of adding, which lets listeners change the lists meanwhile.
 */
#include "engine/runtime_events.h"

#include <algorithm>

namespace engine {

RuntimeEvents::ListenerId RuntimeEvents::addEventListener(const std::string& name, Listener fn) {
  // Counting starts at 1, since an id of 0 marks an empty handle.
  ListenerId id = nextId_++;
  named_.push_back({id, name, std::move(fn)});
  return id;
}

bool RuntimeEvents::removeEventListener(ListenerId id) {
  auto it = std::find_if(named_.begin(), named_.end(), [&](const Entry& e) { return e.id == id; });
  if (it == named_.end()) return false;
  named_.erase(it);
  return true;
}

void RuntimeEvents::dispatchEvent(const RuntimeEvent& event) {
  std::vector<ListenerId> ids;
  for (auto& e : named_)
    if (e.name == event.name) ids.push_back(e.id);
  for (ListenerId id : ids) {
    auto it =
        std::find_if(named_.begin(), named_.end(), [&](const Entry& e) { return e.id == id; });
    // If listener 1 removes listener 2 during its call, 2 is skipped here and 3 still runs.
    if (it == named_.end()) continue;
    auto fn = it->fn;
    fn(event);
  }
}

size_t RuntimeEvents::listenerCount(const std::string& name) const {
  return std::count_if(named_.begin(), named_.end(),
                       [&](const Entry& e) { return e.name == name; });
}

RuntimeEvents::ListenerId RuntimeEvents::addEnterFrame(FrameListener fn) {
  ListenerId id = nextId_++;
  frame_.push_back({id, std::move(fn)});
  return id;
}

bool RuntimeEvents::removeEnterFrame(ListenerId id) {
  auto it =
      std::find_if(frame_.begin(), frame_.end(), [&](const FrameEntry& e) { return e.id == id; });
  if (it == frame_.end()) return false;
  frame_.erase(it);
  return true;
}

void RuntimeEvents::dispatchFrame(const FrameEvent& event) {
  std::vector<ListenerId> ids;
  ids.reserve(frame_.size());
  for (auto& e : frame_) ids.push_back(e.id);
  for (ListenerId id : ids) {
    auto it =
        std::find_if(frame_.begin(), frame_.end(), [&](const FrameEntry& e) { return e.id == id; });
    if (it == frame_.end()) continue;
    // Called through a copy, because the listener may add or remove entries and so move or destroy
    // the stored function while it runs.
    auto fn = it->fn;
    fn(event);
  }
}

}  // namespace engine
