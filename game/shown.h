#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace game {

// A display object a screen put up, removed from its parent when the holder goes, is reset
// or is given another object. Move-only, like the engine's scoped handles, so a screen's
// objects go with the screen and no teardown has to list them. Members of a screen are
// destroyed in the reverse of their declaration, which is the order they leave the stage.
template <class T>
class Shown {
 public:
  Shown() = default;
  Shown(std::shared_ptr<T> object) : object_(std::move(object)) {}  // NOLINT: takes it over
  ~Shown() { reset(); }
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;
  Shown(Shown&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Shown& operator=(Shown&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  Shown& operator=(std::shared_ptr<T> object) {
    reset();
    object_ = std::move(object);
    return *this;
  }

  // Removes the object (when there is one) and lets go of it.
  void reset() {
    if (object_) object_->removeSelf();
    object_.reset();
  }
  const std::shared_ptr<T>& ptr() const { return object_; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<T*, U*>>>
  operator std::shared_ptr<U>() const {  // NOLINT: reads as the object it holds
    return object_;
  }
  T* get() const { return object_.get(); }
  T* operator->() const { return object_.get(); }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const Shown& a, std::nullptr_t) { return a.object_ == nullptr; }
  template <class U>
  friend bool operator==(const Shown& a, const std::shared_ptr<U>& b) {
    return a.object_ == b;
  }

 private:
  std::shared_ptr<T> object_;
};

}  // namespace game
