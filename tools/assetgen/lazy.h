#pragma once
// A value built once, on first use, by whichever job thread asks first.

#include <functional>
#include <memory>
#include <mutex>

namespace assetgen {

template <typename T>
class Lazy {
 public:
  explicit Lazy(std::function<T()> make) : state_(std::make_shared<State>()) {
    state_->make = std::move(make);
  }
  const T& get() const {
    std::call_once(state_->once, [s = state_.get()] { s->value = std::make_unique<T>(s->make()); });
    return *state_->value;
  }

 private:
  struct State {
    std::once_flag once;
    std::function<T()> make;
    std::unique_ptr<T> value;
  };
  std::shared_ptr<State> state_;
};

}  // namespace assetgen
