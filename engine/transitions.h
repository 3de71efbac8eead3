#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display_object.h"
#include "engine/scheduler.h"
#include "engine/scoped.h"

namespace engine {

enum class Easing { Linear, InQuad, OutQuad, InOutQuad };

struct TweenValues {
  std::optional<double> x, y, alpha, rotation, xScale, yScale;
};

struct TransitionOptions {
  TweenValues values;
  double time = 500;  // ms
  double delay = 0;   // ms
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;  // not called when the object was removed meanwhile
};

namespace detail {
struct Tween;
}

// A handle that can tell whether its transition still runs and cancel it. Copies share the
// one transition; letting a handle go leaves it running (a `ScopedTransition` cancels it).
class TransitionHandle {
 public:
  TransitionHandle() = default;
  explicit TransitionHandle(std::shared_ptr<detail::Tween> t) : tween_(std::move(t)) {}
  bool running() const;
  // Stops it where it is, without completing it. Safe on an empty handle, on an ended
  // transition and after the transitions are gone; returns whether it was running.
  bool cancel() const;
  explicit operator bool() const { return tween_ != nullptr; }
  const std::shared_ptr<detail::Tween>& tween() const { return tween_; }

 private:
  std::shared_ptr<detail::Tween> tween_;
};

// A transition that is cancelled when its owner lets it go.
using ScopedTransition = Scoped<TransitionHandle>;

// Property animations. Values are applied on every frame and exactly at the end; a
// transition whose object has been removed ends without touching it or calling anything.
class Transitions {
 public:
  explicit Transitions(Scheduler& scheduler) : scheduler_(scheduler) {}
  ~Transitions();
  Transitions(const Transitions&) = delete;
  Transitions& operator=(const Transitions&) = delete;
  // Animates from the current values to the given ones.
  TransitionHandle to(const DisplayPtr& object, TransitionOptions options);
  // Sets the given values at once and animates back to the values the object had.
  TransitionHandle from(const DisplayPtr& object, TransitionOptions options);
  bool cancel(const TransitionHandle& handle) { return handle.cancel(); }
  // Applies the current value of every running transition (called once per frame).
  void update();
  size_t runningCount() const { return running_.size(); }

 private:
  friend class TransitionHandle;
  bool cancel(const std::shared_ptr<detail::Tween>& t);
  TransitionHandle start(const DisplayPtr& object, TweenValues from, TweenValues to,
                         const TransitionOptions& options);
  void begin(const std::shared_ptr<detail::Tween>& t);
  void finish(const std::shared_ptr<detail::Tween>& t);
  Scheduler& scheduler_;
  std::vector<std::shared_ptr<detail::Tween>> running_;
};

}  // namespace engine
