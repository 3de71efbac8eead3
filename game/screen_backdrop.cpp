/*
 * Holds at most one running effect for a screen, from makeAndStart until stopAndDestroy or the
 * destructor.
 */
#include "game/screen_backdrop.h"

#include "fx/effects.h"
#include "game/game.h"

namespace game {

namespace {
constexpr const char* kAurora = "aurora";
}

// These members are defined here because the unique_ptr needs the full EffectGroup type, which the
// header only declares.
ScreenBackdrop::ScreenBackdrop() = default;
ScreenBackdrop::~ScreenBackdrop() { stopAndDestroy(); }
ScreenBackdrop::ScreenBackdrop(ScreenBackdrop&&) noexcept = default;
ScreenBackdrop& ScreenBackdrop::operator=(ScreenBackdrop&&) noexcept = default;

void ScreenBackdrop::makeAndStart(Game& g) {
  // Ends an earlier effect first, so a second call replaces it.
  stopAndDestroy();
  // Seeded from the clock, so a headless run shows the same streaks every time.
  auto seed =
      static_cast<uint64_t>(g.eng().nowUs()) ^ static_cast<uint64_t>(g.eng().wallClockSeconds());
  effect_ = fx::makeEffect(g.eng(), {kAurora}, seed);
  effect_->start(kAurora);
}

void ScreenBackdrop::stopAndDestroy() {
  if (!effect_) return;
  effect_->stop(kAurora);
  effect_->destroy(kAurora);
  // Leaves the pointer null, which makes a repeated call return early.
  effect_.reset();
}

engine::DisplayObject* ScreenBackdrop::layer() const {
  if (!effect_) return nullptr;
  auto* emitter = effect_->emitter(kAurora);
  return emitter ? emitter->layer() : nullptr;
}

}  // namespace game
