#pragma once
#include <utility>

namespace engine {

// Owns one piece of started work (a timer, a transition, a listener) through its handle and
// cancels it when destroyed, reset or given other work. Move-only; `release()` lets the work
// go on unowned. The handle type offers `cancel()` and is cheap to copy.
template <class Handle>
class Scoped {
 public:
  Scoped() = default;
  Scoped(Handle handle) : handle_(std::move(handle)) {}  // NOLINT: takes ownership on purpose
  ~Scoped() { handle_.cancel(); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  Scoped(Scoped&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) {
      handle_.cancel();
      handle_ = std::exchange(other.handle_, Handle{});
    }
    return *this;
  }
  Scoped& operator=(Handle handle) {
    handle_.cancel();
    handle_ = std::move(handle);
    return *this;
  }

  // Cancels the work (if still pending) and forgets it.
  void reset() {
    handle_.cancel();
    handle_ = Handle{};
  }
  Handle release() { return std::exchange(handle_, Handle{}); }
  const Handle& get() const { return handle_; }
  const Handle* operator->() const { return &handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

}  // namespace engine
