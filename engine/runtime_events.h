#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scoped.h"

namespace engine {

// A runtime event posted by name; its fields are numbers or texts.
struct RuntimeEvent {
  std::string name;
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  double number(const std::string& key, double fallback = 0) const {
    auto it = numbers.find(key);
    return it == numbers.end() ? fallback : it->second;
  }
  std::string text(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
  }
};

struct FrameEvent {
  double time = 0;  // ms since start
  int64_t frame = 0;
};

class RuntimeEvents;

// A handle to one runtime or per-frame listener that can take it off. Copies share the one
// listener; letting a handle go leaves it listening (a `ScopedListener` takes it off).
class ListenerHandle {
 public:
  ListenerHandle() = default;
  ListenerHandle(std::weak_ptr<RuntimeEvents*> events, uint64_t id)
      : events_(std::move(events)), id_(id) {}
  uint64_t id() const { return id_; }
  // Safe on an empty handle, a listener already taken off and after the events are gone;
  // returns whether it was listening.
  bool cancel() const;
  explicit operator bool() const { return id_ != 0; }

 private:
  std::weak_ptr<RuntimeEvents*> events_;
  uint64_t id_ = 0;
};

// A listener that is taken off when its owner lets it go.
using ScopedListener = Scoped<ListenerHandle>;

// Listeners by event name, plus the per-frame ("enterFrame") list. Adding or removing a
// listener while an event is being dispatched is safe: a removed listener is not called
// again, one added during dispatch is first called by the next event.
class RuntimeEvents {
 public:
  using ListenerId = uint64_t;
  using Listener = std::function<void(const RuntimeEvent&)>;
  using FrameListener = std::function<void(const FrameEvent&)>;

  RuntimeEvents() = default;
  RuntimeEvents(const RuntimeEvents&) = delete;
  RuntimeEvents& operator=(const RuntimeEvents&) = delete;

  ListenerHandle addEventListener(const std::string& name, Listener fn);
  bool removeEventListener(ListenerId id);
  void dispatchEvent(const RuntimeEvent& event);
  size_t listenerCount(const std::string& name) const;

  ListenerHandle addEnterFrame(FrameListener fn);
  bool removeEnterFrame(ListenerId id);
  void dispatchFrame(const FrameEvent& event);
  size_t enterFrameCount() const { return frame_.size(); }
  // Named listeners of every name.
  size_t listenerCount() const { return named_.size(); }

 private:
  struct Entry {
    ListenerId id;
    std::string name;
    Listener fn;
  };
  struct FrameEntry {
    ListenerId id;
    FrameListener fn;
  };
  std::shared_ptr<RuntimeEvents*> self_ = std::make_shared<RuntimeEvents*>(this);
  ListenerId nextId_ = 1;
  std::vector<Entry> named_;
  std::vector<FrameEntry> frame_;
};

}  // namespace engine
