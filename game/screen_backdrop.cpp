#include "game/screen_backdrop.h"

#include "game/game.h"

namespace game {

struct ScreenBackdrop::Impl {
  bool made = false;
};

ScreenBackdrop::ScreenBackdrop() = default;
ScreenBackdrop::~ScreenBackdrop() = default;
ScreenBackdrop::ScreenBackdrop(ScreenBackdrop&&) noexcept = default;
ScreenBackdrop& ScreenBackdrop::operator=(ScreenBackdrop&&) noexcept = default;

void ScreenBackdrop::makeAndStart(Game&) {
  impl_ = std::make_unique<Impl>();
  impl_->made = true;
}

void ScreenBackdrop::stopAndDestroy() { impl_.reset(); }

bool ScreenBackdrop::exists() const { return impl_ && impl_->made; }

}  // namespace game
