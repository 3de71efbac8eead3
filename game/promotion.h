#pragma once
#include <memory>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "game/screen_backdrop.h"
#include "game/screen_flow.h"
#include "game/shown.h"

namespace game {
class Game;

// The full-edition promotion splash after a lost game: 10 s, and every touch-down on it asks
// for the full edition's store page.
class PromotionScreen : public ShownScreen {
 public:
  explicit PromotionScreen(Game& g);
  // The promotion's time is up: on to the game-over screen.
  void destroyAd();

  // Declared in the reverse of the order they go.
  engine::ScopedTimer promoTimer;
  ScreenBackdrop promoEffect;
  Shown<engine::Image> promoSplash;

 private:
  Game& g_;
};

// Builds the promotion (the flow's opener).
std::unique_ptr<ShownScreen> loadAd(Game& g);

}  // namespace game
