#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// Listeners by event name, plus the per-frame ("enterFrame") list. Adding or removing a
// listener while an event is being dispatched is safe: a removed listener is not called
// again, one added during dispatch is first called by the next event.
class RuntimeEvents {
 public:
  using ListenerId = uint64_t;
  using Listener = std::function<void(const RuntimeEvent&)>;
  using FrameListener = std::function<void(const FrameEvent&)>;

  ListenerId addEventListener(const std::string& name, Listener fn);
  bool removeEventListener(ListenerId id);
  void dispatchEvent(const RuntimeEvent& event);
  size_t listenerCount(const std::string& name) const;

  ListenerId addEnterFrame(FrameListener fn);
  bool removeEnterFrame(ListenerId id);
  void dispatchFrame(const FrameEvent& event);
  size_t enterFrameCount() const { return frame_.size(); }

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
  ListenerId nextId_ = 1;
  std::vector<Entry> named_;
  std::vector<FrameEntry> frame_;
};

}  // namespace engine
