#pragma once
#include <memory>

#include "ads/ads_client.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "game/screen_flow.h"
#include "game/shown.h"

namespace game {
class Game;

// The advert break between the game-over screen and the next game or the menu: a blinking
// "PLEASE WAIT !" for 10 s with the advert over it whenever it arrives in time.
class AdBreakScreen : public ShownScreen {
 public:
  explicit AdBreakScreen(Game& g);
  // Hides this break's advert as the break ends.
  ~AdBreakScreen() override;
  // The break's time is up: on to a countdown or the menu, as `returnToMenu` says.
  void adSplash();

  // Declared in the reverse of the order they go.
  std::shared_ptr<ads::Advert> advert;  // this break's advert, kept until its end
  Shown<engine::Image> breakBackdrop;
  engine::ScopedTransition pleaseWaitFade, pulse;
  engine::ScopedTimer blinkTimer;
  Shown<engine::Text> pleaseWait;
  engine::ScopedTimer breakTimer;

 private:
  void blink();
  Game& g_;
};

// Builds the advert break (the flow's opener).
std::unique_ptr<ShownScreen> showAdBreak(Game& g);

}  // namespace game
